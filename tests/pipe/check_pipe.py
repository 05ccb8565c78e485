"""Proves the flush points of the golden cases over a real pipe.

    check_pipe.py --manifest <manifest.tsv> --strace <strace> [--program <program>]

Runs each program on each of its cases that has a .flush file (or only the
program named), one case after the other in this one process, with its
standard output on a pipe and the case's .in, if any, on its standard input,
under strace, which records every write(2) and writev(2). The case's .flush
file says where the output must leave the program: each mark ends a piece,
and what follows the last mark leaves at exit, so the last piece ends at the
end of the output; a mark with nothing written since the one before it sends
nothing. The bytes written to fd 1 must come in exactly those pieces, and
together they, and what the pipe carried, must equal the case's .out.

Prints one line for each case, "ok" or "FAIL" and the case, and under a
failed case what is wrong: the pieces written and the pieces expected, when
they differ. Exits with status 1 when any case fails.

On a build with AddressSanitizer the traced program runs without its leak
check: LeakSanitizer stops the program's threads with ptrace, which fails
where strace already traces the program. The golden cases keep the check.
"""
import argparse
import os
import pathlib
import re
import subprocess
import sys
import tempfile

import flush_marks  # the .flush files' reader, in lib/python/
import manifest  # the build's manifest reader, in lib/python/

RUN_SECONDS = 20
# One call on fd 1 as `strace -xx` writes it, every byte a \x escape: write's
# one buffer, or writev's buffers in order, then the count that went out.
CALL = re.compile(rb'^(write|writev)\(1, (.*)\) += (-?\d+)')
BUFFER = re.compile(rb'"((?:\\x[0-9a-f]{2})*)"')


def written_pieces(trace):
    """The bytes of each write to fd 1 that the trace records, in order."""
    pieces = []
    for line in trace.splitlines():
        call = CALL.match(line)
        if not call:
            if line.startswith((b"write(1,", b"writev(1,")):
                raise ValueError(f"cannot read the trace's line {line!r}")
            continue
        sent = int(call.group(3))
        data = b"".join(bytes.fromhex(buffer.replace(b"\\x", b"").decode())
                        for buffer in BUFFER.findall(call.group(2)))
        if sent > 0:
            pieces.append(data[:sent])
    return pieces


def shown(pieces):
    """The pieces as quoted text, with line feeds and tabs as \\n and \\t."""
    def quoted(piece):
        text = piece.decode("utf-8", "backslashreplace")
        text = text.replace("\\", "\\\\").replace('"', '\\"')
        return '"' + text.replace("\n", "\\n").replace("\t", "\\t") + '"'
    return " | ".join(quoted(piece) for piece in pieces) or "nothing"


class Run:
    """One run of a program on a case, under strace."""

    def __init__(self, case, executable, strace, causes):
        self.case = case
        unmarked, flushes = flush_marks.read(case.flush, causes)
        self.unmarked = unmarked.encode("utf-8")
        self.expected = [piece.encode("utf-8") for piece in flush_marks.pieces(unmarked, flushes)]
        self.expected_output = case.out.read_bytes()
        with tempfile.TemporaryDirectory() as folder:
            trace = pathlib.Path(folder) / "trace"
            command = [strace, "-o", str(trace), "-xx", "-s", "1000000", "-qq",
                       "-e", "trace=write,writev", "-e", "signal=none", "--", str(executable)]
            environment = dict(os.environ)
            environment["ASAN_OPTIONS"] = environment.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
            with open(case.input if case.input else "/dev/null", "rb") as stdin:
                ran = subprocess.run(command, stdin=stdin, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, env=environment,
                                     timeout=RUN_SECONDS, check=False)
            self.output = ran.stdout
            self.errors = ran.stderr
            self.written = written_pieces(trace.read_bytes()) if trace.exists() else []

    def problems(self):
        """What is wrong, one sentence each; empty when the case holds."""
        problems = []
        name = f"{self.case.id} ({self.case.flush.name})"
        if self.unmarked != self.expected_output:
            problems.append(f"{name}: without its marks it is not {self.case.out.name}")
        if self.output != self.expected_output:
            problems.append(f"{name}: the pipe carried {shown([self.output])}, "
                            f"not {self.case.out.name}: {shown([self.expected_output])}; "
                            f"standard error: {shown([self.errors])}")
        elif b"".join(self.written) != self.output:
            problems.append(f"{name}: strace saw {shown(self.written)} written to fd 1, "
                            f"not what the pipe carried")
        if self.written != self.expected:
            problems.append(f"{name}: the output left the program in other pieces than the "
                            f"marks say\n  written:  {shown(self.written)}\n"
                            f"  expected: {shown(self.expected)}")
        return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--manifest", type=pathlib.Path, required=True,
                        help="the build's manifest.tsv")
    parser.add_argument("--strace", required=True, help="the strace command")
    parser.add_argument("--program", help="run only this program's cases")
    args = parser.parse_args()
    built = manifest.load(args.manifest)
    cases = [case for case in built.cases if case.flush is not None
             and args.program in (None, case.program)]
    if not cases:
        sys.exit(f"{args.manifest} has no case with a .flush file"
                 + (f" of {args.program}" if args.program else ""))
    failed = 0
    for case in cases:
        executable = built.program(case.program).executable
        problems = Run(case, executable, args.strace, built.flush_causes).problems()
        print(f"{'FAIL' if problems else 'ok'}  {case.id}", flush=True)
        for problem in problems:
            print("  " + problem.replace("\n", "\n  "), flush=True)
        failed += bool(problems)
    if failed:
        sys.exit(f"{failed} of the {len(cases)} cases failed")
    print(f"all {len(cases)} cases hold")


if __name__ == "__main__":
    main()
