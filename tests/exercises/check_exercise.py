"""Checks one program's exercises: each changed program, built by the build
from the exercise, must change exactly the golden cases its answer names.

    check_exercise.py <manifest.tsv> <program> <executable> <exercises.md> <changed executable>...

<executable> is the program as it is, and each <changed executable> the
program with one exercise made, in the order of <exercises.md>
(cmake/Exercises.cmake builds them). The unchanged program runs first and
must pass every case, so that a stale list of changes shows as the program's
own failure. The cases with an address-space limit are not run: they need
prlimit and a program that can run out of memory, so no exercise may name
one. A case changes when its standard output, standard error or exit status
differs from its expected files.

Exits with status 1 and says, for each exercise that is wrong, which case
differs and how.
"""
import pathlib
import sys

import exercises  # the reader of exercises.md, in lib/python/
import manifest  # the build's manifest reader, in lib/python/
import markdown_text  # the project's Markdown reader, in lib/python/
from run_cases import StillRunning, run, runnable


class Wrong(Exception):
    """An exercise, or the program unchanged, is not what it says."""


def expected(case):
    """What a case expects: its standard output, standard error and status,
    as the manifest gives them (an empty .err where the case has none, the
    status 0 where it has no .code)."""
    return exercises.Run(case.out.read_bytes(), case.err.read_bytes(), case.status)


def first_difference(actual, want):
    """Where two byte strings part, and a few bytes of each from there."""
    at = next((i for i, (a, b) in enumerate(zip(actual, want)) if a != b),
              min(len(actual), len(want)))
    return f"from byte {at}: {actual[at:at + 60]!r}, expected {want[at:at + 60]!r}"


def differing(executable, cases):
    """The keys of the cases on which executable gives other than they expect,
    each with how."""
    found = {}
    for case in cases:
        try:
            got = run(executable, case)
        except StillRunning as still:
            found[case.key] = str(still)
            continue
        want = expected(case)
        how = []
        if got.stdout != want.stdout:
            how.append("standard output " + first_difference(got.stdout, want.stdout))
        if got.stderr != want.stderr:
            how.append("standard error " + first_difference(got.stderr, want.stderr))
        if got.status != want.status:
            how.append(f"exit status {got.status}, expected {want.status}")
        if how:
            found[case.key] = "; ".join(how)
    return found


def check_names(exercise, name, cases, all_cases, md_folder):
    """The cases the exercise names are the program's, run here, and each
    link of its answer leads to one of the program's expected outputs."""
    keys = {case.key for case in cases}
    limited = {case.key for case in all_cases} - keys
    named = set(exercise.changes)
    if named & limited:
        raise Wrong(f"{exercise.where}: names {sorted(named & limited)}, which run with a "
                    "limited address space and are not run here")
    if named - keys:
        raise Wrong(f"{exercise.where}: names {sorted(named - keys)}, which are not cases "
                    f"of {name}")
    outputs = {case.out.resolve() for case in all_cases}
    for target in markdown_text.link_addresses(exercise.answer):
        if (md_folder / target).resolve() not in outputs:
            raise Wrong(f"{exercise.where}: the answer links to {target}, which is no case's "
                        "expected output of this program")


def check(manifest_path, name, executable, md, changed):
    """The problems found, each a readable paragraph."""
    built = manifest.load(manifest_path)
    all_cases = built.cases_of(name)
    cases = runnable(built, name)
    try:
        read = exercises.read(md)
    except exercises.Refused as refused:
        return [str(refused)]
    if len(read) != len(changed):
        return [f"{md} has {len(read)} exercises, and the build made {len(changed)}: "
                "configure the build again"]
    unchanged = differing(executable, cases)
    if unchanged:
        return [f"{name} unchanged fails its own cases, so no exercise can be judged:\n"
                + "\n".join(f"  {key}: {how}" for key, how in sorted(unchanged.items()))]
    problems = []
    for exercise, program in zip(read, changed):
        try:
            check_names(exercise, name, cases, all_cases, md.parent)
        except Wrong as wrong:
            problems.append(str(wrong))
            continue
        found = differing(program, cases)
        unnamed = sorted(set(found) - set(exercise.changes))
        unchanged_named = sorted(set(exercise.changes) - set(found))
        if unnamed or unchanged_named:
            lines = [f"{exercise.where}: its answer is wrong"]
            lines += [f"  changes, but is not named: {key}: {found[key]}" for key in unnamed]
            lines += [f"  named, but does not change: {key}" for key in unchanged_named]
            problems.append("\n".join(lines))
    return problems


def main(arguments):
    if len(arguments) < 5:
        sys.exit(__doc__)
    manifest_path, name, executable, md, *changed = arguments[1:]
    problems = check(manifest_path, name, executable, pathlib.Path(md), changed)
    if problems:
        print("\n\n".join(problems), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
