#!/usr/bin/env python3
"""The parts of bench/check_class that read the build's manifest: the shell
scripts of the bare runs it times beside sprawdz, and the table of its
figures.

    check_class.py scripts --manifest <manifest.tsv> --root <source root>
        --program <name> --compiler <g++> --wall <seconds> --out <folder>
        --single <submission.cpp> <submission.cpp>...
    check_class.py statuses --manifest <manifest.tsv> --program <name> <file>
    check_class.py table --targets <file> <hyperfine.json>...

"scripts" writes four bash scripts into the folder:

- bound.sh: every submission compiled at once (all compilers started
  together, then waited for), then every case of every submission that
  compiled run at once (all started together, then waited for), each with
  its case's input file as standard input, its output thrown away, and
  stopped by timeout at the wall-clock limit;
- bare.sh: the single submission alone, compiled, then its cases run one
  after another, each directly (no timeout, no sandbox, no strace);
- bound_check.sh and bare_check.sh: the same, each run's exit status
  written, one "<status> <submission> <case>" line each, into the file
  named by their first argument, to prove before timing that they run.

Each compile is sprawdz's: `<compiler> -std=c++17 <the manifest's warnings>
-O2 -g -iquote <the program's folder> -o <binary> <source>`. A case whose
manifest names an address space (the out-of-memory case) runs under
`prlimit --as`, as sprawdz runs it, so that it fails its allocation and ends
instead of taking gigabytes; the other cases run with no limit.

"statuses" reads such a file and says, on one line each, how many programs
were built and how many runs ended at the limit, and warns of any run that
could not start or whose status differs from its case's.

"table" prints the Markdown table of the medians of the rounds (each
hyperfine JSON file is one round of every command, one run each) and the
ratios of the targets file's lines: a name, the measurement over, the one
under and the most the ratio may be, separated by tabs, the last empty for a
ratio with no target.
"""
import argparse
import json
import pathlib
import shlex
import statistics
import sys

import manifest  # the build's manifest reader, in lib/python/

# The status timeout gives a program it stopped with SIGKILL.
KILLED = 128 + 9


def quoted(path):
    return shlex.quote(str(path))


def compile_line(compiler, warnings, folder, binary, source):
    words = [compiler, "-std=c++17", *warnings, "-O2", "-g", "-iquote", str(folder), "-o",
             str(binary), str(source)]
    return " ".join(shlex.quote(word) for word in words) + " >/dev/null 2>&1"


def run_line(binary, case, wall):
    """The command of one case, its output thrown away; under timeout when
    wall is given."""
    words = []
    if wall is not None:
        words += ["timeout", "--signal=KILL", wall]
    if case.address_space is not None:
        words += ["prlimit", f"--as={case.address_space}", "--"]
    words.append(str(binary))
    stdin = case.input if case.input is not None else "/dev/null"
    return " ".join(shlex.quote(word) for word in words) + f" <{quoted(stdin)} >/dev/null 2>&1"


def recorded(line, name, case, check):
    """The line as it stands, or, in a check script, with its status
    written to the file "$1"."""
    if not check:
        return line
    return f'{{ {line}; echo "$? {name} {case.name}" >>"$status"; }}'


def bound_script(compiler, warnings, folder, binaries, sources, cases, wall, check):
    lines = ["#!/usr/bin/env bash",
             "# Written by bench/check_class.py: every submission compiled at once, then",
             "# every case of every compiled submission run at once.",
             "set -u"]
    if check:
        lines.append('status="$1"')
    lines.append("rm -f -- " + " ".join(quoted(binary) for binary in binaries))
    for binary, source in zip(binaries, sources):
        lines.append(compile_line(compiler, warnings, folder, binary, source) + " &")
    lines.append("wait")
    for binary in binaries:
        lines.append(f"if [[ -x {quoted(binary)} ]]; then")
        for case in cases:
            line = recorded(run_line(binary, case, wall), binary.name, case, check)
            lines.append(f"    {line} &")
        lines.append("fi")
    lines += ["wait", "exit 0"]
    return "\n".join(lines) + "\n"


def bare_script(compiler, warnings, folder, binary, source, cases, check):
    lines = ["#!/usr/bin/env bash",
             "# Written by bench/check_class.py: one submission compiled, then its cases",
             "# run one after another, each directly.",
             "set -u"]
    if check:
        lines.append('status="$1"')
    lines.append(compile_line(compiler, warnings, folder, binary, source) + " || exit 1")
    for case in cases:
        lines.append(recorded(run_line(binary, case, None), binary.name, case, check))
    lines.append("exit 0")
    return "\n".join(lines) + "\n"


