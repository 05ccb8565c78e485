// Runs every program in turn, each under a heading, as a person would at a
// terminal: the program runs in a pseudo-terminal, and each line of its input
// file is typed only once the program is blocked reading its standard input,
// so that its prompt is already on the terminal and the terminal's echo shows
// the answer after it. A program whose output does not end with a line feed
// gets one from the tour, so that the next heading starts on a line of its
// own.
//
//   tour_driver <manifest.tsv> [<transcript folder>]
//
// manifest.tsv is the build's manifest (lib/cpp/manifest.hpp). With a
// transcript folder, what the terminal showed of each program is also written
// to <folder>/<name>.txt, exactly, without the tour's added line feed, and
// where each typed answer stands in it to <folder>/<name>.typed: a line per
// answer, its first byte and its length, separated by a tab. Fails, saying
// why, when the manifest cannot be read or names no program, when a program
// cannot be started, does not exit with status 0, or gives no sign of waiting
// for the next answer within ten seconds.
//
// The tour speaks the learner's language: English where the locale of
// messages names English (LC_ALL, or else LC_MESSAGES, or else LANG, the
// first one set and not empty, starts with "en"), Polish otherwise, as
// lib/cpp/language.hpp decides for every tool of the project. The manifest's reader
// (lib/cpp/manifest.hpp) says what is wrong with a manifest in English in
// both.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "child_process.hpp"
#include "language.hpp"
#include "manifest.hpp"

namespace {

using std::chrono::seconds;

// The tour's own words in one language.
struct Words {
    const char* printsNothing;
    const char* answersTyped;
    const char* cannotReadInput;
    const char* cannotStart;
    const char* didNotWait;
    const char* itShowed;
    const char* exitedWith;
    const char* endedBadly;
    const char* cannotWrite;
    const char* theEnd;
    const char* allRan;
};

const Words english{
    " (prints nothing)",
    " (answers typed at its prompts)",
    ": cannot read its input ",
    ": cannot start ",
    " did not wait for the answer ",
    "what it showed:\n",
    " exited with status ",
    " did not end within ten seconds, or was killed by a signal",
    "cannot write ",
    "==== The end: all ",
    " programs ran and exited with status 0.",
};

const Words polish{
    " (nic nie wypisuje)",
    " (odpowiedzi wpisane po zachętach programu)",
    ": nie można odczytać danych wejściowych ",
    ": nie można uruchomić ",
    " nie zaczekał na odpowiedź ",
    "na ekranie było:\n",
    " zakończył się kodem wyjścia ",
    " nie zakończył się w ciągu dziesięciu sekund albo został zabity sygnałem",
    "nie można zapisać ",
    "==== Koniec. Wszystkie programy (",
    ") zakończyły się kodem wyjścia 0.",
};

// The words of the locale of messages (lib/cpp/language.hpp).
const Words& words = messagesInEnglish() ? english : polish;

// The answers to type: the lines of the sample's input, each with its line feed.
std::vector<std::string> answersOf(const Program& program) {
    std::vector<std::string> answers;
    if (!program.input.empty()) {
        std::ifstream input(program.input);
        if (!input) {
            throw std::runtime_error(program.name + words.cannotReadInput + program.input);
        }
        for (std::string line; std::getline(input, line);) {
            answers.push_back(line + '\n');
        }
    }
    return answers;
}

// What the terminal showed of a program, and where in it each typed answer
// stands (its first byte and its length), echoed by the terminal.
struct Screen {
    std::string text;
    std::vector<std::pair<std::size_t, std::size_t>> typed;
};

// Runs the program and returns what the terminal showed.
Screen show(const Program& program) {
    if (access(program.executable.c_str(), X_OK) != 0) {
        throw std::runtime_error(program.name + words.cannotStart + program.executable);
    }
    ChildProcess child(program.executable.c_str(), Channel::EchoingTerminal);
    if (!child.started()) {
        throw std::runtime_error(program.name + words.cannotStart + program.executable);
    }
    Screen screen;
    for (const std::string& answer : answersOf(program)) {
        if (!child.waitUntilReading(seconds(10))) {
            throw std::runtime_error(program.name + words.didNotWait + answer + words.itShowed +
                                     child.output());
        }
        // The program waits with all its output so far on the screen: the
        // terminal's echo of the answer comes next.
        screen.typed.emplace_back(child.output().size(), answer.size());
        child.type(answer);
    }
    const int status = child.finish(seconds(10));
    if (status < 0) {
        throw std::runtime_error(program.name + words.endedBadly);
    }
    if (status != 0) {
        throw std::runtime_error(program.name + words.exitedWith + std::to_string(status));
    }
    screen.text = child.output();
    return screen;
}

// Writes text to path exactly; throws std::runtime_error when it cannot.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    if (!(file << text) || !file.flush()) {
        throw std::runtime_error(words.cannotWrite + path);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: tour_driver <manifest.tsv> [<transcript folder>]\n";
        return 2;
    }
    try {
        const std::vector<Program> programs = readManifest(argv[1]).programs;
        if (argc == 3) {
            std::filesystem::create_directories(argv[2]);
        }
        for (const Program& program : programs) {
            std::cout << "==== " << program.name;
            if (program.output == "none") {
                std::cout << words.printsNothing;
            } else if (!program.input.empty()) {
                std::cout << words.answersTyped;
            }
            std::cout << std::endl;
            const Screen screen = show(program);
            std::cout << screen.text;
            if (!screen.text.empty() && screen.text.back() != '\n') {
                std::cout << '\n';
            }
            if (argc == 3) {
                const std::string path = std::string(argv[2]) + "/" + program.name;
                writeFile(path + ".txt", screen.text);
                std::string typed;
                for (const auto& [start, length] : screen.typed) {
                    typed += std::to_string(start) + '\t' + std::to_string(length) + '\n';
                }
                writeFile(path + ".typed", typed);
            }
        }
        std::cout << words.theEnd << programs.size() << words.allRan << std::endl;
    } catch (const std::exception& error) {
        std::cout << std::flush;
        std::cerr << "tour_driver: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
