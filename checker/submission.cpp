// A submission compiled, and a case of it run and judged (submission.hpp).
#include "submission.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "words.hpp"

namespace fs = std::filesystem;

namespace sprawdz {

std::string resolve(const Data& data, const std::string& path) {
    if (path.empty() || path[0] == '/') {
        return path;
    }
    return data.root + "/" + path;
}

// The limits of a compile: a few seconds, 1 GiB for each of its processes.
Limits compileLimits() {
    Limits limits;
    limits.wallSeconds = 10;
    limits.cpuSeconds = 10;
    limits.addressSpace = 1ULL << 30;
    limits.outputBytes = 256ULL << 10;  // the compiler's messages
    limits.fileBytes = 64ULL << 20;     // the program written
    limits.processes = 6;
    limits.openFiles = 64;
    limits.writableBytes = 256ULL << 20;
    return limits;
}

// A run under valgrind: slower by tens of times, and valgrind's own memory.
Limits valgrindLimits(const Limits& run) {
    Limits limits = run;
    limits.wallSeconds = std::max(10 * run.wallSeconds, 10.0);
    limits.cpuSeconds = 10 * run.cpuSeconds;
    limits.addressSpace = 512ULL << 20;
    limits.processes = 4;
    return limits;
}

// A case's own cut of the address space, with as few processes as keep the
// run within what a run may take in all.
Limits limitsOfCase(const Limits& run, const GoldenCase& golden) {
    Limits limits = run;
    if (!golden.addressSpace.empty()) {
        limits.addressSpace = std::stoull(golden.addressSpace);
        const unsigned long long whole = run.addressSpace * run.processes;
        limits.processes = std::max(2ULL, whole / limits.addressSpace);
    }
    return limits;
}

namespace {

// The compiler's words as the learner reads them: main.cpp, the copy that
// was compiled, named by the learner's own file.
std::string inLearnersNames(const std::string& output, const std::string& name) {
    std::string shown;
    const std::string copy = "main.cpp:";
    for (std::size_t i = 0; i < output.size();) {
        const bool start = i == 0 || output[i - 1] == '\n' || output[i - 1] == ' ';
        if (start && output.compare(i, copy.size(), copy) == 0) {
            shown += name + ":";
            i += copy.size();
        } else {
            shown += output[i++];
        }
    }
    return shown;
}

// Whether a failed compile was stopped by its limits rather than by an error
// in the source: the compiler then blames itself, or its memory.
bool stoppedByLimit(const Outcome& outcome) {
    static const char* const signs[] = {
        "signal terminated program", "out of memory allocating", "virtual memory exhausted",
        "CPU time limit exceeded",   "unable to execute command", "failed due to signal",
        "LLVM ERROR: out of memory", "Cannot allocate memory"};
    return outcome.timedOut || outcome.signal != 0 || outcome.flooded ||
           std::any_of(std::begin(signs), std::end(signs), [&](const char* sign) {
               return outcome.out.find(sign) != std::string::npos;
           });
}

// The compiler's lines less those that ask for a bug report: a compile
// stopped by its limits is no compiler's bug.
std::string withoutBugReport(const std::string& output) {
    std::string kept;
    for (const std::string& line : linesOf(output)) {
        if (line.find("bug report") == std::string::npos &&
            line.find("README.Bugs") == std::string::npos &&
            line.find("submit a full") == std::string::npos) {
            kept += line;
        }
    }
    return kept;
}

// A fresh folder for a run without the sandbox, the only one it may write.
std::string freshFolder(const Protections& protections, const std::string& path) {
    if (!protections.bwrap.empty()) {
        return "";
    }
    fs::create_directory(path);
    chmod(path.c_str(), 0700);
    return path;
}

}  // namespace

void compile(Submission& submission, const Data& data, const Program& program,
             const std::string& compiler, const Protections& protections, const Limits& limits) {
    const uid_t user = newUser(protections);
    const SourceCopy copy = copySubmission(submission.source, submission.folder, user);
    if (!copy.problem.empty()) {
        submission.compilerOutput = copy.problem + "\n";
        return;
    }
    // A source in another encoding than UTF-8 is said in one line, instead
    // of the compiler's flood of stray bytes or the cases' broken letters.
    const std::string encoding = encodingProblem(readFile(copy.folder + "/kod/main.cpp"),
                                                 fs::path(submission.source).filename().string());
    if (!encoding.empty()) {
        submission.compilerOutput = encoding + "\n";
        submission.refused = true;
        removeTree(copy.folder);
        return;
    }
    const std::string bin = submission.folder + "/bin";
    if (user != 0) {
        (void)!chown(bin.c_str(), user, user);
    }
    CompileJob job;
    job.compiler = compiler;
    job.options = {"-std=c++17"};
    job.options.insert(job.options.end(), data.manifest.warnings.begin(),
                       data.manifest.warnings.end());
    // The standard library the build's cases were chosen for: a libc++
    // build's cases expect libc++'s bytes.
    if (!data.standardLibrary.empty()) {
        job.options.push_back("-stdlib=" + data.standardLibrary);
    }
    job.options.insert(job.options.end(), {"-O2", "-g"});
    job.projectRoot = data.headers;
    job.programFolder = program.folder;
    job.headers.assign(program.sources.begin() + (program.sources.empty() ? 0 : 1),
                       program.sources.end());
    job.copyFolder = copy.folder;
    job.binFolder = bin;
    const Run run = compileRun(protections, job, limits, user);
    const Outcome outcome = runCommand(run);
    const std::string built = bin + "/program";
    submission.compilerOutput = capped(
        inLearnersNames(outcome.out, fs::path(submission.source).filename().string()),
        compilerOutputCap);
    submission.compiled =
        outcome.status == 0 && !outcome.timedOut && !outcome.flooded && fs::exists(built);
    if (!submission.compiled && stoppedByLimit(outcome)) {
        submission.compilerOutput =
            withoutBugReport(submission.compilerOutput) +
            say("Kompilacja przerwana: przekroczyła limit kompilacji (", "Compiling stopped: it passed the compile's limit (") +
            std::to_string(static_cast<long>(limits.wallSeconds)) + " s, " +
            std::to_string(limits.addressSpace >> 20) +
            say(" MiB na proces). To nie błąd kompilatora: źródło kompiluje się za długo albo "
                "czyta plik, który się nie kończy (np. #include urządzenia).\n",
                " MiB a process). This is no compiler's bug: the source takes too long to "
                "compile, or reads a file that never ends (such as an #include of a device).\n");
    }
    // What the programs run may not write over it.
    if (user != 0) {
        (void)!chown(built.c_str(), 0, 0);
        (void)!chown(bin.c_str(), 0, 0);
        chmod(built.c_str(), 0755);
        chmod(bin.c_str(), 0755);
    } else {
        chmod(built.c_str(), 0555);
        chmod(bin.c_str(), 0555);
    }
    removeTree(copy.folder);
    removeTree(submission.folder + "/tmp");
}

std::vector<CaseFiles> caseFilesOf(const Data& data, const Program& program, bool strace) {
    std::vector<CaseFiles> files;
    for (const GoldenCase& golden : data.manifest.cases) {
        if (golden.program != program.name) {
            continue;
        }
        CaseFiles file;
        file.golden = &golden;
        file.input = golden.in.empty() ? "" : readFile(resolve(data, golden.in));
        file.out = readFile(resolve(data, golden.out));
        file.err = readFile(resolve(data, golden.err));
        file.traced = strace && !golden.flush.empty();
        if (file.traced) {
            std::tie(file.unmarked, file.marks) =
                readFlushMarks(resolve(data, golden.flush), data.manifest);
        }
        files.push_back(file);
    }
    return files;
}

// Runs one case of a compiled submission, under valgrind too where asked.
// `hung` tells whether a case of this submission already ran out of time:
// the later ones then get a short limit, so that a program that hangs costs
// about one limit, not one a case.
CaseResult runCase(const Submission& submission, std::size_t index, const CaseFiles& files,
                   const Data& data, const Protections& protections, const Limits& runLimits,
                   bool valgrind, std::atomic<bool>& hung) {
    const GoldenCase& golden = *files.golden;
    CaseResult result;
    result.name = golden.name;
    result.input = files.input;
    Limits limits = limitsOfCase(runLimits, golden);
    if (hung) {
        limits.wallSeconds = std::min(limits.wallSeconds, 0.5);
    }
    const std::string program = submission.folder + "/bin/program";
    std::vector<std::string> tool;
    if (files.traced) {
        // strace writes its record to fd 3, our pipe, every byte as \x.
        tool = {protections.strace,   "-o", "/dev/fd/3",   "-xx", "-s", "1000000", "-qq", "-e",
                "trace=write,writev", "-e", "signal=none", "--"};
    }
    const std::string work =
        freshFolder(protections, submission.folder + "/praca-" + std::to_string(index + 1));
    Run run = programRun(protections, program, work, tool, {}, limits);
    run.input = files.input;
    run.reportFd = files.traced;
    Outcome outcome = runCommand(run);
    if (!work.empty()) {
        removeTree(work);
    }
    readSignalOfSandbox(outcome, protections, golden.status);
    if (outcome.timedOut) {
        hung = true;
    }

    const std::string ended = abnormalEnd(outcome, limits);
    if (outcome.notStarted) {
        result.mark = Mark::Fail;
        result.why = say("nie udało się uruchomić programu", "the program could not be started");
    } else if (!ended.empty()) {
        result.mark = Mark::Fail;
        result.why = ended;
    } else if (outcome.out != files.out) {
        result.mark = Mark::Fail;
        result.why = say("standardowe wyjście, ", "standard output, ") +
                     firstDifference(files.out, outcome.out);
    } else if (outcome.err != files.err) {
        result.mark = Mark::Fail;
        result.why = say("standardowe wyjście błędów, ", "standard error, ") +
                     firstDifference(files.err, outcome.err);
    } else if (outcome.status != golden.status) {
        result.mark = Mark::Fail;
        result.why = say("kod wyjścia: oczekiwano ", "exit status: expected ") +
                     std::to_string(golden.status) + say(", jest ", ", got ") +
                     std::to_string(outcome.status);
    } else {
        result.mark = Mark::Pass;
    }
    if (result.mark == Mark::Fail && !outcome.notStarted) {
        result.details =
            caseDetails(files.out, files.err, golden.status, outcome, limits, result.why);
    }
    if (files.traced && result.mark == Mark::Pass) {
        result.flushWhy = flushProblem(files.unmarked, files.marks, writtenPieces(outcome.report),
                                       data.manifest);
        result.flush = result.flushWhy.empty() ? Mark::Pass : Mark::Fail;
    }

    // Under valgrind: every case but those whose address space is cut, which
    // valgrind's own mappings would not fit, and those that ran out of time,
    // which would again.
    if (!valgrind || !golden.addressSpace.empty() || outcome.timedOut) {
        return result;
    }
    const Limits memoryLimits = valgrindLimits(limits);
    const std::string memoryWork =
        freshFolder(protections, submission.folder + "/pamiec-" + std::to_string(index + 1));
    Run memory = programRun(
        protections, program, memoryWork,
        {protections.valgrind, "--leak-check=full", "--show-leak-kinds=definite,indirect,possible",
         "--errors-for-leak-kinds=definite,indirect,possible", "--track-origins=yes",
         "--xml=yes", "--xml-fd=3",
         "--vgdb=no", "--child-silent-after-fork=yes", "--suppressions=" + data.suppressions},
        {data.suppressions}, memoryLimits);
    memory.input = files.input;
    memory.reportFd = true;
    Outcome checked = runCommand(memory);
    if (!memoryWork.empty()) {
        removeTree(memoryWork);
    }
    readSignalOfSandbox(checked, protections, golden.status);
    const std::vector<std::string> findings =
        memoryFindings(checked.report, fs::path(submission.source).filename().string());
    const std::string stopped = abnormalEnd(checked, memoryLimits);
    if (checked.report.find("<valgrindoutput>") == std::string::npos) {
        result.memory = Mark::Fail;
        result.memoryWhy = say("valgrind nie zadziałał: ", "valgrind did not work: ") +
                           (checked.err.empty() ? stopped : linesOf(checked.err).back());
    } else if (!findings.empty()) {
        result.memory = Mark::Fail;
        for (const std::string& finding : findings) {
            result.memoryWhy += (result.memoryWhy.empty() ? "" : "; ") + finding;
        }
    } else if (!stopped.empty() && checked.signal != 0 && checked.signal != outcome.signal) {
        // A signal the plain run did not end by: the case does not say it.
        result.memory = Mark::Fail;
        result.memoryWhy = "valgrind: " + stopped;
    } else {
        result.memory = Mark::Pass;
    }
    return result;
}

}  // namespace sprawdz
