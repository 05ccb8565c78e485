// sprawdz: holds a learner's own source of one of the programs to every golden
// case of that program. It compiles the source as the build compiles the
// program, runs it on each case with its input typed in, and compares its
// standard output, standard error and exit status byte for byte; where strace
// is installed it also proves the flush points of the cases that have them,
// and with --valgrind it runs each case under valgrind too. Given a folder or
// several files it checks a whole class: a table, and an HTML page or a CSV
// file on request.
//
//   sprawdz [options] <program> <file.cpp | folder>...
//
// Every run of a learner's program has limits (CPU time, wall-clock time,
// address space, output size, processes); where bubblewrap is installed it
// also runs with no network, a read-only file system but for one fresh empty
// folder, and no view of the home folders. Exit status: 0 when every case of
// every submission holds, 1 when one does not, 2 for a source that does not
// compile (one submission) or a command that cannot be carried out.
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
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
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "manifest.hpp"

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- language

bool english = false;

// The text in the learner's language.
const char* say(const char* polish, const char* inEnglish) { return english ? inEnglish : polish; }

// Polish nouns after a number take one of three forms: 1 bajt, 2 bajty, 5 bajtów.
std::string counted(long long n, const char* one, const char* few, const char* many,
                    const char* enOne, const char* enMany) {
    std::string word;
    if (english) {
        word = n == 1 ? enOne : enMany;
    } else if (n == 1) {
        word = one;
    } else {
        const long long tens = n % 100;
        const long long units = n % 10;
        word = units >= 2 && units <= 4 && (tens < 12 || tens > 14) ? few : many;
    }
    return std::to_string(n) + " " + word;
}

std::string bytes(long long n) { return counted(n, "bajt", "bajty", "bajtów", "byte", "bytes"); }

// Polish unless the locale's messages are English: LC_ALL, then LC_MESSAGES,
// then LANG, the first that is set, as the C library takes them.
bool localeSaysEnglish() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return std::strncmp(value, "en", 2) == 0;
        }
    }
    return false;
}

// A failure of the command itself: one line, exit status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// ---------------------------------------------------------------- files

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error(say("nie można odczytać pliku ", "cannot read the file ") + path);
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    if (!(file << text) || !file.flush()) {
        throw UsageError(say("nie można zapisać pliku ", "cannot write the file ") + path);
    }
}

// The full path of a command found on PATH (or the path itself when it has a
// slash), empty when there is none that can be run.
std::string findCommand(const std::string& name) {
    if (name.find('/') != std::string::npos) {
        return access(name.c_str(), X_OK) == 0 ? name : "";
    }
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        struct stat info {};
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return "";
}

// ---------------------------------------------------------------- making bytes visible

// A line as the learner reads it in a terminal: a space at the end of the line
// as ␣, a tab as ⇥, a carriage return as \r, other control bytes as \xNN, and
// the line's end as ↵, or a note where the text ends without a line feed.
std::string visible(const std::string& line) {
    std::string shown;
    const bool ended = !line.empty() && line.back() == '\n';
    const std::size_t length = ended ? line.size() - 1 : line.size();
    std::size_t trailing = length;
    while (trailing > 0 && line[trailing - 1] == ' ') {
        --trailing;
    }
    for (std::size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if (line[i] == ' ' && i >= trailing) {
            shown += "␣";
        } else if (line[i] == '\t') {
            shown += "⇥";
        } else if (line[i] == '\r') {
            shown += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            static const char digits[] = "0123456789abcdef";
            shown += "\\x";
            shown += digits[byte >> 4];
            shown += digits[byte & 15];
        } else {
            shown += line[i];
        }
    }
    if (ended) {
        shown += "↵";
    } else {
        shown += say(" [bez znaku nowej linii]", " [no line feed]");
    }
    return "\"" + shown + "\"";
}

// A whole input on one line: each line feed as ↵.
std::string visibleInput(const std::string& input) {
    if (input.empty()) {
        return say("nic (puste wejście)", "nothing (empty input)");
    }
    std::string shown;
    for (const char c : input) {
        shown += c == '\n' ? std::string("↵") : c == '\t' ? std::string("⇥") : std::string(1, c);
    }
    return "\"" + shown + "\"";
}

// The lines of a text, each with its line feed, the last without one where the
// text does not end with one.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start + 1));
        start = end + 1;
    }
    return lines;
}

// Where two texts first differ, as a sentence: the line's number, expected
// beside got.
std::string firstDifference(const std::string& expected, const std::string& got) {
    const std::vector<std::string> want = linesOf(expected);
    const std::vector<std::string> have = linesOf(got);
    std::size_t i = 0;
    while (i < want.size() && i < have.size() && want[i] == have[i]) {
        ++i;
    }
    const std::string number = std::to_string(i + 1);
    const std::string wanted =
        i < want.size() ? visible(want[i]) : say("końca (nic więcej)", "the end (nothing more)");
    const std::string had =
        i < have.size() ? visible(have[i]) : say("koniec (nic więcej)", "the end (nothing more)");
    return say("wiersz ", "line ") + number + say(": oczekiwano ", ": expected ") + wanted +
           say(", jest ", ", got ") + had;
}

// ---------------------------------------------------------------- running a program

struct Limits {
    int cpuSeconds = 5;
    int wallSeconds = 10;
    unsigned long long addressSpace = 1ULL << 30;  // 0: none
    unsigned long long outputBytes = 1ULL << 20;   // each stream, and each file written
    unsigned long long processes = 32;             // beside those the user has already
};

struct Run {
    std::vector<std::string> command;
    std::string input;
    Limits limits;
    std::string folder;        // where it runs; empty: here
    bool mergeErrors = false;  // standard error into standard output
    bool reportFd = false;     // collect what the command writes to fd 3
    uid_t uid = 0;             // run as this user (only when we are root); 0: as we are
};

struct Outcome {
    std::string out;
    std::string err;
    std::string report;  // fd 3
    int status = -1;     // the exit status, -1 when killed by a signal
    int signal = 0;
    bool timedOut = false;
    bool flooded = false;
    bool notStarted = false;
    int startError = 0;  // errno of the failed start
};

// The processes that the user of a run already has, threads counted, which
// RLIMIT_NPROC counts beside the run's own.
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

void setLimit(int resource, rlim_t value, rlim_t hard = 0) {
    const rlimit limit{value, hard != 0 ? hard : value};
    setrlimit(resource, &limit);
}

