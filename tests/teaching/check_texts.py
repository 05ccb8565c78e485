"""Checks that the texts written for learners name only what exists, and
leave nothing out.

    check_texts.py <manifest.tsv> <source root>

- Every program has programs/<folder>/README.md, what to notice in it: no
  heading, and at least one link to a case's expected output. Every link
  into tests/golden/ there must lead to the .out file of one of that
  program's cases.
- Every golden folder that the manifest's cases come from has README.md, one
  line per case and nothing else: "- `<case>`: <sentence>." Each of the
  folder's cases has exactly one line, and every line names one of them.
- site/glossary.tsv has the header "term<TAB>polish<TAB>explanation" and
  then rows of three non-empty fields, each term once.

Exits with status 1, saying what is missing or dangling.
"""
import pathlib
import re
import sys

LINK = re.compile(r"\]\(([^)\s]+)\)")
CASE_LINE = re.compile(r"- `([a-z0-9]+(?:-[a-z0-9]+)*)`: (\S.*\.)")


def check_notes(program, cases, root):
    folder = root / program.folder
    readme = folder / "README.md"
    if not readme.is_file():
        return [f"{program.name}: {readme} is missing: say what to notice in the program"]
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


def check_reasons(golden, names):
    readme = golden / "README.md"
    if not readme.is_file():
        return [f"{readme} is missing: one line per case saying what it shows and why"]
    problems = []
    seen = []
    for number, line in enumerate(readme.read_text(encoding="utf-8").splitlines(), start=1):
        match = CASE_LINE.fullmatch(line)
        if not match:
            problems.append(f"{readme}:{number}: not a line '- `<case>`: <sentence>.'")
        elif match.group(1) not in names:
            problems.append(f"{readme}:{number}: {match.group(1)} is no case of this folder")
        elif match.group(1) in seen:
            problems.append(f"{readme}:{number}: {match.group(1)} has a line already")
        else:
            seen.append(match.group(1))
    problems += [f"{readme}: the case {name} has no line" for name in sorted(names - set(seen))]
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
    sys.path.insert(0, str(root / "tools"))
    import manifest  # pylint: disable=import-outside-toplevel

    built = manifest.load(arguments[1])
    problems = []
    folders = {}
    for program in built.programs:
        cases = built.cases_of(program.name)
        problems += check_notes(program, cases, root)
        for case in cases:
            folders.setdefault(case.out.parent, set()).add(case.name)
    for golden, names in sorted(folders.items()):
        problems += check_reasons(golden, names)
    problems += check_glossary(root / "site" / "glossary.tsv")
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
