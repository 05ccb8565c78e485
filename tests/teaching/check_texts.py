"""Checks that the texts written for learners name only what exists, and
leave nothing out.

    check_texts.py --manifest <manifest.tsv> --root <source root>

- Every program has programs/<folder>/README.md, what to notice in it, which
  the catalogue's reader (lib/python/texts.py) reads whole: paragraphs and
  "- " lists, no heading, every link to the .out of one of that program's
  cases, and at least one such link.
  (Each case's own sentence is part of the rule of what a case is: the
  configure step checks it, and the manifest carries it.)
- site/glossary.tsv has the header "term<TAB>polish<TAB>explanation" and
  then rows of three non-empty fields, each term once.

Exits with status 1, saying what is missing or dangling.
"""
import argparse
import pathlib
import sys

import manifest  # the build's manifest reader, in lib/python/
import texts  # the teaching texts' reader, in lib/python/


def check_notes(program, cases):
    readme = program.notes
    try:
        text = readme.read_text(encoding="utf-8")
        texts.html(text, readme, cases)
        if not texts.linked_cases(text, readme, cases):
            return [f"{readme}: names no case; link to the case that shows a point"]
    except texts.TextError as error:
        return [str(error)]
    return []


def check_glossary(path):
    if not path.is_file():
        return [f"{path} is missing"]
    try:
        texts.read_glossary(path)
    except texts.TextError as error:
        return str(error).splitlines()
    return []


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--manifest", type=pathlib.Path, required=True,
                        help="the build's manifest.tsv")
    parser.add_argument("--root", type=pathlib.Path, required=True, help="the source root")
    options = parser.parse_args()
    build_manifest = manifest.load(options.manifest)
    problems = []
    for program in build_manifest.programs:
        problems += check_notes(program, build_manifest.cases_of(program.name))
    problems += check_glossary(options.root.resolve() / "site" / "glossary.tsv")
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
