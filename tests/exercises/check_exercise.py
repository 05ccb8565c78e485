"""Proves one program's exercises: each change, applied to a copy of the
program, must change exactly the golden cases its answer names.

    check_exercise.py <manifest.tsv> <program> <source root> <compiler> <flag>...

The exercises are programs/<folder>/exercises.md. Each one is a "## " title,
a question, a ```replace block (whole lines that occur exactly once in the
program's main.cpp), a ```with block (what replaces them), a paragraph
starting "Answer:", and a last line "Changes: <golden folder>/<case> ..." or
"Changes: none", naming every case whose standard output, standard error or
exit status differs from its expected files once the change is made.

The unchanged program is built and run first and must pass every case, so
that a stale list of changes shows as the program's own failure. Every build
is the program's sources copied into a fresh folder, keeping their layout, so
that its includes still find the shared header, compiled with <compiler> and
<flag>s (the build's compiler and warnings; warnings are errors here, so a
learner's change builds clean). Cases with an address-space limit are not
run: they need prlimit and a program that can run out of memory, so no
exercise may name one.

Exits with status 1 and says what differs when any exercise is wrong.
"""
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

import manifest  # the build's manifest reader, in lib/python/

COMPILE_SECONDS = 300
RUN_SECONDS = 10
LINK = re.compile(r"\]\(([^)\s]+)\)")


class Wrong(Exception):
    """An exercise, or the program unchanged, is not what it says."""


def parse_exercises(path):
    """The exercises of one exercises.md: title, replace, with, answer and
    the set of changed case keys (empty for none) of each."""
    text = path.read_text(encoding="utf-8")
    parts = re.split(r"^## ", text, flags=re.M)
    if parts[0].strip():
        raise Wrong(f"{path}: text before the first '## ' title")
    exercises = []
    for part in parts[1:]:
        title, _, body = part.partition("\n")
        where = f"{path}: exercise '{title}'"
        blocks = re.findall(r"^```(\S*)\n(.*?)^```[ \t]*$", body, flags=re.M | re.S)
        if [info for info, _ in blocks] != ["replace", "with"]:
            raise Wrong(f"{where}: needs exactly one ```replace block and then one ```with "
                        f"block, has {[info for info, _ in blocks]}")
        question = body[:body.index("```")].strip()
        if not question:
            raise Wrong(f"{where}: no question before the code")
        after = body[body.rindex("```") + 3:].strip().splitlines()
        if not after or not after[-1].startswith("Changes: "):
            raise Wrong(f"{where}: the last line must be 'Changes: ...'")
        answer = "\n".join(after[:-1]).strip()
        if not answer.startswith("Answer:"):
            raise Wrong(f"{where}: no paragraph starting 'Answer:' after the code")
        named = after[-1][len("Changes: "):].split()
        if named == ["none"]:
            changes = set()
        elif not named or "none" in named or len(set(named)) != len(named):
            raise Wrong(f"{where}: 'Changes:' names cases, each once, or says none")
        else:
            changes = set(named)
        exercises.append({"title": title.strip(), "replace": blocks[0][1],
                          "with": blocks[1][1], "answer": answer, "changes": changes,
                          "where": where})
    if not exercises:
        raise Wrong(f"{path}: no exercise")
    return exercises


def check_links(exercise, folder, outputs):
    """Every link of the answer must lead to the expected output of one of
    the program's cases."""
    for target in LINK.findall(exercise["answer"]):
        resolved = (folder / target).resolve()
        if resolved not in outputs:
            raise Wrong(f"{exercise['where']}: the answer links to {target}, which is no "
                        f"case's expected output of this program")


def apply_change(source, exercise):
    """The source with the exercise's replace block, which must be whole lines
    found exactly once, replaced by its with block."""
    found = [m.start() for m in re.finditer(r"^" + re.escape(exercise["replace"]), source,
                                            flags=re.M)]
    if len(found) != 1:
        raise Wrong(f"{exercise['where']}: its replace block must occur exactly once, as "
                    f"whole lines, in main.cpp; it occurs {len(found)} times")
    start = found[0]
    return source[:start] + exercise["with"] + source[start + len(exercise["replace"]):]


