// Running a command with its limits, and the files (run.hpp).
#include "run.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>

#include "files.hpp"
#include "words.hpp"

namespace sprawdz {

namespace {

void setLimit(int resource, rlim_t soft, rlim_t hard) {
    const rlimit limit{soft, hard};
    setrlimit(resource, &limit);
}

// The processes of our runs now going: an orphan adopted by us is reaped
// only where it is none of them, so that no run's status is taken from it.
std::mutex livePidsLock;
std::set<pid_t> livePids;

// Our children now, as the kernel lists them for each of our threads.
std::vector<pid_t> ourChildren() {
    std::vector<pid_t> children;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) {
        return children;
    }
    while (const dirent* task = readdir(tasks)) {
        if (task->d_name[0] == '.') {
            continue;
        }
        std::ifstream list(std::string("/proc/self/task/") + task->d_name + "/children");
        for (pid_t pid = 0; list >> pid;) {
            children.push_back(pid);
        }
    }
    closedir(tasks);
    return children;
}

// Reaps the adopted orphans that have ended, sparing our runs' own children.
void reapOrphans(bool endThem) {
    for (const pid_t child : ourChildren()) {
        {
            const std::lock_guard<std::mutex> lock(livePidsLock);
            if (livePids.count(child) != 0) {
                continue;
            }
        }
        if (endThem) {
            kill(child, SIGKILL);
        }
        waitpid(child, nullptr, endThem ? 0 : WNOHANG);
    }
}

// A pipe that becomes readable when every run is to stop: each run watches it.
int stopPipe[2] = {-1, -1};
std::once_flag stopPipeMade;

int stopFd() {
    std::call_once(stopPipeMade, [] {
        if (pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
            stopPipe[0] = stopPipe[1] = -1;
        }
    });
    return stopPipe[0];
}

std::atomic<bool> stopAsked{false};

// Whether a process or one of its descendants is still at work: running or
// waiting for a processor (R), held by a tracer (t), or in the disk's wait
// (D). A program that only sleeps (S), such as one waiting for input that
// never comes, is not. Read from /proc where the kernel lists each task's
// children.
bool atWork(pid_t pid, int depth = 0) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return false;
    }
    const std::size_t name = line.rfind(')');
    const char state = name != std::string::npos && name + 2 < line.size() ? line[name + 2] : '?';
    if (state == 'R' || state == 't' || state == 'D') {
        return true;
    }
    if (depth > 64) {
        return false;
    }
    DIR* tasks = opendir(("/proc/" + std::to_string(pid) + "/task").c_str());
    if (tasks == nullptr) {
        return false;
    }
    bool working = false;
    while (const dirent* task = readdir(tasks)) {
        if (working || task->d_name[0] == '.') {
            continue;
        }
        std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + task->d_name +
                               "/children");
        for (pid_t child = 0; !working && children >> child;) {
            working = atWork(child, depth + 1);
        }
    }
    closedir(tasks);
    return working;
}

}  // namespace

void stopAllRuns() {
    stopAsked = true;
    if (stopPipe[1] >= 0) {
        const char byte = 1;
        (void)!write(stopPipe[1], &byte, 1);
    }
}

bool stopped() { return stopAsked; }

void removeFilesOf(uid_t uid) {
    for (const char* folder : {"/tmp", "/var/tmp", "/dev/shm"}) {
        const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* entries = fd < 0 ? nullptr : fdopendir(fd);
        if (entries == nullptr) {
            if (fd >= 0) {
                close(fd);
            }
            continue;
        }
        std::vector<std::string> theirs;
        while (const dirent* entry = readdir(entries)) {
            struct stat info {};
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0 &&
                fstatat(dirfd(entries), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                info.st_uid == uid) {
                theirs.emplace_back(entry->d_name);
            }
        }
        for (const std::string& name : theirs) {
            removeEntry(dirfd(entries), name.c_str());
        }
        closedir(entries);
    }
}

void becomeSubreaper() {
    prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
    stopFd();  // made now, before a signal may ask for it
}

void endAdoptedOrphans() {
    // An orphan's own children come to us as it ends: until none is left.
    for (int round = 0; round < 1000 && !ourChildren().empty(); ++round) {
        reapOrphans(true);
    }
}

void killUser(uid_t uid) {
    const pid_t killer = fork();
    if (killer == 0) {
        // None of our descriptors held, not even for a moment: a copy of a
        // run's input pipe here would keep its end of file from the program.
        close_range(0, ~0U, 0);
        if (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0) {
            _exit(1);
        }
        // Every process this user may signal, but the caller; again, for
        // any made meanwhile, until there is none.
        for (int round = 0; round < 1000; ++round) {
            if (kill(-1, SIGKILL) != 0 && errno == ESRCH) {
                break;
            }
        }
        _exit(0);
    }
    if (killer > 0) {
        waitpid(killer, nullptr, 0);
    }
}