def scripts(arguments):
    built = manifest.load(arguments.manifest)
    program = built.program(arguments.program)
    folder = arguments.root / program.folder
    cases = built.cases_of(program.name)
    if not cases:
        sys.exit(f"check_class.py: {program.name} has no cases in {arguments.manifest}")
    out = arguments.out
    (out / "bin").mkdir(parents=True, exist_ok=True)
    sources = [source.resolve() for source in arguments.sources]
    binaries = [out / "bin" / f"{number:02d}" for number in range(1, len(sources) + 1)]
    warnings = built.build.warnings
    for check, suffix in ((False, ""), (True, "_check")):
        (out / f"bound{suffix}.sh").write_text(
            bound_script(arguments.compiler, warnings, folder, binaries, sources, cases,
                         arguments.wall, check), encoding="utf-8")
        (out / f"bare{suffix}.sh").write_text(
            bare_script(arguments.compiler, warnings, folder, out / "bin" / "single",
                        arguments.single.resolve(), cases, check), encoding="utf-8")


def statuses(arguments):
    built = manifest.load(arguments.manifest)
    expected = {case.name: case.status for case in built.cases_of(arguments.program)}
    lines = arguments.file.read_text(encoding="utf-8").splitlines() \
        if arguments.file.exists() else []
    runs = [line.split(" ", 2) for line in lines]
    programs = {name for _, name, _ in runs}
    stopped = sum(1 for status, _, _ in runs if int(status) == KILLED)
    print(f"{len(programs)} programs built, {len(runs)} runs, {stopped} stopped at the limit")
    unstarted = [run for run in runs if int(run[0]) in (126, 127)]
    for status, name, case in unstarted:
        print(f"check_class.py: {name} could not be started on {case} (status {status})",
              file=sys.stderr)
    for status, name, case in runs:
        if int(status) not in (expected[case], KILLED, 126, 127):
            print(f"check_class.py: note: {name} ended {case} with status {status}, "
                  f"its case's is {expected[case]}", file=sys.stderr)
    if not programs or unstarted:
        sys.exit(1)


def table(arguments):
    medians, spreads, times = {}, {}, {}
    for path in arguments.rounds:
        for result in json.loads(path.read_text(encoding="utf-8"))["results"]:
            times.setdefault(result["command"], []).extend(result["times"])
    for name, values in times.items():
        medians[name] = statistics.median(values)
        spreads[name] = (min(values), max(values))
    print("| measurement | median | least–most |")
    print("|---|---|---|")
    for name, median in medians.items():
        least, most = spreads[name]
        print(f"| {name} | {median:.2f} s | {least:.2f}–{most:.2f} s |")
    print()
    print("| ratio | of medians | target | |")
    print("|---|---|---|---|")
    for line in arguments.targets.read_text(encoding="utf-8").splitlines():
        label, over, under, most = line.split("\t")
        ratio = medians[over] / medians[under]
        if most:
            verdict = "met" if ratio <= float(most) else "**not met**"
            print(f"| {label} | {ratio:.2f} | ≤ {most} | {verdict} |")
        else:
            print(f"| {label} | {ratio:.2f} | none | |")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    commands = parser.add_subparsers(dest="command", required=True)
    made = commands.add_parser("scripts")
    made.add_argument("--manifest", type=pathlib.Path, required=True)
    made.add_argument("--root", type=pathlib.Path, required=True)
    made.add_argument("--program", required=True)
    made.add_argument("--compiler", required=True)
    made.add_argument("--wall", required=True)
    made.add_argument("--out", type=pathlib.Path, required=True)
    made.add_argument("--single", type=pathlib.Path, required=True)
    made.add_argument("sources", type=pathlib.Path, nargs="+")
    read = commands.add_parser("statuses")
    read.add_argument("--manifest", type=pathlib.Path, required=True)
    read.add_argument("--program", required=True)
    read.add_argument("file", type=pathlib.Path)
    shown = commands.add_parser("table")
    shown.add_argument("--targets", type=pathlib.Path, required=True)
    shown.add_argument("rounds", type=pathlib.Path, nargs="+")
    arguments = parser.parse_args()
    {"scripts": scripts, "statuses": statuses, "table": table}[arguments.command](arguments)


if __name__ == "__main__":
    main()
