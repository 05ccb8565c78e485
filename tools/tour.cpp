// Runs every program in turn, each under a heading, as a person would at a
// terminal: the program runs in a pseudo-terminal, and each answer of its
// input file is typed once the program has printed its prompt and gone quiet,
// so that the terminal's echo shows the answer after the prompt. A program
// whose output does not end with a line feed gets one from the tour, so that
// the next heading starts on a line of its own.
//
//   tour <programs.tsv>
//
// Each line of programs.tsv is a program: its name, its output style (stream,
// printf or none), its executable and its input file (- for none), separated
// by tabs.
#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.hpp"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

struct Program {
    std::string name;
    std::string output;
    std::string executable;
    std::string input;
};

std::vector<Program> readPrograms(const char* path) {
    std::vector<Program> programs;
    std::ifstream list(path);
    for (std::string line; std::getline(list, line);) {
        std::istringstream fields(line);
        Program program;
        std::getline(fields, program.name, '\t');
        std::getline(fields, program.output, '\t');
        std::getline(fields, program.executable, '\t');
        std::getline(fields, program.input, '\t');
        programs.push_back(program);
    }
    return programs;
}

// The answers to type: the lines of the input file, each with its line feed.
std::vector<std::string> answersOf(const Program& program) {
    std::vector<std::string> answers;
    if (program.input != "-") {
        std::ifstream input(program.input);
        for (std::string line; std::getline(input, line);) {
            answers.push_back(line + '\n');
        }
    }
    return answers;
}

// Runs the program and shows what the terminal shows; returns its exit status.
int show(const Program& program) {
    ChildProcess child(program.executable.c_str(), Channel::EchoingTerminal);
    if (!child.started()) {
        return -1;
    }
    for (const std::string& answer : answersOf(program)) {
        if (!child.waitForNewOutput(milliseconds(200), seconds(10)) || !child.type(answer)) {
            break;
        }
    }
    const int status = child.finish(seconds(10));
    std::cout << child.output();
    if (!child.output().empty() && child.output().back() != '\n') {
        std::cout << '\n';
    }
    return status;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: tour <programs.tsv>\n";
        return 2;
    }
    const std::vector<Program> programs = readPrograms(argv[1]);
    for (const Program& program : programs) {
        std::cout << "==== " << program.name;
        if (program.output == "none") {
            std::cout << " (prints nothing)";
        } else if (program.input != "-") {
            std::cout << " (answers typed at its prompts)";
        }
        std::cout << std::endl;
        const int status = show(program);
        if (status != 0) {
            std::cerr << program.name << " exited with status " << status << '\n';
            return 1;
        }
    }
    std::cout << "==== The end: all " << programs.size()
              << " programs ran and exited with status 0." << std::endl;
    return 0;
}
