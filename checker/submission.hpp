// One submission: compiled as a copy under fixed names, in the sandbox where
// there is one, and each of its cases run with its limits and judged, under
// valgrind too where asked.
#ifndef SPRAWDZ_SUBMISSION_HPP
#define SPRAWDZ_SUBMISSION_HPP

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "judge.hpp"
#include "manifest.hpp"
#include "run.hpp"
#include "sandbox.hpp"

namespace sprawdz {

// What a check reads: the build's (or the installed) manifest and files.
struct Data {
    Manifest manifest;
    std::string root;  // what the manifest's relative paths start from
    std::string suppressions;
    std::string headers;  // a copy of the program's headers, at their paths from root
    std::string standardLibrary;  // -stdlib= for the compile, empty: the compiler's own
};

// A path of the manifest from the data's root.
std::string resolve(const Data& data, const std::string& path);

// The limits of a compile; of a run under valgrind; of a case with its own
// cut of the address space.
Limits compileLimits();
Limits valgrindLimits(const Limits& run);
Limits limitsOfCase(const Limits& run, const GoldenCase& golden);

// Compiles a submission in its folder: its program in bin/, the compiler's
// words (or why it was not compiled) in compilerOutput.
void compile(Submission& submission, const Data& data, const Program& program,
             const std::string& compiler, const Protections& protections, const Limits& limits);

// A case's files, read once for every submission.
struct CaseFiles {
    const GoldenCase* golden = nullptr;
    std::string input;
    std::string out;
    std::string err;
    bool traced = false;  // its flush points are checked
    std::string unmarked;
    std::vector<Flush> marks;
};

// The files of each case of the program, in the manifest's order.
std::vector<CaseFiles> caseFilesOf(const Data& data, const Program& program, bool strace);

// Runs case `index` of a compiled submission and judges it, under valgrind
// too where asked. `hung` tells whether a case of this submission already
// ran out of time: the later ones then get a short limit.
CaseResult runCase(const Submission& submission, std::size_t index, const CaseFiles& files,
                   const Data& data, const Protections& protections, const Limits& runLimits,
                   bool valgrind, std::atomic<bool>& hung);

}  // namespace sprawdz

#endif
