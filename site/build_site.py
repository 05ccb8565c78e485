"""Builds the catalogue: index.html and one page per program, each showing the
program's source beside its golden cases, the run the tour recorded, and the
points where its output is flushed.

    build_site.py --root <source root> --manifest <manifest.tsv>
                  --tour-driver <tour_driver> --out <out folder> [--handouts <folder>]

With --handouts, it also writes for each edition handout.html (every
program in the catalogue's order, with the exercises but not their answers)
and handout-answers.html (the same with the answers), in the edition's
language and from its texts, into that folder's folder of the language's
code (pl/, en/), for print_handouts.py to print as handout.pdf and
handout-answers.pdf in the edition's folder of the site; every page links
its own edition's two PDFs.

Everything comes from what the build and the tests use: the build's
manifest (the programs, in order, with their sources and golden cases, whose
files the tests compare), and a run of the tour, whose driver writes what the
terminal showed of each program. Nothing is fetched from elsewhere, now or
when a page is read.
"""
import argparse
import base64
import csv
import json
import os
import pathlib
import re
import shutil
import subprocess
import tempfile
import zipfile
from dataclasses import dataclass, field

from pygments import highlight
from pygments.filter import simplefilter
from pygments.formatters import HtmlFormatter
from pygments.lexers import CppLexer
from pygments.styles import get_style_by_name
from pygments.token import Text, Token, Whitespace

import catalogue  # what the catalogue and its tests share, in lib/python/
import editions  # the editions, and what a template of one sees, in lib/python/
from editions import Translated
import exercises  # the reader of exercises.md, in lib/python/
import flush_marks  # the .flush files' reader, in lib/python/
import manifest  # the build's manifest reader, in lib/python/
import readme  # the README as a page, and its Polish version, in lib/python/
import texts  # the teaching texts' reader, in lib/python/

COMPILER_EXPLORER = "https://godbolt.org/clientstate/"
COMPILER = "g122"  # GCC 12.2, the g++ of Debian 12


@dataclass
class Case:
    """One golden case: where it lives, what goes in, what must come out."""
    key: str  # <golden folder>/<case>, as data-case shows it
    anchor: str  # the id of its block on the page
    test: str  # the name of its test, golden.<program>.<case>
    stdin: str | None
    stdout: str
    stderr: str
    status: int
    why: Translated = field(default_factory=Translated)  # the sentence on what it shows
    has_flush_data: bool = False  # whether a .flush file gives its flush points
    lines: list = field(default_factory=list)  # stdout in lines, with its marks
    causes: list = field(default_factory=list)  # the causes of flush it shows
    panel: "PanelBytes | None" = None  # what the run panel prints, where it differs
    windows: "PanelBytes | None" = None  # what MinGW-w64's build prints, where it differs
    marks: list = field(default_factory=list)  # its .flush file's (byte position, cause)
    inpage: "PanelBytes | None" = None  # what the in-page compiler's build prints, the same


@dataclass
class PanelBytes:
    """What the run panel (the WebAssembly build) prints in a case where its
    bytes differ from the common ones: the files the case's wasm test
    compares, each stream None where it is the same, and the variant whose
    files they are (libc++ or wasm). The same holds what a Windows build
    prints (windows_bytes), its variant windows."""
    variant: str
    stdout: "str | None"
    stderr: "str | None"
    status: "int | None"
    lines: list = field(default_factory=list)  # stdout in lines, with its marks

    @classmethod
    def differing(cls, variant, case, stdout, stderr, status):
        """The variant's bytes of the case, each stream None where it is the
        case's own."""
        return cls(variant=variant,
                   stdout=stdout if stdout != case.stdout else None,
                   stderr=stderr if stderr != case.stderr else None,
                   status=status if status != case.status else None,
                   lines=lines_of(stdout))


@dataclass
class Program:
    """A program as its pages show it; each Translated text is one text in
    every edition's language."""
    name: str
    reads_input: bool
    folder: str
    topic: Translated
    features: Translated  # lists of features as HTML: the code in <code>, then words
    description: Translated  # the source's opening comment; in a translation, from
    summary: Translated      # its notes' first paragraph (texts.translated_description)
    sources: list  # (path from the source root, highlighted HTML)
    transcript: str
    transcript_lines: list  # the terminal's screen in lines, typed answers set apart
    answers_own_line: int  # how many typed answers start a line of their own
    answers: int  # how many answers the tour typed
    cases: list
    notes: Translated  # README.md, and its translations (README.pl.md)
    exercises: Translated  # exercises.md's, and its translations' (exercises.pl.md)
    compiler_explorer: str
    compile_command: str  # what compiles its main.cpp in its folder, as the build does
    editor: str = ""  # what the page's editor needs, as JSON (editor_data)
    previous: "Program | None" = None
    next: "Program | None" = None


