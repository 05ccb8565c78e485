// The reports of a check: one submission's lines, a class's table in the
// terminal, its CSV file and its offline HTML page.
#ifndef SPRAWDZ_REPORT_HPP
#define SPRAWDZ_REPORT_HPP

#include <string>
#include <vector>

#include "judge.hpp"
#include "sandbox.hpp"

namespace sprawdz {

// Where the flush points were not checked though the program's cases have
// them: why, in one line; else nothing.
std::string straceNote(const Protections& protections, bool flushCases);

// One submission, a line per case, then the count of those that passed.
void printCases(const Submission& submission, const Protections& protections, bool valgrind,
                bool flushCases);

// The class: a row per submission, a column per case (numbered, the names
// under the table), then compiling, flush points and memory.
void printTable(const std::vector<Submission>& submissions,
                const std::vector<std::string>& caseNames);

// The table as a CSV file, RFC 4180's; in the Polish form (--csv-pl) with a
// byte order mark and ; between the fields.
void writeCsv(const std::string& path, const std::vector<Submission>& submissions,
              const std::vector<std::string>& caseNames, bool polish);

// One offline page: the table, each failing cell a link to its failure's
// words further down.
void writeHtml(const std::string& path, const std::string& program,
               const std::vector<Submission>& submissions,
               const std::vector<std::string>& caseNames, const std::string& protectionWords);

}  // namespace sprawdz

#endif
