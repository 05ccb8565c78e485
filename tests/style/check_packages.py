"""Holds every Debian package that the project names to its one list,
.ci/debian-packages.tsv, which .ci/run installs: the packages that the
READMEs tell a reader to install, that the build's messages and stand-ins
name when a tool is missing, and that the scripts install. A package named
anywhere and missing from the list, or a list of a package twice or of one
that nothing names, is a problem, said with its file and line.

    check_packages.py --root <source root>

Exits with status 1 when there is a problem, naming each.
"""
import csv
import re
import sys

import checks  # beside this file

LIST = ".ci/debian-packages.tsv"
# The files that name packages: the READMEs, the build, the scripts that
# install.
NAMING = ["README.md", "README.pl.md", "docs/*.md", "CMakeLists.txt", "cmake/*.cmake",
          "*/CMakeLists.txt", "*/*/CMakeLists.txt", ".ci/run", "bench/run", "tests/*/run"]
# A Debian package's name, as Debian's policy allows it.
NAME = r"[a-z0-9][a-z0-9.+-]+"
NAMES = rf"{NAME}(?:[ \t]+{NAME})*"
# Where the names stand: after apt-get install (its options skipped) and
# after .ci/install-missing; in CMake, the packages of a missing tool's
# stand-in (not an npm package's, which says how to install it), a list of
# packages set, and a package appended to the missing ones.
PLACES = [
    re.compile(rf"apt-get install(?:[ \t]+-[a-z-]+)*[ \t]+({NAMES})"),
    re.compile(rf"\.ci/install-missing[ \t]+({NAMES})"),
    re.compile(rf"add_missing_tool_test\(\w+\s+\w+\s+\"?({NAMES})\"?(?![^)]*INSTALL)"),
    re.compile(rf"set\(\w*packages[ \t]+\"?({NAMES})\"?\)"),
    re.compile(rf"list\(APPEND missing ({NAME})\)"),
]


def joined(text):
    """The text with what continues on the next line joined to its line, as
    the reader of each kind of file reads it: a shell line ending with a
    backslash, and a CMake string followed by another on the next line. A
    line keeps its number: the lines joined to it become empty lines."""
    lines = text.split("\n")
    for number in range(len(lines) - 1):
        shell = re.search(r"[ \t]*\\$", lines[number])
        cmake = (re.search(r"[ \t]*\"$", lines[number])
                 and re.match(r"[ \t]*\"", lines[number + 1]))
        if shell or cmake:
            after = re.sub(r"^[ \t]*\"?" if cmake else r"^[ \t]*", "", lines[number + 1])
            before = lines[number][:shell.start()] if shell else lines[number][:-1]
            lines[number + 1] = before + " " + after
            lines[number] = ""
    return lines


def named(root):
    """Each package named, with the places that name it: {name: [where]}."""
    found = {}
    for pattern in NAMING:
        for path in sorted(root.glob(pattern)):
            if "build" in path.relative_to(root).parts:
                continue
            text = "\n".join(joined(path.read_text(encoding="utf-8")))
            for place in PLACES:
                for match in place.finditer(text):
                    number = text.count("\n", 0, match.start()) + 1
                    for name in match.group(1).split():
                        found.setdefault(name, []).append(f"{path.relative_to(root)}:{number}")
    return found


def listed(path):
    """The list's packages, each with its line, and the problems of the list
    itself."""
    packages, problems = {}, []
    with open(path, encoding="utf-8", newline="") as file:
        rows = csv.reader(file, delimiter="\t", quoting=csv.QUOTE_NONE)
        if next(rows, None) != ["package", "install", "needed by"]:
            problems.append(f"{LIST}:1: the header must be package<TAB>install<TAB>needed by")
        for number, row in enumerate(rows, start=2):
            if len(row) != 3 or not re.fullmatch(NAME, row[0]) \
                    or row[1] not in ("always", "without-npm") or not row[2].strip():
                problems.append(f"{LIST}:{number}: not a package, always or without-npm, "
                                "and what needs it")
            elif row[0] in packages:
                problems.append(f"{LIST}:{number}: {row[0]} is listed at line "
                                f"{packages[row[0]]} already")
            else:
                packages[row[0]] = number
    return packages, problems


def problems(root):
    packages, found = listed(root / LIST)
    names = named(root)
    for name, places in sorted(names.items()):
        if name not in packages:
            found.append(f"{places[0]}: names the Debian package {name}, which {LIST} does "
                         "not list: .ci/run would not install it")
    for name, number in packages.items():
        if name not in names:
            found.append(f"{LIST}:{number}: {name} is named nowhere: no README, message or "
                         "script needs it")
    return found


if __name__ == "__main__":
    sys.exit(checks.main(__doc__, problems))
