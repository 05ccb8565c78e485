"""Builds the catalogue: index.html and one page per program, each showing the
program's source beside its golden cases, the run the tour recorded, and the
points where its output is flushed.

    build_site.py <source root> <manifest.tsv> <tour_driver> <out folder>

Everything comes from what the build and the tests use: the build's
manifest (the programs, in order, with their sources and golden cases, whose
files the tests compare), and a run of the tour, whose driver writes what the
terminal showed of each program. Nothing is fetched from elsewhere, now or
when a page is read.
"""
import base64
import json
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field

import jinja2
import markupsafe
from pygments import highlight
from pygments.formatters import HtmlFormatter
from pygments.lexers import CppLexer

import manifest  # the build's manifest reader, in lib/python/

# A flush point in a .flush file, with what made the output leave the program.
FLUSH_MARK = re.compile(r"<flush:(endl|read|cerr)>")
FLUSH_REASONS = {
    "endl": "std::endl wrote the line feed that ends this line and flushed the output.",
    "read": "A read from std::cin flushed the output first, through the tie of std::cin "
            "to std::cout: the prompt is on the screen before the program waits.",
    "cerr": "Writing to std::cerr flushed std::cout first, since std::cerr is tied to "
            "std::cout.",
    "exit": "The end of the program flushed what was left in the buffer.",
}
# The letter each kind of mark shows, so that no mark is told by colour alone.
FLUSH_LETTERS = {"endl": "E", "read": "R", "cerr": "C", "exit": "X"}
# Marks shown at the end of the line whose line feed came just before them:
# std::endl flushes right after writing it, and the end of the program after
# the last byte; the eye sees both where that line ends.
AT_LINE_END = {"endl", "exit"}

COMPILER_EXPLORER = "https://godbolt.org/clientstate/"
COMPILER = "g122"  # GCC 12.2, the g++ of Debian 12
OPTIONS = "-std=c++17 -Wall -Wextra -Wpedantic"


@dataclass
class Case:
    """One golden case: where it lives, what goes in, what must come out."""
    key: str  # <golden folder>/<case>, as data-case shows it
    test: str  # the name of its test, golden.<program>.<case>
    stdin: str | None
    stdout: str
    stderr: str
    status: int
    why: markupsafe.Markup = markupsafe.Markup("")  # the sentence on what it shows
    has_flush_data: bool = False  # whether a .flush file gives its flush points
    lines: list = field(default_factory=list)  # stdout in lines, with its marks
    reasons: list = field(default_factory=list)  # the kinds of flush it shows


@dataclass
class Program:
    name: str
    reads_input: bool
    folder: str
    topic: str
    features: list
    description: str
    summary: str
    sources: list  # (path from the source root, highlighted HTML)
    transcript: str
    transcript_lines: list  # the terminal's screen in lines, typed answers set apart
    answers_own_line: int  # how many typed answers start a line of their own
    answers: int  # how many answers the tour typed
    cases: list
    notes: markupsafe.Markup
    exercises: list
    compiler_explorer: str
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


def first_sentence(text):
    """The description's first sentence, for the index."""
    match = re.match(r"(.+?)[.:](\s|$)", text)
    return (match.group(1) if match else text) + "."


def with_headers_inlined(main_path):
    """The source of main_path with each of its own #include "..." lines
    replaced by the header's text, so that it compiles as one file."""
    def inline(match):
        return read_text(main_path.parent / match.group(1))
    return re.sub(r'^#include "([^"]+)"\n', inline, read_text(main_path), flags=re.M)


