"""Builds the catalogue: index.html and one page per program, each showing the
program's source beside its golden cases, the run the tour recorded, and the
points where its output is flushed.

    build_site.py <source root> <build folder> <tour_driver> <out folder>

Everything comes from what the build and the tests use: the build folder's
programs.tsv (the programs, in order, with their folders and output styles)
and golden.tsv (each program's golden folders), the programs' sources, the
golden cases and their .flush files under tests/golden/, and a run of the
tour, whose driver writes what the terminal showed of each program. Nothing
is fetched from elsewhere, now or when a page is read.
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

FLUSH_MARK = "<flush>"

# What made the output leave the program at a flush point.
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
    stdin: str | None
    stdout: str
    stderr: str
    status: int
    segments: list = field(default_factory=list)  # stdout with its marks
    reasons: list = field(default_factory=list)  # the kinds of flush it shows


@dataclass
class Program:
    name: str
    output: str
    reads_input: bool
    folder: str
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


def local_headers(main_path, root):
    """The project's own headers that a main.cpp includes, as (the name in its
    #include line, path from the source root, text)."""
    headers = []
    for include in re.findall(r'^#include "([^"]+)"', read_text(main_path), re.M):
        header = (main_path.parent / include).resolve()
        headers.append((include, header.relative_to(root).as_posix(), read_text(header)))
    return headers


def with_headers_inlined(source, headers_by_name):
    """The source with each of its own #include "..." lines replaced by the
    header's text, so that it compiles as one file."""
    def inline(match):
        return headers_by_name[match.group(1)]
    return re.sub(r'^#include "([^"]+)"\n', inline, source, flags=re.M)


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


def flush_points(flush_text, stdout, reads_input, writes_stderr):
    """Where the output leaves the program: the positions of the <flush> marks
    of a .flush case in its standard output, each with what flushed there. A
    mark right after a line feed, and first at its place, is std::endl's; the
    last mark, at the very end of a case that writes to standard error, is the
    write to std::cerr; any other mark of a program that reads is its read."""
    parts = flush_text.split(FLUSH_MARK)
    if "".join(parts) != stdout:
        raise SystemExit("a .flush file is not its case's standard output with marks")
    positions = []
    position = 0
    for part in parts[:-1]:
        position += len(part)
        positions.append(position)
    flushes = []
    for number, position in enumerate(positions):
        first_here = number == 0 or positions[number - 1] != position
        last = number == len(positions) - 1
        if first_here and position > 0 and stdout[position - 1] == "\n":
            reason = "endl"
        elif last and writes_stderr and position == len(stdout):
            reason = "cerr"
        elif reads_input:
            reason = "read"
        else:
            reason = "endl"
        flushes.append((position, reason))
    return flushes


def load_cases(golden_root, folders, reads_input):
    cases = []
    for folder in folders:
        for out in sorted((golden_root / folder).glob("*.out")):
            stem = out.with_suffix("")
            if "." in stem.name:
                continue  # <case>.<library>.out: another library's result, not a case
            optional = {suffix: stem.with_suffix(suffix) for suffix in (".in", ".err", ".code", ".flush")}
            stdout = read_text(out)
            stderr = read_text(optional[".err"]) if optional[".err"].exists() else ""
            case = Case(
                key=f"{folder}/{stem.name}",
                stdin=read_text(optional[".in"]) if optional[".in"].exists() else None,
                stdout=stdout,
                stderr=stderr,
                status=int(read_text(optional[".code"])) if optional[".code"].exists() else 0)
            flushes = []
            if optional[".flush"].exists():
                flushes = flush_points(read_text(optional[".flush"]), stdout, reads_input,
                                       bool(stderr))
            case.segments = segments_of(stdout, flushes)
            case.reasons = [reason for reason in FLUSH_REASONS
                            if any(kind == reason for _, kind in flushes)]
            cases.append(case)
    # The sample run first: the case named sample, or run, or else the first.
    cases.sort(key=lambda case: (case.key.split("/")[-1] not in ("sample", "run"), case.key))
    return cases


def load_programs(root, build, transcripts):
    golden = {}
    for line in read_text(build / "golden.tsv").splitlines():
        name, folders = line.split("\t")
        golden[name] = folders.split(":")
    formatter = HtmlFormatter(linenos="table")
    programs = []
    for line in read_text(build / "programs.tsv").splitlines():
        name, output, _executable, tour_input, folder = line.split("\t")
        main_path = root / folder / "main.cpp"
        main_source = read_text(main_path)
        headers = local_headers(main_path, root)
        sources = [(f"{folder}/main.cpp", main_source)] + [(path, text) for _, path, text in headers]
        by_include = {include: text for include, _, text in headers}
        description = opening_comment(main_source)
        stdin = read_text(tour_input) if tour_input != "-" else None
        programs.append(Program(
            name=name,
            output=output,
            reads_input=tour_input != "-",
            folder=folder,
            description=description,
            summary=first_sentence(description),
            sources=[(path, highlight(text, CppLexer(), formatter)) for path, text in sources],
            transcript=read_text(transcripts / f"{name}.txt"),
            cases=load_cases(root / "tests" / "golden", golden[name], tour_input != "-"),
            compiler_explorer=compiler_explorer_link(
                with_headers_inlined(main_source, by_include), stdin)))
    for before, after in zip(programs, programs[1:]):
        before.next = after
        after.previous = before
    return programs


def stylesheet(here):
    light = HtmlFormatter(style="default").get_style_defs(".highlight")
    dark = HtmlFormatter(style="monokai").get_style_defs(".highlight")
    return (read_text(here / "style.css") + "\n/* Source highlighting, light */\n" + light
            + "\n@media (prefers-color-scheme: dark) {\n" + dark + "\n}\n")


def main():
    root, build, tour_driver, out = (pathlib.Path(arg).resolve() for arg in sys.argv[1:5])
    here = pathlib.Path(__file__).resolve().parent
    with tempfile.TemporaryDirectory() as transcripts:
        tour = subprocess.run([tour_driver, build / "programs.tsv", transcripts],
                              capture_output=True, text=True, check=False)
        if tour.returncode != 0:
            raise SystemExit(f"the tour failed, so the catalogue has no runs to show:\n{tour.stderr}")
        programs = load_programs(root, build, pathlib.Path(transcripts))
    environment = jinja2.Environment(
        loader=jinja2.FileSystemLoader(here / "templates"),
        autoescape=True, undefined=jinja2.StrictUndefined,
        trim_blocks=True, lstrip_blocks=True)
    groups = {}
    for program in programs:
        groups.setdefault(program.folder.split("/")[0], []).append(program)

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
    for program in programs:
        shutil.copy(build / "wasm" / f"{program.name}.js", out / "run")
    (out / "index.html").write_text(
        environment.get_template("index.html.j2").render(groups=groups, count=len(programs)),
        encoding="utf-8")


if __name__ == "__main__":
    main()
