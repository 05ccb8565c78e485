"""Checks that the texts written for learners name only what exists, and
leave nothing out.

    check_texts.py --manifest <manifest.tsv> --root <source root>

- Every program has programs/<folder>/README.md, what to notice in it, which
  the catalogue's reader (lib/python/texts.py) reads whole: paragraphs and
  "- " lists, no heading, every link to the .out of one of that program's
  cases, and at least one such link.
  (Each case's own sentence is part of the rule of what a case is: the
  configure step checks it, and the manifest carries it.)
- site/glossary.tsv has the header
  "term<TAB>polish<TAB>polish_forms<TAB>explanation<TAB>polish_explanation"
  and then rows of five non-empty fields, each term once, each Polish form
  under one term only.
- No text that a page shows (the notes, each case's sentence, the exercises'
  titles, questions and answers, the glossary, the templates' own words)
  speaks of how the tests are kept: golden files, expected files such as
  run.out or a case's .flush file, test names such as
  valgrind.<program>.<case>, the flush, prompt or unit tests, CTest. A
  link's address names a case's .out file; its label may not.
- No such text gives an exit status below zero ("exit status ... -6", "kod
  wyjścia ... -6"): a process killed by a signal has no exit status, and a
  text says which signal ended it.
- Every such text has its Polish version beside it, which a Polish edition
  of the pages reads: README.pl.md beside each program's README.md, whose
  first paragraph, after "Opis: ", is the program's description in Polish
  (what the source's opening comment says in English), and
  beside each golden folder's README.md, exercises.pl.md beside each
  exercises.md (read by lib/python/exercises.py, which holds it to the
  English exercises and their changes), and the glossary's
  polish_explanation. A Polish text links to the same cases' .out files, in
  the same order, as its original, and speaks of the test suite in neither
  language (plik .out, test, CTest ...). A program's README.pl.md links the
  same glossary terms as its README.md: the terms whose polish_forms it
  uses are those whose English names README.md uses.
- README.pl.md at the root is the repository's README.md in Polish, block
  for block, with the same code and links (lib/python/readme.py says how).

    check_texts.py --words <file>...

checks only the test suite's words, on Markdown texts such as a fixture: in
English, or in both languages for a Polish text (a name ending .pl.md).

Exits with status 1, saying what is missing or dangling.
"""
import argparse
import pathlib
import re
import sys

import exercises  # the exercises' reader, in lib/python/
import manifest  # the build's manifest reader, in lib/python/
import readme  # the README as a page, and its Polish version, in lib/python/
import texts  # the teaching texts' reader, in lib/python/

# The test suite's words. A page speaks of what the program reads, prints,
# flushes and returns; where a tool is the point it names the tool, not the
# test that runs it.
SUITE_WORDS = re.compile(r"""
      \bgolden\b
    | \bctest\b
    | \bexpected\s+files?\b
    | (?<![.\w])[\w-]*\.(?:out|err|code|flush|screen|in)\b(?![(\w])
    | \b(?:flush|prompt|pipe|unit|exercise|valgrind|teaching)\s+tests?\b
    | \b(?:golden|valgrind|flush|unit|pty|wasm|exercise|tour|teaching|fuzz|pipe)\.\w
""", re.I | re.X)
# The same words in Polish: any form of "test" (test, testy, testów,
# testowy ...), and the Polish names of golden and expected files.
POLISH_SUITE_WORDS = re.compile(r"""
      \btest\w*
    | \bplik\w*\s+(?:wzorcow|oczekiwan|złot)\w*
    | \bzłot\w*\s+plik\w*
    | \bwzorcow\w*\s+wyj\w*
""", re.I | re.X)
# An exit status below zero, in either language: "exit status -6", "status
# before: 0; now: -6", "kodem wyjścia -1". The minus stands apart, so that
# "-Wall" or "x-1" is no status, nor a number after a comma ("exit status
# 255, as main returns -1").
NEGATIVE_STATUS = re.compile(r"""
      \b(?:exit\s+status(?:es)?|status|kod\w*\s+wyjścia|status\w*\s+zakończenia)\b
      [^.!?,]{0,40}?
      (?<![\w-])[-−]\s?\d
""", re.I | re.X)
# What a template shows: its text, and the words of the attributes that a
# browser or a screen reader shows; Jinja's own syntax and the tags are left
# out.
JINJA = re.compile(r"\{#.*?#\}|\{%.*?%\}|\{\{.*?\}\}", re.S)
SHOWN_ATTRIBUTE = re.compile(r'\b(?:aria-label|title|alt|data-again)="([^"]*)"')
TAG = re.compile(r"<[^>]*>")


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


