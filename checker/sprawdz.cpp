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
// A learner's program is code nobody has read, and compiling it is running
// it: the compile and every run have limits (time, memory, output, files,
// processes), run as a user of their own when we are root, and where
// bubblewrap works, in a sandbox (sandbox.hpp). The compiles and the runs go
// in parallel, as many at once as --jobs says, each case of a submission as
// soon as it has compiled (checkAll). Exit status: 0 when every case of every
// submission holds, 1 when one does not, 2 for a source that does not compile
// (one submission) or a command that cannot be carried out.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "judge.hpp"
#include "language.hpp"
#include "manifest.hpp"
#include "report.hpp"
#include "run.hpp"
#include "sandbox.hpp"
#include "submission.hpp"
#include "words.hpp"

namespace fs = std::filesystem;

namespace sprawdz {
namespace {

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
    data.standardLibrary = SPRAWDZ_STANDARD_LIBRARY;
    return data;
}

struct Settings {
    std::string compiler = SPRAWDZ_COMPILER;
    bool valgrind = false;
    std::string report;
    std::string csv;
    bool csvPolish = false;
    bool protectionsOnly = false;  // say what protects a run here, and stop
    unsigned jobs = 0;
    Limits run;
    Limits compile;
};

// Seconds given on the command line: a number over 0, with a point or a comma.
double secondsOf(const std::string& option, std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end == nullptr || *end != '\0' || !(value > 0) || value > 3600) {
        throw UsageError(option + say(": liczba sekund od 0,1 do 3600", ": a number of seconds from 0.1 to 3600"));
    }
    return value;
}

// The memory the machine has free now, in bytes; 0 where it does not say.
unsigned long long availableMemory() {
    std::ifstream info("/proc/meminfo");
    for (std::string name; info >> name;) {
        unsigned long long kib = 0;
        info >> kib;
        if (name == "MemAvailable:") {
            return kib << 10;
        }
        info.ignore(256, '\n');
    }
    return 0;
}

// How many commands go at once: the cores, and no more than the memory
// holds at the most each may take, with `big` of its processes at their
// limit (a program may fork; a compile runs the compiler's own programs,
// of which two at most are big at once: the driver and one of its passes).
unsigned jobsFor(const Settings& settings, const Limits& limits, unsigned long long big) {
    if (settings.jobs != 0) {
        return settings.jobs;
    }
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    const unsigned long long each =
        limits.addressSpace * std::min(big, limits.processes) + limits.writableBytes;
    const unsigned long long memory = availableMemory();
    if (memory != 0) {
        jobs = static_cast<unsigned>(std::min<unsigned long long>(jobs, std::max(1ULL, memory / each)));
    }
    return jobs;
}

// The check was stopped by a signal (Ctrl+C): it ends at once, its runs ended
// and its folder removed.
struct Interrupted {};

