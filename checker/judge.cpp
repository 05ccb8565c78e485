// What a run means (judge.hpp).
#include "judge.hpp"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <tuple>

#include "words.hpp"

namespace fs = std::filesystem;

namespace sprawdz {

// What a signal that ended a program means, in the learner's words.
std::string signalWords(int signal) {
    switch (signal) {
        case SIGSEGV:
            return say("naruszenie ochrony pamięci (SIGSEGV): odczyt lub zapis poza swoją pamięcią",
                       "a segmentation fault (SIGSEGV): a read or write outside its memory");
        case SIGABRT:
            return say("przerwało go wywołanie abort (SIGABRT), np. z powodu nieprzechwyconego wyjątku",
                       "aborted (SIGABRT), such as by an uncaught exception");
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

namespace {

// A frame of a valgrind stack: where the code is and in which object.
struct Frame {
    std::string object;
    std::string function;
    std::string folder;
    std::string file;
    std::string line;
};

// The frames of the first <stack> in a piece of XML, from `from` on; `end`
// is set past it.
std::vector<Frame> stackAt(const std::string& xml, std::size_t from, std::size_t& end) {
    std::vector<Frame> frames;
    const std::size_t start = xml.find("<stack>", from);
    end = start == std::string::npos ? std::string::npos : xml.find("</stack>", start);
    if (end == std::string::npos) {
        return frames;
    }
    for (std::size_t at = xml.find("<frame>", start); at != std::string::npos && at < end;
         at = xml.find("<frame>", at + 1)) {
        const std::string frame = xml.substr(at, xml.find("</frame>", at) - at);
        frames.push_back({element(frame, "obj"), element(frame, "fn"), element(frame, "dir"),
                          element(frame, "file"), element(frame, "line")});
    }
    return frames;
}

// Whether a frame is in the learner's code: the program's own object, from a
// file outside the system's folders (a library's source such as printf_fp.c,
// or a standard header inlined into the program, is not the learner's).
bool learners(const Frame& frame) {
    auto system = [](const std::string& path) {
        return path.rfind("/usr/", 0) == 0 || path.rfind("/lib", 0) == 0;
    };
    return !frame.file.empty() && !frame.line.empty() && !system(frame.object) &&
           !system(frame.folder) && !system(frame.file);
}

// Where in the learner's source a stack is: its first frame in main.cpp
// (the copy compiled), named by the learner's file, else (a header's code
// inlined, such as the project's statistics.hpp called with a wrong count)
// its first frame outside the system's files; empty where no frame is.
std::string placeOf(const std::vector<Frame>& frames, const std::string& sourceName) {
    for (const Frame& frame : frames) {
        if (learners(frame) && fs::path(frame.file).filename() == "main.cpp") {
            return sourceName + ":" + frame.line;
        }
    }
    for (const Frame& frame : frames) {
        if (learners(frame)) {
            // The file's own name: the learner knows where it is, and
            // compilers record its folder differently.
            const std::string name = fs::path(frame.file).filename().string();
            return (name == "main.cpp" ? sourceName : name) + ":" + frame.line;
        }
    }
    return "";
}

bool calls(const std::vector<Frame>& frames, const char* function) {
    return std::any_of(frames.begin(), frames.end(), [&](const Frame& frame) {
        return frame.function.find(function) != std::string::npos;
    });
}

// A finding as said: its words, where it first was, and how often.
struct Finding {
    std::string words;
    std::string place;
    std::string after;  // said after the place: what is missing, or where a value came from
    long long times = 0;
};

// What one of valgrind's errors is, in the learner's words, without its place;
// empty for what is no fault of the learner's. `missing` is set to what a
// leak lacks, said after its place.
std::string wordsOf(const std::string& error, const std::string& kind,
                    const std::vector<Frame>& stack, std::string& missing) {
    if (kind.rfind("Leak_", 0) == 0) {
        // The memory of an exception that ended the program: the exception,
        // not a leak, is the learner's fault, and its end is said already.
        if (calls(stack, "__cxa_allocate_exception")) {
            return "";
        }
        const long long size = std::atoll(element(error, "leakedbytes").c_str());
        const long long blocks = std::atoll(element(error, "leakedblocks").c_str());
        if (calls(stack, "operator new[]")) {
            missing = say(": brakuje `delete[]`", ": `delete[]` is missing");
            if (blocks > 1) {
                const std::string arrays =
                    counted(blocks, "tablica", "tablice", "tablic", "`new[]` array", "`new[]` arrays");
                return english ? arrays + " of " + bytes(size) + " in all were never released"
                               : "tablice `new[]` (" + arrays + ", razem " + bytes(size) +
                                     ") nie zostały zwolnione";
            }
            return say("tablica `new[]` (", "a `new[]` array of ") + bytes(size) +
                   say(") nie została zwolniona", " was never released");
        }
        if (calls(stack, "operator new")) {
            missing = say(": brakuje `delete`", ": `delete` is missing");
            return say("obiekt z `new` (", "an object made by `new` (") + bytes(size) +
                   say(") nie został zwolniony", ") was never released");
        }
        const std::string function = stack.empty() ? "malloc" : stack.front().function;
        return say("blok pamięci z `", "a block from `") + function + "` (" + bytes(size) +
               say(") nie został zwolniony", ") was never released");
    }
    if (kind == "InvalidRead" || kind == "InvalidWrite") {
        const std::string what = element(error, "what");
        const std::size_t sizeAt = what.find("size ");
        const long long size =
            sizeAt == std::string::npos ? 0 : std::atoll(what.c_str() + sizeAt + 5);
        const std::string aux = element(error, "auxwhat");
        std::string about;
        if (aux.find("after a block") != std::string::npos) {
            about = say(", za końcem przydzielonego bloku (np. indeks równy rozmiarowi tablicy)",
                        ", past the end of an allocated block (such as an index equal to the "
                        "array's size)");
        } else if (aux.find("before a block") != std::string::npos) {
            about = say(", przed początkiem przydzielonego bloku (np. indeks -1)",
                        ", before the start of an allocated block (such as the index -1)");
        } else if (aux.find("free'd") != std::string::npos) {
            about = say(", w bloku już zwolnionym", ", in a block already released");
        }
        // After "odczyt" and "zapis" the bytes are in the genitive: 1 bajtu, 4 bajtów.
        return (kind == "InvalidRead" ? say("odczyt ", "a read of ") : say("zapis ", "a write of ")) +
               counted(size, "bajtu", "bajtów", "bajtów", "byte", "bytes") + say(" spoza pamięci programu", " outside the program's memory") + about;
    }
    if (kind == "MismatchedFree") {
        return say("pamięć zwolniona nie tą formą, którą ją przydzielono (`new[]` zwalnia "
                   "`delete[]`, `new` zwalnia `delete`)",
                   "memory released by another form than made it (`new[]` needs "
                   "`delete[]`, `new` needs `delete`)");
    }
    if (kind == "InvalidFree") {
        return say("zwolnienie pamięci, która nie jest (już) przydzielona, np. drugie "
                   "`delete[]` tej samej tablicy",
                   "a release of memory not (or no longer) allocated, such as a second "
                   "`delete[]` of the same array");
    }
    if (kind.rfind("Uninit", 0) == 0) {
        return say("program odczytał niezainicjowaną wartość", "the program read a value it never set");
    }
    // A size that is negative as a signed number, handed to new[] (clang++
    // passes a negative count on, where g++ throws bad_array_new_length).
    if (kind == "FishyValue") {
        const std::string what = element(error, "what");
        const std::size_t at = what.find("value: ");
        std::string value = at == std::string::npos ? "" : what.substr(at + 7);
        while (!value.empty() && (value.back() == '\n' || value.back() == ' ')) {
            value.pop_back();
        }
        return say("`new[]` dostało rozmiar, który jest liczbą ujemną (",
                   "`new[]` was given a size that is a negative number (") +
               value + say("), np. z ujemnej liczby elementów", "), such as from a negative count of elements");
    }
    return kind + ": " + element(error, "what");
}

// Where an uninitialised value came from (valgrind's --track-origins=yes):
// its words after the place, empty where valgrind does not say.
std::string originOf(const std::string& error, std::size_t afterStack,
                     const std::string& sourceName) {
    const std::string aux = element(error, "auxwhat", afterStack);
    if (aux.find("Uninitialised value was created") == std::string::npos) {
        return "";
    }
    std::size_t end = 0;
    const std::string place = placeOf(stackAt(error, afterStack, end), sourceName);
    if (aux.find("stack allocation") != std::string::npos) {
        return place.empty()
                   ? say(" – to zmienna lokalna, której nie nadano wartości",
                         " – a local variable given no value")
                   : say(" – to zmienna lokalna funkcji, która zaczyna się w ",
                         " – a local variable, given no value, of the function that begins at ") +
                         place + say(", i nie nadano jej wartości", "");
    }
    if (aux.find("heap allocation") != std::string::npos) {
        return say(" – to pamięć z `new` lub `malloc`", " – memory from `new` or `malloc`") +
               (place.empty() ? "" : say(" (w ", " (at ") + place + ")") +
               say(", której nie nadano wartości", ", given no value");
    }
    return "";
}

// How often each of valgrind's errors was seen, by its unique id: an error
// seen again is counted, not reported again.
std::vector<std::pair<std::string, long long>> errorCounts(const std::string& xml) {
    std::vector<std::pair<std::string, long long>> counts;
    const std::size_t start = xml.find("<errorcounts>");
    const std::size_t end = xml.find("</errorcounts>", start == std::string::npos ? 0 : start);
    if (start == std::string::npos || end == std::string::npos) {
        return counts;
    }
    for (std::size_t at = xml.find("<pair>", start); at != std::string::npos && at < end;
         at = xml.find("<pair>", at + 1)) {
        counts.emplace_back(element(xml, "unique", at), std::atoll(element(xml, "count", at).c_str()));
    }
    return counts;
}

// How many kinds of finding are said in full; the rest are counted.
constexpr std::size_t findingsShown = 4;

}  // namespace

// Each kind of finding of valgrind's XML report once, as a sentence for the
// learner: the first place in the learner's code, and how often.
std::vector<std::string> memoryFindings(const std::string& xml, const std::string& sourceName) {
    const std::vector<std::pair<std::string, long long>> counts = errorCounts(xml);
    std::vector<Finding> found;
    std::size_t at = 0;
    while ((at = xml.find("<error>", at)) != std::string::npos) {
        const std::size_t end = xml.find("</error>", at);
        if (end == std::string::npos) {
            break;
        }
        const std::string error = xml.substr(at, end - at);
        at = end;
        const std::string kind = element(error, "kind");
        if (kind.empty()) {
            continue;
        }
        std::size_t stackEnd = 0;
        const std::vector<Frame> stack = stackAt(error, 0, stackEnd);
        std::string missing;
        const std::string words = wordsOf(error, kind, stack, missing);
        if (words.empty()) {
            continue;
        }
        long long times = 1;
        const std::string unique = element(error, "unique");
        for (const auto& [id, count] : counts) {
            if (id == unique && count > 0) {
                times = count;
            }
        }
        const auto same = std::find_if(found.begin(), found.end(),
                                       [&](const Finding& f) { return f.words == words; });
        if (same != found.end()) {
            same->times += times;
            continue;
        }
        found.push_back({words, placeOf(stack, sourceName),
                         kind.rfind("Uninit", 0) == 0 && stackEnd != std::string::npos
                             ? originOf(error, stackEnd, sourceName)
                             : missing,
                         times});
    }
    std::vector<std::string> findings;
    for (std::size_t i = 0; i < found.size() && i < findingsShown; ++i) {
        const Finding& f = found[i];
        std::string where;
        if (!f.place.empty() || f.times > 1) {
            where = " (" + (f.place.empty() ? "" : say("w ", "at ") + f.place) +
                    (f.place.empty() || f.times == 1 ? "" : ", ") +
                    (f.times == 1 ? "" : counted(f.times, "raz", "razy", "razy", "time", "times")) +
                    ")";
        }
        findings.push_back(f.words + where + f.after);
    }
    if (found.size() > findingsShown) {
        const auto more = static_cast<long long>(found.size() - findingsShown);
        findings.push_back(say("i ", "and ") +
                           counted(more, "inny rodzaj błędu", "inne rodzaje błędów",
                                   "innych rodzajów błędów", "other kind of error",
                                   "other kinds of error"));
    }
    return findings;
}

namespace {

// Seconds as a person writes them: 2, or 0,5 in Polish and 0.5 in English.
std::string secondsWords(double value) {
    const long tenths = static_cast<long>(value * 10 + 0.5);
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) {
        text += say(",", ".") + std::to_string(tenths % 10);
    }
    return text;
}

}  // namespace

std::string abnormalEnd(const Outcome& outcome, const Limits& limits) {
    if (outcome.flooded) {
        return say("wyjście przekroczyło 1 MiB i zostało ucięte, a program zatrzymany",
                   "the output passed 1 MiB and was cut, and the program stopped");
    }
    if (outcome.timedOut) {
        // Stopped so only where all its processes sleep: one at work meets
        // its limit of CPU time instead, and its input is closed after the
        // case's, so a read ends.
        return say("program czekał dłużej niż ", "the program waited longer than ") +
               secondsWords(limits.wallSeconds) +
               say(" s i został zatrzymany (np. czeka na coś, co nie nastąpi, śpi albo czeka na "
                   "procesy, które uruchomił)",
                   " s and was stopped (such as for something that never happens, asleep, or "
                   "waiting for processes it started)");
    }
    if (outcome.signal != 0) {
        return say("program nie zakończył się sam: ", "the program did not end by itself: ") +
               signalWords(outcome.signal);
    }
    return "";
}

std::vector<std::string> caseDetails(const std::string& expectedOut, const std::string& expectedErr,
                                     int expectedStatus, const Outcome& outcome,
                                     const Limits& limits, const std::string& first) {
    std::vector<std::string> lines;
    for (const auto& [name, expected, got] :
         {std::tuple<const char*, const std::string&, const std::string&>{
              say("standardowe wyjście:", "standard output:"), expectedOut, outcome.out},
          std::tuple<const char*, const std::string&, const std::string&>{
              say("standardowe wyjście błędów:", "standard error:"), expectedErr, outcome.err}}) {
        const std::vector<std::string> difference = differenceLines(expected, got);
        if (!difference.empty()) {
            lines.emplace_back(name);
            lines.insert(lines.end(), difference.begin(), difference.end());
        }
    }
    const std::string ended = abnormalEnd(outcome, limits);
    std::string end;
    if (!ended.empty()) {
        end = ended;
    } else if (outcome.status != expectedStatus) {
        end = say("kod wyjścia: oczekiwano ", "exit status: expected ") +
              std::to_string(expectedStatus) + say(", jest ", ", got ") +
              std::to_string(outcome.status);
    }
    if (!end.empty() && end != first) {
        lines.push_back(end);
    }
    return lines;
}

bool Submission::passed() const {
    return compiled && std::all_of(cases.begin(), cases.end(),
                                   [](const CaseResult& c) { return c.passed(); });
}

}  // namespace sprawdz
