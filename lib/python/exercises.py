"""The one reader of a program's exercises, and the change each exercise
makes to the program's main.cpp.

An exercises.md is one or more exercises, each of them, in this order:

- a "## " title;
- the question: one or more paragraphs (or "- " lists);
- a ```replace block: whole lines that occur exactly once in main.cpp;
- a ```with block: the lines that take their place;
- the answer: a paragraph starting "Answer:", and any paragraphs after it;
- a last paragraph of one line, "Changes: <golden folder>/<case> ..."
  naming each case whose output, error output or exit status the change
  alters, each once, or "Changes: none".

Beside it, a translation, exercises.<language>.md (exercises.pl.md in
Polish), holds the same exercises in the same order, each of them in the
same form without the two code blocks (the change is the program's code,
and stays in exercises.md), with the language's words of WORDS in place of
"Answer:", "Changes:" and "none", and the very case keys of the original's
"Changes:" line. Read with the originals, a translation gives each exercise
with its original's change; one out of step with exercises.md is refused.

The text is read through markdown_text.text_parser(), so a block is what
the pages show as one. Anything else is refused with Refused, naming the
file, the line and the exercise.

The build makes each exercise's changed program and runs it on the
program's golden cases: run_folder() says where a run's files are, and
read_run() reads them.

From the command line, for the build:

    exercises.py count <exercises.md>
        prints how many exercises the file has (after reading it whole);
    exercises.py apply <exercises.md> <number> <main.cpp> <output>
        writes main.cpp with exercise <number> (from 1) made to <output>,
        only where that changes the bytes of <output>.
"""
import pathlib
import re
import sys
from dataclasses import dataclass

from markdown_text import text_parser

# A case's key: its golden folder, then the case, as the manifest names it.
CASE_KEY = re.compile(r"[a-z0-9_]+/[a-z0-9]+(?:-[a-z0-9]+)*")


@dataclass(frozen=True)
class Words:
    """The words an exercise is written with in one language."""
    answer: str  # what the answer's first paragraph starts with
    changes: str  # what the last line starts with
    none: str  # what that line says when no case changes


# The language of exercises.md, and each language's words.
ORIGINAL = "en"
WORDS = {"en": Words(answer="Answer:", changes="Changes:", none="none"),
         "pl": Words(answer="Odpowiedź:", changes="Zmiany:", none="brak")}


class Refused(Exception):
    """An exercises file that is not in the form above, or a change that
    cannot be made."""


@dataclass(frozen=True)
class Exercise:
    title: str
    question: str  # Markdown: paragraphs and lists
    replace: str  # whole lines, each with its line feed
    with_: str  # the lines that replace them
    answer: str  # Markdown, without the leading "Answer:" (or its translation)
    changes: tuple  # the keys of the cases that change, in the order named
    where: str  # "<file>:<line>: exercise '<title>'", for messages


def _blocks(tokens):
    """The top-level blocks of a token stream, each as its list of tokens."""
    blocks, current, depth = [], [], 0
    for token in tokens:
        current.append(token)
        depth += token.nesting
        if depth == 0:
            blocks.append(current)
            current = []
    return blocks


def _kind(block):
    """'h2', 'h3' ..., 'fence', 'paragraph', 'list' or the token's type."""
    first = block[0]
    if first.type == "heading_open":
        return first.tag
    if first.type == "paragraph_open":
        return "paragraph"
    if first.type in ("bullet_list_open", "ordered_list_open"):
        return "list"
    return first.type


def _text(lines, blocks):
    """The source text of the blocks, from the first one's line to the last's."""
    return "".join(lines[blocks[0][0].map[0]:blocks[-1][0].map[1]]).strip()


def _starts(block, word):
    return _kind(block) == "paragraph" and block[1].content.startswith(word)