// Starts the command with its limits, types its input, collects its output
// and waits for it, killing it and all it started at the wall-clock limit, or
// once an output stream passes its limit.
Outcome runCommand(const Run& run) {
    Outcome outcome;
    int in[2], out[2], err[2], rep[2], failed[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0 ||
        pipe2(rep, O_CLOEXEC) != 0 || pipe2(failed, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe");
    }
    const unsigned long long others = run.uid != 0 ? processesOf(run.uid) : processesOf(getuid());
    std::vector<char*> argv;
    for (const std::string& word : run.command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("fork");
    }
    if (pid == 0) {
        // A session of its own, so that one signal reaches all it starts;
        // SIGPIPE as a program gets it from a shell, not ignored as here.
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
        const Limits& limits = run.limits;
        // SIGXCPU at the limit, which says why; SIGKILL a second later.
        setLimit(RLIMIT_CPU, static_cast<rlim_t>(limits.cpuSeconds),
                 static_cast<rlim_t>(limits.cpuSeconds + 1));
        if (limits.addressSpace != 0) {
            setLimit(RLIMIT_AS, limits.addressSpace);
        }
        setLimit(RLIMIT_FSIZE, limits.outputBytes);
        setLimit(RLIMIT_CORE, 0);
        setLimit(RLIMIT_NPROC, others + limits.processes);
        if (!run.folder.empty() && chdir(run.folder.c_str()) != 0) {
            _exit(127);
        }
        if (run.uid != 0 &&
            (setgroups(0, nullptr) != 0 || setgid(run.uid) != 0 || setuid(run.uid) != 0)) {
            const int error = errno;
            (void)!write(failed[1], &error, sizeof error);
            _exit(127);
        }
        execv(argv[0], argv.data());
        const int error = errno;
        (void)!write(failed[1], &error, sizeof error);
        _exit(127);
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
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(run.limits.wallSeconds);
    bool exited = false;
    int status = 0;
    std::optional<std::chrono::steady_clock::time_point> drainUntil;
    auto open = [&] {
        return std::any_of(streams.begin(), streams.end(),
                           [](const Stream& s) { return s.fd >= 0; });
    };
    while (open() || !exited) {
        const auto now = std::chrono::steady_clock::now();
        if (!exited && waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            // What it started may keep the pipes open: a moment to take what
            // is left, then they go.
            drainUntil = now + std::chrono::milliseconds(200);
            kill(-pid, SIGKILL);
        }
        if (now > deadline && !exited) {
            outcome.timedOut = true;
            kill(-pid, SIGKILL);
        }
        if (drainUntil && now > *drainUntil) {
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
        if (watched.empty()) {
            if (!exited) {
                poll(nullptr, 0, 20);
            }
            continue;
        }
        poll(watched.data(), watched.size(), 20);
        for (const pollfd& p : watched) {
            if (p.fd == input) {
                if ((p.revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
                    const ssize_t sent =
                        write(input, run.input.data() + typed, run.input.size() - typed);
                    if (sent > 0) {
                        typed += static_cast<std::size_t>(sent);
                    }
                    if (typed == run.input.size() || (sent < 0 && errno != EAGAIN)) {
                        close(input);
                        input = -1;
                    }
                }
                continue;
            }
            if ((p.revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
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
                if (s.text != &outcome.report && s.text->size() > run.limits.outputBytes) {
                    s.text->resize(run.limits.outputBytes);
                    outcome.flooded = true;
                    kill(-pid, SIGKILL);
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
    if (!exited) {
        kill(-pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    kill(-pid, SIGKILL);
    if (WIFEXITED(status)) {
        outcome.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    }
    return outcome;
}

// What a signal that ended a program means, in the learner's words.
std::string signalWords(int signal) {
    switch (signal) {
        case SIGSEGV:
            return say("naruszenie ochrony pamięci (SIGSEGV): odczyt lub zapis poza swoją pamięcią",
                       "a segmentation fault (SIGSEGV): a read or write outside its memory");
        case SIGABRT:
            return say("przerwany przez abort (SIGABRT), np. wyjątek, którego nikt nie złapał",
                       "aborted (SIGABRT), as by an exception nobody caught");
        case SIGFPE:
            return say("błąd arytmetyczny (SIGFPE), np. dzielenie liczby całkowitej przez 0",
                       "an arithmetic error (SIGFPE), such as an integer division by 0");
        case SIGXCPU:
            return say("przekroczył limit czasu procesora", "passed its limit of CPU time");
        case SIGXFSZ:
            return say("przekroczył limit rozmiaru zapisanego pliku",
                       "passed its limit of file size");
        case SIGKILL:
            return say("zabity (SIGKILL)", "killed (SIGKILL)");
        default:
            return say("zakończony sygnałem ", "ended by the signal ") + std::to_string(signal);
    }
}

struct Protections {
    std::string bwrap;     // empty: no sandbox
    std::string strace;    // empty: flush points not checked
    std::string valgrind;  // empty: no memory check
    std::string bwrapProblem;
    std::string straceProblem;  // why strace, though there, does not work here
    uid_t uid = 0;              // the user the programs run as, when we are root
};

// bwrap (and strace within it) ends with 128 and the signal's number where
// the program was ended by a signal: taken as that signal, but where the case
// expects that very status.
void readSignalOfSandbox(Outcome& outcome, const Protections& protections, int expected) {
    static const int signals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGXCPU,
                                  SIGXFSZ, SIGKILL, SIGBUS, SIGILL};
    if (protections.bwrap.empty() || outcome.signal != 0 || outcome.status <= 128 ||
        outcome.status == expected) {
        return;
    }
    for (const int signal : signals) {
        if (outcome.status == 128 + signal) {
            outcome.signal = signal;
            outcome.status = -1;
        }
    }
}

// ---------------------------------------------------------------- the data

struct Data {
    Manifest manifest;
    std::string root;  // what the manifest's relative paths start from
    std::string suppressions;
};

std::string resolve(const Data& data, const std::string& path) {
    if (path.empty() || path[0] == '/') {
        return path;
    }
    return data.root + "/" + path;
}

// Installed, the data is in ../share/polskie-programy beside bin/; in the
// build folder, the build's own manifest and the source tree.
Data loadData() {
    Data data;
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    const fs::path installed = self.parent_path().parent_path() / "share" / "polskie-programy";
    if (!error && fs::exists(installed / "manifest.tsv")) {
        data.root = installed.string();
        data.manifest = readManifest((installed / "manifest.tsv").string());
        data.suppressions = (installed / "valgrind.supp").string();
    } else {
        data.root = SPRAWDZ_SOURCE_ROOT;
        data.manifest = readManifest(SPRAWDZ_MANIFEST);
        data.suppressions = data.root + "/tests/valgrind.supp";
    }
    return data;
}

// ---------------------------------------------------------------- the sandbox

// The words of bwrap that put a program into its sandbox: no network, no
// other namespace shared, the system's folders read-only, the folder of the
// program read-only at /sprawdz, the run's fresh folder the only writable
// one, at /praca, and nothing else of the file system, so no home.
std::vector<std::string> sandboxed(const std::string& bwrap, const std::string& binFolder,
                                   const std::string& workFolder,
                                   const std::vector<std::string>& extraFiles) {
    // Of the environment only a PATH, and a TMPDIR for valgrind's own files.
    std::vector<std::string> command{bwrap,           "--unshare-all", "--die-with-parent",
                                     "--new-session", "--cap-drop",    "ALL",
                                     "--clearenv",    "--setenv",      "PATH",
                                     "/usr/bin:/bin", "--setenv",      "TMPDIR",
                                     "/praca"};
    for (const char* folder : {"/usr", "/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"}) {
        command.insert(command.end(), {"--ro-bind-try", folder, folder});
    }
    command.insert(command.end(),
                   {"--ro-bind-try", "/etc/ld.so.cache", "/etc/ld.so.cache", "--proc", "/proc",
                    "--dev", "/dev", "--ro-bind", binFolder, "/sprawdz", "--bind", workFolder,
                    "/praca", "--chdir", "/praca"});
    for (const std::string& file : extraFiles) {
        command.insert(command.end(), {"--ro-bind", file, file});
    }
    // The sandbox's own root, which holds the mount points, read-only too.
    command.insert(command.end(), {"--remount-ro", "/", "--"});
    return command;
}

// ---------------------------------------------------------------- flush points

struct Flush {
    std::size_t position;  // bytes of the output before it
    std::string cause;
};

// A .flush file: its output without its marks, and each mark.
std::pair<std::string, std::vector<Flush>> readFlushMarks(const std::string& path,
                                                          const Manifest& manifest) {
    const std::string text = readFile(path);
    std::string output;
    std::vector<Flush> flushes;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t mark = text.find("<flush:", at);
        if (mark == std::string::npos) {
            output += text.substr(at);
            break;
        }
        const std::size_t end = text.find('>', mark);
        const std::string cause =
            end == std::string::npos ? "" : text.substr(mark + 7, end - mark - 7);
        const bool known = std::find(manifest.flushCauses.begin(), manifest.flushCauses.end(),
                                     cause) != manifest.flushCauses.end();
        if (!known) {
            throw std::runtime_error(path + ": <flush:" + cause + "> ?");
        }
        output += text.substr(at, mark - at);
        flushes.push_back({output.size(), cause});
        at = end + 1;
    }
    return {output, flushes};
}

// The bytes of each write to fd 1 that `strace -xx` recorded, in order: for
// write the one buffer, for writev its buffers in order, cut to the count that
// went out.
std::vector<std::string> writtenPieces(const std::string& trace) {
    std::vector<std::string> pieces;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("write(1, ", 0) != 0 && line.rfind("writev(1, ", 0) != 0) {
            continue;
        }
        // The call's end: ")", strace's padding, "= " and the count.
        const std::size_t result = line.rfind(" = ");
        std::size_t equals = result == std::string::npos ? 0 : line.find_last_not_of(' ', result);
        if (result == std::string::npos || equals == std::string::npos || line[equals] != ')') {
            continue;
        }
        const long long sent = std::atoll(line.c_str() + result + 3);
        std::string data;
        bool quoted = false;
        for (std::size_t i = line.find('(') + 1; i < equals; ++i) {
            if (line[i] == '"') {
                quoted = !quoted;
            } else if (quoted && line[i] == '\\' && i + 3 < equals && line[i + 1] == 'x') {
                data += static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16));
                i += 3;
            }
        }
        if (sent > 0) {
            pieces.push_back(data.substr(0, static_cast<std::size_t>(sent)));
        }
    }
    return pieces;
}

const FlushCause* causeNamed(const Manifest& manifest, const std::string& name) {
    for (const FlushCause& cause : manifest.causes) {
        if (cause.cause == name) {
            return &cause;
        }
    }
    return nullptr;
}

// Which line a byte of the output stands in, counted from 1.
std::size_t lineAt(const std::string& text, std::size_t position) {
    return 1 + static_cast<std::size_t>(std::count(
                   text.begin(), text.begin() + static_cast<std::ptrdiff_t>(position), '\n'));
}

// What is wrong with the pieces the output left the program in, held to the
// case's marks: empty where they agree. The first flush the case has and the
// program did not make is named with its cause; else the first flush the
// program made that the case does not have.
std::string flushProblem(const std::string& output, const std::vector<Flush>& marks,
                         const std::vector<std::string>& written, const Manifest& manifest) {
    std::vector<std::size_t> expected;
    for (const Flush& mark : marks) {
        if (mark.position > 0 && (expected.empty() || expected.back() != mark.position)) {
            expected.push_back(mark.position);
        }
    }
    if (expected.empty() || expected.back() != output.size()) {
        expected.push_back(output.size());
    }
    std::vector<std::size_t> ends;
    std::size_t total = 0;
    for (const std::string& piece : written) {
        total += piece.size();
        ends.push_back(total);
    }
    for (const Flush& mark : marks) {
        if (mark.position > 0 && mark.position < output.size() &&
            std::find(ends.begin(), ends.end(), mark.position) == ends.end()) {
            const FlushCause* cause = causeNamed(manifest, mark.cause);
            const std::string line = std::to_string(lineAt(output, mark.position - 1));
            std::string why =
                cause != nullptr ? (english ? cause->sentence : cause->sentencePl) : mark.cause;
            // The cause's sentence goes on after "by" in Polish: its first
            // word loses its capital, and the sentence its full stop.
            if (!english && !why.empty() && why[0] >= 'A' && why[0] <= 'Z') {
                why[0] = static_cast<char>(why[0] - 'A' + 'a');
            }
            if (!why.empty() && why.back() == '.') {
                why.pop_back();
            }
            return say("brak opróżnienia bufora w wierszu ", "no flush in line ") + line +
                   say(" (po ", " (after ") +
                   visible(linesOf(output.substr(0, mark.position)).back()) +
                   "): " + say("tu przypadek wymaga, by ", "here the case needs this: ") + why;
        }
    }
    for (const std::size_t end : ends) {
        if (end < output.size() &&
            std::find(expected.begin(), expected.end(), end) == expected.end()) {
            const std::string line = std::to_string(lineAt(output, end - 1));
            return say("opróżnienie bufora w wierszu ", "a flush in line ") + line +
                   say(", którego przypadek nie ma: wyjście opuściło program wcześniej niż trzeba "
                       "(np. std::endl tam, gdzie wystarczy '\\n')",
                       " that the case does not have: the output left the program earlier than it "
                       "should (such as std::endl where '\\n' does)");
        }
    }
    return "";
}

// ---------------------------------------------------------------- valgrind

std::string xmlText(const std::string& text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            plain += text[i];
            continue;
        }
        static const std::pair<const char*, char> entities[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        bool done = false;
        for (const auto& [name, c] : entities) {
            if (text.compare(i, std::strlen(name), name) == 0) {
                plain += c;
                i += std::strlen(name) - 1;
                done = true;
                break;
            }
        }
        if (!done) {
            plain += '&';
        }
    }
    return plain;
}

// The text of the first <tag>...</tag> in a piece of XML, empty where none.
std::string element(const std::string& xml, const std::string& tag, std::size_t from = 0) {
    const std::size_t start = xml.find("<" + tag + ">", from);
    if (start == std::string::npos) {
        return "";
    }
    const std::size_t end = xml.find("</" + tag + ">", start);
    return end == std::string::npos
               ? ""
               : xmlText(xml.substr(start + tag.size() + 2, end - start - tag.size() - 2));
}

// Where in the learner's source a finding is: the first frame of its stack
// with a file and a line.
std::string placeOf(const std::string& error) {
    std::size_t at = 0;
    while ((at = error.find("<frame>", at)) != std::string::npos) {
        const std::size_t end = error.find("</frame>", at);
        const std::string frame = error.substr(at, end - at);
        const std::string file = element(frame, "file");
        const std::string line = element(frame, "line");
        if (!file.empty() && !line.empty() && file.find(".h") == std::string::npos) {
            // The file's own name: the learner knows where it is, and compilers
            // record its folder differently.
            return fs::path(file).filename().string() + ":" + line;
        }
        at = end;
    }
    return "";
}

// Each finding of valgrind's XML report as a sentence for the learner.
std::vector<std::string> memoryFindings(const std::string& xml) {
    std::vector<std::string> findings;
    std::size_t at = 0;
    while ((at = xml.find("<error>", at)) != std::string::npos) {
        const std::size_t end = xml.find("</error>", at);
        if (end == std::string::npos) {
            break;
        }
        const std::string error = xml.substr(at, end - at);
        at = end;
        const std::string kind = element(error, "kind");
        const std::string place = placeOf(error);
        const std::string where = place.empty() ? "" : say(" (w ", " (at ") + place + ")";
        if (kind.rfind("Leak_", 0) == 0) {
            const long long size = std::atoll(element(error, "leakedbytes").c_str());
            const long long blocks = std::atoll(element(error, "leakedblocks").c_str());
            const std::string function = element(error, "fn");
            std::string made;
            if (function.find("operator new[]") != std::string::npos) {
                if (blocks > 1) {
                    const std::string arrays = counted(blocks, "tablica", "tablice", "tablic",
                                                       "`new[]` array", "`new[]` arrays");
                    made = english ? arrays + " of " + bytes(size) + " in all were never released"
                                   : "tablice `new[]` (" + arrays + ", razem " + bytes(size) +
                                         ") nie zostały zwolnione";
                } else {
                    made = say("tablica `new[]` (", "a `new[]` array of ") + bytes(size) +
                           say(") nie została zwolniona", " was never released");
                }
                findings.push_back(made + where +
                                   say(": brakuje `delete[]`", ": `delete[]` is missing"));
            } else if (function.find("operator new") != std::string::npos) {
                findings.push_back(say("obiekt z `new` (", "an object made by `new` (") +
                                   bytes(size) +
                                   say(") nie został zwolniony", ") was never released") + where +
                                   say(": brakuje `delete`", ": `delete` is missing"));
            } else {
                findings.push_back(say("blok pamięci z `", "a block from `") + function + "` (" +
                                   bytes(size) +
                                   say(") nie został zwolniony", ") was never released") + where);
            }
        } else if (kind == "InvalidRead" || kind == "InvalidWrite") {
            const std::string what = element(error, "what");
            const std::size_t sizeAt = what.find("size ");
            const long long size =
                sizeAt == std::string::npos ? 0 : std::atoll(what.c_str() + sizeAt + 5);
            const std::string aux = element(error, "auxwhat");
            std::string about;
            if (aux.find("after a block") != std::string::npos) {
                about =
                    say(", za końcem przydzielonego bloku (np. indeks równy rozmiarowi tablicy)",
                        ", past the end of an allocated block (such as an index equal to the "
                        "array's size)");
            } else if (aux.find("before a block") != std::string::npos) {
                about = say(", przed początkiem przydzielonego bloku (np. indeks -1)",
                            ", before the start of an allocated block (such as the index -1)");
            } else if (aux.find("free'd") != std::string::npos) {
                about = say(", w bloku już zwolnionym", ", in a block already released");
            }
            findings.push_back((kind == "InvalidRead" ? say("odczyt ", "a read of ")
                                                      : say("zapis ", "a write of ")) +
                               bytes(size) +
                               say(" spoza pamięci programu", " outside the program's memory") +
                               about + where);
        } else if (kind == "MismatchedFree") {
            findings.push_back(
                say("pamięć zwolniona nie tą formą, którą ją przydzielono (`new[]` zwalnia "
                    "`delete[]`, `new` zwalnia `delete`)",
                    "memory released by another form than made it (`new[]` needs "
                    "`delete[]`, `new` needs `delete`)") +
                where);
        } else if (kind == "InvalidFree") {
            findings.push_back(
                say("zwolnienie pamięci, która nie jest (już) przydzielona, np. drugie "
                    "`delete[]` tej samej tablicy",
                    "a release of memory not (or no longer) allocated, such as a second "
                    "`delete[]` of the same array") +
                where);
        } else if (kind.rfind("Uninit", 0) == 0) {
            findings.push_back(say("program użył wartości, której nigdy nie nadał",
                                   "the program used a value it never set") +
                               where);
        } else if (!kind.empty()) {
            findings.push_back(kind + ": " + element(error, "what") + where);
        }
    }
    return findings;
}

// ---------------------------------------------------------------- one submission

enum class Mark { Pass, Fail, NotRun };

struct CaseResult {
    std::string name;
    Mark mark = Mark::NotRun;
    std::string why;  // a failure, one sentence
    std::string input;
    Mark flush = Mark::NotRun;  // NotRun: no .flush file or no strace
    std::string flushWhy;
    Mark memory = Mark::NotRun;
    std::string memoryWhy;
};

struct Submission {
    std::string name;
    std::string source;
    bool compiled = false;
    std::string compilerOutput;
    std::vector<CaseResult> cases;
    std::string folder;  // its own folder in the temporary one

    bool passed() const {
        return compiled && std::all_of(cases.begin(), cases.end(), [](const CaseResult& c) {
                   return c.mark == Mark::Pass && c.flush != Mark::Fail && c.memory != Mark::Fail;
               });
    }
};

Submission submissionFrom(const std::string& name, const std::string& source) {
    Submission submission;
    submission.name = name;
    submission.source = source;
    return submission;
}

struct Settings {
    std::string compiler = SPRAWDZ_COMPILER;
    bool valgrind = false;
    std::string report;
    std::string csv;
    unsigned jobs = 0;
};

void compile(Submission& submission, const Data& data, const Program& program,
             const std::string& compiler) {
    std::vector<std::string> command{compiler, "-std=c++17"};
    for (const std::string& warning : data.manifest.warnings) {
        command.push_back(warning);
    }
    // Its headers are found as from the program's own folder too: a
    // learner's `#include "../statistics.hpp"` is looked for first from the
    // learner's own folder (a header of that name in the folder above the
    // source wins), then reaches the project's.
    // The standard library the build's cases were chosen for: a libc++
    // build's cases expect libc++'s bytes.
    if (!std::string(SPRAWDZ_STANDARD_LIBRARY).empty()) {
        command.emplace_back("-stdlib=" SPRAWDZ_STANDARD_LIBRARY);
    }
    command.insert(command.end(), {"-O2", "-g", "-iquote", resolve(data, program.folder), "-o",
                                   submission.folder + "/bin/program", submission.source});
    Run run;
    run.command = command;
    run.mergeErrors = true;
    run.limits.cpuSeconds = 120;
    run.limits.wallSeconds = 300;
    run.limits.addressSpace = 4ULL << 30;
    run.limits.outputBytes = 64ULL << 20;  // the program written
    run.limits.processes = 64;
    const Outcome outcome = runCommand(run);
    submission.compilerOutput = outcome.out;
    submission.compiled = outcome.status == 0 && !outcome.timedOut;
    if (outcome.timedOut) {
        submission.compilerOutput += say("(kompilacja przerwana: trwała za długo)\n",
                                         "(compiling stopped: it took too long)\n");
    }
}

// The words of the outcome's end where it is not an exit with a status.
std::string abnormalEnd(const Outcome& outcome, const Limits& limits) {
    if (outcome.flooded) {
        return say("wyjście przekroczyło 1 MiB i zostało ucięte, a program zatrzymany",
                   "the output passed 1 MiB and was cut, and the program stopped");
    }
    if (outcome.timedOut) {
        return say("program działał dłużej niż ", "the program ran longer than ") +
               std::to_string(limits.wallSeconds) +
               say(" s i został zatrzymany (czeka na wejście, którego nie ma, albo się zapętlił)",
                   " s and was stopped (waiting for input that never comes, or in an endless "
                   "loop)");
    }
    if (outcome.signal != 0) {
        return say("program nie zakończył się sam: ", "the program did not end by itself: ") +
               signalWords(outcome.signal);
    }
    return "";
}

void runCases(Submission& submission, const Data& data, const Program& program,
              const Protections& protections, const Settings& settings) {
    const std::string bin = submission.folder + "/bin";
    int number = 0;
    for (const GoldenCase& golden : data.manifest.cases) {
        if (golden.program != program.name) {
            continue;
        }
        CaseResult result;
        result.name = golden.name;
        result.input = golden.in.empty() ? "" : readFile(resolve(data, golden.in));
        const std::string expectedOut = readFile(resolve(data, golden.out));
        const std::string expectedErr = readFile(resolve(data, golden.err));
        const std::string flushFile = resolve(data, golden.flush);
        const bool traced = !protections.strace.empty() && !golden.flush.empty();

        // A fresh empty folder for each run, the only one it may write.
        auto freshFolder = [&](const std::string& kind) {
            const std::string work = submission.folder + "/" + kind + std::to_string(++number);
            fs::create_directory(work);
            if (protections.uid != 0) {
                (void)!chown(work.c_str(), protections.uid, protections.uid);
            }
            return work;
        };
        auto commandFor = [&](const std::string& work, std::vector<std::string> tool,
                              const std::vector<std::string>& extra) {
            std::vector<std::string> command;
            std::string executable = bin + "/program";
            if (!protections.bwrap.empty()) {
                command = sandboxed(protections.bwrap, bin, work, extra);
                executable = "/sprawdz/program";
            }
            command.insert(command.end(), tool.begin(), tool.end());
            command.push_back(executable);
            return command;
        };

        Run run;
        run.input = result.input;
        run.uid = protections.uid;
        if (!golden.addressSpace.empty()) {
            run.limits.addressSpace = std::stoull(golden.addressSpace);
        }
        const std::string work = freshFolder("praca");
        run.folder = work;
        std::vector<std::string> tool;
        if (traced) {
            // strace writes its record to fd 3, our pipe, every byte as \x.
            tool = {protections.strace,   "-o", "/dev/fd/3",   "-xx", "-s", "1000000", "-qq", "-e",
                    "trace=write,writev", "-e", "signal=none", "--"};
            run.reportFd = true;
        }
        run.command = commandFor(work, tool, {});
        Outcome outcome = runCommand(run);
        readSignalOfSandbox(outcome, protections, golden.status);

        const std::string ended = abnormalEnd(outcome, run.limits);
        if (outcome.notStarted) {
            result.mark = Mark::Fail;
            result.why =
                say("nie udało się uruchomić programu", "the program could not be started");
        } else if (!ended.empty()) {
            result.mark = Mark::Fail;
            result.why = ended;
        } else if (outcome.out != expectedOut) {
            result.mark = Mark::Fail;
            result.why = say("standardowe wyjście, ", "standard output, ") +
                         firstDifference(expectedOut, outcome.out);
        } else if (outcome.err != expectedErr) {
            result.mark = Mark::Fail;
            result.why = say("standardowe wyjście błędów, ", "standard error, ") +
                         firstDifference(expectedErr, outcome.err);
        } else if (outcome.status != golden.status) {
            result.mark = Mark::Fail;
            result.why = say("kod wyjścia: oczekiwano ", "exit status: expected ") +
                         std::to_string(golden.status) + say(", jest ", ", got ") +
                         std::to_string(outcome.status);
        } else {
            result.mark = Mark::Pass;
        }
        if (traced && result.mark == Mark::Pass) {
            const auto [unmarked, marks] = readFlushMarks(flushFile, data.manifest);
            result.flushWhy =
                flushProblem(unmarked, marks, writtenPieces(outcome.report), data.manifest);
            result.flush = result.flushWhy.empty() ? Mark::Pass : Mark::Fail;
        }

        // Under valgrind: every case but those whose address space is cut,
        // which valgrind's own mappings would not fit.
        if (settings.valgrind && golden.addressSpace.empty()) {
            Run memory;
            memory.input = result.input;
            memory.uid = protections.uid;
            memory.limits.addressSpace = 0;
            memory.limits.cpuSeconds = 60;
            memory.limits.wallSeconds = 60;
            memory.reportFd = true;
            const std::string memoryWork = freshFolder("pamiec");
            memory.folder = memoryWork;
            memory.command = commandFor(
                memoryWork,
                {protections.valgrind, "--leak-check=full",
                 "--show-leak-kinds=definite,indirect,possible",
                 "--errors-for-leak-kinds=definite,indirect,possible", "--xml=yes", "--xml-fd=3",
                 "--child-silent-after-fork=yes", "--suppressions=" + data.suppressions},
                {data.suppressions});
            Outcome checked = runCommand(memory);
            readSignalOfSandbox(checked, protections, golden.status);
            const std::vector<std::string> findings = memoryFindings(checked.report);
            const std::string stopped = abnormalEnd(checked, memory.limits);
            if (checked.report.find("<valgrindoutput>") == std::string::npos) {
                result.memory = Mark::Fail;
                result.memoryWhy = say("valgrind nie zadziałał: ", "valgrind did not work: ") +
                                   (checked.err.empty() ? stopped : linesOf(checked.err).back());
            } else if (!findings.empty()) {
                result.memory = Mark::Fail;
                for (const std::string& finding : findings) {
                    result.memoryWhy += (result.memoryWhy.empty() ? "" : "; ") + finding;
                }
            } else if (!stopped.empty() && checked.signal != 0) {
                result.memory = Mark::Fail;
                result.memoryWhy = "valgrind: " + stopped;
            } else {
                result.memory = Mark::Pass;
            }
        }
        submission.cases.push_back(result);
    }
}

// ---------------------------------------------------------------- reports

const char* markText(Mark mark) {
    switch (mark) {
        case Mark::Pass:
            return say("tak", "ok");
        case Mark::Fail:
            return say("NIE", "FAIL");
        case Mark::NotRun:
            break;
    }
    return "-";
}

// Where the flush points were not checked though the program's cases have
// them: why, in one line; else nothing.
std::string straceNote(const Protections& protections, bool flushCases) {
    if (!protections.strace.empty() || !flushCases) {
        return "";
    }
    if (!protections.straceProblem.empty()) {
        return say("Miejsc opróżnienia bufora nie sprawdzono: strace jest, ale nie działa tutaj (",
                   "Flush points not checked: strace is here but does not work here (") +
               protections.straceProblem + ").\n";
    }
    return say("Miejsc opróżnienia bufora nie sprawdzono: brak polecenia strace (pakiet strace).\n",
               "Flush points not checked: no strace command (the package strace).\n");
}

// One submission, a line per case.
void printCases(const Submission& submission, const Protections& protections,
                const Settings& settings, bool flushCases) {
    std::size_t width = 0;
    for (const CaseResult& c : submission.cases) {
        width = std::max(width, c.name.size());
    }
    int passed = 0;
    for (const CaseResult& c : submission.cases) {
        const bool ok = c.mark == Mark::Pass && c.flush != Mark::Fail && c.memory != Mark::Fail;
        passed += ok ? 1 : 0;
        std::cout << (ok ? say("zgodny     ", "passed     ") : say("NIEZGODNY  ", "FAILED     "))
                  << c.name;
        std::vector<std::string> parts;
        if (c.mark == Mark::Fail) {
            parts.push_back(c.why);
        }
        if (c.flush == Mark::Fail) {
            parts.push_back(c.flushWhy);
        }
        if (c.memory == Mark::Fail) {
            parts.push_back(say("pamięć: ", "memory: ") + c.memoryWhy);
        }
        if (!parts.empty()) {
            std::cout << std::string(width - c.name.size(), ' ') << "  ";
            for (std::size_t i = 0; i < parts.size(); ++i) {
                std::cout << (i > 0 ? "; " : "") << parts[i];
            }
            std::cout << say("; wejście: ", "; input: ") << visibleInput(c.input);
        }
        std::cout << '\n';
    }
    std::cout << passed << say(" z ", " of ") << submission.cases.size()
              << (english ? (submission.cases.size() == 1 ? " case passed" : " cases passed")
                          : (submission.cases.size() == 1 ? " przypadku zgodnego"
                                                          : " przypadków zgodnych"))
              << '\n';
    std::cout << straceNote(protections, flushCases);
    if (settings.valgrind) {
        std::cout << say(
            "Pamięć sprawdził valgrind (poza przypadkami z ograniczoną przestrzenią adresową).\n",
            "valgrind checked the memory (but in the cases with a limited address space).\n");
    }
}

std::string htmlEscaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

Mark aggregate(const Submission& s, Mark CaseResult::*field) {
    Mark mark = Mark::NotRun;
    for (const CaseResult& c : s.cases) {
        if (c.*field == Mark::Fail) {
            return Mark::Fail;
        }
        if (c.*field == Mark::Pass) {
            mark = Mark::Pass;
        }
    }
    return mark;
}

// The class: a row per submission, a column per case (numbered, the names
// under the table), then compiling, flush points and memory.
void printTable(const std::vector<Submission>& submissions,
                const std::vector<std::string>& caseNames) {
    std::size_t width = std::string("submission").size();
    for (const Submission& s : submissions) {
        width = std::max(width, s.name.size());
    }
    // Padded to a width in characters: a Polish letter is two bytes of one.
    auto length = [](const std::string& text) {
        return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
        }));
    };
    auto pad = [&](const std::string& text, std::size_t size) {
        return text + std::string(size > length(text) ? size - length(text) : 0, ' ');
    };
    std::cout << pad(say("zgłoszenie", "submission"), width) << "  "
              << say("kompilacja", "compiles  ");
    for (std::size_t i = 0; i < caseNames.size(); ++i) {
        std::cout << ' ' << pad(std::to_string(i + 1), 4);
    }
    std::cout << ' ' << say("bufor", "flush") << ' ' << say("pamięć", "memory") << '\n';
    for (const Submission& s : submissions) {
        std::cout << pad(s.name, width) << "  "
                  << pad(s.compiled ? say("tak", "ok") : say("NIE", "FAIL"), 10);
        for (std::size_t i = 0; i < caseNames.size(); ++i) {
            const Mark mark = i < s.cases.size() ? s.cases[i].mark : Mark::NotRun;
            std::cout << ' ' << pad(markText(mark), 4);
        }
        std::cout << ' ' << pad(markText(aggregate(s, &CaseResult::flush)), 5) << ' '
                  << markText(aggregate(s, &CaseResult::memory)) << '\n';
    }
    std::cout << say("Przypadki: ", "Cases: ");
    for (std::size_t i = 0; i < caseNames.size(); ++i) {
        std::cout << (i > 0 ? ", " : "") << i + 1 << " " << caseNames[i];
    }
    std::cout << '\n';
    const auto passed = std::count_if(submissions.begin(), submissions.end(),
                                      [](const Submission& s) { return s.passed(); });
    std::cout << passed << say(" z ", " of ") << submissions.size()
              << say(" zgłoszeń zgodnych we wszystkich przypadkach\n",
                     " submissions passed every case\n");
}

void writeCsv(const std::string& path, const std::vector<Submission>& submissions,
              const std::vector<std::string>& caseNames) {
    std::string text =
        csvField(say("zgłoszenie", "submission")) + "," + say("kompilacja", "compiles");
    for (const std::string& name : caseNames) {
        text += "," + csvField(name);
    }
    text += std::string(",") + say("bufor", "flush") + "," + say("pamięć", "memory") + "\n";
    for (const Submission& s : submissions) {
        text += csvField(s.name) + "," + (s.compiled ? say("tak", "ok") : say("NIE", "FAIL"));
        for (std::size_t i = 0; i < caseNames.size(); ++i) {
            text +=
                std::string(",") + markText(i < s.cases.size() ? s.cases[i].mark : Mark::NotRun);
        }
        text += std::string(",") + markText(aggregate(s, &CaseResult::flush)) + "," +
                markText(aggregate(s, &CaseResult::memory)) + "\n";
    }
    writeFile(path, text);
}

// One offline page: the table, each failing cell a link to its failure's
// words further down.
void writeHtml(const std::string& path, const std::string& program,
               const std::vector<Submission>& submissions,
               const std::vector<std::string>& caseNames, const std::string& protectionWords) {
    std::ostringstream page;
    const std::string title = say("Sprawdzenie programu ", "Check of the program ") + program;
    page << "<!DOCTYPE html>\n<html lang=\"" << (english ? "en" : "pl") << "\">\n<head>\n"
         << "<meta charset=\"utf-8\">\n<meta name=\"viewport\" content=\"width=device-width, "
            "initial-scale=1\">\n"
         << "<title>" << htmlEscaped(title) << "</title>\n<style>\n"
         << "body { font-family: system-ui, sans-serif; margin: 1rem auto; max-width: 80rem; "
            "padding: 0 1rem; "
            "color: #1a1a1a; background: #fff; }\n"
         << "table { border-collapse: collapse; }\nth, td { border: 1px solid #888; padding: "
            "0.2rem 0.4rem; "
            "text-align: center; }\n"
         << "th[scope=row] { text-align: left; }\n.fail { background: #fdd; }\n.pass { background: "
            "#dfd; }\n"
         << "a { color: #0645ad; }\npre { white-space: pre-wrap; background: #f4f4f4; padding: "
            "0.5rem; }\n"
         << "@media (prefers-color-scheme: dark) { body { color: #eee; background: #111; } "
            ".fail { background: #600; } .pass { background: #063; } a { color: #9cf; } "
            "pre { background: #222; } }\n"
         << "</style>\n</head>\n<body>\n<main>\n<h1>" << htmlEscaped(title) << "</h1>\n<p>"
         << htmlEscaped(protectionWords) << "</p>\n"
         << "<div style=\"overflow-x: auto\">\n<table>\n<caption>"
         << say("Zgłoszenia i przypadki", "Submissions and cases")
         << "</caption>\n<thead>\n<tr><th scope=\"col\">" << say("zgłoszenie", "submission")
         << "</th><th scope=\"col\">" << say("kompilacja", "compiles") << "</th>";
    for (const std::string& name : caseNames) {
        page << "<th scope=\"col\">" << htmlEscaped(name) << "</th>";
    }
    page << "<th scope=\"col\">" << say("bufor", "flush") << "</th><th scope=\"col\">"
         << say("pamięć", "memory") << "</th></tr>\n</thead>\n<tbody>\n";
    auto cell = [&](Mark mark, const std::string& anchor) {
        if (mark == Mark::Fail) {
            page << "<td class=\"fail\"><a href=\"#" << anchor << "\">" << markText(mark)
                 << "</a></td>";
        } else {
            page << "<td" << (mark == Mark::Pass ? " class=\"pass\"" : "") << ">" << markText(mark)
                 << "</td>";
        }
    };
    for (std::size_t row = 0; row < submissions.size(); ++row) {
        const Submission& s = submissions[row];
        const std::string id = "s" + std::to_string(row + 1);
        page << "<tr><th scope=\"row\">" << htmlEscaped(s.name) << "</th>";
        cell(s.compiled ? Mark::Pass : Mark::Fail, id + "-kompilacja");
        for (std::size_t i = 0; i < caseNames.size(); ++i) {
            cell(i < s.cases.size() ? s.cases[i].mark : Mark::NotRun, id + "-" + caseNames[i]);
        }
        cell(aggregate(s, &CaseResult::flush), id + "-bufor");
        cell(aggregate(s, &CaseResult::memory), id + "-pamiec");
        page << "</tr>\n";
    }
    page << "</tbody>\n</table>\n</div>\n";
    for (std::size_t row = 0; row < submissions.size(); ++row) {
        const Submission& s = submissions[row];
        const std::string id = "s" + std::to_string(row + 1);
        if (s.passed()) {
            continue;
        }
        page << "<section>\n<h2>" << htmlEscaped(s.name) << "</h2>\n";
        if (!s.compiled) {
            page << "<h3 id=\"" << id << "-kompilacja\">" << say("Kompilacja", "Compiling")
                 << "</h3>\n<pre>" << htmlEscaped(s.compilerOutput) << "</pre>\n";
        }
        bool flushDone = false;
        bool memoryDone = false;
        for (const CaseResult& c : s.cases) {
            if (c.mark == Mark::Fail) {
                page << "<h3 id=\"" << id << "-" << htmlEscaped(c.name) << "\">"
                     << htmlEscaped(c.name) << "</h3>\n<p>" << htmlEscaped(c.why) << "</p>\n<p>"
                     << say("Wejście: ", "Input: ") << htmlEscaped(visibleInput(c.input))
                     << "</p>\n";
            }
            if (c.flush == Mark::Fail) {
                page << "<h3" << (flushDone ? "" : " id=\"" + id + "-bufor\"") << ">"
                     << htmlEscaped(c.name) << ": " << say("bufor", "flush") << "</h3>\n<p>"
                     << htmlEscaped(c.flushWhy) << "</p>\n";
                flushDone = true;
            }
            if (c.memory == Mark::Fail) {
                page << "<h3" << (memoryDone ? "" : " id=\"" + id + "-pamiec\"") << ">"
                     << htmlEscaped(c.name) << ": " << say("pamięć", "memory") << "</h3>\n<p>"
                     << htmlEscaped(c.memoryWhy) << "</p>\n";
                memoryDone = true;
            }
        }
        page << "</section>\n";
    }
    page << "</main>\n</body>\n</html>\n";
    writeFile(path, page.str());
}

// ---------------------------------------------------------------- the command

const char* usage() {
    return say(
        "użycie: sprawdz [--compiler g++|clang++] [--lang pl|en] [--valgrind|--pamiec] "
        "[--report <plik>.html] [--csv <plik>] [--jobs <liczba>] <program> <plik.cpp | folder>...",
        "usage: sprawdz [--compiler g++|clang++] [--lang pl|en] [--valgrind|--pamiec] "
        "[--report <file>.html] [--csv <file>] [--jobs <count>] <program> <file.cpp | folder>...");
}

// The submissions of the arguments: a file is one; a folder gives each .cpp
// file in it, and each folder in it holding a main.cpp, named after it.
std::vector<Submission> submissionsOf(const std::vector<std::string>& paths) {
    std::vector<Submission> submissions;
    for (const std::string& path : paths) {
        std::error_code error;
        if (fs::is_directory(path, error)) {
            std::vector<Submission> found;
            for (const auto& entry : fs::directory_iterator(path, error)) {
                if (entry.is_regular_file() && entry.path().extension() == ".cpp") {
                    found.push_back(
                        submissionFrom(entry.path().stem().string(), entry.path().string()));
                } else if (entry.is_directory() && fs::exists(entry.path() / "main.cpp")) {
                    found.push_back(submissionFrom(entry.path().filename().string(),
                                                   (entry.path() / "main.cpp").string()));
                }
            }
            if (found.empty()) {
                throw UsageError(say("w folderze ", "the folder ") + path +
                                 say(" nie ma żadnego pliku .cpp ani folderu z main.cpp",
                                     " holds no .cpp file and no folder with a main.cpp"));
            }
            std::sort(found.begin(), found.end(),
                      [](const Submission& a, const Submission& b) { return a.name < b.name; });
            submissions.insert(submissions.end(), found.begin(), found.end());
        } else if (!fs::exists(path, error)) {
            throw UsageError(say("nie ma pliku ", "there is no file ") + path);
        } else if (access(path.c_str(), R_OK) != 0 || !std::ifstream(path)) {
            throw UsageError(say("nie można odczytać pliku ", "cannot read the file ") + path);
        } else {
            fs::path file(path);
            std::string name = file.stem().string();
            if (name == "main" && file.has_parent_path()) {
                name = fs::absolute(file).parent_path().filename().string();
            }
            submissions.push_back(submissionFrom(name, path));
        }
    }
    // Names shown twice would be one row: the later ones get their path.
    for (std::size_t i = 0; i < submissions.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (submissions[i].name == submissions[j].name) {
                submissions[i].name = submissions[i].source;
            }
        }
    }
    return submissions;
}