def read_text(path):
    return pathlib.Path(path).read_bytes().decode("utf-8")


def opening_comment(source):
    """The comment lines a source starts with, joined into one paragraph."""
    lines = []
    for line in source.splitlines():
        if not line.startswith("//"):
            break
        lines.append(line[2:].strip())
    return " ".join(lines)


# A feature's code: what stays as it is in every language.
CODE_SPAN = re.compile(r"`[^`]*`")


def read_features(path, features):
    """The Polish form of each of the features (Markdown: `code` and
    English words), from the table at path ("feature<TAB>polish"): a
    feature that is code alone stays as it is; one with words needs its row,
    whose Polish keeps the same code in the same order. A feature without
    its row, a row no program's feature needs, or a row that changes the
    code stops the build, naming the table."""
    problems, table = [], {}
    with open(path, encoding="utf-8", newline="") as file:
        rows = csv.reader(file, delimiter="\t", quoting=csv.QUOTE_NONE)
        if next(rows, None) != ["feature", "polish"]:
            raise SystemExit(f"{path}:1: the header must be feature<TAB>polish")
        for number, row in enumerate(rows, start=2):
            if len(row) != 2 or not all(field.strip() for field in row):
                problems.append(f"{path}:{number}: needs two non-empty fields")
            elif row[0] in table:
                problems.append(f"{path}:{number}: {row[0]} is there already")
            elif CODE_SPAN.findall(row[0]) != CODE_SPAN.findall(row[1]):
                problems.append(f"{path}:{number}: {row[1]} keeps other code than {row[0]}")
            else:
                table[row[0]] = row[1]
    polish = {}
    for feature in dict.fromkeys(features):
        if not CODE_SPAN.sub("", feature).strip():
            polish[feature] = feature
        elif feature in table:
            polish[feature] = table[feature]
        else:
            problems.append(f"{path}: has no Polish form of the feature {feature!r}")
    problems += [f"{path}: {feature!r} is no program's feature" for feature in table
                 if feature not in polish]
    if problems:
        raise SystemExit("\n".join(problems))
    return polish


def first_sentence(text):
    """The description's first sentence, for the index."""
    match = re.match(r"(.+?)[.:](\s|$)", text)
    return (match.group(1) if match else text) + "."


def with_headers_inlined(root, sources):
    """The program's main source, the first of sources, with the line that
    includes each of the others (the project's headers it includes, as the
    manifest lists them) replaced by that header's text, so that it compiles
    as one file."""
    main_path, *headers = sources
    source = read_text(root / main_path)
    for header in headers:
        line = f'#include "{os.path.relpath(header, main_path.parent)}"\n'
        if source.count(line) != 1:
            raise SystemExit(f"{main_path} does not include {header} once by the line {line}")
        source = source.replace(line, read_text(root / header))
    return source


def compiler_explorer_link(source, stdin, warnings):
    """A Compiler Explorer link that opens the source, compiles it with g++ in
    C++17 with the build's warnings and runs it on stdin. The client state travels in the address
    itself, base64-encoded JSON with every character beyond ASCII escaped."""
    options = " ".join(["-std=c++17", *warnings])
    state = {
        "sessions": [{
            "id": 1,
            "language": "c++",
            "source": source,
            "compilers": [{"id": COMPILER, "options": options}],
            "executors": [{
                "compiler": {"id": COMPILER, "libs": [], "options": options},
                "arguments": "",
                "stdin": stdin or "",
            }],
        }]
    }
    encoded = json.dumps(state, ensure_ascii=True, separators=(",", ":")).encode("ascii")
    return COMPILER_EXPLORER + base64.urlsafe_b64encode(encoded).decode("ascii")


def lines_of(text, flushes=(), typed=()):
    """The text as lines to show, each a list of segments and whether a line
    feed ends it: plain text, typed text (what the tour typed, from typed's
    (start, end) ranges), a trailing space (a space right before a line feed or
    at the very end), a flush point as (cause, shown at the line's end) from
    flushes' (position, cause of the manifest's flush_causes), and
    the end of a text that lacks its final line feed. Joined with their line
    feeds, the text segments are exactly the text."""
    return split_lines(segments_of(text, flushes, typed))


