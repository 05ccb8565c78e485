// Running a command nobody has read: with limits on its time, memory, output,
// files and processes, its input typed in, its output collected, and every
// process it made ended when it ends.
#ifndef SPRAWDZ_RUN_HPP
#define SPRAWDZ_RUN_HPP

#include <sys/types.h>

#include <string>
#include <vector>

#include "files.hpp"

namespace sprawdz {

struct Limits {
    double wallSeconds = 2.0;
    int cpuSeconds = 1;
    unsigned long long addressSpace = 256ULL << 20;  // each process's
    unsigned long long outputBytes = 1ULL << 20;     // each stream we collect
    unsigned long long fileBytes = 1ULL << 20;       // each file it writes
    unsigned long long processes = 8;                // at once, threads counted
    unsigned long long openFiles = 64;
    unsigned long long writableBytes = 16ULL << 20;  // the sandbox's one writable folder
};

// Who holds a run's processes to their count and ends them all.
enum class Keeper {
    Sandbox,  // bwrap: its own user and PID namespaces; the limit of processes
              // is set inside by prlimit, and all end with the sandbox
    OwnUser,  // as root, a user of the run's own: counted and ended by that user
    Group,    // as the user who started us: the run's process group, and what
              // escapes it is adopted by us (a child subreaper) and ended at the end
};

struct Run {
    std::vector<std::string> command;  // the first word a path
    std::string input;                 // typed in, then standard input is closed
    Limits limits;
    Keeper keeper = Keeper::Group;
    std::string folder;                // where it starts; empty: here
    std::vector<std::string> environment{"PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8"};
    bool mergeErrors = false;          // standard error into standard output
    bool reportFd = false;             // collect what the command writes to fd 3
    uid_t uid = 0;                     // run as this user (when we are root); 0: as we are
};

struct Outcome {
    std::string out;
    std::string err;
    std::string report;  // fd 3
    int status = -1;     // the exit status, -1 when ended by a signal
    int signal = 0;
    bool timedOut = false;
    bool flooded = false;
    bool notStarted = false;
    int startError = 0;  // errno of the failed start
};

// Starts the command with its limits, types its input, collects its output
// and waits for it (by a pidfd, no polling), ending it and all it started at
// the wall-clock limit, once an output stream passes its limit, and when it
// ends.
Outcome runCommand(const Run& run);

// Stops every run now going and every one to come, ending what they started:
// safe in a signal handler. `stopped` tells whether that was asked.
void stopAllRuns();
bool stopped();

// Ends every process of a user of our own (as root): a process of that user
// sends SIGKILL to all the others until none is left.
void killUser(uid_t uid);

// Removes what a user of our own left in the folders that anyone may write
// in (/tmp, /var/tmp, /dev/shm): the entries it owns there.
void removeFilesOf(uid_t uid);

// Makes us the reaper of our descendants' orphans, and ends and reaps every
// one of them that is still there: run at the start and at the end.
void becomeSubreaper();
void endAdoptedOrphans();

// The processes a user has now, threads counted, as the limit of processes
// counts them; and the same counted at most twice a second, for the runs as
// the user who started us, whose limit counts every process of that user
// (with 64 to spare for what starts meanwhile, such as the user's other
// checks).
unsigned long long processesOf(uid_t uid);
unsigned long long recentProcessesOf(uid_t uid);


}  // namespace sprawdz

#endif
