"""The one reader of a program's exercises.md, and the change each exercise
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

The text is read through markdown_text.text_parser(), so a block is what
the pages show as one. Anything else is refused with Refused, naming the
file, the line and the exercise.

Beside it, exercises.pl.md holds the same exercises in Polish, in the same
order, each of them:

- a "## " title;
- the question: one or more paragraphs (or "- " lists);
- the answer: a paragraph starting "Odpowiedź:", and any paragraphs after it;
- a last paragraph of one line, "Zmiany: " and the very case keys of the
  exercise's "Changes:" line, or "Zmiany: brak" for none.

It has no code blocks: the change is the program's code, and stays in
exercises.md. read_polish() reads it and pairs each exercise with its
original, refusing a file out of step with exercises.md.

The build makes each exercise's changed program and runs it on the
program's golden cases: run_folder() says where a run's files are, and
read_run() reads them.

From the command line, for the build:

    exercises.py count <exercises.md>
        prints how many exercises the file has (after reading it whole);
    exercises.py apply <exercises.md> <number> <main.cpp> <output>
        writes main.cpp with exercise <number> (from 1) made to <output>.
"""
import pathlib
import re
import sys
from dataclasses import dataclass

from markdown_text import text_parser

# A case's key: its golden folder, then the case, as the manifest names it.
CASE_KEY = re.compile(r"[a-z0-9_]+/[a-z0-9]+(?:-[a-z0-9]+)*")
CHANGES = "Changes:"
ANSWER = "Answer:"
# The Polish forms of the three: "Zmiany: brak" is "Changes: none".
POLISH_CHANGES = "Zmiany:"
POLISH_ANSWER = "Odpowiedź:"
POLISH_NONE = "brak"


class Refused(Exception):
    """An exercises.md that is not in the form above, or a change that cannot
    be made."""


@dataclass(frozen=True)
class Exercise:
    title: str
    question: str  # Markdown: paragraphs and lists
    replace: str  # whole lines, each with its line feed
    with_: str  # the lines that replace them
    answer: str  # Markdown, without the leading "Answer:"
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


def _text(lines, block_range):
    begin, end = block_range
    return "".join(lines[begin:end]).strip()


def parse(text, source="exercises.md"):
    """The exercises of one exercises.md's text; source names it in refusals."""
    lines = text.splitlines(keepends=True)
    blocks = _blocks(text_parser().parse(text))
    if not blocks:
        raise Refused(f"{source}: no exercise")
    if _kind(blocks[0]) != "h2":
        raise Refused(f"{source}:{blocks[0][0].map[0] + 1}: text before the first exercise "
                      "(an exercise starts with a '## ' title)")
    exercises = []
    starts = [index for index, block in enumerate(blocks) if _kind(block) == "h2"]
    for start, end in zip(starts, starts[1:] + [len(blocks)]):
        heading, *body = blocks[start:end]
        title = heading[1].content.strip()
        where = f"{source}:{heading[0].map[0] + 1}: exercise '{title}'"
        exercises.append(_exercise(title, body, lines, where))
    return exercises


def _exercise(title, body, lines, where):
    kinds = [_kind(block) for block in body]
    stray = [kind for kind in kinds if kind not in ("paragraph", "list", "fence")]
    if stray:
        raise Refused(f"{where}: has a {stray[0]}, which no exercise has: only paragraphs, "
                      "lists and the two code blocks")
    fences = [index for index, kind in enumerate(kinds) if kind == "fence"]
    infos = [body[index][0].info.strip() for index in fences]
    if infos != ["replace", "with"] or fences[1] != fences[0] + 1 \
            or any(body[index][0].markup != "```" for index in fences):
        raise Refused(f"{where}: needs exactly one ```replace block followed at once by one "
                      f"```with block; it has {infos or 'no code block'}")
    question, after = body[:fences[0]], body[fences[1] + 1:]
    if not question:
        raise Refused(f"{where}: no question before the ```replace block")
    if not after or _kind(after[-1]) != "paragraph" \
            or not after[-1][1].content.startswith(CHANGES):
        raise Refused(f"{where}: its last paragraph must be the line 'Changes: ...'")
    changes_line = after[-1][1].content
    if "\n" in changes_line:
        raise Refused(f"{where}: the 'Changes: ...' paragraph must be one line")
    named = changes_line[len(CHANGES):].split()
    if named == ["none"]:
        changes = ()
    elif not named or "none" in named or len(set(named)) != len(named):
        raise Refused(f"{where}: 'Changes:' names cases, each once, or says none; it says "
                      f"'{changes_line}'")
    else:
        bad = [key for key in named if not CASE_KEY.fullmatch(key)]
        if bad:
            raise Refused(f"{where}: 'Changes:' names {bad[0]}, which is not <golden "
                          "folder>/<case>")
        changes = tuple(named)
    answer = after[:-1]
    if not answer or _kind(answer[0]) != "paragraph" \
            or not answer[0][1].content.startswith(ANSWER):
        raise Refused(f"{where}: no paragraph starting 'Answer:' after the ```with block")
    answer_text = _text(lines, (answer[0][0].map[0], answer[-1][0].map[1]))
    replace, with_ = (body[index][0].content for index in fences)
    if not replace:
        raise Refused(f"{where}: its ```replace block is empty")
    return Exercise(
        title=title,
        question=_text(lines, (question[0][0].map[0], question[-1][0].map[1])),
        replace=replace,
        with_=with_,
        answer=answer_text[len(ANSWER):].strip(),
        changes=changes,
        where=where)