def segments_of(text, flushes, typed):
    """The segments of lines_of in one row, with ("newline", "\n", None)
    between lines."""
    at_flush = {}
    for position, cause in flushes:
        at_flush.setdefault(position, []).append(cause)
    typed_at = set()
    for begin, end in typed:
        typed_at.update(range(begin, end))
    flat = []
    run = ""  # text of one kind not yet made a segment
    run_kind = "text"

    def end_run():
        nonlocal run
        if run:
            flat.append((run_kind, run, None))
            run = ""

    for index in range(len(text) + 1):
        for cause in at_flush.get(index, []):
            end_run()
            if cause.at_line_end and index and text[index - 1] == "\n":
                newline = max(at for at, (kind, *_) in enumerate(flat) if kind == "newline")
                flat.insert(newline, ("flush", cause.cause, True))
            else:
                flat.append(("flush", cause.cause, False))
        if index == len(text):
            break
        char = text[index]
        kind = "typed" if index in typed_at else "text"
        if char == "\n":
            end_run()
            flat.append(("newline", char, None))
        elif kind == "text" and char == " " and (index + 1 == len(text)
                                                 or text[index + 1] == "\n"):
            end_run()
            flat.append(("space", " ", None))
        else:
            if kind != run_kind:
                end_run()
                run_kind = kind
            run += char
    end_run()
    if text and not text.endswith("\n"):
        flat.append(("no-newline", "", None))
    return flat


def split_lines(flat):
    """The segments of segments_of as lines: (segments, whether a line feed
    ends the line)."""
    lines, line = [], []
    for segment in flat:
        if segment[0] == "newline":
            lines.append((line, True))
            line = []
        else:
            line.append(segment)
    if line:
        lines.append((line, False))
    return lines


def load_exercises(listed, cases, runs):
    """The exercises of a program of the manifest, in every edition's
    language, as exercises.py reads them from its exercises.md and each
    translation: each its title, question, change, answer and the cases it
    changes, each of which its page must show, with what the changed program
    printed on each case that changed; runs(number) is the folder of exercise
    <number>'s runs."""
    path = listed.exercises
    try:
        originals = exercises.read(path)
        read = Translated.made(lambda language: originals if language == editions.ORIGINAL
                               else exercises.read(editions.text(listed, "exercises", language),
                                                   originals, language))
    except exercises.Refused as refused:
        raise SystemExit(str(refused)) from None
    by_key = {case.key: case for case in cases}
    outputs = []
    for number, exercise in enumerate(originals, start=1):
        unknown = [key for key in exercise.changes if key not in by_key]
        if unknown:
            raise SystemExit(f"{exercise.where}: names cases its page does not show: "
                             f"{' '.join(unknown)}")
        outputs.append(changed_outputs(exercise, cases, runs(number)))

    def shown(exercise, changed):
        source = exercise.where.split(":", 1)[0]
        answer = exercise.answer[:1].upper() + exercise.answer[1:]
        return {
            "title": exercise.title,
            "question": texts.html(exercise.question, source, cases),
            "replace": exercise.replace,
            "with": exercise.with_,
            "answer": texts.html(answer, source, cases),
            "changes": [(key, by_key[key].anchor) for key in exercise.changes],
            "outputs": changed,
        }
    return Translated({language: [shown(exercise, changed)
                                  for exercise, changed in zip(read[language], outputs)]
                       for language in read})


def changed_outputs(exercise, cases, folder):
    """What the exercise's changed program printed, as the build ran it, on
    each case where that differs from the case's expected files, in the
    order of the cases, beside what the case expects."""
    shown = []
    for case in cases:
        if case.address_space is not None:
            continue  # not run: see tests/exercises/run_cases.py
        try:
            now = exercises.read_run(folder, case.key)
        except FileNotFoundError:
            raise SystemExit(f"{exercise.where}: the build has no run of it on {case.key} in "
                             f"{folder}") from None
        before = exercises.Run(case.out.read_bytes(), case.err.read_bytes(), case.status)
        if now == before:
            continue
        try:
            stdout, stderr = now.stdout.decode("utf-8"), now.stderr.decode("utf-8")
        except UnicodeDecodeError:
            raise SystemExit(f"{exercise.where}: its program's output on {case.key} is not "
                             "UTF-8") from None
        before_stdout = before.stdout.decode("utf-8")
        shown.append({
            "key": case.key,
            "anchor": case.anchor,
            "before": before_stdout,
            "before_lines": lines_of(before_stdout),
            "now": stdout,
            "now_lines": lines_of(stdout),
            "stderr_before": before.stderr.decode("utf-8") if now.stderr != before.stderr
            else None,
            "stderr_now": stderr if now.stderr != before.stderr else None,
            "status_before": before.status,
            "status_now": now.status,
        })
    return shown


