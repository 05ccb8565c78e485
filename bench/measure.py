#!/usr/bin/env python3
"""Runs the measurements of bench/run and prints them as Markdown tables.

Every time is the median of repeated runs measured by hyperfine; every ratio
divides two medians taken in the same run. Peak memory is the maximum resident
set size reported by GNU time, the median of several runs.
"""
import argparse
import json
import os
import random
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import manifest  # the build's manifest reader, in lib/python/


def arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--quick", action="store_true",
                        help="small inputs and few runs, to prove that the measurements work")
    return parser.parse_args()


QUICK = arguments().quick
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WORK = os.path.join(ROOT, "build", "bench")
RELEASE = os.path.join(ROOT, "build", "release")
STATIC = os.path.join(ROOT, "build", "static")

STREAM, PRINTF, SILENT = "stream", "printf", "none"


def programs():
    """Returns (name, output style) of every program, in the order of the
    build's manifest."""
    build_manifest = manifest.load(os.path.join(RELEASE, "manifest.tsv"))
    return [(program.name, program.output) for program in build_manifest.programs]


BASELINE = {STREAM: "bench/baseline_hello_stream", PRINTF: "bench/baseline_hello_printf",
            SILENT: "bench/baseline_empty"}


def hyperfine_version():
    """hyperfine's own words for its version ("hyperfine 1.15.0")."""
    return subprocess.run(["hyperfine", "--version"], capture_output=True, text=True,
                          check=True).stdout.strip()


