#!/usr/bin/env python3
"""Gathers the coverage of the program sources into one gcovr tracefile.

    tracefile.py <build folder> <source pattern> <output.json>

Runs gcov on every .gcda file below the build folder and merges, line by line,
the sources whose absolute path matches the pattern. A program's source is
compiled into its own executable and into its unit test, and each copy runs
different parts of it. gcov's text report, the one gcovr 5.2 reads, marks an
exception edge as such only where its code ran, so the unrun copy's exception
edges would count as branches never taken. gcov's JSON report marks them
always; this script drops them, and the branches of lines that hold only
punctuation, before gcovr sees the data.
"""
import json
import os
import re
import subprocess
import sys

PUNCTUATION_ONLY = re.compile(r"^[\s{}();]*$")


def gcov_reports(build):
    for folder, _, names in os.walk(build):
        for name in sorted(names):
            if name.endswith(".gcda"):
                result = subprocess.run(
                    ["gcov", "--branch-probabilities", "--demangled-names", "--json-format",
                     "--stdout", os.path.abspath(os.path.join(folder, name))],
                    cwd=folder, capture_output=True, text=True, check=True)
                for document in result.stdout.splitlines():
                    if document.strip():
                        yield json.loads(document)


def main():
    build, pattern, output = sys.argv[1:]
    source_filter = re.compile(pattern)
    # file -> (line, function) -> [count, [branch counts]]; file -> function -> [line, count]
    lines = {}
    functions = {}
    for report in gcov_reports(build):
        for source in report["files"]:
            path = os.path.realpath(source["file"])
            if not source_filter.match(path):
                continue
            with open(path, encoding="utf-8") as text:
                code = text.read().splitlines()
            for line in source["lines"]:
                number = line["line_number"]
                key = (number, line.get("function_name", ""))
                kept = [branch["count"] for branch in line["branches"] if not branch["throw"]]
                if PUNCTUATION_ONLY.match(code[number - 1]):
                    kept = []
                entry = lines.setdefault(path, {}).setdefault(key, [0, [0] * len(kept)])
                entry[0] += line["count"]
                for index, count in enumerate(kept):
                    if index < len(entry[1]):
                        entry[1][index] += count
                    else:
                        entry[1].append(count)
            for function in source["functions"]:
                name = function["demangled_name"]
                entry = functions.setdefault(path, {}).setdefault(name, [function["start_line"], 0])
                entry[1] += function["execution_count"]

    files = []
    for path in sorted(lines):
        by_number = {}
        for (number, _), (count, branches) in sorted(lines[path].items()):
            merged = by_number.setdefault(number, {"count": 0, "branches": []})
            merged["count"] += count
            merged["branches"] += [
                {"count": c, "fallthrough": False, "throw": False} for c in branches]
        files.append({
            "file": path,
            "lines": [{"line_number": number, "count": data["count"], "branches": data["branches"],
                       "gcovr/excluded": False, "gcovr/noncode": False}
                      for number, data in sorted(by_number.items())],
            "functions": [{"name": name, "lineno": line, "execution_count": count}
                          for name, (line, count) in sorted(functions.get(path, {}).items())],
        })
    with open(output, "w", encoding="utf-8") as out:
        json.dump({"gcovr/format_version": "0.3", "files": files}, out)


if __name__ == "__main__":
    main()