def transcript_of(screen, typed):
    """The terminal's screen in lines, with the typed answers set apart: typed
    holds one "<byte offset>\\t<byte length>" line per answer, its line feed
    included, which is the terminal's echo of the Enter key."""
    data = screen.encode("utf-8")
    ranges = []
    for line in typed.splitlines():
        offset, length = (int(number) for number in line.split("\t"))
        begin = len(data[:offset].decode("utf-8"))
        end = begin + len(data[offset:offset + length].decode("utf-8"))
        ranges.append((begin, end))
    own_line = sum(1 for begin, _ in ranges if begin == 0 or screen[begin - 1] == "\n")
    # The shell's prompt after the last byte shows a missing line feed here.
    lines = [([segment for segment in segments if segment[0] != "no-newline"], newline)
             for segments, newline in lines_of(screen, (), ranges)]
    return lines, own_line, len(ranges)


def flush_points(path, stdout, causes):
    """Where the output leaves the program, and why: the positions of the
    marks of the .flush file at path in its case's standard output, each with
    its cause, which the flush tests prove."""
    unmarked, flushes = flush_marks.read(path, causes)
    if unmarked != stdout:
        raise SystemExit(f"{path} is not its case's standard output with marks")
    return flushes


def load_cases(golden_cases, sample, causes):
    """The program's cases from the manifest, its sample first."""
    cases = []
    for golden in golden_cases:
        stdout = read_text(golden.out)
        case = Case(
            key=golden.key,
            anchor=golden.anchor,
            test=f"golden.{golden.id}",
            stdin=read_text(golden.input) if golden.input else None,
            stdout=stdout,
            stderr=read_text(golden.err),
            status=golden.status)
        flushes = flush_points(golden.flush, stdout, causes) if golden.flush else []
        case.marks = [(len(stdout[:position].encode("utf-8")), cause.cause)
                      for position, cause in flushes]
        if golden.flush and stdout and all(position < len(stdout) for position, _ in flushes):
            # The end of the program flushes whatever is left after the
            # last mark; the .flush files leave it unmarked.
            flushes.append((len(stdout), causes["exit"]))
        case.has_flush_data = golden.flush is not None
        case.why = Translated.made(lambda language: texts.inline_html(
            editions.text(golden, "why", language) or "", golden.out, []))
        case.lines = lines_of(stdout, flushes)
        case.causes = [cause for cause in causes.values()
                       if any(shown is cause for _, shown in flushes)]
        case.panel = panel_bytes(golden, case)
        case.windows = windows_bytes(golden, case)
        case.inpage = inpage_bytes(golden, case)
        cases.append(case)
    cases.sort(key=lambda case: case.test != f"golden.{sample}")
    return cases


def panel_bytes(golden, case):
    """What the run panel prints in the case, where its wasm test's files
    differ from the common ones; None where they are the same (or the build
    has no WebAssembly programs)."""
    files = (golden.wasm_out, golden.wasm_err, golden.wasm_code)
    if golden.wasm_status is None:
        return None
    stdout, stderr = (read_text(path) if path else "" for path in files[:2])
    status = golden.wasm_status
    if (stdout, stderr, status) == (case.stdout, case.stderr, case.status):
        return None
    # The variants whose own files the wasm test takes, as the manifest says.
    if len(golden.wasm_variants) != 1:
        raise SystemExit(f"the case {golden.key} differs on the WebAssembly build, but not "
                         f"by the files of one variant: {golden.wasm_variants}")
    return PanelBytes.differing(golden.wasm_variants[0], case, stdout, stderr, status)


def windows_bytes(golden, case):
    """What the program built by MinGW-w64's g++ prints in the case, where
    the files its windows test compares (after each CR LF is read as LF)
    differ from the common ones; None where they are the same. The page says
    why in one sentence, which holds for one difference only: MinGW-w64's
    printf shows a not-a-number without its sign, `nan` where glibc shows
    `-nan`; any other difference stops the build until a page can say it."""
    files = (golden.windows_out, golden.windows_err)
    stdout, stderr = (read_text(path) if path else "" for path in files)
    status = golden.windows_status
    if (stdout, stderr, status) == (case.stdout, case.stderr, case.status):
        return None
    if (stdout, stderr, status) != (case.stdout.replace("-nan", "nan"), case.stderr,
                                    case.status):
        raise SystemExit(f"the case {golden.key} differs on Windows otherwise than by a "
                         "not-a-number's sign, which its page cannot yet say")
    return PanelBytes.differing("windows", case, stdout, stderr, status)


def inpage_bytes(golden, case):
    """What a program compiled by the in-page compiler prints in the case,
    where the files its inpage test compares differ from the common ones
    (its libc++ reads some input otherwise than libstdc++); None where they
    are the same. The editor's Check holds an edit to these bytes, as the
    in-page lane holds the program itself."""
    files = (golden.inpage_out, golden.inpage_err)
    stdout, stderr = (read_text(path) if path else "" for path in files)
    status = golden.inpage_status
    if (stdout, stderr, status) == (case.stdout, case.stderr, case.status):
        return None
    return PanelBytes.differing(golden.inpage_variants[0], case, stdout, stderr, status)


