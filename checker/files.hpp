// The files the checker reads and writes: a command found on PATH, a file
// read whole or read as a learner's (a regular file, no link followed, at
// most so many bytes), a file written, and a folder removed whatever the
// modes its owner gave it.
#ifndef SPRAWDZ_FILES_HPP
#define SPRAWDZ_FILES_HPP

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace sprawdz {

// The full path of a command found on PATH (or the path itself when it has
// a slash), empty when there is none that can be run.
std::string findCommand(const std::string& name);

std::string readFile(const std::string& path);
// At most `most` bytes of a file, and whether there was more; empty with
// `ok` false where it cannot be read or is not a regular file (no link is
// followed).
std::string readRegularFile(const std::string& path, std::size_t most, bool& ok, bool& cut);
void writeFile(const std::string& path, const std::string& text, mode_t mode = 0644);

// Removes a folder and all in it whatever the modes its owner gave them.
void removeTree(const std::string& path);
// The same for the entry `name` of the open folder `parent`.
void removeEntry(int parent, const char* name);

}  // namespace sprawdz

#endif