def read(path):
    """The exercises of the exercises.md at path."""
    path = pathlib.Path(path)
    return parse(path.read_text(encoding="utf-8"), str(path))


@dataclass(frozen=True)
class PolishExercise:
    """An exercise of exercises.pl.md; its change is its original's."""
    title: str
    question: str  # Markdown: paragraphs and lists
    answer: str  # Markdown, without the leading "Odpowiedź:"
    changes: tuple  # the keys of the cases that change, as in the original
    where: str  # "<file>:<line>: exercise '<title>'", for messages


def parse_polish(text, originals, source="exercises.pl.md"):
    """The exercises of one exercises.pl.md's text, each paired with the
    exercise of originals (exercises.md's, read by parse) at its place, as
    (original, Polish) pairs; source names the file in refusals."""
    lines = text.splitlines(keepends=True)
    blocks = _blocks(text_parser().parse(text))
    if blocks and _kind(blocks[0]) != "h2":
        raise Refused(f"{source}:{blocks[0][0].map[0] + 1}: text before the first exercise "
                      "(an exercise starts with a '## ' title)")
    starts = [index for index, block in enumerate(blocks) if _kind(block) == "h2"]
    if len(starts) != len(originals):
        raise Refused(f"{source}: has {len(starts)} exercises, and exercises.md "
                      f"{len(originals)}: the Polish file has the same exercises in the "
                      "same order")
    pairs = []
    for original, start, end in zip(originals, starts, starts[1:] + [len(blocks)]):
        heading, *body = blocks[start:end]
        title = heading[1].content.strip()
        where = f"{source}:{heading[0].map[0] + 1}: exercise '{title}'"
        pairs.append((original, _polish_exercise(title, body, lines, where, original)))
    return pairs


def _polish_exercise(title, body, lines, where, original):
    kinds = [_kind(block) for block in body]
    stray = [kind for kind in kinds if kind not in ("paragraph", "list")]
    if stray:
        what = {"fence": "a code block", "code_block": "a code block"}.get(
            stray[0], "a second title" if stray[0].startswith("h") else f"a {stray[0]}")
        raise Refused(f"{where}: has {what}, which no Polish exercise has: only paragraphs "
                      "and lists (the change stays in exercises.md)")
    if not body or _kind(body[-1]) != "paragraph" \
            or not body[-1][1].content.startswith(POLISH_CHANGES):
        raise Refused(f"{where}: its last paragraph must be the line 'Zmiany: ...'")
    changes_line = body[-1][1].content
    named = changes_line[len(POLISH_CHANGES):].split()
    changes = () if named == [POLISH_NONE] else tuple(named)
    if "\n" in changes_line or changes != original.changes:
        expected = " ".join(original.changes) or POLISH_NONE
        raise Refused(f"{where}: says '{changes_line}', and its exercise in exercises.md "
                      f"changes {' '.join(original.changes) or 'no case'}: the line is "
                      f"'{POLISH_CHANGES} {expected}'")
    answers = [index for index, block in enumerate(body[:-1])
               if _kind(block) == "paragraph" and block[1].content.startswith(POLISH_ANSWER)]
    if not answers:
        raise Refused(f"{where}: no paragraph starting '{POLISH_ANSWER}'")
    question, answer = body[:answers[0]], body[answers[0]:-1]
    if not question:
        raise Refused(f"{where}: no question before the '{POLISH_ANSWER}' paragraph")
    answer_text = _text(lines, (answer[0][0].map[0], answer[-1][0].map[1]))
    return PolishExercise(
        title=title,
        question=_text(lines, (question[0][0].map[0], question[-1][0].map[1])),
        answer=answer_text[len(POLISH_ANSWER):].strip(),
        changes=changes,
        where=where)


def read_polish(path, originals):
    """The exercises of the exercises.pl.md at path, paired by order with
    originals, the exercises of the exercises.md beside it."""
    path = pathlib.Path(path)
    return parse_polish(path.read_text(encoding="utf-8"), originals, str(path))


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