class NumberedLines(HtmlFormatter):
    """Pygments' HTML with each source line in a span of its own that starts
    with the line's number, so that a line and its number stay together
    however the line wraps (on paper, a long line wraps under itself, its
    number beside its first piece only). The numbers are for the eye: a
    screen reader skips them and reads the code alone, line by line."""

    def wrap(self, source):
        return super().wrap(self.numbered(source))

    @staticmethod
    def numbered(source):
        number = 0
        for is_line, html in source:
            if is_line:
                number += 1
                yield 1, (f'<span class="code-line"><span class="line-number" aria-hidden="true">'
                          f'{number}</span>{html}</span>')
            else:
                yield is_line, html


@simplefilter
def plain_whitespace(_self, _lexer, stream, _options):
    """Whitespace as plain text: it shows no colour, and a span around each
    run of it would weigh more than the rest of the listing's markup."""
    for token, value in stream:
        yield (Text if token in Whitespace else token), value


def listing(source, formatter):
    """The source, highlighted, each line beside its number."""
    lexer = CppLexer()
    lexer.add_filter(plain_whitespace())
    return highlight(source, lexer, formatter)


def load_programs(root, build_manifest, build_folder, transcripts, glossary, features_table):
    formatter = NumberedLines()
    programs = []
    translated_features = read_features(features_table, [
        feature for listed in build_manifest.programs for feature in listed.features])

    def feature_in(feature, language):
        shown = feature if language == editions.ORIGINAL else translated_features[feature]
        return texts.inline_html(shown, features_table, [])

    for listed in build_manifest.programs:
        golden_cases = build_manifest.cases_of(listed.name)
        transcript = read_text(transcripts / f"{listed.name}.txt")
        typed = transcripts / f"{listed.name}.typed"
        transcript_lines, own_line, answers = transcript_of(
            transcript, read_text(typed) if typed.is_file() else "")
        # The description and the notes in each language: in the original,
        # the source's opening comment and README.md; in a translation, its
        # notes' first paragraph and the rest of them.
        # The original's description is plain text, a translation's
        # Markdown: `code` and words.
        described = {}
        for language in editions.EDITIONS:
            notes = editions.text(listed, "notes", language)
            if notes is None:
                raise SystemExit(f"{listed.name} has no text of what to notice in "
                                 f"{editions.EDITIONS[language]} (README.md, or "
                                 f"README.{language}.md beside it)")
            if language == editions.ORIGINAL:
                comment = opening_comment(read_text(root / listed.sources[0]))
                described[language] = (comment, first_sentence(comment), read_text(notes))
            else:
                description, said = texts.translated_description(read_text(notes), notes,
                                                                 language)
                described[language] = (texts.inline_html(description, notes, []),
                                       texts.inline_html(first_sentence(description), notes, []),
                                       said)
        programs.append(Program(
            name=listed.name,
            reads_input=listed.input is not None,
            folder=listed.folder.as_posix(),
            topic=Translated.of(listed, "topic"),
            features=Translated.made(lambda language, listed=listed: [
                feature_in(feature, language) for feature in listed.features]),
            description=Translated({language: shown[0] for language, shown in described.items()}),
            summary=Translated({language: shown[1] for language, shown in described.items()}),
            sources=[(path.as_posix(), listing(read_text(root / path), formatter))
                     for path in listed.sources],
            transcript=transcript,
            transcript_lines=transcript_lines,
            answers_own_line=own_line,
            answers=answers,
            cases=load_cases(golden_cases, listed.sample, build_manifest.flush_causes),
            notes=Translated.made(lambda language, described=described, listed=listed: texts.html(
                described[language][2], editions.text(listed, "notes", language), golden_cases,
                glossary.in_language(language))),
            exercises=(load_exercises(
                listed, golden_cases,
                lambda number, name=listed.name: exercises.run_folder(build_folder, name, number))
                if listed.exercises else Translated.made(lambda language: [])),
            compiler_explorer=compiler_explorer_link(
                with_headers_inlined(root, listed.sources),
                read_text(listed.input) if listed.input else None,
                build_manifest.build.warnings),
            compile_command=" ".join(["g++", "-std=c++17", *build_manifest.build.warnings,
                                      "-o", listed.name, "main.cpp"])))
    for program in programs:
        program.editor = editor_data(root, build_manifest, build_folder, program)
    for program in programs:
        # The page says that a program without input shows at a terminal
        # exactly its sample case's output; the tour's run must bear it out.
        if not program.reads_input and program.transcript != program.cases[0].stdout:
            raise SystemExit(f"{program.name} showed at a terminal other bytes than its case "
                             f"{program.cases[0].key}")
    for before, after in zip(programs, programs[1:]):
        before.next = after
        after.previous = before
    return programs


