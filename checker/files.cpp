// The files the checker reads and writes, and the folders it removes (files.hpp).
#include "files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "words.hpp"

namespace sprawdz {

std::string findCommand(const std::string& name) {
    if (name.find('/') != std::string::npos) {
        return access(name.c_str(), X_OK) == 0 ? name : "";
    }
    const char* path = std::getenv("PATH");
    // An empty entry in PATH stands for the current folder: "/a::/b" tries /a/name, then ./name,
    // then /b/name, and the first match wins.
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        struct stat info {};
        // Folders usually carry the execute bit too, so access alone would accept a folder of that
        // name.
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return "";
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error(say("nie można odczytać pliku ", "cannot read the file ") + path);
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string readRegularFile(const std::string& path, std::size_t most, bool& ok, bool& cut) {
    ok = false;
    cut = false;
    // O_NOFOLLOW makes the open fail when the last part of the path is a link, and O_NONBLOCK
    // keeps a named pipe without a writer from blocking here before its type can be checked.
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return "";
    }
    struct stat info {};
    std::string text;
    // The type is asked of the open descriptor, not of the path, so the file checked is the file
    // read.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        ok = true;
        char buffer[65536];
        for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(got));
            // The limit is tested after each append: with `most` at 100000, two full reads make
            // 131072 bytes, which are cut back to 100000. A file of exactly `most` bytes is not
            // marked as cut.
            if (text.size() > most) {
                text.resize(most);
                cut = true;
                break;
            }
        }
    }
    close(fd);
    return text;
}

void writeFile(const std::string& path, const std::string& text, mode_t mode) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    std::size_t written = 0;
    while (fd >= 0 && written < text.size()) {
        // write may take fewer bytes than offered, so each round goes on from what has already
        // gone out.
        const ssize_t sent = write(fd, text.data() + written, text.size() - written);
        if (sent <= 0) {
            break;
        }
        written += static_cast<std::size_t>(sent);
    }
    // close is tested last because some write errors are reported only there.
    if (fd < 0 || written != text.size() || close(fd) != 0) {
        throw UsageError(say("nie można zapisać pliku ", "cannot write the file ") + path);
    }
}

// Removes the entry `name` of the open folder `parent`, a folder with all in
// it: each folder opened for us first, whatever mode its owner left it.
void removeEntry(int parent, const char* name) {
    struct stat info {};
    // The entry itself is examined, so a link is unlinked and its target left alone. A missing
    // entry is silently skipped.
    if (fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return;
    }
    if (S_ISDIR(info.st_mode)) {
        // Listing a folder needs its read bit, and removing its entries needs write and execute.
        fchmodat(parent, name, S_IRWXU, 0);
        const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            // On success the stream owns fd and closedir closes it; only a failed fdopendir leaves
            // fd to be closed here.
            if (DIR* folder = fdopendir(fd)) {
                std::vector<std::string> names;
                // The names are gathered before anything is removed, since POSIX does not specify
                // what readdir returns for entries removed during a scan.
                while (const dirent* entry = readdir(folder)) {
                    if (std::strcmp(entry->d_name, ".") != 0 &&
                        std::strcmp(entry->d_name, "..") != 0) {
                        names.emplace_back(entry->d_name);
                    }
                }
                for (const std::string& inner : names) {
                    removeEntry(dirfd(folder), inner.c_str());
                }
                closedir(folder);
            } else {
                close(fd);
            }
        }
        // AT_REMOVEDIR takes only an empty folder, so this must follow the removal of the
        // contents.
        unlinkat(parent, name, AT_REMOVEDIR);
    } else {
        unlinkat(parent, name, 0);
    }
}

// With AT_FDCWD a relative path starts at the current folder; an absolute one ignores it.
void removeTree(const std::string& path) { removeEntry(AT_FDCWD, path.c_str()); }

}  // namespace sprawdz