def build(root, program, folder, compiler, flags, main_text=None):
    """Copies the program's sources into folder, with main_text as its
    main.cpp when given, compiles them, and returns the executable."""
    for source in program.sources:
        target = folder / source
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(root / source, target)
    main = folder / program.sources[0]
    if main_text is not None:
        main.write_text(main_text, encoding="utf-8")
    executable = folder / program.name
    compiled = subprocess.run([compiler, *flags, "-o", str(executable), str(main)],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              timeout=COMPILE_SECONDS, check=False)
    if compiled.returncode != 0:
        raise Wrong(f"{main} does not compile cleanly:\n"
                    + compiled.stdout.decode("utf-8", "replace"))
    return executable


def expected(case):
    """The bytes of standard output and standard error and the exit status a
    case expects."""
    err = case.err.read_bytes() if case.err else b""
    code = int(case.code.read_text().strip()) if case.code else 0
    return case.out.read_bytes(), err, code


def first_difference(actual, want):
    """Where two byte strings part, and a few bytes of each from there."""
    at = next((i for i, (a, b) in enumerate(zip(actual, want)) if a != b),
              min(len(actual), len(want)))
    return f"from byte {at}: {actual[at:at + 60]!r}, expected {want[at:at + 60]!r}"


def differing(executable, cases):
    """The keys of the cases whose output, error output or exit status differ
    from what they expect, each with a short account of how."""
    found = {}
    for case in cases:
        want_out, want_err, want_code = expected(case)
        with open(case.input, "rb") if case.input else open("/dev/null", "rb") as stdin:
            try:
                run = subprocess.run([str(executable)], stdin=stdin, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, timeout=RUN_SECONDS, check=False)
            except subprocess.TimeoutExpired:
                found[case.key] = f"still running after {RUN_SECONDS} seconds"
                continue
        how = []
        if run.stdout != want_out:
            how.append("standard output " + first_difference(run.stdout, want_out))
        if run.stderr != want_err:
            how.append("standard error " + first_difference(run.stderr, want_err))
        if run.returncode != want_code:
            how.append(f"exit status {run.returncode}, expected {want_code}")
        if how:
            found[case.key] = "; ".join(how)
    return found


def main(arguments):
    if len(arguments) < 5:
        sys.exit(__doc__)
    manifest_path, name, root, compiler, *flags = arguments[1:]
    root = pathlib.Path(root).resolve()

    built = manifest.load(manifest_path)
    program = built.program(name)
    cases = built.cases_of(name)
    runnable = [case for case in cases if case.address_space is None]
    limited = {case.key for case in cases if case.address_space is not None}
    keys = {case.key for case in runnable}
    outputs = {(case.out.parent / f"{case.name}.out").resolve() for case in cases}
    folder = root / program.folder
    problems = []
    with tempfile.TemporaryDirectory(prefix=f"exercise-{name}-") as work:
        work = pathlib.Path(work)
        try:
            exercises = parse_exercises(folder / "exercises.md")
            for exercise in exercises:
                unknown = exercise["changes"] - keys
                if unknown & limited:
                    raise Wrong(f"{exercise['where']}: names {sorted(unknown & limited)}, "
                                "which run with a limited address space and are not run here")
                if unknown:
                    raise Wrong(f"{exercise['where']}: names {sorted(unknown)}, which are not "
                                f"cases of {name}")
                check_links(exercise, folder, outputs)
            unchanged = differing(build(root, program, work / "unchanged", compiler, flags),
                                  runnable)
            if unchanged:
                raise Wrong(f"{name} unchanged fails its own cases, so no exercise can be "
                            "judged:\n" + "\n".join(f"  {key}: {how}"
                                                    for key, how in sorted(unchanged.items())))
            source = (root / program.sources[0]).read_text(encoding="utf-8")
            for number, exercise in enumerate(exercises, start=1):
                try:
                    changed = apply_change(source, exercise)
                    executable = build(root, program, work / str(number), compiler, flags,
                                       changed)
                    found = differing(executable, runnable)
                except Wrong as wrong:
                    problems.append(str(wrong))
                    continue
                unnamed = sorted(set(found) - exercise["changes"])
                unchanged_named = sorted(exercise["changes"] - set(found))
                if unnamed or unchanged_named:
                    lines = [f"{exercise['where']}: its answer is wrong"]
                    lines += [f"  changes, but is not named: {key}: {found[key]}"
                              for key in unnamed]
                    lines += [f"  named, but does not change: {key}" for key in unchanged_named]
                    problems.append("\n".join(lines))
        except Wrong as wrong:
            problems.append(str(wrong))
    if problems:
        print("\n\n".join(problems), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
