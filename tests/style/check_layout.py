"""Holds the Layout table of docs/DEVELOPING.md to the files of the
repository, as git ls-files lists them: every file is under a row (the row
of its own path, or of a folder above it, whose path ends with "/"), and
every row's path is a file or a folder of the repository, named once.

    check_layout.py --root <source root>

Exits with status 1 when there is a problem, naming each.
"""
import re
import subprocess
import sys

import checks  # beside this file

MANUAL = "docs/DEVELOPING.md"
# A row of the table: its first cell, a path in `code`.
ROW = re.compile(r"^\| `([^`]+)` \|")


def rows(text):
    """The paths of the Layout section's table, each with its line."""
    found, inside = [], False
    for number, line in enumerate(text.splitlines(), start=1):
        if line.startswith("## "):
            inside = line == "## Layout"
        elif inside and ROW.match(line):
            found.append((ROW.match(line)[1], number))
    return found


def problems(root):
    files = subprocess.run(["git", "-C", str(root), "ls-files"], capture_output=True,
                           text=True, check=True).stdout.splitlines()
    listed = rows((root / MANUAL).read_text(encoding="utf-8"))
    found = []
    if not listed:
        return [f"{MANUAL}: no table of paths under ## Layout"]
    paths = [path for path, _ in listed]
    for path, number in listed:
        where = f"{MANUAL}:{number}"
        if paths.count(path) > 1:
            found.append(f"{where}: {path} has a row already")
        elif path.endswith("/") and not any(file.startswith(path) for file in files):
            found.append(f"{where}: {path} is no folder of the repository")
        elif not path.endswith("/") and path not in files:
            found.append(f"{where}: {path} is no file of the repository")
    for file in files:
        if not any(file == path or (path.endswith("/") and file.startswith(path))
                   for path in paths):
            found.append(f"{MANUAL}: {file} is under no row of the Layout table")
    return found


if __name__ == "__main__":
    sys.exit(checks.main(__doc__, problems))