def hyperfine(commands, runs, shell, rounds=5):
    """Returns the median time in seconds of each command: the median of the
    medians of several rounds, each round running every command in turn, so
    that a slow spell of the machine does not fall on one command alone."""
    export = os.path.join(WORK, "hyperfine.json")
    options = ["--runs", str(runs), "--warmup", str(max(runs // 10, 1)), "--style", "none",
               "--export-json", export]
    if not shell:
        # Without a shell hyperfine still splits each command into words as a
        # shell would, so a program's path under a folder with spaces, as a
        # learner's "c++ (copy)", is quoted to stay one word.
        options.append("-N")
        commands = [shlex.quote(command) for command in commands]
    medians = [[] for _ in commands]
    for _ in range(rounds):
        subprocess.run(["hyperfine", *options, *commands], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(export, encoding="utf-8") as results:
            for index, result in enumerate(json.load(results)["results"]):
                medians[index].append(result["median"])
    return [statistics.median(times) for times in medians]


def peak_kib(executable, stdin_path=os.devnull, runs=5):
    """Returns the median peak resident set size of the program, in KiB."""
    peaks = []
    with tempfile.NamedTemporaryFile(mode="r", suffix=".txt") as report:
        for _ in range(runs):
            with open(stdin_path, "rb") as stdin:
                subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name, executable],
                               stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               check=True)
            report.seek(0)
            peaks.append(int(report.read().split()[-1]))
    return statistics.median(peaks)


def table(header, rows):
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    lines += ["| " + " | ".join(str(cell) for cell in row) + " |" for row in rows]
    print("\n".join(lines) + "\n", flush=True)


def ms(seconds):
    return f"{seconds * 1000:.3f}"


def startup():
    runs = 10 if QUICK else 100
    print(f"## Start-up\n\nEach program with standard input from /dev/null and standard output to "
          f"/dev/null: the median of the medians of 5 rounds of {runs} runs. Each program is "
          f"measured together with its baselines, so that each ratio divides medians taken "
          f"side by side: the hello program of its output style (stream, printf, or the empty "
          f"program for those that print nothing) and the empty program of the dynamic build; "
          f"the static build is divided by the dynamic empty program.\n")
    empty = os.path.join(RELEASE, BASELINE[SILENT])
    rows = []
    for name, style in programs():
        dynamic, static = os.path.join(RELEASE, name), os.path.join(STATIC, name)
        hello = os.path.join(RELEASE, BASELINE[style])
        program, hello_time, empty_time, static_time = hyperfine(
            [dynamic, hello, empty, static], runs, False)
        rows.append([f"`{name}`", style, ms(program), f"{program / hello_time:.2f}",
                     f"{program / empty_time:.2f}", peak_kib(dynamic), ms(static_time),
                     f"{static_time / empty_time:.2f}", peak_kib(static)])
    baselines = sorted(set(BASELINE.values()))
    dynamic = hyperfine([os.path.join(RELEASE, name) for name in baselines], runs, False)
    static = hyperfine([os.path.join(STATIC, name) for name in baselines], runs, False)
    empty_time = dynamic[baselines.index(BASELINE[SILENT])]
    for name, dynamic_time, static_time in zip(baselines, dynamic, static):
        rows.append([f"baseline `{os.path.basename(name)}`", "", ms(dynamic_time), "",
                     f"{dynamic_time / empty_time:.2f}", peak_kib(os.path.join(RELEASE, name)),
                     ms(static_time), f"{static_time / empty_time:.2f}",
                     peak_kib(os.path.join(STATIC, name))])
    table(["program", "style", "dynamic ms", "÷ hello", "÷ empty", "peak KiB",
           "static ms", "static ÷ dynamic empty", "static peak KiB"], rows)


def grades_input(count):
    path = os.path.join(WORK, f"grades-{count}.txt")
    generator = random.Random(count)
    with open(path, "w", encoding="ascii") as out:
        out.write(f"{count}\n")
        out.writelines(f"{generator.choice(['2', '3', '3.5', '4', '4.5', '5'])}\n"
                       for _ in range(count))
    return path


def integers_input(count):
    path = os.path.join(WORK, f"integers-{count}.txt")
    generator = random.Random(count)
    with open(path, "w", encoding="ascii") as out:
        out.write(f"{count}\n")
        out.writelines(f"{generator.randint(-1000, 1000)}\n" for _ in range(count))
    return path


def same_output(first, second, stdin_path):
    outputs = []
    for executable in (first, second):
        with open(stdin_path, "rb") as stdin:
            outputs.append(subprocess.run([executable], stdin=stdin, capture_output=True,
                                          check=True).stdout)
    return outputs[0] == outputs[1]


def large_input():
    count = 10**4 if QUICK else 10**6
    runs = 2 if QUICK else 5
    print(f"## Large input\n\n{count} values through a pipe (`cat input | program > /dev/null`), "
          f"the median of the medians of 5 rounds of {runs} runs, against the C stdio program "
          f"that prints the same prompts, "
          f"flushes before every read and prints the same report.\n")
    rows = []
    cases = [("grades_raw", grades_input(count), "bench/baseline_grades_stdio"),
             ("grades_owned", grades_input(count), "bench/baseline_grades_stdio"),
             ("array_sum", integers_input(count), "bench/baseline_array_sum_stdio")]
    for name, stdin_path, baseline in cases:
        program = os.path.join(RELEASE, name)
        reference = os.path.join(RELEASE, baseline)
        if not same_output(program, reference, stdin_path):
            sys.exit(f"{name} and {baseline} print different bytes for {stdin_path}")
        stdin_arg = shlex.quote(stdin_path)
        times = hyperfine([f"cat {stdin_arg} | {shlex.quote(program)} > /dev/null",
                           f"cat {stdin_arg} | {shlex.quote(reference)} > /dev/null"], runs, True)
        rows.append([f"`{name}`", ms(times[0]), ms(times[1]), f"{times[0] / times[1]:.2f}"])
    table(["program", "program ms", "C stdio ms", "ratio"], rows)


def memory_growth():
    counts = [10**2, 10**3, 10**4] if QUICK else [10**4, 10**5, 10**6]
    print("## Memory growth\n\nPeak resident memory for growing inputs, and the bytes per value "
          "between one size and the next.\n")
    rows = []
    for name, make_input in (("grades_owned", grades_input), ("array_sum", integers_input)):
        previous = None
        for count in counts:
            peak = peak_kib(os.path.join(RELEASE, name), make_input(count), runs=3)
            per_value = ""
            if previous is not None:
                per_value = f"{(peak - previous[1]) * 1024 / (count - previous[0]):.1f}"
            rows.append([f"`{name}`", count, peak, per_value])
            previous = (count, peak)
    table(["program", "values", "peak KiB", "bytes per value"], rows)


def build_time():
    print("## Build\n\nWall time of `cmake --workflow --preset test` in a fresh copy of the "
          "sources, with an empty build tree.\n")
    if QUICK:
        print("Skipped with --quick.\n")
        return
    files = subprocess.run(["git", "ls-files", "-z"], cwd=ROOT, capture_output=True,
                           check=True).stdout.decode().split("\0")
    with tempfile.TemporaryDirectory() as copy:
        for name in filter(None, files):
            os.makedirs(os.path.join(copy, os.path.dirname(name)), exist_ok=True)
            shutil.copy2(os.path.join(ROOT, name), os.path.join(copy, name))
        start = time.monotonic()
        subprocess.run(["cmake", "--workflow", "--preset", "test"], cwd=copy, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        seconds = time.monotonic() - start
    table(["command", "seconds", "cores"],
          [["`cmake --workflow --preset test`", f"{seconds:.1f}", os.cpu_count()]])


def machine():
    compilers = [subprocess.run([c, "--version"], capture_output=True, text=True).stdout
                 .splitlines()[0] for c in ("g++", "gcc")]
    print(f"# Benchmark{' (quick)' if QUICK else ''}\n\nMachine: {os.cpu_count()} cores; "
          f"{'; '.join(compilers)}; "
          f"{hyperfine_version()}."
          f"\n", flush=True)


if __name__ == "__main__":
    os.makedirs(WORK, exist_ok=True)
    machine()
    startup()
    large_input()
    memory_growth()
    build_time()
