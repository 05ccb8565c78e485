// The build's list of programs, programs.tsv: one line per program, in the
// order of their declaration, with five fields separated by tabs: the name,
// the output style (stream, printf or none), the executable, the input file
// that the tour types at its prompts (- for none), and the program's folder.
#ifndef TOOLS_PROGRAM_LIST_HPP
#define TOOLS_PROGRAM_LIST_HPP

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

struct Program {
    std::string name;
    std::string output;
    std::string executable;
    std::string input;
    std::string folder;
};

// Every program of the list; throws std::runtime_error, saying why, when the
// file cannot be read, a line lacks a field, or the list names no program.
inline std::vector<Program> readProgramList(const std::string& path) {
    std::ifstream list(path);
    if (!list) {
        throw std::runtime_error("cannot read the list of programs " + path);
    }
    std::vector<Program> programs;
    int number = 0;
    for (std::string line; std::getline(list, line);) {
        ++number;
        std::istringstream fields(line);
        Program program;
        if (!std::getline(fields, program.name, '\t') ||
            !std::getline(fields, program.output, '\t') ||
            !std::getline(fields, program.executable, '\t') ||
            !std::getline(fields, program.input, '\t') ||
            !std::getline(fields, program.folder, '\t')) {
            throw std::runtime_error(path + ":" + std::to_string(number) +
                                     ": a line needs five fields separated by tabs");
        }
        programs.push_back(program);
    }
    if (list.bad()) {
        throw std::runtime_error("cannot read the list of programs " + path);
    }
    if (programs.empty()) {
        throw std::runtime_error("the list of programs " + path + " names no program");
    }
    return programs;
}

#endif  // TOOLS_PROGRAM_LIST_HPP