// Whether every folder on the way to path lets anyone through.
bool reachableByAll(const std::string& path) {
    std::error_code error;
    fs::path folder = fs::absolute(path, error);
    for (; !folder.empty(); folder = folder.parent_path()) {
        struct stat info {};
        if (stat(folder.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0) {
            return false;
        }
        if (folder == folder.root_path()) {
            break;
        }
    }
    return true;
}

// Whether bwrap can start a sandbox here: it needs user namespaces, which a
// container may not give.
std::string tryBwrap(const std::string& bwrap, const std::string& folder, uid_t uid) {
    const std::string work = folder + "/proba";
    fs::create_directory(work);
    if (uid != 0) {
        (void)!chown(work.c_str(), uid, uid);
    }
    Run run;
    run.command = sandboxed(bwrap, folder, work, {});
    run.command.emplace_back("/bin/true");
    run.uid = uid;
    run.folder = work;
    const Outcome outcome = runCommand(run);
    return outcome.status == 0 ? "" : outcome.err;
}

// Whether strace can trace a program here, in the sandbox where there is one:
// it needs ptrace, which a container may refuse. Empty where it can, else why not.
std::string tryStrace(const Protections& protections, const std::string& folder) {
    const std::string work = folder + "/proba-strace";
    fs::create_directory(work);
    if (protections.uid != 0) {
        (void)!chown(work.c_str(), protections.uid, protections.uid);
    }
    Run run;
    if (!protections.bwrap.empty()) {
        run.command = sandboxed(protections.bwrap, folder, work, {});
    }
    run.command.insert(run.command.end(), {protections.strace, "-o", "/dev/fd/3", "-qq", "-e",
                                           "trace=write", "--", "/bin/true"});
    run.reportFd = true;
    run.uid = protections.uid;
    run.folder = work;
    const Outcome outcome = runCommand(run);
    if (outcome.status == 0) {
        return "";
    }
    if (outcome.notStarted) {
        return protections.strace + ": " + std::strerror(outcome.startError);
    }
    const std::vector<std::string> lines = linesOf(outcome.err);
    std::string why = lines.empty() ? "status " + std::to_string(outcome.status) : lines.back();
    while (!why.empty() && why.back() == '\n') {
        why.pop_back();
    }
    return why;
}

std::string protectionWords(const Protections& p, const Limits& limits) {
    std::string words =
        say("Każde uruchomienie ma limity: ", "Every run has limits: ") +
        std::to_string(limits.cpuSeconds) + say(" s czasu procesora, ", " s of CPU time, ") +
        std::to_string(limits.wallSeconds) +
        say(" s czasu zegarowego, ", " s of wall-clock time, ") +
        std::to_string(limits.addressSpace >> 20) + say(" MiB przestrzeni adresowej, ", " MiB of address space, ") +
        say("wyjście do 1 MiB, ", "output up to 1 MiB, ") +
        counted(static_cast<long long>(limits.processes), "proces", "procesy", "procesów",
                "process", "processes");
    if (p.uid != 0) {
        words +=
            say(", jako osobny użytkownik ", ", as a user of its own, ") + std::to_string(p.uid);
    }
    words += ". ";
    if (!p.bwrap.empty()) {
        words += say(
            "Piaskownica bwrap: bez sieci, system plików tylko do odczytu poza jednym nowym pustym "
            "folderem, bez widoku katalogów domowych. ",
            "bwrap sandbox: no network, a read-only file system but for one fresh empty folder, "
            "no view of the home folders. ");
    } else if (!p.bwrapProblem.empty()) {
        words += say("Bez piaskownicy: bwrap jest, ale nie działa tutaj (",
                     "No sandbox: bwrap is here but does "
                     "not work here (") +
                 p.bwrapProblem +
                 say("); program ma dostęp do sieci i plików jak Ty. ",
                     "); the program reaches the network and the files as you do. ");
    } else {
        words +=
            say("Bez piaskownicy: brak bwrap (pakiet bubblewrap); program ma dostęp do sieci i "
                "plików jak Ty. ",
                "No sandbox: no bwrap (the package bubblewrap); the program reaches the network "
                "and the "
                "files as you do. ");
    }
    words += say("Kompilacja działa tylko z limitami, bez piaskownicy.",
                 "Compiling runs with limits only, not in the sandbox.");
    return words;
}

int check(int argc, char* argv[]) {
    english = localeSaysEnglish();
    // --lang decides the language of every message, the errors in the
    // arguments among them: it is taken first.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--lang") {
            english = std::string(argv[i + 1]) == "en";
        }
    }
    Settings settings;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                throw UsageError(word + say(": brak wartości", ": no value given"));
            }
            return argv[++i];
        };
        if (word == "--compiler" || word == "--kompilator") {
            settings.compiler = value();
        } else if (word == "--lang") {
            const std::string lang = value();
            if (lang != "pl" && lang != "en") {
                throw UsageError(say("--lang: pl albo en", "--lang: pl or en"));
            }
        } else if (word == "--valgrind" || word == "--pamiec") {
            settings.valgrind = true;
        } else if (word == "--report" || word == "--raport") {
            settings.report = value();
        } else if (word == "--csv") {
            settings.csv = value();
        } else if (word == "--jobs") {
            const std::string count = value();
            if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos ||
                count.size() > 4 || std::stoul(count) == 0) {
                throw UsageError(say("--jobs: liczba od 1", "--jobs: a number from 1"));
            }
            settings.jobs = static_cast<unsigned>(std::stoul(count));
        } else if (word == "--help" || word == "--pomoc") {
            std::cout << usage() << '\n';
            return 0;
        } else if (word.rfind("--", 0) == 0) {
            throw UsageError(
                say("nieznana opcja ", "unknown option ") + word +
                say(" (opcje podaje sprawdz --pomoc)", " (sprawdz --help gives the options)"));
        } else {
            positional.push_back(word);
        }
    }
    if (positional.size() < 2) {
        throw UsageError(usage());
    }
    Data data = loadData();
    const auto program = std::find_if(data.manifest.programs.begin(), data.manifest.programs.end(),
                                      [&](const Program& p) { return p.name == positional[0]; });
    if (program == data.manifest.programs.end()) {
        std::string names;
        for (const Program& p : data.manifest.programs) {
            names += (names.empty() ? "" : ", ") + p.name;
        }
        throw UsageError(say("nie ma programu ", "there is no program ") + positional[0] +
                         say("; są: ", "; there are: ") + names);
    }
    std::vector<Submission> submissions =
        submissionsOf(std::vector<std::string>(positional.begin() + 1, positional.end()));
    const std::string compiler = findCommand(settings.compiler);
    if (compiler.empty()) {
        const std::string package =
            settings.compiler.find("clang") != std::string::npos ? "clang" : "g++";
        throw UsageError(say("nie ma kompilatora ", "there is no compiler ") + settings.compiler +
                         say(": zainstaluj pakiet ", ": install the package ") + package +
                         " (apt-get install " + package + ")");
    }
    Protections protections;
    protections.strace = findCommand("strace");
    if (settings.valgrind) {
        protections.valgrind = findCommand("valgrind");
        if (protections.valgrind.empty()) {
            throw UsageError(
                say("--valgrind: nie ma polecenia valgrind: zainstaluj pakiet valgrind",
                    "--valgrind: there is no valgrind command: install the package valgrind"));
        }
    }

    // The temporary folder: everything the command writes, and gone at the end.
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    // As root the programs run as another user, who must reach the folder.
    if (geteuid() == 0 && !reachableByAll(base)) {
        base = "/tmp";
    }
    std::string pattern = base + "/sprawdz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        throw UsageError(
            say("nie można utworzyć folderu tymczasowego ", "cannot make a temporary folder ") +
            pattern);
    }
    const std::string folder = pattern;
    struct Remove {
        std::string folder;
        ~Remove() {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } remove{folder};
    if (geteuid() == 0) {
        // As root, the programs run as a user of their own, whom the limit of
        // processes holds, and who can write nothing of ours.
        protections.uid =
            static_cast<uid_t>(0x7f000000u + (static_cast<unsigned>(getpid()) & 0xffffu) * 16u);
        chmod(folder.c_str(), 0711);
    }
    if (settings.valgrind) {
        // valgrind reads them as the programs' user, from a folder it reaches.
        const std::string copy = folder + "/valgrind.supp";
        std::error_code error;
        fs::copy_file(data.suppressions, copy, error);
        chmod(copy.c_str(), 0644);
        data.suppressions = copy;
    }
    const std::string bwrap = findCommand("bwrap");
    if (!bwrap.empty()) {
        protections.bwrapProblem = tryBwrap(bwrap, folder, protections.uid);
        while (!protections.bwrapProblem.empty() && protections.bwrapProblem.back() == '\n') {
            protections.bwrapProblem.pop_back();
        }
        if (protections.bwrapProblem.empty()) {
            protections.bwrap = bwrap;
        }
    }
    if (!protections.strace.empty()) {
        protections.straceProblem = tryStrace(protections, folder);
        if (!protections.straceProblem.empty()) {
            protections.strace.clear();
        }
    }
    const std::string words = protectionWords(protections, Limits{});
    std::cout << words << '\n';

    for (std::size_t i = 0; i < submissions.size(); ++i) {
        submissions[i].folder = folder + "/" + std::to_string(i + 1);
        fs::create_directories(submissions[i].folder + "/bin");
        if (protections.uid != 0) {
            chmod(submissions[i].folder.c_str(), 0711);
            chmod((submissions[i].folder + "/bin").c_str(), 0755);
        }
    }
    // Compiling in parallel; the runs one at a time, so that no run's limits
    // and time are shared with another's.
    std::atomic<std::size_t> next{0};
    const unsigned jobs =
        settings.jobs != 0 ? settings.jobs : std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> workers;
    for (unsigned j = 0; j < std::min<std::size_t>(jobs, submissions.size()); ++j) {
        workers.emplace_back([&] {
            for (std::size_t i = next++; i < submissions.size(); i = next++) {
                compile(submissions[i], data, *program, compiler);
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    for (Submission& submission : submissions) {
        if (submission.compiled) {
            runCases(submission, data, *program, protections, settings);
        }
    }

    std::vector<std::string> caseNames;
    for (const GoldenCase& golden : data.manifest.cases) {
        if (golden.program == program->name) {
            caseNames.push_back(golden.name);
        }
    }
    const bool flushCases = std::any_of(
        data.manifest.cases.begin(), data.manifest.cases.end(), [&](const GoldenCase& golden) {
            return golden.program == program->name && !golden.flush.empty();
        });
    const bool single = submissions.size() == 1;
    if (single) {
        const Submission& s = submissions.front();
        if (!s.compiled) {
            std::cout << s.compilerOutput;
            std::cout << say(
                "Program się nie skompilował. Popraw pierwszy błąd, który pokazuje kompilator "
                "(plik:wiersz:kolumna: error), i sprawdź jeszcze raz.\n",
                "The program did not compile. Mend the first error the compiler shows "
                "(file:line:column: error), and check again.\n");
        } else {
            if (!s.compilerOutput.empty()) {
                std::cout
                    << s.compilerOutput
                    << say("Kompilator ostrzega (powyżej); program sprawdzono mimo to.\n",
                           "The compiler warns (above); the program was checked all the same.\n");
            }
            printCases(s, protections, settings, flushCases);
        }
    } else {
        printTable(submissions, caseNames);
        std::cout << straceNote(protections, flushCases);
    }
    if (!settings.csv.empty()) {
        writeCsv(settings.csv, submissions, caseNames);
    }
    if (!settings.report.empty()) {
        writeHtml(settings.report, program->name, submissions, caseNames, words);
    }
    if (single && !submissions.front().compiled) {
        return 2;
    }
    return std::all_of(submissions.begin(), submissions.end(),
                       [](const Submission& s) { return s.passed(); })
               ? 0
               : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return check(argc, argv);
    } catch (const UsageError& error) {
        std::cout << std::flush;
        std::cerr << "sprawdz: " << error.what() << '\n';
        return 2;
    } catch (const std::exception& error) {
        std::cout << std::flush;
        std::cerr << "sprawdz: " << error.what() << '\n';
        return 2;
    }
}