def load_glossary(path):
    """The glossary, or None where check_glossary finds it missing or
    broken."""
    try:
        return texts.Glossary(texts.read_glossary(path))
    except (OSError, texts.TextError):
        return None


def shown_template(text):
    """The words of a template that a reader sees or hears."""
    return TAG.sub(" ", JINJA.sub(" ", text)) + " " + " ".join(SHOWN_ATTRIBUTE.findall(text))


def suite_words(where, shown):
    """A problem for each of the test suite's words, and for each exit status
    below zero, in shown text."""
    return [f"{where}: shows \"{match.group(0)}\", a word of the test suite; say what the "
            "program reads, prints, flushes or returns instead"
            for match in SUITE_WORDS.finditer(shown)] + [
        f"{where}: shows \"{' '.join(match.group(0).split())}\", an exit status below zero; "
        "a process killed by a signal has none: say which signal ended it"
        for match in NEGATIVE_STATUS.finditer(shown)]


def polish_words(where, shown):
    """A problem for each of the test suite's words, English or Polish, in
    shown Polish text."""
    return suite_words(where, shown) + [
        f"{where}: shows \"{match.group(0)}\", a word of the test suite; say what the "
        "program reads, prints, flushes or returns instead"
        for match in POLISH_SUITE_WORDS.finditer(shown)]


def polish_version(path):
    """The Polish version of a text: README.md -> README.pl.md."""
    path = pathlib.Path(path)
    return path.with_name(f"{path.stem}.pl{path.suffix}")


def same_links(original, original_text, polish, polish_text):
    """A problem when the Polish text links to other cases, or in another
    order, than its original."""
    theirs = texts.case_addresses(original_text, original)
    ours = texts.case_addresses(polish_text, polish)
    if ours == theirs:
        return []
    return [f"{polish}: links to {', '.join(ours) or 'no case'}, and {original} to "
            f"{', '.join(theirs) or 'no case'}: a Polish text links to the same cases, "
            "in the same order"]


def same_terms(original, original_text, polish, polish_notes, glossary):
    """A problem when the Polish notes link other glossary terms than their
    original."""
    theirs = texts.linked_terms(original_text, original, glossary)
    ours = texts.linked_terms(polish_notes, polish, glossary.polish)
    if ours == theirs:  # both in the glossary's order
        return []
    return [f"{polish}: links the glossary's {', '.join(ours) or 'no term'}; "
            f"{pathlib.Path(original).name} links {', '.join(theirs) or 'no term'} "
            "(a Polish text links a term through the forms in the glossary's polish_forms)"]


def check_polish_notes(program, glossary):
    """The program's README.pl.md: there, opening with the program's
    description (texts.translated_description), linking to cases and, with a
    glossary, to its terms as README.md does, and speaking of no test."""
    original = program.notes
    polish = polish_version(original)
    if not polish.is_file():
        return [f"{polish} is missing: {original} in Polish, linking to the same cases"]
    try:
        text = polish.read_text(encoding="utf-8")
        _, notes = texts.translated_description(text, polish, "pl")
        original_text = original.read_text(encoding="utf-8")
        return (same_links(original, original_text, polish, text)
                + (same_terms(original, original_text, polish, notes, glossary)
                   if glossary else [])
                + polish_words(polish, texts.plain_text(text, polish)))
    except texts.TextError as error:
        return [str(error)]


def check_polish_exercises(program):
    """The program's exercises.pl.md: there, in step with exercises.md (the
    same exercises in order, each with its original's changes), each
    exercise linking as its original does, and speaking of no test."""
    original = program.exercises
    polish = polish_version(original)
    if not polish.is_file():
        return [f"{polish} is missing: the exercises of {original} in Polish"]
    problems = []
    try:
        originals = exercises.read(original)
        for english, ours in zip(originals, exercises.read(polish, originals, "pl")):
            problems += same_links(english.where, f"{english.question}\n\n{english.answer}",
                                   ours.where, f"{ours.question}\n\n{ours.answer}")
            for part in (ours.title, ours.question, ours.answer):
                problems += polish_words(ours.where, texts.plain_text(part, polish))
    except (texts.TextError, exercises.Refused) as error:
        problems.append(str(error))
    return problems


