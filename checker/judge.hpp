// What a run of a learner's program means: the words of a signal or a limit
// that ended it, the flush points its output left it in (from strace's
// record) held to a case's marks, and valgrind's findings as sentences; and
// the result of each case and submission that the reports show.
#ifndef SPRAWDZ_JUDGE_HPP
#define SPRAWDZ_JUDGE_HPP

#include <string>
#include <utility>
#include <vector>

#include "manifest.hpp"
#include "run.hpp"

namespace sprawdz {

// What a signal that ended a program means, in the learner's words.
std::string signalWords(int signal);

// The words of the outcome's end where it is not an exit with a status;
// empty where it is.
std::string abnormalEnd(const Outcome& outcome, const Limits& limits);

struct Flush {
    std::size_t position;  // bytes of the output before it
    std::string cause;
};

// A .flush file: its output without its marks, and each mark.
std::pair<std::string, std::vector<Flush>> readFlushMarks(const std::string& path,
                                                          const Manifest& manifest);

// The bytes of each write to fd 1 that `strace -xx` recorded, in order.
std::vector<std::string> writtenPieces(const std::string& trace);

// What is wrong with the pieces the output left the program in, held to the
// case's marks: empty where they agree.
std::string flushProblem(const std::string& output, const std::vector<Flush>& marks,
                         const std::vector<std::string>& written, const Manifest& manifest);

// Each finding of valgrind's XML report as a sentence for the learner; a
// place in main.cpp, the copy compiled, is named by the learner's own file.
std::vector<std::string> memoryFindings(const std::string& xml, const std::string& sourceName);

// Every part of a run that differs from its case, as lines to show under the
// case's first: standard output and standard error each where they differ
// (differenceLines()), then the signal or limit that ended it, or its exit
// status where that differs. A part that `first`, the case's first line,
// already says in full is left out.
std::vector<std::string> caseDetails(const std::string& expectedOut, const std::string& expectedErr,
                                     int expectedStatus, const Outcome& outcome,
                                     const Limits& limits, const std::string& first);

enum class Mark { Pass, Fail, NotRun };

struct CaseResult {
    std::string name;
    Mark mark = Mark::NotRun;
    std::string why;  // a failure, one sentence
    std::vector<std::string> details;  // every difference of a failure, as lines
    std::string input;
    Mark flush = Mark::NotRun;  // NotRun: no .flush file or no strace
    std::string flushWhy;
    Mark memory = Mark::NotRun;
    std::string memoryWhy;

    bool passed() const { return mark == Mark::Pass && flush != Mark::Fail && memory != Mark::Fail; }
};

struct Submission {
    std::string name;    // as the reports show it
    std::string source;  // the learner's file
    bool compiled = false;
    std::string compilerOutput;
    bool refused = false;  // not compiled: its encoding is no UTF-8, which compilerOutput says
    std::vector<CaseResult> cases;
    std::string folder;  // its own folder in the temporary one

    bool passed() const;
};

}  // namespace sprawdz

#endif