def parse(text, source="exercises.md", originals=None, language=ORIGINAL):
    """The exercises of one exercises file's text; source names it in
    refusals. An original (exercises.md) is read alone; a translation, in
    language, is read with originals, the exercises of its exercises.md, and
    gives each exercise with its original's change."""
    words = WORDS[language]
    lines = text.splitlines(keepends=True)
    blocks = _blocks(text_parser().parse(text))
    if not blocks and originals is None:
        raise Refused(f"{source}: no exercise")
    if blocks and _kind(blocks[0]) != "h2":
        raise Refused(f"{source}:{blocks[0][0].map[0] + 1}: text before the first exercise "
                      "(an exercise starts with a '## ' title)")
    starts = [index for index, block in enumerate(blocks) if _kind(block) == "h2"]
    if originals is not None and len(starts) != len(originals):
        raise Refused(f"{source}: has {len(starts)} exercises, and exercises.md "
                      f"{len(originals)}: a translation has the same exercises in the "
                      "same order")
    exercises = []
    for number, (start, end) in enumerate(zip(starts, starts[1:] + [len(blocks)])):
        heading, *body = blocks[start:end]
        title = heading[1].content.strip()
        where = f"{source}:{heading[0].map[0] + 1}: exercise '{title}'"
        original = originals[number] if originals is not None else None
        exercises.append(_exercise(title, body, lines, where, words, original))
    return exercises


def _exercise(title, body, lines, where, words, original):
    """One exercise from its blocks after the title; original is the
    exercise it translates, or None in exercises.md itself."""
    kinds = [_kind(block) for block in body]
    allowed = ("paragraph", "list") if original else ("paragraph", "list", "fence")
    stray = [kind for kind in kinds if kind not in allowed]
    if stray and original:
        what = {"fence": "a code block", "code_block": "a code block"}.get(
            stray[0], "a second title" if stray[0].startswith("h") else f"a {stray[0]}")
        raise Refused(f"{where}: has {what}, which no translated exercise has: only "
                      "paragraphs and lists (the change stays in exercises.md)")
    if stray:
        raise Refused(f"{where}: has a {stray[0]}, which no exercise has: only paragraphs, "
                      "lists and the two code blocks")
    if original:
        replace, with_ = original.replace, original.with_
        after_change = 0
    else:
        replace, with_ = _change(body, kinds, where)
        after_change = kinds.index("fence") + 2
    if not body or not _starts(body[-1], words.changes):
        raise Refused(f"{where}: its last paragraph must be the line '{words.changes} ...'")
    changes = _changes(body[-1][1].content, where, words, original)
    answers = [index for index, block in enumerate(body[after_change:-1], start=after_change)
               if _starts(block, words.answer)]
    if not answers or (not original and answers[0] != after_change):
        said = "" if original else " after the ```with block"
        raise Refused(f"{where}: no paragraph starting '{words.answer}'{said}")
    question = body[:after_change - 2] if not original else body[:answers[0]]
    if not question:
        said = f"the '{words.answer}' paragraph" if original else "the ```replace block"
        raise Refused(f"{where}: no question before {said}")
    answer = _text(lines, body[answers[0]:-1])
    return Exercise(
        title=title,
        question=_text(lines, question),
        replace=replace,
        with_=with_,
        answer=answer[len(words.answer):].strip(),
        changes=changes,
        where=where)


def _change(body, kinds, where):
    """The ```replace and ```with blocks' lines of an exercise of
    exercises.md: one of each, the second right after the first."""
    fences = [index for index, kind in enumerate(kinds) if kind == "fence"]
    infos = [body[index][0].info.strip() for index in fences]
    if infos != ["replace", "with"] or fences[1] != fences[0] + 1 \
            or any(body[index][0].markup != "```" for index in fences):
        raise Refused(f"{where}: needs exactly one ```replace block followed at once by one "
                      f"```with block; it has {infos or 'no code block'}")
    replace, with_ = (body[index][0].content for index in fences)
    if not replace:
        raise Refused(f"{where}: its ```replace block is empty")
    return replace, with_


