// What protects the machine from a learner's program and from its compile:
// the users of our own that the programs run as when we are root, the
// bubblewrap sandbox where it works here, and the words that say which of
// them are on.
#ifndef SPRAWDZ_SANDBOX_HPP
#define SPRAWDZ_SANDBOX_HPP

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "run.hpp"

namespace sprawdz {

struct Protections {
    std::string bwrap;         // empty: no sandbox
    std::string bwrapProblem;  // why bwrap, though there, does not work here
    std::string prlimit;       // sets the count of processes inside the sandbox
    std::string strace;        // empty: flush points not checked
    std::string straceProblem;  // why strace, though there, does not work here
    std::string valgrind;       // empty: no memory check
    bool root = false;          // as root: each command as a user of its own
    std::string usersProblem;   // why, though root, we cannot switch users here

    Keeper keeper() const {
        return !bwrap.empty() ? Keeper::Sandbox : root ? Keeper::OwnUser : Keeper::Group;
    }
};

// A user of the command's own, new for each call, as root; else 0 (as we are).
uid_t newUser(const Protections& protections);

// Where a learner's submission is copied to be compiled: its file as
// main.cpp in code/, the headers beside it there too, and those of the
// folder above it in the folder above (so "../statistics.hpp" finds them).
struct SourceCopy {
    std::string folder;  // holds code/
    std::string problem;  // empty when the copy is whole
};
SourceCopy copySubmission(const std::string& source, const std::string& folder, uid_t owner);

// The compile: its command (the compiler, its fixed options, -o and main.cpp),
// run in the sandbox where there is one, seeing only the system's folders,
// the program's headers of the project (at the same path from `projectRoot`
// under /projekt) and the copy, writing only the program into `binFolder`.
struct CompileJob {
    std::string compiler;                 // its full path
    std::vector<std::string> options;     // before -iquote, -o and the source
    std::string projectRoot;              // the project's folder
    std::string programFolder;            // the program's, from projectRoot
    std::vector<std::string> headers;     // the program's headers, from projectRoot
    std::string copyFolder;               // the copy's (SourceCopy::folder)
    std::string binFolder;                // where the program is written
};
Run compileRun(const Protections& protections, const CompileJob& job, const Limits& limits,
               uid_t user);

// A run of the compiled program (after the words of a tool that runs it,
// such as strace or valgrind): in the sandbox, the program read-only at
// /sprawdz/program and a fresh size-limited folder to write in, /praca;
// without it, in `workFolder`, made for it.
Run programRun(const Protections& protections, const std::string& program,
               const std::string& workFolder, const std::vector<std::string>& tool,
               const std::vector<std::string>& extraFiles, const Limits& limits);

// Finds out what works here: users of our own (as root; a root whose user
// namespace maps no other user has none), bwrap, then strace within the
// sandbox.
void probeUsers(Protections& protections, const std::string& folder);
void probeSandbox(Protections& protections, const std::string& folder);
void probeStrace(Protections& protections, const std::string& folder);

// The first line of the command's output: the limits and which protections
// are on, and what is then not protected.
std::string protectionWords(const Protections& protections, const Limits& run,
                            const Limits& compile);

// bwrap ends with 128 and the signal's number where the program was ended by
// a signal: taken as that signal, but where the case expects that very status.
void readSignalOfSandbox(Outcome& outcome, const Protections& protections, int expected);

}  // namespace sprawdz

#endif
