// What a run means (judge.hpp).
#include "judge.hpp"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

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

// Where in the learner's source a finding is: the first frame of its stack
// with a file and a line.
std::string placeOf(const std::string& error, const std::string& sourceName) {
    std::size_t at = 0;
    while ((at = error.find("<frame>", at)) != std::string::npos) {
        const std::size_t end = error.find("</frame>", at);
        const std::string frame = error.substr(at, end - at);
        const std::string file = element(frame, "file");
        const std::string line = element(frame, "line");
        if (!file.empty() && !line.empty() && file.find(".h") == std::string::npos) {
            // The file's own name: the learner knows where it is, and compilers
            // record its folder differently.
            const std::string name = fs::path(file).filename().string();
            return (name == "main.cpp" ? sourceName : name) + ":" + line;
        }
        at = end;
    }
    return "";
}

// Each finding of valgrind's XML report as a sentence for the learner.
std::vector<std::string> memoryFindings(const std::string& xml, const std::string& sourceName) {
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
        const std::string place = placeOf(error, sourceName);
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
        return say("program działał dłużej niż ", "the program ran longer than ") +
               secondsWords(limits.wallSeconds) +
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

bool Submission::passed() const {
    return compiled && std::all_of(cases.begin(), cases.end(),
                                   [](const CaseResult& c) { return c.passed(); });
}

}  // namespace sprawdz