def _changes(line, where, words, original):
    """The keys of the cases that the line "Changes: ..." (in its
    language) names: in a translation, the very keys of its original."""
    if "\n" in line:
        raise Refused(f"{where}: the '{words.changes} ...' paragraph must be one line")
    named = line[len(words.changes):].split()
    if original:
        changes = () if named == [words.none] else tuple(named)
        if changes != original.changes:
            expected = " ".join(original.changes) or words.none
            raise Refused(f"{where}: says '{line}', and its exercise in exercises.md changes "
                          f"{' '.join(original.changes) or 'no case'}: the line is "
                          f"'{words.changes} {expected}'")
        return changes
    if named == [words.none]:
        return ()
    if not named or words.none in named or len(set(named)) != len(named):
        raise Refused(f"{where}: '{words.changes}' names cases, each once, or says "
                      f"{words.none}; it says '{line}'")
    bad = [key for key in named if not CASE_KEY.fullmatch(key)]
    if bad:
        raise Refused(f"{where}: '{words.changes}' names {bad[0]}, which is not <golden "
                      "folder>/<case>")
    return tuple(named)


def read(path, originals=None, language=ORIGINAL):
    """The exercises of the exercises file at path: exercises.md alone, or
    a translation in language with originals, its exercises.md's."""
    path = pathlib.Path(path)
    return parse(path.read_text(encoding="utf-8"), str(path), originals, language)


def apply(source, exercise):
    """source (a main.cpp) with the exercise's ```replace lines, which must
    occur exactly once as whole lines, replaced by its ```with lines."""
    found = [match.start() for match in
             re.finditer("^" + re.escape(exercise.replace), source, flags=re.M)]
    if len(found) != 1:
        raise Refused(f"{exercise.where}: its ```replace lines must occur exactly once, as "
                      f"whole lines, in main.cpp; they occur {len(found)} times")
    start = found[0]
    return source[:start] + exercise.with_ + source[start + len(exercise.replace):]


def run_folder(build_folder, program, number):
    """Where the build keeps what exercise <number> (from 1) of <program>
    printed on each case: cmake/Exercises.cmake writes there."""
    return pathlib.Path(build_folder) / "exercises" / program / str(number) / "runs"


@dataclass(frozen=True)
class Run:
    """What a changed program gave on one case."""
    stdout: bytes
    stderr: bytes
    status: int


def write_run(folder, key, run):
    """Keeps a run of the case <key> (<golden folder>/<case>) in folder."""
    base = pathlib.Path(folder) / key
    base.parent.mkdir(parents=True, exist_ok=True)
    base.with_name(base.name + ".out").write_bytes(run.stdout)
    base.with_name(base.name + ".err").write_bytes(run.stderr)
    base.with_name(base.name + ".code").write_text(f"{run.status}\n", encoding="ascii")


def read_run(folder, key):
    """The run of the case <key> that write_run kept in folder."""
    base = pathlib.Path(folder) / key
    return Run(base.with_name(base.name + ".out").read_bytes(),
               base.with_name(base.name + ".err").read_bytes(),
               int(base.with_name(base.name + ".code").read_text(encoding="ascii")))


def main(arguments):
    try:
        if len(arguments) == 3 and arguments[1] == "count":
            print(len(read(arguments[2])))
            return 0
        if len(arguments) == 6 and arguments[1] == "apply":
            _, _, path, number, main_cpp, output = arguments
            exercises = read(path)
            if not number.isdigit() or not 1 <= int(number) <= len(exercises):
                raise Refused(f"{path}: has no exercise {number}")
            changed = apply(pathlib.Path(main_cpp).read_text(encoding="utf-8"),
                            exercises[int(number) - 1]).encode("utf-8")
            output = pathlib.Path(output)
            # Written only when its bytes change: a change to an exercise's
            # prose leaves the changed program as it is, and the build (whose
            # custom commands restat their outputs) does not compile it again.
            if not output.exists() or output.read_bytes() != changed:
                output.write_bytes(changed)
            return 0
    except Refused as refused:
        print(refused, file=sys.stderr)
        return 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