// The work of a check on `workers` threads: each submission compiled, at
// most `compiles` at once and before any run, so that programs are soon
// ready, and the cases of the submissions that have compiled run in turns,
// a case of each in turn, so that each submission's cases start early and
// the runs of one that hangs go on beside the rest. Ends early when stopped.
void checkAll(std::size_t submissions, std::size_t cases, unsigned compiles, unsigned workers,
              const std::function<bool(std::size_t)>& compileOne,
              const std::function<void(std::size_t, std::size_t)>& runOne) {
    std::mutex lock;
    std::condition_variable compiled;
    std::size_t nextCompile = 0;
    std::size_t compilesLeft = submissions;
    unsigned compiling = 0;
    // The compiled submissions with cases not yet started, each with its
    // next case; `turn` goes round them.
    std::vector<std::pair<std::size_t, std::size_t>> waiting;
    std::size_t turn = 0;
    auto work = [&] {
        std::unique_lock<std::mutex> guard(lock);
        while (!stopped()) {
            if (nextCompile < submissions && compiling < compiles) {
                const std::size_t s = nextCompile++;
                ++compiling;
                guard.unlock();
                const bool made = compileOne(s);
                guard.lock();
                --compiling;
                --compilesLeft;
                if (made && cases > 0) {
                    waiting.emplace_back(s, 0);
                }
                compiled.notify_all();
            } else if (!waiting.empty()) {
                turn %= waiting.size();
                const std::size_t s = waiting[turn].first;
                const std::size_t c = waiting[turn].second++;
                if (waiting[turn].second == cases) {
                    waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(turn));
                } else {
                    ++turn;
                }
                guard.unlock();
                runOne(s, c);
                guard.lock();
            } else if (compilesLeft == 0) {
                break;
            } else {
                compiled.wait(guard);
            }
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < std::max(1u, workers); ++t) {
        threads.emplace_back(work);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    if (stopped()) {
        throw Interrupted{};
    }
}

const char* usage() {
    return say(
        "użycie: sprawdz [--compiler g++|clang++] [--lang pl|en] [--valgrind|--pamiec] "
        "[--report <plik>.html] [--csv <plik>] [--csv-pl] [--jobs <liczba>] [--czas <s>] "
        "[--czas-kompilacji <s>] [--ochrona] <program> <plik.cpp | katalog>...",
        "usage: sprawdz [--compiler g++|clang++] [--lang pl|en] [--valgrind|--pamiec] "
        "[--report <file>.html] [--csv <file>] [--csv-pl] [--jobs <count>] [--time <s>] "
        "[--compile-time <s>] [--protections] <program> <file.cpp | folder>...");
}

Submission submissionFrom(const std::string& name, const std::string& source) {
    Submission submission;
    submission.name = name;
    submission.source = source;
    return submission;
}

// The submissions of the arguments: a file is one; a folder gives each .cpp
// file in it, and each folder in it holding a main.cpp, named after it. A
// link in a folder is no submission: it could lead to any file we may read.
std::vector<Submission> submissionsOf(const std::vector<std::string>& paths) {
    std::vector<Submission> submissions;
    for (const std::string& path : paths) {
        std::error_code error;
        if (fs::is_directory(path, error)) {
            std::vector<Submission> found;
            for (const auto& entry : fs::directory_iterator(path, error)) {
                if (entry.is_symlink(error)) {
                    continue;
                }
                if (entry.is_regular_file(error) && entry.path().extension() == ".cpp") {
                    found.push_back(
                        submissionFrom(entry.path().stem().string(), entry.path().string()));
                } else if (entry.is_directory(error) &&
                           fs::is_regular_file(fs::symlink_status(entry.path() / "main.cpp", error))) {
                    found.push_back(submissionFrom(entry.path().filename().string(),
                                                   (entry.path() / "main.cpp").string()));
                }
            }
            if (found.empty()) {
                throw UsageError(say("w katalogu ", "the folder ") + path +
                                 say(" nie ma żadnego pliku .cpp ani katalogu z main.cpp",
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

int check(int argc, char* argv[]) {
    english = messagesInEnglish();
    // What the check makes, its users of their own may read: a teacher's
    // umask of 077 would close it to them.
    umask(022);
    // --lang decides the language of every message, the errors in the
    // arguments among them: it is taken first.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--lang") {
            english = std::string(argv[i + 1]) == "en";
        }
    }
    Settings settings;
    settings.compile = compileLimits();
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
        } else if (word == "--csv-pl") {
            settings.csvPolish = true;
        } else if (word == "--time" || word == "--czas") {
            settings.run.wallSeconds = secondsOf(word, value());
            settings.run.cpuSeconds =
                std::max(1, static_cast<int>(std::lround(settings.run.wallSeconds / 2)));
        } else if (word == "--compile-time" || word == "--czas-kompilacji") {
            settings.compile.wallSeconds = secondsOf(word, value());
            settings.compile.cpuSeconds =
                std::max(1, static_cast<int>(std::ceil(settings.compile.wallSeconds)));
        } else if (word == "--jobs") {
            const std::string count = value();
            if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos ||
                count.size() > 4 || std::stoul(count) == 0) {
                throw UsageError(say("--jobs: liczba od 1", "--jobs: a number from 1"));
            }
            settings.jobs = static_cast<unsigned>(std::stoul(count));
        } else if (word == "--protections" || word == "--ochrona") {
            settings.protectionsOnly = true;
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
    if (positional.size() < 2 && !settings.protectionsOnly) {
        throw UsageError(usage());
    }
    Data data = loadData();
    const auto program = std::find_if(data.manifest.programs.begin(), data.manifest.programs.end(),
                                      [&](const Program& p) {
                                          return !positional.empty() && p.name == positional[0];
                                      });
    if (program == data.manifest.programs.end() && !settings.protectionsOnly) {
        std::string names;
        for (const Program& p : data.manifest.programs) {
            names += (names.empty() ? "" : ", ") + p.name;
        }
        throw UsageError(say("nie ma programu ", "there is no program ") + positional[0] +
                         say("; są: ", "; there are: ") + names);
    }
    std::vector<Submission> submissions;
    if (!settings.protectionsOnly) {
        submissions =
            submissionsOf(std::vector<std::string>(positional.begin() + 1, positional.end()));
    }
    std::string compiler = findCommand(settings.compiler);
    if (compiler.empty()) {
        const std::string package =
            settings.compiler.find("clang") != std::string::npos ? "clang" : "g++";
        throw UsageError(say("nie ma kompilatora ", "there is no compiler ") + settings.compiler +
                         say(": zainstaluj pakiet ", ": install the package ") + package +
                         " (apt-get install " + package + ")");
    }
    // The compiler as the system installed it: a link to it elsewhere (as
    // a PATH of links may give) is followed to the first path in the
    // system's folders, which the sandbox holds.
    for (int step = 0; step < 8 && compiler.rfind("/usr/", 0) != 0; ++step) {
        std::error_code error;
        const fs::path target = fs::read_symlink(compiler, error);
        if (error) {
            break;
        }
        compiler = (target.is_absolute() ? target : fs::path(compiler).parent_path() / target)
                       .lexically_normal()
                       .string();
    }
    compiler = fs::absolute(compiler).string();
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
    protections.root = geteuid() == 0;
    // As root the programs run as other users, who must reach the folder.
    if (protections.root && !reachableByAll(base)) {
        base = "/tmp";
    }
    std::string pattern = base + "/sprawdz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        throw UsageError(
            say("nie można utworzyć katalogu tymczasowego ", "cannot make a temporary folder ") +
            pattern);
    }
    const std::string folder = pattern;
    struct Remove {
        std::string folder;
        ~Remove() {
            endAdoptedOrphans();
            removeTree(folder);
        }
    } remove{folder};
    becomeSubreaper();
    if (protections.root) {
        chmod(folder.c_str(), 0711);
    }
    // The program's headers, where every user of ours reaches them: the
    // project's own folder may be closed to others (a clone in /root).
    data.headers = folder + "/projekt";
    if (program != data.manifest.programs.end()) {
        fs::create_directories(data.headers + "/" + program->folder);
        for (std::size_t i = 1; i < program->sources.size(); ++i) {
            const std::string copy = data.headers + "/" + program->sources[i];
            fs::create_directories(fs::path(copy).parent_path());
            writeFile(copy, readFile(resolve(data, program->sources[i])));
        }
    }
    if (settings.valgrind) {
        // valgrind reads them as the programs' user, from a folder it reaches.
        const std::string copy = folder + "/valgrind.supp";
        writeFile(copy, readFile(data.suppressions));
        data.suppressions = copy;
    }
    probeUsers(protections, folder);
    if (!protections.usersProblem.empty()) {
        chmod(folder.c_str(), 0700);
    }
    probeSandbox(protections, folder);
    probeStrace(protections, folder);
    const std::string words = protectionWords(protections, settings.run, settings.compile);
    std::cout << words << std::endl;
    if (settings.protectionsOnly) {
        return 0;
    }

    for (std::size_t i = 0; i < submissions.size(); ++i) {
        submissions[i].folder = folder + "/" + std::to_string(i + 1);
        fs::create_directories(submissions[i].folder + "/bin");
        chmod(submissions[i].folder.c_str(), 0711);
    }
    const std::vector<CaseFiles> files = caseFilesOf(data, *program, !protections.strace.empty());
    std::vector<std::atomic<bool>> hung(submissions.size());
    const Limits& heaviest = settings.valgrind ? valgrindLimits(settings.run) : settings.run;
    const unsigned compiles = jobsFor(settings, settings.compile, 2);
    checkAll(
        submissions.size(), files.size(), compiles,
        std::max(compiles, jobsFor(settings, heaviest, heaviest.processes)),
        [&](std::size_t s) {
            compile(submissions[s], data, *program, compiler, protections, settings.compile);
            submissions[s].cases.resize(submissions[s].compiled ? files.size() : 0);
            return submissions[s].compiled;
        },
        [&](std::size_t s, std::size_t c) {
            submissions[s].cases[c] =
                runCase(submissions[s], c, files[c], data, protections, settings.run,
                        settings.valgrind, hung[s]);
        });

    std::vector<std::string> caseNames;
    for (const CaseFiles& file : files) {
        caseNames.push_back(file.golden->name);
    }
    const bool flushCases = std::any_of(
        data.manifest.cases.begin(), data.manifest.cases.end(), [&](const GoldenCase& golden) {
            return golden.program == program->name && !golden.flush.empty();
        });
    const bool single = submissions.size() == 1;
    if (single) {
        const Submission& s = submissions.front();
        if (!s.compiled) {
            std::cout << shownLines(s.compilerOutput);
            if (!s.refused) {
                std::cout << say(
                    "Program się nie skompilował. Popraw pierwszy błąd, który pokazuje kompilator "
                    "(plik:wiersz:kolumna: error), i sprawdź jeszcze raz.\n",
                    "The program did not compile. Mend the first error the compiler shows "
                    "(file:line:column: error), and check again.\n");
            }
        } else {
            if (!s.compilerOutput.empty()) {
                std::cout
                    << shownLines(s.compilerOutput)
                    << say("Kompilator ostrzega (powyżej); program sprawdzono mimo to.\n",
                           "The compiler warns (above); the program was checked all the same.\n");
            }
            printCases(s, protections, settings.valgrind, flushCases);
        }
    } else {
        printTable(submissions, caseNames);
        std::cout << straceNote(protections, flushCases);
    }
    if (!settings.csv.empty()) {
        writeCsv(settings.csv, submissions, caseNames, settings.csvPolish);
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
}  // namespace sprawdz

int main(int argc, char* argv[]) {
    std::signal(SIGPIPE, SIG_IGN);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        std::signal(signal, [](int) { sprawdz::stopAllRuns(); });
    }
    try {
        return sprawdz::check(argc, argv);
    } catch (const sprawdz::Interrupted&) {
        std::cout << std::flush;
        std::cerr << "sprawdz: " << sprawdz::say("przerwano", "stopped") << '\n';
        return 130;
    } catch (const std::exception& error) {
        std::cout << std::flush;
        std::cerr << "sprawdz: " << error.what() << '\n';
        return 2;
    }
}