def editor_data(root, build_manifest, build_folder, program):
    """What the page's editor (run/editor.js) reads, as the script
    run/edit-<program>.js, which it loads when the learner first edits: the
    program's files by their paths from the source root, the main one
    first, each of which it edits; the warnings of the build; the cases
    that Check runs, each with the bytes a program compiled in the page
    gives: the page's own, with the marks of its .flush file where it has
    one (each a byte position and a cause), or, where the in-page
    compiler's libc++ reads the input otherwise (inpage_bytes), those,
    marked so that Check can say why; and each exercise's main source as
    the build made it (cmake/Exercises.cmake, through exercises.py), which
    "Try it in the editor" puts in the editor."""
    paths = [path for path, _ in program.sources]
    count = len(program.exercises[editions.ORIGINAL])

    def expected(case):
        inpage = case.inpage
        if inpage is None:
            # Where the case has a .flush file, Check holds the program's
            # writes to its marks, as sprawdz does where strace works.
            flushes = {"flushes": case.marks} if case.has_flush_data else {}
            return {"stdout": case.stdout, "stderr": case.stderr, "status": case.status,
                    **flushes}
        return {"stdout": case.stdout if inpage.stdout is None else inpage.stdout,
                "stderr": case.stderr if inpage.stderr is None else inpage.stderr,
                "status": case.status if inpage.status is None else inpage.status,
                "variant": inpage.variant}

    made = {
        "main": paths[0],
        "files": {path: read_text(root / path) for path in paths},
        "warnings": build_manifest.build.warnings,
        "cases": [{"key": case.key, "stdin": case.stdin or "", **expected(case)}
                  for case in program.cases],
        "exercises": [read_text(exercises.run_folder(build_folder, program.name, number).parent
                                / "main.cpp") for number in range(1, count + 1)],
    }
    return f"window.editorData = {json.dumps(made, ensure_ascii=False)};\n"


def stylesheet(here, causes):
    """style.css, with each flush mark's letter from the table of causes,
    and the source highlighting's colours."""
    letters = "".join(f'.flush-{name}::before {{ content: "{cause.letter}"; }}\n'
                      for name, cause in causes.items())
    # Styles whose every token colour reads at 4.5:1 or more on the blocks.
    light = HtmlFormatter(style="xcode").get_style_defs(".highlight")
    dark = HtmlFormatter(style="github-dark").get_style_defs(".highlight")
    return (read_text(here / "style.css") + "\n/* The letter of each flush mark */\n" + letters
            + "\n/* Source highlighting, light */\n" + light + editor_colours("xcode")
            + "\n@media (prefers-color-scheme: dark) {\n" + dark + editor_colours("github-dark")
            + "\n}\n")


# The classes the editor's highlighting gives C++ (CodeMirror's
# classHighlighter, in run/code_editor.mjs), each coloured as the listings
# colour the Pygments token of the same kind.
EDITOR_TOKENS = {
    "keyword": Token.Keyword, "typeName": Token.Keyword.Type, "bool": Token.Keyword.Constant,
    "atom": Token.Keyword.Constant, "string": Token.Literal.String,
    "string2": Token.Literal.String.Escape, "number": Token.Literal.Number,
    "comment": Token.Comment, "meta": Token.Comment.Preproc,
    "macroName": Token.Comment.Preproc, "className": Token.Name.Class,
    "namespace": Token.Name.Namespace,
}


def editor_colours(style):
    """The editor's token colours in a Pygments style, as CSS."""
    found = get_style_by_name(style)
    rules = []
    for name, token in EDITOR_TOKENS.items():
        colour = found.style_for_token(token)["color"]
        if colour:
            rules.append(f".cm-editor .tok-{name} {{ color: #{colour}; }}\n")
    return "\n" + "".join(rules)


def starter(source):
    """Where a learner who writes the program starts: the includes of its
    main source, each line as it stands there, and an empty main that
    returns 0."""
    includes = [line for line in source.splitlines(keepends=True) if line.startswith("#include")]
    return "".join(includes) + ("\n" if includes else "") + "int main() {\n    return 0;\n}\n"


def copy_sources(root, programs, out):
    """Each program's source files, the shared header too, under source/ in
    the site, at their paths in the repository; and beside them each
    program's files in one zip, source/<program>.zip, at the same paths, so
    that what a learner unpacks compiles as it does here (#include
    "../statistics.hpp"). A zip's bytes depend on the sources alone. And
    each program's starter, source/start/<program>.cpp (starter())."""
    for path in sorted({path for program in programs for path, _ in program.sources}):
        target = out / "source" / path
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy(root / path, target)
    (out / "source" / "start").mkdir()
    for program in programs:
        (out / "source" / "start" / f"{program.name}.cpp").write_text(
            starter(read_text(root / program.sources[0][0])), encoding="utf-8")
        with zipfile.ZipFile(out / "source" / f"{program.name}.zip", "w",
                             zipfile.ZIP_DEFLATED) as archive:
            for path, _ in program.sources:
                entry = zipfile.ZipInfo(path, date_time=(1980, 1, 1, 0, 0, 0))
                entry.external_attr = 0o644 << 16
                archive.writestr(entry, (root / path).read_bytes(), zipfile.ZIP_DEFLATED)


def arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", type=pathlib.Path, required=True, help="the source root")
    parser.add_argument("--manifest", type=pathlib.Path, required=True,
                        help="the build's manifest.tsv")
    parser.add_argument("--tour-driver", type=pathlib.Path, required=True,
                        help="the tour's driver, which runs each program as at a terminal")
    parser.add_argument("--out", type=pathlib.Path, required=True,
                        help="the folder to write the catalogue into, made anew")
    parser.add_argument("--editor", type=pathlib.Path,
                        help="the in-page compiler's scripts (site/make_compiler.mjs), which "
                             "give every page its editor")
    parser.add_argument("--code-editor", type=pathlib.Path,
                        help="the editor's CodeMirror, bundled (site/make_editor.mjs), which "
                             "the pages load on Edit")
    parser.add_argument("--handouts", type=pathlib.Path,
                        help="where to write the handouts' HTML; the pages link their PDFs")
    return parser.parse_args()


def main():
    options = arguments()
    root, manifest_path, out = (path.resolve() for path in (
        options.root, options.manifest, options.out))
    here = pathlib.Path(__file__).resolve().parent
    build_manifest = manifest.load(manifest_path)
    try:
        glossary = texts.Glossary(texts.read_glossary(here / "glossary.tsv"))
        with tempfile.TemporaryDirectory() as transcripts:
            tour = subprocess.run([options.tour_driver.resolve(), manifest_path, transcripts],
                                  capture_output=True, text=True, check=False)
            if tour.returncode != 0:
                raise SystemExit("the tour failed, so the catalogue has no runs to show:\n"
                                 + tour.stderr)
            programs = load_programs(root, build_manifest, manifest_path.parent,
                                     pathlib.Path(transcripts), glossary,
                                     here / "features.tsv")
    except texts.TextError as error:
        raise SystemExit(str(error)) from None
    try:
        # The templates' words in each translation's language, from its
        # catalogue: checked complete against the templates and compiled
        # into the build folder, never into the source tree.
        translations = {language: catalogue.translations(
            here / "locale" / language / "LC_MESSAGES" / "messages.po",
            manifest_path.parent / "locale" / language / "LC_MESSAGES" / "messages.mo",
            [*sorted((here / "templates").glob("*.j2")), pathlib.Path(__file__).resolve()])
            for language in editions.EDITIONS if language != editions.ORIGINAL}
    except catalogue.CatalogueError as error:
        raise SystemExit(str(error)) from None

    def environment(language):
        """The templates' environment of an edition: the original's words
        as the templates say them, a translation's through its catalogue,
        the causes of a flush in the edition's language; every page links
        the licence, and the handouts where they are made."""
        causes = editions.seen(build_manifest.flush_causes, language)
        made = catalogue.environment(here / "templates", causes, translations.get(language),
                                     language)
        made.globals["handouts"] = options.handouts is not None
        made.globals["compiler"] = compiler
        made.globals["needed_flushes"] = {
            name: editions.needed_flush(cause.sentence, language) for name, cause in causes.items()}
        return made

    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    # What both editions share, at the root: the stylesheet, the licence,
    # the sources to save, and the run panels' script with each program's
    # WebAssembly build.
    (out / "style.css").write_text(stylesheet(here, build_manifest.flush_causes),
                                   encoding="utf-8")
    shutil.copy(root / "LICENSE", out / "LICENSE.txt")
    copy_sources(root, programs, out)
    (out / "run").mkdir()
    shutil.copy(here / "run" / "panel.js", out / "run")
    for listed in build_manifest.programs:
        shutil.copy(listed.wasm, out / "run" / f"{listed.name}.js")
    # The editor and its compiler's scripts (site/make_compiler.mjs), where
    # the build prepared the in-page compiler: without them, no page edits.
    compiler = None
    if options.editor:
        listed = json.loads((options.editor / "files.json").read_text(encoding="utf-8"))
        shutil.copy(here / "run" / "editor.js", out / "run")
        shutil.copy(options.editor / "compiler.js", out / "run")
        shutil.copy(options.code_editor, out / "run" / "codemirror.js")
        for entry in listed["pieces"]:
            shutil.copy(options.editor / entry["file"], out / "run")
        for program in programs:
            (out / "run" / f"edit-{program.name}.js").write_text(program.editor,
                                                                 encoding="utf-8")
        compiler = {"pieces": json.dumps([{"file": entry["file"], "size": entry["size"]}
                                          for entry in listed["pieces"]]),
                    "megabytes": round(listed["bytes"] / 1e6)}
    # Each edition in a folder of its language's code.
    # The README's page: README.md in the original's language, each
    # translation (README.<language>.md) in its own, in step with it.
    try:
        readmes = {language: readme.page(root / readme_name(language)) if
                   language == editions.ORIGINAL else
                   readme.page(root / readme_name(language), original=root / "README.md")
                   for language in editions.EDITIONS}
    except (OSError, readme.OutOfStep) as error:
        raise SystemExit(str(error)) from None
    for language in editions.EDITIONS:
        write_edition(out / language, language, environment(language), programs,
                      glossary_in(glossary, language), readmes[language])
    # The site's root opens the Polish edition and links the English one.
    (out / "index.html").write_text(environment("pl").get_template("root.html.j2").render(),
                                    encoding="utf-8")
    if options.handouts:
        # One document of every program each, in each edition's language, in
        # a folder of its language's code beside the style sheet, printed as
        # it is to PDF into its edition's folder.
        options.handouts.mkdir(parents=True, exist_ok=True)
        shutil.copy(out / "style.css", options.handouts)
        licence = read_text(root / "LICENSE")
        for language in editions.EDITIONS:
            handout = environment(language).get_template("handout.html.j2")
            (options.handouts / language).mkdir(exist_ok=True)
            for name, answers in editions.HANDOUTS.items():
                (options.handouts / language / f"{name}.html").write_text(
                    handout.render(programs=editions.seen(programs, language), answers=answers,
                                   licence=licence),
                    encoding="utf-8")