def compiler_explorer_link(source, stdin):
    """A Compiler Explorer link that opens the source, compiles it with g++ in
    C++17 and runs it on stdin. The client state travels in the address
    itself, base64-encoded JSON with every character beyond ASCII escaped."""
    state = {
        "sessions": [{
            "id": 1,
            "language": "c++",
            "source": source,
            "compilers": [{"id": COMPILER, "options": OPTIONS}],
            "executors": [{
                "compiler": {"id": COMPILER, "libs": [], "options": OPTIONS},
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
    at the very end), a flush point as (reason, shown at the line's end), and
    the end of a text that lacks its final line feed. Joined with their line
    feeds, the text segments are exactly the text."""
    at_flush = {}
    for position, reason in flushes:
        at_flush.setdefault(position, []).append(reason)
    typed_at = set()
    for begin, end in typed:
        typed_at.update(range(begin, end))
    flat = []  # segments, with ("newline", "\n", None) between lines
    plain = ""
    plain_kind = "text"

    def flush_plain():
        nonlocal plain
        if plain:
            flat.append((plain_kind, plain, None))
            plain = ""

    for index in range(len(text) + 1):
        for reason in at_flush.get(index, []):
            flush_plain()
            if reason in AT_LINE_END and index and text[index - 1] == "\n":
                newline = max(at for at, (kind, *_) in enumerate(flat) if kind == "newline")
                flat.insert(newline, ("flush", reason, True))
            else:
                flat.append(("flush", reason, False))
        if index == len(text):
            break
        char = text[index]
        kind = "typed" if index in typed_at else "text"
        if char == "\n":
            flush_plain()
            flat.append(("newline", char, None))
        elif kind == "text" and char == " " and (index + 1 == len(text)
                                                  or text[index + 1] == "\n"):
            flush_plain()
            flat.append(("space", " ", None))
        else:
            if kind != plain_kind:
                flush_plain()
                plain_kind = kind
            plain += char
    flush_plain()
    if text and not text.endswith("\n"):
        flat.append(("no-newline", "", None))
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


# The Markdown that the programs' texts use: paragraphs, "- " lists (an item
# goes on over the lines indented under it), `code` and [links](address).
INLINE = re.compile(r"`([^`]+)`|\[([^\]]+)\]\(([^)\s]+)\)")


class Glossary:
    """The glossary's terms, and which of them a text has already linked:
    the first use of a term on a page links to its entry."""

    def __init__(self, path):
        rows = [line.split("\t") for line in read_text(path).splitlines()[1:] if line.strip()]
        self.entries = [{"term": term, "polish": polish, "explanation": explanation,
                         "id": term_id(term)} for term, polish, explanation in rows]
        terms = sorted((entry["term"] for entry in self.entries), key=len, reverse=True)
        # Whole words, case-insensitive, with a plural ending.
        self.pattern = re.compile(
            r"(?<![\w-])(" + "|".join(re.escape(term) for term in terms) + r")(?:e?s)?(?![\w-])",
            re.IGNORECASE)
        self.ids = {entry["term"].lower(): entry["id"] for entry in self.entries}


def term_id(term):
    return "term-" + (re.sub(r"[^a-z0-9]+", "-", term.lower()).strip("-") or "x")


def linked_terms(text, glossary, seen):
    """text, escaped, with the first use on the page of each glossary term
    linked to its entry."""
    if glossary is None:
        return markupsafe.escape(text)
    parts, last = [], 0
    for match in glossary.pattern.finditer(text):
        term = match.group(1).lower()
        if term in seen:
            continue
        seen.add(term)
        parts.append(markupsafe.escape(text[last:match.start()]))
        parts.append(markupsafe.Markup('<a class="term" href="glossary.html#{}">{}</a>').format(
            glossary.ids[term], match.group(0)))
        last = match.end()
    parts.append(markupsafe.escape(text[last:]))
    return markupsafe.Markup("").join(parts)


def inline_markdown(text, source, cases_by_out, glossary, seen=None):
    """One paragraph's text as HTML: `code`, and links, of which a link to a
    golden .out file becomes a link to that case's block on the page. A link
    to a case that the page does not show stops the build, naming the file."""
    seen = set() if seen is None else seen
    parts, last = [], 0
    for match in INLINE.finditer(text):
        parts.append(linked_terms(text[last:match.start()], glossary, seen))
        code, label, address = match.groups()
        if code is not None:
            parts.append(markupsafe.Markup("<code>{}</code>").format(code))
        else:
            if re.match(r"[a-z]+:", address):
                target = address
            else:
                shown = cases_by_out.get((pathlib.Path(source).parent / address).resolve())
                if shown is None:
                    raise SystemExit(f"{source}: the link {address} names no case shown on "
                                     f"its page")
                target = "#" + case_id(shown.key)
            inner = inline_markdown(label, source, cases_by_out, None)
            parts.append(markupsafe.Markup('<a href="{}">{}</a>').format(target, inner))
        last = match.end()
    parts.append(linked_terms(text[last:], glossary, seen))
    return markupsafe.Markup("").join(parts)


def markdown(text, source, cases_by_out, glossary=None, seen=None):
    """A text of paragraphs and "- " lists as HTML."""
    seen = set() if seen is None else seen
    html = []
    for block in re.split(r"\n\s*\n", text.strip()):
        lines = block.splitlines()
        if lines[0].startswith("- "):
            items = []
            for line in lines:
                if line.startswith("- "):
                    items.append(line[2:])
                else:
                    items[-1] += " " + line.strip()
            html.append(markupsafe.Markup("<ul>{}</ul>").format(markupsafe.Markup("").join(
                markupsafe.Markup("<li>{}</li>").format(
                    inline_markdown(item, source, cases_by_out, glossary, seen))
                for item in items)))
        else:
            paragraph = " ".join(line.strip() for line in lines)
            html.append(markupsafe.Markup("<p>{}</p>").format(
                inline_markdown(paragraph, source, cases_by_out, glossary, seen)))
    return markupsafe.Markup("\n").join(html)


def case_id(key):
    """The id of a case's block on its page."""
    return key.replace("/", "-")


EXERCISE = re.compile(r"(?s)(?P<question>.*?)```replace\n(?P<replace>.*?)```\s*"
                      r"```with\n(?P<with>.*?)```\s*(?P<answer>Answer:.*?)\n\s*"
                      r"Changes: (?P<changes>.*?)\s*$")


def load_exercises(path, cases_by_out):
    """The exercises of an exercises.md: each a "## " title, a question, the
    change (a ```replace block and a ```with block), the answer and the line
    "Changes: …" that the exercise tests check."""
    exercises = []
    for block in re.split(r"^## ", read_text(path), flags=re.M)[1:]:
        title, _, body = block.partition("\n")
        parts = EXERCISE.match(body)
        if not parts:
            raise SystemExit(f"{path}: the exercise \"{title}\" is not a question, a "
                             f"```replace and a ```with block, an answer and a Changes line")
        answer = parts["answer"][len("Answer:"):].strip()
        answer = answer[:1].upper() + answer[1:]
        changes = parts["changes"].split()
        by_key = {case.key: case for case in cases_by_out.values()}
        unknown = [key for key in changes if key != "none" and key not in by_key]
        if unknown:
            raise SystemExit(f"{path}: \"{title.strip()}\" names cases its page does not "
                             f"show: {' '.join(unknown)}")
        exercises.append({
            "title": title.strip(),
            "question": markdown(parts["question"], path, cases_by_out),
            "replace": parts["replace"],
            "with": parts["with"],
            "answer": markdown(answer, path, cases_by_out),
            "changes": [(key, case_id(key)) for key in changes if key != "none"],
        })
    return exercises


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


def flush_points(flush_text, stdout):
    """Where the output leaves the program, and why: the positions of the
    marks of a .flush file in its case's standard output, each with its
    cause, which the flush tests prove."""
    flushes = []
    plain = ""
    for number, part in enumerate(FLUSH_MARK.split(flush_text)):
        if number % 2 == 0:
            plain += part
        else:
            flushes.append((len(plain), part))
    if plain != stdout:
        raise SystemExit("a .flush file is not its case's standard output with marks")
    return flushes


def load_cases(golden_cases, sample):
    """The program's cases from the manifest, its sample first."""
    cases = []
    for golden in golden_cases:
        stdout = read_text(golden.out)
        case = Case(
            key=golden.key,
            test=f"golden.{golden.id}",
            stdin=read_text(golden.input) if golden.input else None,
            stdout=stdout,
            stderr=read_text(golden.err) if golden.err else "",
            status=int(read_text(golden.code)) if golden.code else 0)
        flushes = flush_points(read_text(golden.flush), stdout) if golden.flush else []
        if golden.flush and stdout and all(position < len(stdout) for position, _ in flushes):
            # The end of the program flushes whatever is left after the
            # last mark; the .flush files leave it unmarked.
            flushes.append((len(stdout), "exit"))
        case.has_flush_data = golden.flush is not None
        case.why = inline_markdown(golden.why or "", golden.out, {}, None)
        case.lines = lines_of(stdout, flushes)
        case.reasons = [reason for reason in FLUSH_REASONS
                        if any(kind == reason for _, kind in flushes)]
        cases.append(case)
    cases.sort(key=lambda case: case.test != f"golden.{sample}")
    return cases


def listing(source, formatter):
    """The source, highlighted, beside its line numbers. The numbers are for
    the eye: a screen reader skips them and the table that lays them out, and
    reads the code alone, line by line."""
    html = highlight(source, CppLexer(), formatter)
    for plain_tag, read_tag in (
            ('<table class="highlighttable">',
             '<table class="highlighttable" role="presentation">'),
            ('<td class="linenos">', '<td class="linenos" aria-hidden="true">')):
        if html.count(plain_tag) != 1:
            raise SystemExit(f"Pygments no longer writes {plain_tag} once per listing")
        html = html.replace(plain_tag, read_tag)
    return html


def load_programs(root, built, transcripts, glossary):
    formatter = HtmlFormatter(linenos="table")
    programs = []
    for listed in built.programs:
        main_path, *_ = listed.sources
        description = opening_comment(read_text(root / main_path))
        golden_cases = built.cases_of(listed.name)
        cases_by_out = {golden.out.resolve(): golden for golden in golden_cases}
        if listed.notes is None:
            raise SystemExit(f"{listed.name} has no text of what to notice (README.md)")
        transcript = read_text(transcripts / f"{listed.name}.txt")
        typed = transcripts / f"{listed.name}.typed"
        transcript_lines, own_line, answers = transcript_of(
            transcript, read_text(typed) if typed.is_file() else "")
        programs.append(Program(
            name=listed.name,
            reads_input=listed.input is not None,
            folder=listed.folder.as_posix(),
            topic=listed.topic,
            features=listed.features,
            description=description,
            summary=first_sentence(description),
            sources=[(path.as_posix(), listing(read_text(root / path), formatter))
                     for path in listed.sources],
            transcript=transcript,
            transcript_lines=transcript_lines,
            answers_own_line=own_line,
            answers=answers,
            cases=load_cases(golden_cases, listed.sample),
            notes=markdown(read_text(listed.notes), listed.notes, cases_by_out, glossary),
            exercises=(load_exercises(listed.exercises, cases_by_out)
                       if listed.exercises else []),
            compiler_explorer=compiler_explorer_link(
                with_headers_inlined(root / main_path),
                read_text(listed.input) if listed.input else None)))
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


def stylesheet(here):
    # Styles whose every token colour reads at 4.5:1 or more on the blocks.
    light = HtmlFormatter(style="xcode").get_style_defs(".highlight")
    dark = HtmlFormatter(style="github-dark").get_style_defs(".highlight")
    return (read_text(here / "style.css") + "\n/* Source highlighting, light */\n" + light
            + "\n@media (prefers-color-scheme: dark) {\n" + dark + "\n}\n")


def main():
    root, listing, tour_driver, out = (pathlib.Path(arg).resolve() for arg in sys.argv[1:5])
    here = pathlib.Path(__file__).resolve().parent
    built = manifest.load(listing)
    with tempfile.TemporaryDirectory() as transcripts:
        tour = subprocess.run([tour_driver, listing, transcripts],
                              capture_output=True, text=True, check=False)
        if tour.returncode != 0:
            raise SystemExit(f"the tour failed, so the catalogue has no runs to show:\n{tour.stderr}")
        glossary = Glossary(here / "glossary.tsv")
        programs = load_programs(root, built, pathlib.Path(transcripts), glossary)
    environment = jinja2.Environment(
        loader=jinja2.FileSystemLoader(here / "templates"),
        autoescape=True, undefined=jinja2.StrictUndefined,
        trim_blocks=True, lstrip_blocks=True)
    groups = {}
    for program in programs:
        groups.setdefault(program.topic, []).append(program)

    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    (out / "style.css").write_text(stylesheet(here), encoding="utf-8")
    page = environment.get_template("program.html.j2")
    for program in programs:
        (out / f"{program.name}.html").write_text(
            page.render(program=program, reasons=FLUSH_REASONS, letters=FLUSH_LETTERS),
            encoding="utf-8")
    # The run panels: their script, and each program's WebAssembly build.
    (out / "run").mkdir()
    shutil.copy(here / "run" / "panel.js", out / "run")
    for listed in built.programs:
        shutil.copy(listed.wasm, out / "run" / f"{listed.name}.js")
    (out / "index.html").write_text(
        environment.get_template("index.html.j2").render(groups=groups, count=len(programs)),
        encoding="utf-8")
    (out / "glossary.html").write_text(
        environment.get_template("glossary.html.j2").render(entries=glossary.entries),
        encoding="utf-8")


if __name__ == "__main__":
    main()