def check_polish_golden(build_manifest):
    """Each golden folder's README.pl.md is there, and speaks of no test.
    (The configure step checks that it names its folder's cases in order.)"""
    problems = []
    folders = sorted({texts.common_output(case).parent for case in build_manifest.cases})
    for folder in folders:
        polish = folder / "README.pl.md"
        if not polish.is_file():
            problems.append(f"{polish} is missing: the Polish sentence of each case in "
                            f"{folder / 'README.md'}")
            continue
        try:
            problems += polish_words(polish, texts.plain_text(polish.read_text(encoding="utf-8"),
                                                              polish))
        except texts.TextError as error:
            problems.append(str(error))
    return problems


def check_polish_glossary(path):
    """The Polish names and explanations of the glossary speak of no test (the
    English words are checked in every field by check_words)."""
    if not path.is_file():
        return []
    try:
        entries = texts.read_glossary(path)
    except texts.TextError:
        return []  # check_glossary says why
    return [f"{path}: {entry['term']}: shows \"{match.group(0)}\", a word of the test suite"
            for entry in entries
            for match in POLISH_SUITE_WORDS.finditer(entry["polish"] + " "
                                                     + entry["polish_explanation"])]


def check_polish_readme(root):
    """The repository's README.pl.md: there, and in step with README.md."""
    original, polish = root / "README.md", root / "README.pl.md"
    if not polish.is_file():
        return [f"{polish} is missing: {original} in Polish, block for block"]
    return readme.problems(original, polish)


def check_words(build_manifest, root):
    """The test suite's words in every text a page shows."""
    problems, sentences = [], {}
    try:
        for program in build_manifest.programs:
            notes = program.notes
            problems += suite_words(notes, texts.plain_text(notes.read_text(encoding="utf-8"),
                                                            notes))
            if program.exercises:
                # Each exercise's "Changes: ..." line is checked against the
                # cases, and the page shows those by their names.
                for exercise in exercises.read(program.exercises):
                    for part in (exercise.title, exercise.question, exercise.answer):
                        problems += suite_words(exercise.where,
                                                texts.plain_text(part, program.exercises))
            for case in build_manifest.cases_of(program.name):
                sentences[case.key] = (case.why or "", case.out)
        for key, (why, source) in sorted(sentences.items()):
            problems += suite_words(f"the sentence of the case {key}",
                                    texts.plain_text(why, source))
    except (texts.TextError, exercises.Refused) as error:
        return problems + [str(error)]
    glossary = root / "site" / "glossary.tsv"
    if glossary.is_file():
        for entry in texts.read_glossary(glossary):
            problems += suite_words(f"{glossary}: {entry['term']}", " ".join(entry.values()))
    for template in sorted((root / "site" / "templates").glob("*.j2")):
        problems += suite_words(template, shown_template(template.read_text(encoding="utf-8")))
    return problems


def main(arguments=None):
    """The command: its arguments from the command line unless given; returns
    its exit status."""
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--manifest", type=pathlib.Path, help="the build's manifest.tsv")
    parser.add_argument("--root", type=pathlib.Path, help="the source root")
    parser.add_argument("--words", type=pathlib.Path, nargs="+", metavar="FILE",
                        help="check only Markdown texts for the test suite's words")
    options = parser.parse_args(arguments)
    if options.words:
        problems = []
        for path in options.words:
            words = polish_words if path.name.endswith(".pl.md") else suite_words
            problems += words(path, texts.plain_text(path.read_text(encoding="utf-8"), path))
        print("\n".join(problems), file=sys.stderr)
        return 1 if problems else 0
    if options.manifest is None or options.root is None:
        parser.error("--manifest and --root are needed, unless --words is given")
    build_manifest = manifest.load(options.manifest)
    problems = []
    for program in build_manifest.programs:
        problems += check_notes(program, build_manifest.cases_of(program.name))
    glossary_path = options.root.resolve() / "site" / "glossary.tsv"
    problems += check_glossary(glossary_path)
    problems += check_words(build_manifest, options.root.resolve())
    glossary = load_glossary(glossary_path)
    for program in build_manifest.programs:
        problems += check_polish_notes(program, glossary)
        if program.exercises:
            problems += check_polish_exercises(program)
    problems += check_polish_golden(build_manifest)
    problems += check_polish_glossary(options.root.resolve() / "site" / "glossary.tsv")
    problems += check_polish_readme(options.root.resolve())
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