unsigned long long recentProcessesOf(uid_t uid) {
    static std::mutex lock;
    static std::chrono::steady_clock::time_point counted;
    static unsigned long long count = 0;
    const std::lock_guard<std::mutex> guard(lock);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0 || now - counted > std::chrono::milliseconds(500)) {
        count = processesOf(uid);
        counted = now;
    }
    return count;
}

unsigned long long processesOf(uid_t uid) {
    unsigned long long count = 0;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) {
        return 0;
    }
    while (const dirent* entry = readdir(proc)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') {
            continue;
        }
        std::ifstream status(std::string("/proc/") + entry->d_name + "/status");
        bool mine = false;
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("Uid:", 0) == 0) {
                std::istringstream fields(line.substr(4));
                unsigned long long real = 0;
                fields >> real;
                mine = real == uid;
            } else if (mine && line.rfind("Threads:", 0) == 0) {
                count += std::stoull(line.substr(8));
            }
        }
    }
    closedir(proc);
    return count;
}

Outcome runCommand(const Run& run) {
    Outcome outcome;
    if (stopped()) {
        outcome.notStarted = true;
        outcome.startError = EINTR;
        return outcome;
    }
    int in[2], out[2], err[2], rep[2], failed[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0 ||
        pipe2(rep, O_CLOEXEC) != 0 || pipe2(failed, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
    }
    // Everything the child needs is made before the fork: a child of a
    // process with threads may not allocate.
    std::vector<char*> argv;
    for (const std::string& word : run.command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& setting : run.environment) {
        envp.push_back(const_cast<char*>(setting.c_str()));
    }
    envp.push_back(nullptr);
    const Limits& limits = run.limits;
    const rlim_t processes = static_cast<rlim_t>(
        run.keeper == Keeper::Group ? recentProcessesOf(getuid()) + 64 + limits.processes
                                    : limits.processes);

    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("fork: " + std::string(std::strerror(errno)));
    }
    if (pid == 0) {
        // A session of its own, with no terminal, so that one signal reaches
        // its group; SIGPIPE as a program gets it from a shell.
        setsid();
        std::signal(SIGPIPE, SIG_DFL);
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(run.mergeErrors ? out[1] : err[1], 2);
        if (run.reportFd) {
            dup2(rep[1], 3);
            // strace opens it anew as /dev/fd/3, which the pipe's owner must allow.
            if (run.uid != 0) {
                (void)!fchown(3, run.uid, run.uid);
            }
        }
        // No descriptor of ours reaches it but those above.
        close_range(run.reportFd ? 4 : 3, ~0U, CLOSE_RANGE_CLOEXEC);
        // SIGXCPU at the limit, which says why; SIGKILL a second later.
        setLimit(RLIMIT_CPU, static_cast<rlim_t>(limits.cpuSeconds),
                 static_cast<rlim_t>(limits.cpuSeconds + 1));
        if (limits.addressSpace != 0) {
            setLimit(RLIMIT_AS, limits.addressSpace, limits.addressSpace);
        }
        setLimit(RLIMIT_FSIZE, limits.fileBytes, limits.fileBytes);
        setLimit(RLIMIT_CORE, 0, 0);
        setLimit(RLIMIT_NOFILE, limits.openFiles, limits.openFiles);
        // In a sandbox the count is set inside it, where only its own
        // processes are counted.
        if (run.keeper != Keeper::Sandbox) {
            setLimit(RLIMIT_NPROC, processes, processes);
        }
        if (!run.folder.empty() && chdir(run.folder.c_str()) != 0) {
            const int error = errno;
            (void)!write(failed[1], &error, sizeof error);
            _exit(127);
        }
        if (run.uid != 0 &&
            (setgroups(0, nullptr) != 0 || setgid(run.uid) != 0 || setuid(run.uid) != 0)) {
            const int error = errno;
            (void)!write(failed[1], &error, sizeof error);
            _exit(127);
        }
        execve(argv[0], argv.data(), envp.data());
        const int error = errno;
        (void)!write(failed[1], &error, sizeof error);
        _exit(127);
    }
    {
        const std::lock_guard<std::mutex> lock(livePidsLock);
        livePids.insert(pid);
    }
    for (const int fd : {in[0], out[1], err[1], rep[1], failed[1]}) {
        close(fd);
    }
    int error = 0;
    if (read(failed[0], &error, sizeof error) == static_cast<ssize_t>(sizeof error)) {
        outcome.notStarted = true;
        outcome.startError = error;
    }
    close(failed[0]);
    // A descriptor that polls readable when the process ends (Linux 5.3).
    const int exitFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));

    fcntl(in[1], F_SETFL, O_NONBLOCK);
    std::size_t typed = 0;
    int input = in[1];
    if (run.input.empty()) {
        close(input);
        input = -1;
    }
    struct Stream {
        int fd;
        std::string* text;
    };
    std::vector<Stream> streams{
        {out[0], &outcome.out}, {err[0], &outcome.err}, {rep[0], &outcome.report}};
    using Clock = std::chrono::steady_clock;
    const auto limit = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(limits.wallSeconds));
    auto deadline = Clock::now() + limit;
    const auto lastDeadline = deadline + 9 * limit;
    bool exited = false;
    bool ended = false;
    int status = 0;
    // Ends the command and all it started: the sandbox with it, or its
    // process group, or every process of its own user.
    auto end = [&] {
        if (ended) {
            return;
        }
        ended = true;
        kill(-pid, SIGKILL);
        if (run.keeper == Keeper::OwnUser && run.uid != 0) {
            killUser(run.uid);
            removeFilesOf(run.uid);
        }
    };
    // Once it has ended, what a stray process of it may still hold open is
    // read for a moment at most.
    Clock::time_point drainUntil = Clock::time_point::max();
    auto open = [&] {
        return std::any_of(streams.begin(), streams.end(),
                           [](const Stream& s) { return s.fd >= 0; });
    };
    while (open() || !exited) {
        const auto now = Clock::now();
        if (!exited && (exitFd < 0 || ended) && waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
        }
        if (exited && drainUntil == Clock::time_point::max()) {
            end();
            drainUntil = now + std::chrono::milliseconds(200);
        }
        // At the limit, a run that is still at work is only slow, as on a
        // machine with more work than processors: it gets a little more
        // time, up to ten times its limit (its CPU time is limited anyway).
        // One that only sleeps is waiting for what never comes.
        if (!exited && !ended && now >= deadline) {
            if (now < lastDeadline && atWork(pid)) {
                deadline = now + std::chrono::milliseconds(50);
            } else {
                outcome.timedOut = true;
                end();
            }
        }
        if (now >= drainUntil) {
            break;
        }
        std::vector<pollfd> watched;
        for (const Stream& s : streams) {
            if (s.fd >= 0) {
                watched.push_back({s.fd, POLLIN, 0});
            }
        }
        if (input >= 0) {
            watched.push_back({input, POLLOUT, 0});
        }
        if (!exited && exitFd >= 0) {
            watched.push_back({exitFd, POLLIN, 0});
        }
        if (!ended && stopFd() >= 0) {
            watched.push_back({stopFd(), POLLIN, 0});
        }
        const auto until = std::min(exited ? drainUntil : deadline, drainUntil);
        long wait = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count() + 1);
        if (ended && !exited) {
            wait = std::min(wait, 10L);  // ended: its exit is near
        }
        if (exitFd < 0 && !exited) {
            wait = std::min(wait, 20L);  // no pidfd: look again soon
        }
        poll(watched.data(), watched.size(), static_cast<int>(std::max(wait, 0L)));
        for (const pollfd& p : watched) {
            if (p.revents == 0) {
                continue;
            }
            if (p.fd == stopFd()) {
                end();
                continue;
            }
            if (p.fd == exitFd) {
                if (waitpid(pid, &status, 0) == pid) {
                    exited = true;
                }
                continue;
            }
            if (p.fd == input) {
                const ssize_t sent =
                    write(input, run.input.data() + typed, run.input.size() - typed);
                if (sent > 0) {
                    typed += static_cast<std::size_t>(sent);
                }
                if (typed == run.input.size() || (sent < 0 && errno != EAGAIN)) {
                    close(input);
                    input = -1;
                }
                continue;
            }
            for (Stream& s : streams) {
                if (s.fd != p.fd) {
                    continue;
                }
                char buffer[65536];
                const ssize_t got = read(s.fd, buffer, sizeof buffer);
                if (got <= 0) {
                    close(s.fd);
                    s.fd = -1;
                    continue;
                }
                s.text->append(buffer, static_cast<std::size_t>(got));
                if (s.text != &outcome.report && s.text->size() > limits.outputBytes) {
                    s.text->resize(limits.outputBytes);
                    outcome.flooded = true;
                    end();
                }
            }
        }
    }
    for (const Stream& s : streams) {
        if (s.fd >= 0) {
            close(s.fd);
        }
    }
    if (input >= 0) {
        close(input);
    }
    // Whatever it left behind ends with it.
    end();
    if (!exited) {
        waitpid(pid, &status, 0);
    }
    if (exitFd >= 0) {
        close(exitFd);
    }
    {
        const std::lock_guard<std::mutex> lock(livePidsLock);
        livePids.erase(pid);
    }
    if (run.keeper == Keeper::Group) {
        reapOrphans(false);
    }
    if (WIFEXITED(status)) {
        outcome.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    }
    return outcome;
}


}  // namespace sprawdz