# An inline code span of a page (not a block's) that holds a command with
# an option: a word after a space that starts with a hyphen.
INLINE_COMMAND = re.compile(r"(<pre[^>]*>)?<code([^>]*)>([^<]*\s-[^<]*)</code>")


def whole_words(page):
    """The page with each word of an inline command that holds a hyphen in a
    span that keeps it whole: a browser would break a line after any hyphen
    (-std=c++17 -⏎Wall), where a line of a command breaks between words
    only. The text stays as it was, character for character."""
    def kept(found):
        if found[1]:
            return found[0]
        words = re.split(r"(\s+)", found[3])
        return f"<code{found[2]}>" + "".join(f'<span class="whole-word">{word}</span>'
                                             if "-" in word else word for word in words) + "</code>"
    return INLINE_COMMAND.sub(kept, page)


def readme_name(language):
    """The file of the README in language, at the root of the code."""
    return "README.md" if language == editions.ORIGINAL else f"README.{language}.md"


def glossary_in(glossary, language):
    """The glossary's entries as the edition in language shows them: each
    its id, its term and explanation in the language, and its names in the
    other editions' languages, as (language, name)."""
    return [{"id": entry["id"],
             "term": entry[texts.GLOSSARY_COLUMNS[language][0]],
             "explanation": entry[texts.GLOSSARY_COLUMNS[language][1]],
             "names": [(other, entry[texts.GLOSSARY_COLUMNS[other][0]])
                       for other in editions.EDITIONS if other != language]}
            for entry in glossary.entries]


def write_edition(folder, language, environment, programs, glossary, readme):
    """The pages of one edition, in language, into folder: a page per
    program, the index, the glossary (its entries as glossary_in gives them)
    and the README's page (readme, as readme.page makes it), each rendered
    as page (its file name), which the other edition's page of the same name
    mirrors. Every template sees the programs as the edition does."""
    folder.mkdir()
    programs = editions.seen(programs, language)
    groups = {}
    for program in programs:
        groups.setdefault(program.topic, []).append(program)
    page = environment.get_template("program.html.j2")
    for program in programs:
        name = f"{program.name}.html"
        (folder / name).write_text(whole_words(page.render(program=program, page=name)),
                                   encoding="utf-8")
    (folder / "index.html").write_text(whole_words(
        environment.get_template("index.html.j2").render(
            groups=groups, count=len(programs), page="index.html")),
        encoding="utf-8")
    (folder / "glossary.html").write_text(whole_words(
        environment.get_template("glossary.html.j2").render(
            entries=glossary, page="glossary.html")),
        encoding="utf-8")
    (folder / "readme.html").write_text(whole_words(
        environment.get_template("readme.html.j2").render(
            readme=readme, source=readme_name(language),
            translated=language != editions.ORIGINAL, page="readme.html")),
        encoding="utf-8")


if __name__ == "__main__":
    main()
