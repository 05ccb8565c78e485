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
from pygments import highlight
from pygments.formatters import HtmlFormatter
from pygments.lexers import CppLexer

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tools"))
import manifest  # noqa: E402  (the build's manifest reader, in tools/)

# A flush point in a .flush file, with what made the output leave the program.
FLUSH_MARK = re.compile(r"<flush:(endl|read|cerr)>")
FLUSH_REASONS = {
    "endl": "std::endl wrote the line feed before this point and flushed the output.",
    "read": "A read from std::cin flushed the output first, through the tie of std::cin "
            "to std::cout: the prompt is on the screen before the program waits.",
    "cerr": "Writing to std::cerr flushed std::cout first, since std::cerr is tied to "
            "std::cout.",
}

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
    segments: list = field(default_factory=list)  # stdout with its marks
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
    cases: list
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


def segments_of(text, flushes):
    """The output as segments to show: plain text, a trailing space (a space
    right before a line feed or at the very end), a flush point with its
    reason, and the end of an output that lacks its final line feed. Joined,
    the text segments are exactly the output."""
    segments = []
    at_flush = {}
    for position, reason in flushes:
        at_flush.setdefault(position, []).append(reason)
    plain = ""

    def flush_plain():
        nonlocal plain
        if plain:
            segments.append(("text", plain))
            plain = ""

    for index in range(len(text) + 1):
        for reason in at_flush.get(index, []):
            flush_plain()
            segments.append(("flush", reason))
        if index == len(text):
            break
        char = text[index]
        if char == " " and (index + 1 == len(text) or text[index + 1] == "\n"):
            flush_plain()
            segments.append(("space", " "))
        else:
            plain += char
    flush_plain()
    if text and not text.endswith("\n"):
        segments.append(("no-newline", ""))
    return segments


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
        case.segments = segments_of(stdout, flushes)
        case.reasons = [reason for reason in FLUSH_REASONS
                        if any(kind == reason for _, kind in flushes)]
        cases.append(case)
    cases.sort(key=lambda case: case.test != f"golden.{sample}")
    return cases


def load_programs(root, built, transcripts):
    formatter = HtmlFormatter(linenos="table")
    programs = []
    for listed in built.programs:
        main_path, *_ = listed.sources
        description = opening_comment(read_text(root / main_path))
        programs.append(Program(
            name=listed.name,
            reads_input=listed.input is not None,
            folder=listed.folder.as_posix(),
            topic=listed.topic,
            features=listed.features,
            description=description,
            summary=first_sentence(description),
            sources=[(path.as_posix(), highlight(read_text(root / path), CppLexer(), formatter))
                     for path in listed.sources],
            transcript=read_text(transcripts / f"{listed.name}.txt"),
            cases=load_cases(built.cases_of(listed.name), listed.sample),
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
        programs = load_programs(root, built, pathlib.Path(transcripts))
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
            page.render(program=program, reasons=FLUSH_REASONS), encoding="utf-8")
    # The run panels: their script, and each program's WebAssembly build.
    (out / "run").mkdir()
    shutil.copy(here / "run" / "panel.js", out / "run")
    for listed in built.programs:
        shutil.copy(listed.wasm, out / "run" / f"{listed.name}.js")
    (out / "index.html").write_text(
        environment.get_template("index.html.j2").render(groups=groups, count=len(programs)),
        encoding="utf-8")


if __name__ == "__main__":
    main()
