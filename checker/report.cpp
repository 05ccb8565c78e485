// The reports of a check (report.hpp).
#include "report.hpp"

#include <algorithm>
#include <iostream>
#include <sstream>

#include "words.hpp"

namespace sprawdz {

// Gives the word for a mark in the terminal table, the CSV file and the page alike. NotRun leaves
// the switch and reaches the dash at the end. No word is longer than four characters, which the
// four-column case cells of printTable() count on.
const char* markText(Mark mark) {
    switch (mark) {
        case Mark::Pass:
            return say("tak", "ok");
        case Mark::Fail:
            return say("NIE", "FAIL");
        case Mark::NotRun:
            break;
    }
    return "-";
}

// The columns a shown text takes, one a character: what shownName() leaves
// is valid UTF-8, and a Polish letter is two bytes of one.
std::size_t shownWidth(const std::string& text) {
    // Counts the bytes that start a character: a UTF-8 continuation byte has 10 as its top two
    // bits, so masked with 0xc0 it gives 0x80. The letter ó is the bytes 0xC3 0xB3: the first
    // masks to 0xC0 and counts, the second to 0x80 and does not, so its width is 1.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    }));
}

// A failure's words, on one line, as the reports show them: a line of the
// program's output in them may be as long as its output limit.
std::string failureWords(const std::string& why) { return shownName(capped(why, failureTextCap)); }

// Where the flush points were not checked though the program's cases have
// them: why, in one line; else nothing.
std::string straceNote(const Protections& protections, bool flushCases) {
    // An empty strace field is taken as no strace to use. The empty string returned here lets
    // printCases() print the result without a test of its own.
    if (!protections.strace.empty() || !flushCases) {
        return "";
    }
    if (!protections.straceProblem.empty()) {
        return say("Miejsc opróżnienia bufora nie sprawdzono: strace jest, ale nie działa tutaj (",
                   "Flush points not checked: strace is here but does not work here (") +
               protections.straceProblem + ").\n";
    }
    return say("Miejsc opróżnienia bufora nie sprawdzono: brak polecenia strace (pakiet strace).\n",
               "Flush points not checked: no strace command (the package strace).\n");
}

// One submission, a line per case.
void printCases(const Submission& submission, const Protections& protections, bool valgrind,
                bool flushCases) {
    // A first pass finds the widest name, so that the reasons of failed cases start in one column.
    // It measures shownName()'s text, the same text that is printed, since the raw name may differ
    // in width.
    std::size_t width = 0;
    for (const CaseResult& c : submission.cases) {
        width = std::max(width, shownWidth(shownName(c.name)));
    }
    int passed = 0;
    for (const CaseResult& c : submission.cases) {
        // A case whose output agrees still fails here if its flush points or its memory failed;
        // where those two were not run, they do not count against it.
        const bool ok = c.passed();
        passed += ok ? 1 : 0;
        const std::string name = shownName(c.name);
        // Both verdicts are padded to eleven columns in either language, so the names line up. A
        // change of one word needs the same width in the others.
        std::cout << (ok ? say("zgodny     ", "passed     ") : say("NIEZGODNY  ", "FAILED     "))
                  << name;
        // One case can fail in up to three ways at once; the reasons are gathered first so that
        // the separator goes only between them.
        std::vector<std::string> parts;
        if (c.mark == Mark::Fail) {
            parts.push_back(failureWords(c.why));
        }
        if (c.flush == Mark::Fail) {
            parts.push_back(failureWords(c.flushWhy));
        }
        if (c.memory == Mark::Fail) {
            parts.push_back(say("pamięć: ", "memory: ") + failureWords(c.memoryWhy));
        }
        if (!parts.empty()) {
            // The subtraction cannot wrap below zero, because width is the maximum over these same
            // names. The padding is written only when a reason follows, so a line without one gets
            // no trailing spaces.
            std::cout << std::string(width - shownWidth(name), ' ') << "  ";
            for (std::size_t i = 0; i < parts.size(); ++i) {
                std::cout << (i > 0 ? "; " : "") << parts[i];
            }
            std::cout << say("; wejście: ", "; input: ") << visibleInput(c.input);
        }
        std::cout << '\n';
        // Then every difference, indented under the case's line.
        for (const std::string& line : c.details) {
            std::cout << "    " << shownName(line) << '\n';
        }
    }
    // The noun follows the total, not the number passed: 1 of 3 gives "cases", 0 of 1 gives
    // "case". With no cases at all it says 0 of 0.
    std::cout << passed << say(" z ", " of ") << submission.cases.size()
              << (english ? (submission.cases.size() == 1 ? " case passed" : " cases passed")
                          : (submission.cases.size() == 1 ? " przypadku zgodnego"
                                                          : " przypadków zgodnych"))
              << '\n';
    std::cout << straceNote(protections, flushCases);
    if (valgrind) {
        std::cout << say(
            "Pamięć sprawdził valgrind (poza przypadkami z ograniczoną przestrzenią adresową).\n",
            "valgrind checked the memory (except in the cases with a limited address space).\n");
    }
}

// Escapes in one pass over the bytes, so an ampersand it has just written is not escaped again.
// Bytes of a multi-byte character match none of the four and are copied as they are. It is applied
// last, after shownName() or shownLines(), and once: a second call would show the entities
// themselves to the reader.
std::string htmlEscaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// Folds one mark of every case, chosen by the member pointer (flush or memory), into a single
// cell. One Fail decides at once; otherwise a single Pass is enough, and cases that were not run
// are passed over: NotRun, Pass, NotRun gives Pass. With no cases, or none run, it stays NotRun
// and shows as a dash.
Mark aggregate(const Submission& s, Mark CaseResult::*field) {
    Mark mark = Mark::NotRun;
    for (const CaseResult& c : s.cases) {
        if (c.*field == Mark::Fail) {
            return Mark::Fail;
        }
        if (c.*field == Mark::Pass) {
            mark = Mark::Pass;
        }
    }
    return mark;
}

// The class: a row per submission, a column per case (numbered, the names
// under the table), then compiling, flush points and memory.
void printTable(const std::vector<Submission>& submissions,
                const std::vector<std::string>& caseNames) {
    // The names as shown: a name's escape sequence would rewrite the table.
    std::vector<std::string> names;
    // The heading is the least width of the first column. Its Polish form also takes ten columns,
    // so this size serves both languages.
    std::size_t width = std::string("submission").size();
    for (const Submission& s : submissions) {
        names.push_back(shownName(s.name));
        width = std::max(width, shownWidth(names.back()));
    }
    // Pads by columns, not bytes, which a stream's setw would count, putting names with Polish
    // letters out of line. Text already as wide as the column is returned whole, and the
    // comparison keeps the unsigned subtraction from wrapping.
    auto pad = [&](const std::string& text, std::size_t size) {
        const std::size_t length = shownWidth(text);
        return text + std::string(size > length ? size - length : 0, ' ');
    };
    // Both forms of the compiling heading take ten columns, the width its cells are padded to
    // below.
    std::cout << pad(say("zgłoszenie", "submission"), width) << "  "
              << say("kompilacja", "compiles  ");
    for (std::size_t i = 0; i < caseNames.size(); ++i) {
        std::cout << ' ' << pad(std::to_string(i + 1), 4);
    }
    std::cout << ' ' << say("bufor", "flush") << ' ' << say("pamięć", "memory") << '\n';
    for (std::size_t row = 0; row < submissions.size(); ++row) {
        const Submission& s = submissions[row];
        std::cout << pad(names[row], width) << "  "
                  << pad(s.compiled ? say("tak", "ok") : say("NIE", "FAIL"), 10);
        for (std::size_t i = 0; i < caseNames.size(); ++i) {
            // Results are matched to columns by position, so a submission's cases must be in the
            // order of caseNames. One with fewer results than columns, say two of four, gets
            // dashes in the rest.
            const Mark mark = i < s.cases.size() ? s.cases[i].mark : Mark::NotRun;
            std::cout << ' ' << pad(markText(mark), 4);
        }
        std::cout << ' ' << pad(markText(aggregate(s, &CaseResult::flush)), 5) << ' '
                  << markText(aggregate(s, &CaseResult::memory)) << '\n';
    }
    std::cout << say("Przypadki: ", "Cases: ");
    for (std::size_t i = 0; i < caseNames.size(); ++i) {
        std::cout << (i > 0 ? ", " : "") << i + 1 << " " << shownName(caseNames[i]);
    }
    std::cout << '\n';
    const auto passed = std::count_if(submissions.begin(), submissions.end(),
                                      [](const Submission& s) { return s.passed(); });
    // The count stands in a different place in each language's sentence, so the whole line is
    // chosen here rather than single words with say().
    if (english) {
        std::cout << passed << " of " << submissions.size() << " submissions passed every case\n";
    } else {
        std::cout << "Zgłoszenia, które przechodzą wszystkie przypadki: " << passed << " z "
                  << submissions.size() << '\n';
    }
}

// The table as CSV: the names as shown, so that no control reaches a
// spreadsheet or a terminal, each field quoted and kept from being a formula.
void writeCsv(const std::string& path, const std::vector<Submission>& submissions,
              const std::vector<std::string>& caseNames, bool polish) {
    // The polish flag sets only the form of the file; the words follow the language of say(). The
    // header's order (name, compiling, cases, flush, memory) must be kept by the rows below.
    std::vector<std::string> header = {csvField(say("zgłoszenie", "submission"), polish),
                                       csvField(say("kompilacja", "compiles"), polish)};
    for (const std::string& name : caseNames) {
        header.push_back(csvField(shownName(name), polish));
    }
    header.push_back(csvField(say("bufor", "flush"), polish));
    header.push_back(csvField(say("pamięć", "memory"), polish));
    // The start must come before everything else, since a byte order mark counts only at the very
    // beginning of a file.
    std::string text = csvStart(polish) + csvLine(header, polish);
    for (const Submission& s : submissions) {
        std::vector<std::string> row = {csvField(shownName(s.name), polish),
                                        s.compiled ? say("tak", "ok") : say("NIE", "FAIL")};
        for (std::size_t i = 0; i < caseNames.size(); ++i) {
            row.emplace_back(markText(i < s.cases.size() ? s.cases[i].mark : Mark::NotRun));
        }
        row.emplace_back(markText(aggregate(s, &CaseResult::flush)));
        row.emplace_back(markText(aggregate(s, &CaseResult::memory)));
        text += csvLine(row, polish);
    }
    writeFile(path, text);
}

// The id of a case's failure on the page, by its column: a case's name could
// hold what no id may, or be one of the other ids (kompilacja, bufor).
std::string caseId(const std::string& submissionId, std::size_t caseIndex) {
    // Counts from one, as the table's columns do: the first case of submission s2 is s2-c1. The
    // table's links and the headings further down both call this, so they cannot drift apart.
    return submissionId + "-c" + std::to_string(caseIndex + 1);
}

// One offline page: the table, each failing cell a link to its failure's
// words further down. The compiler's output is capped where it is read
// (compilerOutputCap), so that its limit's note, after it, stays.
void writeHtml(const std::string& path, const std::string& program,
               const std::vector<Submission>& submissions,
               const std::vector<std::string>& caseNames, const std::string& protectionWords) {
    std::ostringstream page;
    const std::string title = say("Sprawdzenie programu ", "Check of the program ") + program;
    // The style sheet is written into the page itself, so it needs no other file or connection.
    // The charset must stay UTF-8, because the texts are written as the bytes they are.
    page << "<!DOCTYPE html>\n<html lang=\"" << (english ? "en" : "pl") << "\">\n<head>\n"
         << "<meta charset=\"utf-8\">\n<meta name=\"viewport\" content=\"width=device-width, "
            "initial-scale=1\">\n"
         << "<title>" << htmlEscaped(title) << "</title>\n<style>\n"
         << "body { font-family: system-ui, sans-serif; margin: 1rem auto; max-width: 80rem; "
            "padding: 0 1rem; "
            "color: #1a1a1a; background: #fff; }\n"
         << "table { border-collapse: collapse; }\nth, td { border: 1px solid #888; padding: "
            "0.2rem 0.4rem; "
            "text-align: center; }\n"
         << "th[scope=row] { text-align: left; }\n.fail { background: #fdd; }\n.pass { background: "
            "#dfd; }\n"
         << "a { color: #0645ad; }\npre { white-space: pre-wrap; background: #f4f4f4; padding: "
            "0.5rem; }\n"
         << "@media (prefers-color-scheme: dark) { body { color: #eee; background: #111; } "
            ".fail { background: #600; } .pass { background: #063; } a { color: #9cf; } "
            "pre { background: #222; } }\n"
         << "</style>\n</head>\n<body>\n<main>\n<h1>" << htmlEscaped(title) << "</h1>\n<p>"
         << htmlEscaped(protectionWords) << "</p>\n"
         << "<div style=\"overflow-x: auto\">\n<table>\n<caption>"
         << say("Zgłoszenia i przypadki", "Submissions and cases")
         << "</caption>\n<thead>\n<tr><th scope=\"col\">" << say("zgłoszenie", "submission")
         << "</th><th scope=\"col\">" << say("kompilacja", "compiles") << "</th>";
    for (const std::string& name : caseNames) {
        page << "<th scope=\"col\">" << htmlEscaped(shownName(name)) << "</th>";
    }
    page << "<th scope=\"col\">" << say("bufor", "flush") << "</th><th scope=\"col\">"
         << say("pamięć", "memory") << "</th></tr>\n</thead>\n<tbody>\n";
    // Only a failing cell becomes a link, so each anchor passed here needs a heading with that id
    // in the sections below. The anchor goes in unescaped, so it may be built only from numbers
    // and fixed words, never from a name.
    auto cell = [&](Mark mark, const std::string& anchor) {
        if (mark == Mark::Fail) {
            page << "<td class=\"fail\"><a href=\"#" << anchor << "\">" << markText(mark)
                 << "</a></td>";
        } else {
            page << "<td" << (mark == Mark::Pass ? " class=\"pass\"" : "") << ">" << markText(mark)
                 << "</td>";
        }
    };
    for (std::size_t row = 0; row < submissions.size(); ++row) {
        const Submission& s = submissions[row];
        // The id comes from the row, not the name, so two submissions with one name stay apart.
        // The loop over the sections must build it the same way.
        const std::string id = "s" + std::to_string(row + 1);
        page << "<tr><th scope=\"row\">" << htmlEscaped(shownName(s.name)) << "</th>";
        cell(s.compiled ? Mark::Pass : Mark::Fail, id + "-kompilacja");
        for (std::size_t i = 0; i < caseNames.size(); ++i) {
            cell(i < s.cases.size() ? s.cases[i].mark : Mark::NotRun, caseId(id, i));
        }
        cell(aggregate(s, &CaseResult::flush), id + "-bufor");
        cell(aggregate(s, &CaseResult::memory), id + "-pamiec");
        page << "</tr>\n";
    }
    page << "</tbody>\n</table>\n</div>\n";
    for (std::size_t row = 0; row < submissions.size(); ++row) {
        const Submission& s = submissions[row];
        const std::string id = "s" + std::to_string(row + 1);
        // A submission that passed gets no section. The links hold only as long as passed() is
        // false for one that has a failing cell.
        if (s.passed()) {
            continue;
        }
        page << "<section>\n<h2>" << htmlEscaped(shownName(s.name)) << "</h2>\n";
        if (!s.compiled) {
            page << "<h3 id=\"" << id << "-kompilacja\">" << say("Kompilacja", "Compiling")
                 << "</h3>\n<pre>" << htmlEscaped(shownLines(s.compilerOutput)) << "</pre>\n";
        }
        // The flush and memory columns have one cell for all cases, but an id may stand only once
        // on a page. So the first failing case takes it and later ones get a heading without: if
        // cases 2 and 5 of s1 fail on flushing, s1-bufor leads to case 2.
        bool flushDone = false;
        bool memoryDone = false;
        for (std::size_t i = 0; i < s.cases.size(); ++i) {
            const CaseResult& c = s.cases[i];
            // Escaped once here, so the headings below insert it as it is.
            const std::string name = htmlEscaped(shownName(c.name));
            if (c.mark == Mark::Fail) {
                page << "<h3 id=\"" << caseId(id, i) << "\">" << name << "</h3>\n<p>"
                     << htmlEscaped(failureWords(c.why)) << "</p>\n";
                // Every difference, as the terminal shows it under the case.
                if (!c.details.empty()) {
                    page << "<pre>";
                    for (const std::string& line : c.details) {
                        // Each line is escaped on its own, so markup in a program's output shows
                        // as text; the line breaks are kept by the pre element around them.
                        page << htmlEscaped(shownName(line)) << '\n';
                    }
                    page << "</pre>\n";
                }
                page << "<p>" << say("Wejście: ", "Input: ") << htmlEscaped(visibleInput(c.input))
                     << "</p>\n";
            }
            if (c.flush == Mark::Fail) {
                page << "<h3" << (flushDone ? "" : " id=\"" + id + "-bufor\"") << ">"
                     << name << ": " << say("bufor", "flush") << "</h3>\n<p>"
                     << htmlEscaped(failureWords(c.flushWhy)) << "</p>\n";
                flushDone = true;
            }
            if (c.memory == Mark::Fail) {
                page << "<h3" << (memoryDone ? "" : " id=\"" + id + "-pamiec\"") << ">"
                     << name << ": " << say("pamięć", "memory") << "</h3>\n<p>"
                     << htmlEscaped(failureWords(c.memoryWhy)) << "</p>\n";
                memoryDone = true;
            }
        }
        page << "</section>\n";
    }
    page << "</main>\n</body>\n</html>\n";
    writeFile(path, page.str());
}


}  // namespace sprawdz
