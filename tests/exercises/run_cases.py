"""Runs a program on each golden case of a program that runs without an
address-space limit, and keeps what it printed: the build runs each
exercise's changed program so, for the pages to show, and the exercise
checks run the programs through run().

    run_cases.py <manifest.tsv> <program> <executable> <folder>

runs <executable> on the cases of <program> and keeps each run in <folder>
(lib/python/exercises.py's write_run), then writes <folder>/ran, naming the
cases, last.
"""
import pathlib
import shutil
import subprocess
import sys

import exercises  # the reader of exercises.md and of these runs, in lib/python/
import manifest  # the build's manifest reader, in lib/python/

RUN_SECONDS = 10


class StillRunning(Exception):
    """The program did not end in RUN_SECONDS."""


def runnable(built, program):
    """The cases of program that run here: those with an address-space limit
    need prlimit and a program that runs out of memory, and no exercise may
    change them."""
    return [case for case in built.cases_of(program) if case.address_space is None]


def run(executable, case):
    """What executable gives on the case's input."""
    with open(case.input if case.input else "/dev/null", "rb") as stdin:
        try:
            done = subprocess.run([str(executable)], stdin=stdin, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, timeout=RUN_SECONDS, check=False)
        except subprocess.TimeoutExpired:
            raise StillRunning(f"{executable} on {case.key}: still running after "
                               f"{RUN_SECONDS} seconds") from None
    return exercises.Run(done.stdout, done.stderr, done.returncode)


def main(arguments):
    if len(arguments) != 5:
        sys.exit(__doc__)
    manifest_path, program, executable, folder = arguments[1:]
    folder = pathlib.Path(folder)
    if folder.exists():
        shutil.rmtree(folder)
    folder.mkdir(parents=True)
    cases = runnable(manifest.load(manifest_path), program)
    try:
        for case in cases:
            exercises.write_run(folder, case.key, run(executable, case))
    except StillRunning as still:
        sys.exit(str(still))
    (folder / "ran").write_text("".join(f"{case.key}\n" for case in cases), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
