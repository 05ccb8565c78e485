// The protections around a learner's program and its compile (sandbox.hpp).
#include "sandbox.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "words.hpp"

namespace fs = std::filesystem;

namespace sprawdz {

// The result is 0 without root and otherwise lies from 0x40000000 to 0x7fffffff, so a user of our
// own can't be mistaken for the 0 that a Run's uid takes as "as we are". Once probeUsers has
// cleared `root`, every later call gives 0 too.
uid_t newUser(const Protections& protections) {
    // Shared by all threads of the check: runs are prepared in parallel, and the atomic step gives
    // each call a number of its own without a lock.
    static std::atomic<std::uint64_t> next{0};
    if (!protections.root) {
        return 0;
    }
    // The command's number in this check and the check's process id, mixed
    // (splitmix64's finaliser) into 2^30 ids from 2^30 up, where no account
    // or container's range of ids is: two checks at once, even with process
    // ids 4096 apart, take the same id only by a chance of 2^-30 a pair.
    std::uint64_t mixed = (static_cast<std::uint64_t>(getpid()) << 32) + next++;
    // Each of these steps can be undone, so different inputs stay different through all 64 bits;
    // only the cut to 30 bits in the return can bring two together.
    mixed = (mixed ^ (mixed >> 30)) * 0xbf58476d1ce4e5b9ULL;
    mixed = (mixed ^ (mixed >> 27)) * 0x94d049bb133111ebULL;
    mixed ^= mixed >> 31;
    return static_cast<uid_t>(0x40000000u + (mixed & 0x3fffffffu));
}

namespace {

// The system's folders, read-only in every sandbox: the compiler, the
// libraries, the system's headers; nothing of /home, /root, /tmp or /etc but
// the loader's cache.
const char* const systemFolders[] = {"/usr", "/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"};

// Compares text only: no link or ".." is resolved, so a caller that may hold a link resolves it
// first, as probeSandbox does. The slash added to each folder keeps a mere common beginning from
// matching: "/usr/bin/g++" is inside, "/usrlocal/g++" is not, and neither is "/usr" itself.
bool inSystemFolder(const std::string& path) {
    return std::any_of(std::begin(systemFolders), std::end(systemFolders), [&](const char* folder) {
        const std::string prefix = std::string(folder) + "/";
        return path.rfind(prefix, 0) == 0;
    });
}

// The words every sandbox starts with: no namespace shared (so no network,
// its own processes), ended with us, no terminal, no capabilities, an
// environment of its own, the system's folders read-only, and a /dev of the
// harmless devices, itself read-only.
std::vector<std::string> sandboxStart(const Protections& protections) {
    // bwrap carries out its file system words in the order given, so the callers' mounts are added
    // after these and the root is closed last, by sandboxEnd.
    std::vector<std::string> words{protections.bwrap, "--unshare-all", "--die-with-parent",
                                   "--new-session",   "--cap-drop",    "ALL",
                                   "--clearenv",      "--setenv",      "PATH",
                                   "/usr/bin:/bin",   "--setenv",      "LC_ALL",
                                   "C.UTF-8"};
    // The "-try" form passes over a folder this machine lacks, such as /lib32 on many systems;
    // plain --ro-bind would make bwrap fail there.
    for (const char* folder : systemFolders) {
        words.insert(words.end(), {"--ro-bind-try", folder, folder});
    }
    // /dev must be made before it can be remounted read-only, so these last words keep their
    // order.
    words.insert(words.end(), {"--ro-bind-try", "/etc/ld.so.cache", "/etc/ld.so.cache", "--proc",
                               "/proc", "--dev", "/dev", "--remount-ro", "/dev"});
    return words;
}

// A writable folder in the sandbox, in memory, of at most `bytes`.
void addTmpfs(std::vector<std::string>& words, const std::string& at, unsigned long long bytes) {
    // --size and --perms hold for the next mount only, so they must stand right before their
    // --tmpfs; a word for another mount put between them would take the permissions or be refused.
    words.insert(words.end(), {"--size", std::to_string(bytes), "--perms", "0700", "--tmpfs", at});
}

// The end of the sandbox's words: its own root read-only too, then the count
// of processes set inside it, where only its own are counted.
void sandboxEnd(std::vector<std::string>& words, const Protections& protections,
                const Limits& limits) {
    // The remount closes only the root's own mount: folders mounted on it, such as a tmpfs or a
    // --bind, stay writable. It comes after every mount because bwrap must still make their mount
    // points in the root. The first "--" ends bwrap's options and the second prlimit's, so
    // whatever the caller appends next is the command itself, and no option of bwrap may be added
    // after this call.
    words.insert(words.end(), {"--remount-ro", "/", "--", protections.prlimit,
                               "--nproc=" + std::to_string(limits.processes), "--"});
}

// Goes by the last extension, and case counts: "a.b.hpp" is a header, "A.HPP" is not. A file named
// just ".h" has no extension for std::filesystem and is left out.
bool isHeader(const fs::path& file) {
    static const char* const endings[] = {".h", ".hh", ".hpp", ".hxx", ".h++", ".ipp", ".tpp", ".inl"};
    const std::string extension = file.extension().string();
    return std::find(std::begin(endings), std::end(endings), extension) != std::end(endings);
}

// Copies the headers of `from` (regular files only, none through a link,
// each of at most `most` bytes, at most `count` of them) into `to`.
std::string copyHeaders(const fs::path& from, const fs::path& to, uid_t owner) {
    constexpr std::size_t most = 1U << 20;
    constexpr int count = 64;
    int copied = 0;
    std::error_code error;
    // A folder that can't be opened gives an empty loop here, not an exception, and so counts as
    // one without headers.
    for (const auto& entry : fs::directory_iterator(from, error)) {
        // is_regular_file follows links and would accept a link to a regular file, so is_symlink
        // has to be asked as well.
        if (!isHeader(entry.path()) || !entry.is_regular_file(error) || entry.is_symlink(error)) {
            continue;
        }
        // Counted before reading, so a header that turns out unreadable uses up one of the 64 too.
        // The 65th ends the copy with a message, and those already copied stay in `to`.
        if (++copied > count) {
            return say("za dużo plików nagłówkowych obok pliku",
                       "too many header files beside the file");
        }
        bool ok = false;
        bool cut = false;
        const std::string text = readRegularFile(entry.path().string(), most, ok, cut);
        // An unreadable header is passed over without a message; its absence shows only if the
        // source includes it, as an error of the compiler.
        if (!ok) {
            continue;
        }
        if (cut) {
            return say("plik nagłówkowy większy niż 1 MiB: ", "a header file over 1 MiB: ") +
                   entry.path().filename().string();
        }
        const std::string copy = (to / entry.path().filename()).string();
        writeFile(copy, text);
        if (owner != 0) {
            (void)!chown(copy.c_str(), owner, owner);
        }
    }
    return "";
}

}  // namespace

// For /a/b/x.cpp the source becomes zrodlo/kod/main.cpp, the headers of /a/b go into zrodlo/kod
// and those of /a into zrodlo, so both "y.hpp" and "../y.hpp" lead where they led before. A header
// can't overwrite main.cpp, since .cpp is not among the endings copied. After a problem the folder
// may hold part of the copy, so `problem` must be looked at before compiling.
SourceCopy copySubmission(const std::string& source, const std::string& folder, uid_t owner) {
    SourceCopy copy;
    copy.folder = folder + "/zrodlo";
    const std::string code = copy.folder + "/kod";
    fs::create_directories(code);
    bool ok = false;
    bool cut = false;
    const std::string text = readRegularFile(source, 1U << 20, ok, cut);
    if (!ok) {
        copy.problem = say("nie można odczytać pliku", "cannot read the file");
        return copy;
    }
    if (cut) {
        copy.problem = say("plik większy niż 1 MiB", "a file over 1 MiB");
        return copy;
    }
    writeFile(code + "/main.cpp", text);
    // Made absolute because a bare "x.cpp" has no parent path, and its headers could not be looked
    // for.
    const fs::path file = fs::absolute(source);
    copy.problem = copyHeaders(file.parent_path(), code, owner);
    // The folder above is read only when the first copy went well, so the first problem is the one
    // reported.
    if (copy.problem.empty() && file.parent_path().has_parent_path()) {
        copy.problem = copyHeaders(file.parent_path().parent_path(), copy.folder, owner);
    }
    // Modes are set outright, whatever the umask: a compiler running as another user must enter
    // both folders and read main.cpp. These three remain owned by us, so that user can't write to
    // them.
    for (const std::string& made : {copy.folder, code, code + "/main.cpp"}) {
        chmod(made.c_str(), fs::is_directory(made) ? 0755 : 0644);
    }
    return copy;
}

// Builds the command without starting it. Without bwrap the compiler runs directly in the copy's
// folder, with the machine's own paths; with it the same compiler words follow the sandbox's, and
// each path is the one seen inside: /zgloszenie for the copy, /projekt for the headers, /wynik for
// the result.
Run compileRun(const Protections& protections, const CompileJob& job, const Limits& limits,
               uid_t user) {
    Run run;
    run.limits = limits;
    run.keeper = protections.keeper();
    run.uid = user;
    // The compiler's messages therefore arrive in Outcome::out, and `err` stays empty.
    run.mergeErrors = true;
    std::vector<std::string> compiler{job.compiler};
    compiler.insert(compiler.end(), job.options.begin(), job.options.end());
    // Only fixed words: the folders are ours, the source is main.cpp.
    const bool clang = fs::path(job.compiler).filename().string().find("clang") != std::string::npos;
    if (protections.bwrap.empty()) {
        compiler.insert(compiler.end(), {"-iquote", job.projectRoot + "/" + job.programFolder, "-o",
                                         job.binFolder + "/program"});
        // For clang "--" ends the options, so what follows is read as a file name.
        if (clang) {
            compiler.emplace_back("--");
        }
        compiler.emplace_back("main.cpp");
        run.command = compiler;
        run.folder = job.copyFolder + "/kod";
        // Beside the folder of the result: for .../1/bin this is .../1/tmp, and weakly_canonical
        // below takes the ".." out of the path the compiler is given.
        const std::string tmp = job.binFolder + "/../tmp";
        fs::create_directories(tmp);
        if (run.uid != 0) {
            (void)!chown(tmp.c_str(), run.uid, run.uid);
        }
        run.environment.push_back("TMPDIR=" + fs::weakly_canonical(tmp).string());
        return run;
    }
    std::vector<std::string> words = sandboxStart(protections);
    // A compiler outside the system's folders brings its own folder tree.
    if (!inSystemFolder(job.compiler)) {
        // Two steps up from the compiler: /opt/gcc/bin/g++ gives /opt/gcc, which holds its
        // libraries and passes as well as bin. It is mounted at the same path, so the compiler's
        // word in the command holds inside unchanged.
        const fs::path prefix = fs::path(job.compiler).parent_path().parent_path();
        words.insert(words.end(), {"--ro-bind", prefix.string(), prefix.string()});
    }
    words.insert(words.end(), {"--setenv", "TMPDIR", "/tmp"});
    // Room for the compiler's intermediate files, a fixed 256 MiB that does not follow
    // limits.writableBytes.
    addTmpfs(words, "/tmp", 256ULL << 20);
    // --dir makes the program's folder even when the job has no headers, so the folder named by
    // -iquote exists in any case.
    words.insert(words.end(), {"--ro-bind", job.copyFolder, "/zgloszenie", "--dir",
                               "/projekt/" + job.programFolder});
    // Mounted one by one, so that no other file of the project comes into view.
    for (const std::string& header : job.headers) {
        words.insert(words.end(), {"--ro-bind", job.projectRoot + "/" + header, "/projekt/" + header});
    }
    // The one folder of the machine mounted writable: the program must outlast the sandbox, whose
    // in-memory folders vanish with it.
    words.insert(words.end(), {"--bind", job.binFolder, "/wynik", "--chdir", "/zgloszenie/kod"});
    sandboxEnd(words, protections, limits);
    words.insert(words.end(), compiler.begin(), compiler.end());
    words.insert(words.end(), {"-iquote", "/projekt/" + job.programFolder, "-o", "/wynik/program"});
    if (clang) {
        words.emplace_back("--");
    }
    words.emplace_back("main.cpp");
    run.command = words;
    return run;
}

// Each call takes a new user, so two runs of one program don't share a count of processes or leave
// one able to signal the other. The program is the last word of the command in both forms; the
// probes rely on that when they replace it.
Run programRun(const Protections& protections, const std::string& program,
               const std::string& workFolder, const std::vector<std::string>& tool,
               const std::vector<std::string>& extraFiles, const Limits& limits) {
    Run run;
    run.limits = limits;
    run.keeper = protections.keeper();
    run.uid = newUser(protections);
    if (protections.bwrap.empty()) {
        run.folder = workFolder;
        run.environment.push_back("TMPDIR=" + workFolder);
        // The folder was made by us, so the run's user could not write in it without being given
        // it.
        if (run.uid != 0) {
            (void)!chown(workFolder.c_str(), run.uid, run.uid);
        }
        run.command = tool;
        run.command.push_back(program);
        return run;
    }
    std::vector<std::string> words = sandboxStart(protections);
    // TMPDIR is set by a word of bwrap here, since --clearenv drops whatever run.environment holds
    // before the program starts.
    words.insert(words.end(), {"--setenv", "TMPDIR", "/praca", "--ro-bind", program,
                               "/sprawdz/program"});
    // Mounted at their own paths, so that a tool's options naming them mean the same file inside
    // and outside.
    for (const std::string& file : extraFiles) {
        words.insert(words.end(), {"--ro-bind", file, file});
    }
    addTmpfs(words, "/praca", limits.writableBytes);
    words.insert(words.end(), {"--chdir", "/praca"});
    sandboxEnd(words, protections, limits);
    words.insert(words.end(), tool.begin(), tool.end());
    words.emplace_back("/sprawdz/program");
    run.command = words;
    return run;
}

namespace {

std::string lastLine(const std::string& text) {
    const std::vector<std::string> lines = linesOf(text);
    std::string line = lines.empty() ? "" : lines.back();
    while (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    return line;
}

}  // namespace

// Comes before the other probes, which already start their commands as a user from newUser. Only a
// failed start counts, not the exit status. Clearing `root` then changes everything after it:
// newUser gives 0, and keeper() falls back to the process group unless the sandbox is on.
void probeUsers(Protections& protections, const std::string& folder) {
    if (!protections.root) {
        return;
    }
    Run run;
    run.command = {"/bin/true"};
    run.folder = folder;
    run.keeper = Keeper::OwnUser;
    run.uid = newUser(protections);
    const Outcome outcome = runCommand(run);
    if (outcome.notStarted) {
        protections.root = false;
        protections.usersProblem = std::strerror(outcome.startError);
    }
}

void probeSandbox(Protections& protections, const std::string& folder) {
    const std::string bwrap = findCommand("bwrap");
    if (bwrap.empty()) {
        return;
    }
    const std::string prlimit = findCommand("prlimit");
    // Inside the sandbox only the system's folders are there to find prlimit in, so its real path,
    // with links followed, must lie in one of them.
    if (prlimit.empty() || !inSystemFolder(fs::weakly_canonical(prlimit).string())) {
        protections.bwrapProblem =
            say("brak polecenia prlimit (pakiet util-linux)", "no prlimit command (the package util-linux)");
        return;
    }
    // Tried on a copy, because a non-empty `bwrap` is what turns the sandbox on everywhere; the
    // real one is set only after a run has ended with 0.
    Protections trial = protections;
    trial.bwrap = bwrap;
    trial.prlimit = fs::weakly_canonical(prlimit).string();
    const std::string work = folder + "/proba";
    fs::create_directory(work);
    Run run = programRun(trial, "/bin/true", work, {}, {}, Limits{});
    // Replaces /sprawdz/program, so the system's own /bin/true is started; the mounts that
    // programRun asks for are still tried.
    run.command.back() = "/bin/true";
    const Outcome outcome = runCommand(run);
    removeTree(work);
    if (outcome.status == 0) {
        protections.bwrap = trial.bwrap;
        protections.prlimit = trial.prlimit;
    } else {
        // The reason is the errno of a failed start, else the last line of the errors, else the
        // bare status, so `bwrapProblem` is not left empty after a failure. protectionWords
        // depends on that: it takes an empty one to mean that bwrap is not installed.
        protections.bwrapProblem = outcome.notStarted ? bwrap + ": " + std::strerror(outcome.startError)
                                                      : lastLine(outcome.err);
        if (protections.bwrapProblem.empty()) {
            protections.bwrapProblem = "status " + std::to_string(outcome.status);
        }
    }
}

// Must follow probeSandbox: programRun puts strace inside the sandbox if that is on, and strace
// may work outside it but not within.
void probeStrace(Protections& protections, const std::string& folder) {
    if (protections.strace.empty()) {
        return;
    }
    const std::string work = folder + "/proba-strace";
    fs::create_directory(work);
    Run run = programRun(protections, "/bin/true", work,
                         {protections.strace, "-o", "/dev/fd/3", "-qq", "-e", "trace=write", "--"},
                         {}, Limits{});
    // Without the sandbox the last word is already /bin/true, the program handed to programRun.
    if (!protections.bwrap.empty()) {
        run.command.back() = "/bin/true";
    }
    // Opens the fd 3 that strace is told to write to; without it /dev/fd/3 would lead nowhere.
    run.reportFd = true;
    const Outcome outcome = runCommand(run);
    removeTree(work);
    if (outcome.status == 0) {
        return;
    }
    protections.straceProblem = outcome.notStarted
                                    ? protections.strace + ": " + std::strerror(outcome.startError)
                                    : lastLine(outcome.err);
    if (protections.straceProblem.empty()) {
        protections.straceProblem = "status " + std::to_string(outcome.status);
    }
    // Cleared last, since the message above may still use the path. From here on an empty `strace`
    // means the flush points are not checked.
    protections.strace.clear();
}

namespace {

// Seconds as a person writes them: 2, or 0,5 in Polish and 0.5 in English.
std::string seconds(double value) {
    // Rounded to whole tenths first, then split: 1.25 gives 13 tenths and "1.3", 0.96 gives 10 and
    // "1".
    const long tenths = std::lround(value * 10);
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) {
        text += say(",", ".") + std::to_string(tenths % 10);
    }
    return text;
}

}  // namespace

// Describes what the probes left in `p`, so it must be called after them. Byte limits are shown in
// whole MiB by a shift of 20 bits, while the 1 MiB of output is part of the text: a change of
// outputBytes needs new words here.
std::string protectionWords(const Protections& p, const Limits& run, const Limits& compile) {
    std::string words =
        say("Każde uruchomienie ma limity: ", "Every run has limits: ") + seconds(run.wallSeconds) +
        say(" s czasu zegarowego, ", " s of wall-clock time, ") + std::to_string(run.cpuSeconds) +
        say(" s czasu procesora, ", " s of CPU time, ") +
        std::to_string(run.addressSpace >> 20) + say(" MiB pamięci na proces, ", " MiB of memory a process, ") +
        counted(static_cast<long long>(run.processes), "proces", "procesy", "procesów", "process",
                "processes") +
        say(", wyjście do 1 MiB, ", ", output up to 1 MiB, ") +
        counted(static_cast<long long>(run.openFiles), "otwarty plik", "otwarte pliki",
                "otwartych plików", "open file", "open files");
    words += say("; kompilacja: ", "; compiling: ") + seconds(compile.wallSeconds) +
             say(" s, ", " s, ") + std::to_string(compile.addressSpace >> 20) + " MiB";
    if (p.root) {
        words += say("; każde polecenie jako osobny użytkownik", "; each command as a user of its own");
    }
    words += ". ";
    if (!p.bwrap.empty()) {
        const std::string writable = std::to_string(run.writableBytes >> 20);
        words += english
                     ? "bwrap sandbox, for compiling too: no network, a read-only system, one "
                       "writable folder in memory (" + writable +
                           " MiB), no view of the home folders, /tmp or other processes; the "
                           "compiler sees only the system, the project's headers and a copy of "
                           "the submission."
                     : "Piaskownica bwrap, także przy kompilacji: bez sieci, system tylko do "
                       "odczytu, jedyny katalog do zapisu, w pamięci (" + writable +
                           " MiB), bez widoku katalogów domowych, /tmp i innych procesów; "
                           "kompilator widzi tylko system, nagłówki projektu i kopię zgłoszenia.";
        // What follows is about running without a sandbox, so a problem with users is not
        // mentioned when bwrap works.
        return words;
    }
    if (!p.usersProblem.empty()) {
        words += say("Jako root, ale bez osobnych użytkowników: nie można ich tu przyjąć (",
                     "As root, but with no users of our own: none can be taken here (") +
                 p.usersProblem + "). ";
    }
    // Also taken when bwrap was found but prlimit was not.
    if (!p.bwrapProblem.empty()) {
        words += say("Bez piaskownicy: bwrap jest, ale nie działa tutaj (",
                     "No sandbox: bwrap is here but does not work here (") +
                 p.bwrapProblem + "). ";
    } else {
        words += say("Bez piaskownicy: brak bwrap (pakiet bubblewrap). ",
                     "No sandbox: no bwrap (the package bubblewrap). ");
    }
    // `root` is false here if users of our own could not be taken, so a root without them gets the
    // second text, after the notice above.
    if (p.root) {
        words += say(
            "Program i kompilator działają jako osobni użytkownicy, bez dostępu do plików "
            "innych niż czytelne dla wszystkich, ale z dostępem do sieci.",
            "The program and the compiler run as users of their own, reaching no file but those "
            "anyone may read, but reaching the network.");
    } else {
        words += say(
            "Program i kompilator mają dostęp do sieci i plików tak jak ty, a program może "
            "zakończyć twoje procesy.",
            "The program and the compiler reach the network and the files as you do, and the "
            "program can end your processes.");
    }
    return words;
}

// Status 139 is 128 + 11, so it becomes signal 11 (SIGSEGV) with status -1, the same form a run
// without the sandbox has. Where the case expects 139 it stays a status, and so does a value whose
// signal is not in the list, such as 143 for SIGTERM.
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

}  // namespace sprawdz
