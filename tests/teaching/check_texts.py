"""Checks that the texts written for learners name only what exists, and
leave nothing out.

    check_texts.py <manifest.tsv> <source root>

- Every program has programs/<folder>/README.md, what to notice in it: no
  heading, and at least one link to a case's expected output. Every link
  into tests/golden/ there must lead to the .out file of one of that
  program's cases.
  (Each case's own sentence is part of the rule of what a case is: the
  configure step checks it, and the manifest carries it.)
- site/glossary.tsv has the header "term<TAB>polish<TAB>explanation" and
  then rows of three non-empty fields, each term once.

Exits with status 1, saying what is missing or dangling.
"""
import pathlib
import re
import sys

import manifest  # the build's manifest reader, in lib/python/

LINK = re.compile(r"\]\(([^)\s]+)\)")


def check_notes(program, cases, root):
    folder = root / program.folder
    readme = program.notes
    text = readme.read_text(encoding="utf-8")
    problems = []
    if any(line.startswith("#") for line in text.splitlines()):
        problems.append(f"{readme}: has a heading; the page gives the program's heading")
    # The common expected file, which the texts link to, also where this
    # build takes a variant's.
    outputs = {(case.out.parent / f"{case.name}.out").resolve(): case.name for case in cases}
    named = set()
    for target in LINK.findall(text):
        if "tests/golden/" not in target:
            continue
        resolved = (folder / target).resolve()
        if resolved in outputs:
            named.add(outputs[resolved])
        else:
            problems.append(f"{readme}: links to {target}, which is no case's expected "
                            f"output of {program.name}")
    if not named and not problems:
        problems.append(f"{readme}: names no case; link to the case that shows a point")
    return problems


def check_glossary(path):
    if not path.is_file():
        return [f"{path} is missing"]
    lines = path.read_text(encoding="utf-8").splitlines()
    if not lines or lines[0] != "term\tpolish\texplanation":
        return [f"{path}:1: the header must be term<TAB>polish<TAB>explanation"]
    problems = []
    terms = set()
    for number, line in enumerate(lines[1:], start=2):
        fields = line.split("\t")
        if len(fields) != 3 or not all(field.strip() for field in fields):
            problems.append(f"{path}:{number}: needs three non-empty fields")
        elif fields[0] in terms:
            problems.append(f"{path}:{number}: {fields[0]} is there already")
        else:
            terms.add(fields[0])
    return problems


def main(arguments):
    if len(arguments) != 3:
        sys.exit(__doc__)
    root = pathlib.Path(arguments[2]).resolve()

    built = manifest.load(arguments[1])
    problems = []
    for program in built.programs:
        problems += check_notes(program, built.cases_of(program.name), root)
    problems += check_glossary(root / "site" / "glossary.tsv")
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
