"""The catalogue as a strict HTML parser reads it, checked against what the
tests really run: CTest's own list of golden tests (each page shows a block for
each of its program's tests, byte for byte the file the test compares, and no
other), the flush causes that the flush tests prove, and a compile and run of
the source that each Compiler Explorer link carries, with the build's own
warnings. Every internal link
resolves, nothing is loaded from another host, every page is small, and each
program's run panel is hidden until its script shows it, with the program's
WebAssembly build in the run/ folder both editions share, within its size.
Each edition (its folder, en/ or pl/) is checked on its own, in its language:
its pages say their language and link the same page in the other edition,
and the site's root opens the Polish one.

    test_site.py --site <site folder> --edition <en|pl> --build <build folder>
                 --root <source root> --ctest <ctest> --compiler <c++ compiler>

The pages are read by html5lib into lxml's tree, and queried with CSS
selectors.
"""
import base64
import json
import pathlib
import re
import signal
import subprocess
import sys
import tempfile
import unittest
import urllib.parse
import zipfile

import html5lib

import catalogue  # what the catalogue and its tests share, in lib/python/
import editions  # the editions, and which field holds a text in each, in lib/python/
import exercises  # the reader of exercises.md, in lib/python/
import golden_tests
import manifest  # the build's manifest reader, in lib/python/
import markdown_text  # the project's Markdown reader, in lib/python/
import readme  # the README as a page, and its Polish version, in lib/python/
import site_arguments
import texts  # the teaching texts' reader, in lib/python/


def arguments():
    parser = site_arguments.parser(__doc__, edition=True, ctest=True)
    parser.add_argument("--compiler", required=True, help="the C++ compiler of the build")
    parser.add_argument("--editor", choices=["ON", "OFF"], required=True,
                        help="whether the build gives the pages their editor (SITE_EDITOR)")
    return parser.parse_known_args()


OPTIONS, UNITTEST_ARGUMENTS = arguments()
SITE, BUILD, ROOT = OPTIONS.site, OPTIONS.build, OPTIONS.root
EDITION = OPTIONS.edition
PAGES = SITE / EDITION  # the edition's pages; the stylesheet and run/ are the site's
POLISH = EDITION == "pl"
EDITOR = OPTIONS.editor == "ON"
# What a page says of a changed exit status, in each edition's words: how
# the run ended before the change and how it ends now.
EXIT_STATUS_CHANGED = {"en": "Before: {}; now: {}.", "pl": "Przed zmianą: {}; po zmianie: {}."}


def ended(status):
    """How a page says a run ended, in the edition's words: a negative status
    (Python's -6) is a process killed by that signal, which has no exit
    status, and which bash shows as 128 plus the signal's number."""
    if status >= 0:
        return f"kod wyjścia {status}" if POLISH else f"exit status {status}"
    name = signal.Signals(-status).name
    if POLISH:
        return (f"program zabity sygnałem {-status} ({name}), który kończy program bez "
                f"kodu wyjścia (powłoka taka jak bash pokazuje wtedy {128 - status})")
    return (f"killed by signal {-status} ({name}), which ends a program without an exit "
            f"status (a shell such as bash shows {128 - status})")


def polish_plural(count, one, few, many):
    """The Polish word for count things: 1 przypadek, 2-4 przypadki (but
    12-14 przypadków), 5 and more przypadków, 22 przypadki."""
    if count == 1:
        return one
    if count % 10 in (2, 3, 4) and count % 100 not in (12, 13, 14):
        return few
    return many


def text(path):
    return pathlib.Path(path).read_bytes().decode("utf-8")


def parse(page):
    """The page's root element as a strict HTML5 parser reads it, in lxml's
    tree: any parse error raises."""
    parser = html5lib.HTMLParser(tree=html5lib.getTreeBuilder("lxml"), strict=True,
                                 namespaceHTMLElements=False)
    return parser.parse(page if isinstance(page, bytes) else page.read_bytes(),
                        transport_encoding="utf-8").getroot()


def plain(element):
    return "".join(element.itertext())


def mark_tokens(element):
    """The element's content in order: ("text", text), with a trailing space
    as [ ] and the missing final line feed as <eof>, and ("mark", <flush:cause>,
    whether it is shown at the end of its line); a line's span is looked into."""
    yield "text", element.text or ""
    for child in element:
        classes = child.get("class", "").split()
        if "flush" in classes:
            causes = [name[len("flush-"):] for name in classes
                      if name.startswith("flush-") and name != "flush-line-end"]
            yield "mark", f"<flush:{''.join(causes)}>", "flush-line-end" in classes
        elif "trailing-space" in classes:
            yield "text", f"[{plain(child)}]"
        elif "no-newline" in classes:
            yield "text", "<eof>"
        elif "line" in classes:
            yield from mark_tokens(child)
        else:
            yield "text", plain(child)
        yield "text", child.tail or ""


def marked(element):
    """The element's text with <flush:cause> where a flush mark of that cause
    stands, [ ] around a marked trailing space and <eof> where the missing
    final line feed is marked: what the marks say, in one string. A mark shown
    at the end of a line stands for the point after that line's line feed; one
    that no line feed follows is reported as <misplaced>."""
    parts, waiting = [], []
    for kind, value, *at_line_end in mark_tokens(element):
        if kind == "mark" and at_line_end[0]:
            waiting.append(value)
        elif kind == "mark":
            parts.append(value)
        elif value and waiting:
            if not value.startswith("\n"):
                parts.append("<misplaced>")
            parts.extend([value[:1], *waiting, value[1:]])
            waiting = []
        else:
            parts.append(value)
    if waiting:
        parts.extend(["<misplaced>", *waiting])
    return "".join(parts)


def expected_marks(case):
    """What marked() must give for a case: its .flush (or .out) with the end of
    the program's flush marked <flush:exit> where output is left after the last
    mark, each space before a line feed or at the end bracketed, and <eof>
    where the output lacks its final line feed."""
    out = text(case.out)
    shown = text(case.flush) if case.flush else out
    if case.flush and out and not re.search(r"<flush:\w+>$", shown):
        shown += "<flush:exit>"
    shown = re.sub(r" (?=(?:<flush:\w+>)*(\n|$))", "[ ]", shown)
    if out and not out.endswith("\n"):
        shown += "<eof>"
    return shown


class Pages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.build_manifest = manifest.load(BUILD / "manifest.tsv")
        cls.tests = golden_tests.listed(OPTIONS.ctest, BUILD, "golden")
        cls.trees = {page.name: parse(page) for page in PAGES.glob("*.html")}

    def blocks(self, page):
        """The page's case blocks, by the name of the test each shows."""
        return {pre.get("data-test"): pre for pre in self.trees[page].cssselect("pre[data-test]")}

    def test_every_program_has_a_page_linked_from_the_index(self):
        links = {a.get("href") for a in self.trees["index.html"].cssselect("a")}
        for program in self.build_manifest.programs:
            with self.subTest(program=program.name):
                self.assertIn(f"{program.name}.html", self.trees)
                self.assertIn(f"{program.name}.html", links)

    def test_the_pages_show_exactly_the_golden_tests_ctest_runs(self):
        self.assertTrue(self.tests, "CTest lists no golden test")
        shown = {}
        for page in self.trees:
            for test, pre in self.blocks(page).items():
                self.assertNotIn(test, shown, f"{test} is shown twice")
                shown[test] = (page, pre)
        self.assertEqual(sorted(shown), sorted(self.tests))
        for test, definitions in self.tests.items():
            page, pre = shown[test]
            with self.subTest(test=test):
                self.assertEqual(page, f"{test.split('.')[1]}.html")
                self.assertEqual(plain(pre), text(definitions["OUT"]))
                self.assertEqual(pre.get("lang"), "pl")

    def test_marks_show_each_flush_and_its_cause_trailing_spaces_and_a_missing_line_feed(self):
        for program in self.build_manifest.programs:
            blocks = self.blocks(f"{program.name}.html")
            for case in self.build_manifest.cases_of(program.name):
                with self.subTest(case=case.id):
                    self.assertEqual(marked(blocks[f"golden.{case.id}"]), expected_marks(case))

    def test_an_endl_mark_stands_at_the_end_of_the_line_it_ended(self):
        # std::endl flushes right after its line feed: the mark is shown
        # before it, at the end of that line, never at the next line's start.
        shown = 0
        for page in self.trees:
            for pre in self.blocks(page).values():
                for mark in pre.cssselect("span.flush-endl"):
                    self.assertIn("flush-line-end", mark.get("class").split(), page)
                    shown += 1
        self.assertGreater(shown, 0)

    def test_each_mark_and_legend_tells_its_cause_as_the_table_of_causes_does(self):
        causes = self.build_manifest.flush_causes
        letters = [cause.letter for cause in causes.values()]
        self.assertEqual(len(set(letters)), len(letters), "two causes with one letter")
        css = text(SITE / "style.css")
        for name, cause in causes.items():
            with self.subTest(cause=name):
                self.assertIn(f'.flush-{name}::before {{ content: "{cause.letter}"; }}', css)
        for program in self.build_manifest.programs:
            for block in self.trees[f"{program.name}.html"].cssselect("div.case-block"):
                with self.subTest(case=block.get("data-test")):
                    shown = []
                    for mark in block.cssselect("pre span.flush"):
                        name, = (name[len("flush-"):] for name in mark.get("class").split()
                                 if name.startswith("flush-") and name != "flush-line-end")
                        self.assertEqual(mark.get("aria-label"),
                                         editions.text(causes[name], "label", EDITION))
                        shown.append(name)
                    legend = [(item.cssselect("span.flush")[0].get("class"), plain(item).strip())
                              for item in block.cssselect("ul.legend li")]
                    self.assertEqual(legend, [
                        (f"flush flush-{name}", editions.text(cause, "sentence", EDITION))
                        for name, cause in causes.items() if name in shown])

    def test_cases_without_flush_data_say_so_and_the_others_do_not(self):
        for program in self.build_manifest.programs:
            blocks = {block.get("data-test"): block for block in
                      self.trees[f"{program.name}.html"].cssselect("div.case-block")}
            for case in self.build_manifest.cases_of(program.name):
                with self.subTest(case=case.id):
                    notes = blocks[f"golden.{case.id}"].cssselect("p.no-flush-data")
                    self.assertEqual(len(notes), 0 if case.flush else 1)

    def test_a_case_that_differs_on_windows_shows_what_windows_prints_and_no_other_does(self):
        shown = 0
        for program in self.build_manifest.programs:
            blocks = {block.get("data-test"): block for block in
                      self.trees[f"{program.name}.html"].cssselect("div.case-block")}
            for case in self.build_manifest.cases_of(program.name):
                with self.subTest(case=case.id):
                    windows = blocks[f"golden.{case.id}"].cssselect("div.windows-bytes")
                    if (case.windows_out, case.windows_err, case.windows_status) == (
                            case.out, case.err, case.status):
                        self.assertEqual(windows, [])
                        continue
                    block, = windows
                    outputs = [plain(pre) for pre in block.cssselect("pre")]
                    want = [text(path) for path, common in
                            ((case.windows_out, case.out), (case.windows_err, case.err))
                            if path != common]
                    self.assertEqual(outputs, want)
                    self.assertEqual(block.get("data-windows-test"), f"windows.{case.id}")
                    shown += 1
        # The grade programs' cases that average no grades print nan there.
        self.assertGreater(shown, 0)

    def test_every_page_shows_what_to_notice_and_every_case_its_sentence(self):
        for program in self.build_manifest.programs:
            tree = self.trees[f"{program.name}.html"]
            with self.subTest(program=program.name):
                written = editions.text(program, "notes", EDITION)
                self.assertIsNotNone(written, "no text of what to notice")
                notes, = tree.cssselect("section.notes")
                shown = "".join(plain(child) for child in notes
                                if child.tag != "h2")
                # README.pl.md opens with the program's description, which
                # the page shows above the notes.
                description, said = (texts.translated_description(text(written), written, "pl")
                                     if POLISH
                                     else (None, text(written)))
                self.assertEqual("".join(shown.split()), "".join(
                    texts.plain_text(said, written).split()))
                shown_description, = tree.cssselect("p.description")
                if POLISH:
                    self.assertEqual(plain(shown_description).split(),
                                     texts.plain_text(description, written).split())
                    self.assertIsNone(shown_description.get("lang"))
            blocks = {block.get("data-test"): block for block in tree.cssselect("div.case-block")}
            for case in self.build_manifest.cases_of(program.name):
                with self.subTest(case=case.id):
                    sentence = editions.text(case, "why", EDITION)
                    self.assertTrue(sentence, "a case without its sentence")
                    why, = blocks[f"golden.{case.id}"].cssselect("p.why")
                    self.assertEqual("".join(plain(why).split()),
                                     "".join(texts.plain_text(sentence, case.out).split()))

    def test_every_link_within_the_site_reaches_an_id_on_its_page(self):
        reached = 0
        for page, tree in self.trees.items():
            for link in tree.cssselect("a"):
                address = link.get("href", "")
                target, _, fragment = address.partition("#")
                if not fragment or urllib.parse.urlparse(address).scheme:
                    continue
                with self.subTest(page=page, link=address):
                    ids = {element.get("id")
                           for element in self.trees[target or page].cssselect("[id]")}
                    self.assertIn(fragment, ids)
                    reached += 1
        self.assertGreater(reached, 0)

    def test_glossary_gives_each_term_its_polish_name_and_the_texts_link_their_first_use(self):
        glossary = self.trees["glossary.html"]
        rows = texts.read_glossary(ROOT / "site" / "glossary.tsv")
        # Each edition defines the term by its own language's name, and
        # gives the other language's beside it.
        beside, = (language for language in editions.EDITIONS if language != EDITION)
        (named, explained), (other, _) = (texts.GLOSSARY_COLUMNS[language]
                                          for language in (EDITION, beside))
        terms = {plain(dfn): dfn for dfn in glossary.cssselect("dfn")}
        self.assertEqual(sorted(terms), sorted(row[named] for row in rows))
        others = {plain(span) for span in glossary.cssselect(f'dt span[lang="{beside}"]')}
        self.assertEqual(others, {row[other] for row in rows})
        explanations = [plain(dd) for dd in glossary.cssselect("dd")]
        self.assertEqual(explanations, [row[explained] for row in rows])
        self.assertIn("glossary.html",
                      {a.get("href") for a in self.trees["index.html"].cssselect("a")})
        for program in self.build_manifest.programs:
            notes, = self.trees[f"{program.name}.html"].cssselect("section.notes")
            linked = [a.get("href") for a in notes.cssselect("a.term")]
            with self.subTest(program=program.name):
                self.assertEqual(len(linked), len(set(linked)), "a term linked twice")
                for code in notes.cssselect("code"):
                    self.assertEqual(code.cssselect("a"), [], "a link inside code")
        # The Polish notes link a term by its inflected form ("na stercie"),
        # to the same entry as the English.
        self.assertIn("glossary.html#term-free-store", [
            a.get("href") for a in self.trees["grades_raw.html"].cssselect("a.term")])

    def test_exercises_show_their_change_and_hide_the_answer_naming_the_cases_that_change(self):
        for program in self.build_manifest.programs:
            tree = self.trees[f"{program.name}.html"]
            shown_exercises = tree.cssselect("div.exercise")
            written = exercises.read(program.exercises) if program.exercises else []
            with self.subTest(program=program.name):
                self.assertEqual(len(shown_exercises), len(written))
            ids = {case.key: case.anchor for case in self.build_manifest.cases_of(program.name)}
            for shown, exercise in zip(shown_exercises, written):
                with self.subTest(program=program.name, exercise=exercise.title):
                    replace, with_ = (plain(pre) for pre in shown.cssselect("pre.change"))
                    self.assertEqual(replace, exercise.replace)
                    self.assertEqual(with_, exercise.with_)
                    answer, = shown.cssselect("details")
                    self.assertIsNone(answer.get("open"))
                    # The answer names, as links, exactly the cases that the
                    # exercise's test finds changed.
                    listed, = answer.cssselect("p.changes")
                    linked = [a.get("href") for a in listed.cssselect("a")]
                    self.assertEqual(linked, [f"#{ids[key]}" for key in exercise.changes])

    def test_each_answer_shows_what_the_changed_program_printed_in_each_case_it_changes(self):
        # The bytes come from the build's runs of the changed programs
        # (cmake/Exercises.cmake), the cases from the exercise's Changes line.
        for program in self.build_manifest.programs:
            tree = self.trees[f"{program.name}.html"]
            written = exercises.read(program.exercises) if program.exercises else []
            expected = {case.key: case for case in self.build_manifest.cases_of(program.name)}
            for number, (shown, exercise) in enumerate(
                    zip(tree.cssselect("div.exercise"), written), start=1):
                with self.subTest(program=program.name, exercise=exercise.title):
                    answer, = shown.cssselect("details")
                    blocks = shown.cssselect("pre[data-exercise-output]")
                    self.assertEqual(answer.cssselect("pre[data-exercise-output]"), blocks,
                                     "a changed output outside the answer")
                    self.assertEqual(sorted(pre.get("data-exercise-output") for pre in blocks),
                                     sorted(exercise.changes))
                    folder = exercises.run_folder(BUILD, program.name, number)
                    for part in answer.cssselect("div.exercise-output"):
                        now, = part.cssselect("pre[data-exercise-output]")
                        key = now.get("data-exercise-output")
                        run = exercises.read_run(folder, key)
                        self.assertEqual(plain(now), run.stdout.decode("utf-8"), key)
                        outputs = [plain(pre) for pre in part.cssselect("pre")]
                        case = expected[key]
                        # Before it, what the case expects; after them, standard
                        # error before and now where it changes.
                        self.assertEqual(outputs[0], text(case.out), key)
                        want_err = text(case.err)
                        if run.stderr.decode("utf-8") != want_err:
                            self.assertEqual(outputs[2:], [want_err, run.stderr.decode("utf-8")],
                                             key)
                        else:
                            self.assertEqual(len(outputs), 2, key)
                        status = case.status
                        said = [plain(p) for p in part.cssselect("p")
                                if p.cssselect("strong")]
                        self.assertEqual(said, [] if run.status == status else [
                            EXIT_STATUS_CHANGED[EDITION].format(ended(status), ended(run.status))],
                            key)
                        self.assertNotRegex(" ".join(said), r"[-−]\d", key)

    def test_the_terminal_shows_the_command_the_typed_answers_and_the_prompt_after_last_byte(self):
        for program in self.build_manifest.programs:
            with self.subTest(program=program.name):
                tree = self.trees[f"{program.name}.html"]
                terminal, = tree.cssselect("pre.terminal")
                children = terminal.cssselect("*")
                self.assertEqual(children[1].get("data-command"), f"$ ./{program.name}")
                # The prompt comes last, right after the last byte.
                self.assertIn("shell-prompt", children[-1].get("class", ""))
                self.assertFalse(children[-1].tail)
                shown = plain(terminal)
                typed = [plain(kbd) for kbd in terminal.cssselect("kbd")]
                if program.input:
                    self.assertEqual(shown, text(program.screen))
                    self.assertEqual(typed, text(program.input).splitlines())
                else:
                    self.assertEqual(typed, [])
                    sample, = (case for case in self.build_manifest.cases_of(program.name)
                               if case.id == program.sample)
                    self.assertEqual(shown, text(sample.out))

    def test_every_page_has_previous_and_next_at_its_top_and_bottom(self):
        names = [program.name for program in self.build_manifest.programs]
        for number, name in enumerate(names):
            tree = self.trees[f"{name}.html"]
            navs = list(tree.cssselect("nav"))
            with self.subTest(program=name):
                self.assertEqual(len(navs), 2)
                for nav in navs:
                    links = {a.get("rel"): a.get("href") for a in nav.cssselect("a[rel]")}
                    expected = {}
                    if number:
                        expected["prev"] = f"{names[number - 1]}.html"
                    if number + 1 < len(names):
                        expected["next"] = f"{names[number + 1]}.html"
                    self.assertEqual(links, expected)

    def test_input_programs_show_the_sample_dialogue_and_the_others_say_why_not(self):
        for program in self.build_manifest.programs:
            with self.subTest(program=program.name):
                tree = self.trees[f"{program.name}.html"]
                outputs = [plain(pre) for pre in tree.cssselect("pre")]
                if program.input:
                    self.assertIn(text(program.screen), outputs)
                else:
                    notes = [plain(p) for p in tree.cssselect("p.at-terminal")]
                    self.assertEqual(len(notes), 1)
                    sample = next(case for case in self.build_manifest.cases_of(program.name)
                                  if case.id == program.sample)
                    self.assertIn(sample.key, notes[0])

    def test_listings_show_each_source_whole_each_line_with_its_number_a_screen_reader_skips(self):
        for program in self.build_manifest.programs:
            listings = self.trees[f"{program.name}.html"].cssselect("div.source")
            with self.subTest(program=program.name):
                self.assertEqual(len(listings), len(program.sources))
                for listing, path in zip(listings, program.sources):
                    source = text(ROOT / path)
                    lines = listing.cssselect("span.code-line")
                    self.assertEqual(len(lines), source.count("\n"))
                    for number, (line, written) in enumerate(
                            zip(lines, source.splitlines(keepends=True)), start=1):
                        first = line[0]
                        self.assertEqual(first.get("class"), "line-number")
                        self.assertEqual(first.get("aria-hidden"), "true")
                        self.assertEqual(plain(first), str(number))
                        self.assertEqual(plain(line)[len(str(number)):], written)

    def test_compiler_explorer_link_compiles_and_prints_the_golden_bytes(self):
        for program in self.build_manifest.programs:
            with self.subTest(program=program.name):
                links = [a.get("href") for a in self.trees[f"{program.name}.html"].cssselect(
                    'a[href^="https://godbolt.org/clientstate/"]')]
                self.assertEqual(len(links), 1)
                state = json.loads(base64.urlsafe_b64decode(links[0].rsplit("/", 1)[1]))
                session = state["sessions"][0]
                executor = session["executors"][0]
                options = executor["compiler"]["options"].split()
                self.assertIn("-std=c++17", options)
                # The build's own warnings, which the program compiles without.
                self.assertLessEqual(set(self.build_manifest.build.warnings), set(options))
                sample = self.tests[f"golden.{program.sample}"]
                self.assertEqual(executor["stdin"], text(sample["IN"]) if sample["IN"] else "")
                with tempfile.TemporaryDirectory() as work:
                    source = pathlib.Path(work) / "program.cpp"
                    source.write_bytes(session["source"].encode("utf-8"))
                    executable = pathlib.Path(work) / "program"
                    compiled = subprocess.run(
                        [OPTIONS.compiler, *options, "-Werror", "-o", executable, source],
                        capture_output=True, text=True, check=False)
                    self.assertEqual(compiled.returncode, 0, compiled.stderr)
                    run = subprocess.run([executable], input=executor["stdin"].encode("utf-8"),
                                         capture_output=True, timeout=30, check=False)
                self.assertEqual(run.stdout, pathlib.Path(sample["OUT"]).read_bytes())
                self.assertEqual(run.returncode, golden_tests.read(sample, "STATUS"))

    def test_an_output_starting_with_a_line_feed_keeps_it(self):
        # An HTML parser drops a line feed that comes first in a <pre>.
        environment = catalogue.environment(ROOT / "site" / "templates",
                                            self.build_manifest.flush_causes)
        page = environment.get_template("output.html.j2").module
        for output in ("\nPo pustej linii\n", "\n\n", "Bez pustej linii\n"):
            with self.subTest(output=output):
                html = f"<!DOCTYPE html><title>t</title>{page.output(output, 'label')}"
                pre, = parse(html.encode("utf-8")).cssselect("pre")
                self.assertEqual(plain(pre), output)

    def test_internal_links_resolve(self):
        for page, tree in self.trees.items():
            for element in tree.cssselect("[href], [src]"):
                reference = element.get("href") or element.get("src")
                if urllib.parse.urlparse(reference).scheme:
                    continue
                with self.subTest(page=page, link=reference):
                    self.assertTrue((PAGES / (reference.partition("#")[0] or page)).is_file())

    def test_nothing_loads_from_another_host(self):
        for page, tree in self.trees.items():
            for element in tree.cssselect("[src], link[href]"):
                loads = element.get("src") or element.get("href")
                with self.subTest(page=page, resource=loads):
                    self.assertFalse(urllib.parse.urlparse(loads).scheme)
                    self.assertFalse(loads.startswith("//"))
            # The run panel's script is the only one, and only on a program's
            # page, with the editor's before it where the site has an editor.
            scripts = [script.get("src") for script in tree.cssselect("script")]
            self.assertEqual(scripts, [] if page in ("index.html", "glossary.html", "readme.html")
                             else ["../run/editor.js", "../run/panel.js"] if EDITOR
                             else ["../run/panel.js"], page)
        css = text(SITE / "style.css")
        self.assertNotRegex(css, r"url\(|@import")

    def test_pages_declare_utf8_and_stay_small(self):
        for page, tree in self.trees.items():
            with self.subTest(page=page):
                charsets = [meta.get("charset") for meta in tree.cssselect("meta")]
                self.assertIn("utf-8", charsets)
                # Each page within 150 kB: the grade programs' pages, the
                # largest, carry 24 cases, each with its sentence, and their
                # exercises' answers show up to 7 changed cases before and now.
                self.assertLessEqual((PAGES / page).stat().st_size, 150_000)
                self.assertTrue(tree.cssselect("main"))
                self.assertTrue(tree.cssselect("nav"))

    def test_run_panel_is_hidden_until_its_script_shows_it_and_loads_its_program_later(self):
        for program in self.build_manifest.programs:
            name = program.name
            with self.subTest(program=name):
                panels = self.trees[f"{name}.html"].cssselect("section.run-panel")
                self.assertEqual(len(panels), 1)
                # Without JavaScript the page shows what it showed before.
                self.assertIsNotNone(panels[0].get("hidden"))
                # The program's own script is named, not loaded, by the page.
                self.assertEqual(panels[0].get("data-script"), f"../run/{name}.js")
                self.assertTrue((SITE / "run" / f"{name}.js").is_file())
                self.assertNotIn(f"run/{name}.js", text(PAGES / f"{name}.html").replace(
                    f'data-script="../run/{name}.js"', ""))

    def test_each_page_says_its_language_and_leads_to_the_same_page_in_the_other(self):
        others = [language for language in editions.EDITIONS if language != EDITION]
        self.assertTrue(others)
        self.assertEqual(sorted(self.trees), sorted(page.name for page in
                                                    (SITE / others[0]).glob("*.html")))
        for page, tree in self.trees.items():
            with self.subTest(page=page):
                self.assertEqual(tree.get("lang"), EDITION)
                alternates = {link.get("hreflang"): link.get("href")
                              for link in tree.cssselect('link[rel="alternate"]')}
                self.assertEqual(alternates, {language: f"../{language}/{page}"
                                              for language in editions.EDITIONS})
                switch = {a.get("hreflang"): (a.get("href"), a.get("lang"))
                          for a in tree.cssselect("header a[hreflang]")}
                self.assertEqual(switch, {language: (f"../{language}/{page}", language)
                                          for language in others})

    def test_the_site_root_opens_the_polish_edition_and_links_both(self):
        root = parse(SITE / "index.html")
        self.assertEqual(root.get("lang"), "pl")
        refresh, = root.cssselect('meta[http-equiv="refresh"]')
        self.assertEqual(refresh.get("content"), "0; url=pl/index.html")
        self.assertEqual({a.get("href") for a in root.cssselect("a")},
                         {"pl/index.html", "en/index.html"})

    def test_the_count_of_unusual_cases_is_said_as_the_language_says_it(self):
        counted = 0
        for program in self.build_manifest.programs:
            more = len(self.build_manifest.cases_of(program.name)) - 1
            # The summary's own words, without what it says only when printed.
            summaries = [summary.text for summary
                         in self.trees[f"{program.name}.html"].cssselect("details > summary")
                         if summary.getparent().get("class") is None]
            with self.subTest(program=program.name):
                if not more:
                    self.assertEqual(summaries, [])
                    continue
                counted += 1
                self.assertEqual(summaries, [
                    f"Nietypowe dane wejściowe: jeszcze {more} "
                    + polish_plural(more, "przypadek", "przypadki", "przypadków")
                    if POLISH else
                    f"Unusual input: {more} more case" + ("s" if more > 1 else "")])
        self.assertGreater(counted, 0)

    def test_program_scripts_stay_small(self):
        scripts = sorted((SITE / "run").glob("*.js"))
        names = {program.name for program in self.build_manifest.programs}
        # The editor's: its script, its CodeMirror and each program's files
        # and cases, the compiler's workers and the pieces of the compiler,
        # loaded in turn.
        pieces = {script.stem for script in scripts if re.fullmatch(r"compiler-\d+", script.stem)}
        editor = ({"editor", "codemirror", "compiler"} | {f"edit-{name}" for name in names}
                  | pieces if EDITOR else set())
        self.assertEqual(EDITOR, bool(pieces))
        self.assertEqual({script.stem for script in scripts}, names | {"panel"} | editor)
        for script in scripts:
            with self.subTest(script=script.name):
                # A piece is at most 4 MiB of base64 with its call around it.
                # CodeMirror, minified with its licences, loaded on Edit only,
                # is about 440 kB; unminified it would be about three times that.
                self.assertLessEqual(script.stat().st_size,
                                     4 * 1024 * 1024 + 100 if script.stem in pieces
                                     else 500_000 if script.stem == "codemirror" else 400_000)


class Downloads(unittest.TestCase):
    """What a learner takes away: each program's source files, the licence,
    the README, the handouts and the whole site in a zip."""

    @classmethod
    def setUpClass(cls):
        cls.build_manifest = manifest.load(BUILD / "manifest.tsv")
        cls.trees = {page.name: parse(page) for page in PAGES.glob("*.html")}

    def test_each_page_links_its_sources_saved_at_their_paths_in_the_code(self):
        for program in self.build_manifest.programs:
            tree = self.trees[f"{program.name}.html"]
            with self.subTest(program=program.name):
                linked = {a.get("href") for a in tree.cssselect('a[href^="../source/"]')}
                self.assertEqual(linked, {f"../source/{path.as_posix()}"
                                          for path in program.sources}
                                 | {f"../source/{program.name}.zip",
                                    f"../source/start/{program.name}.cpp"})
                for path in program.sources:
                    self.assertEqual((SITE / "source" / path).read_bytes(),
                                     (ROOT / path).read_bytes())
                self.assertTrue(tree.cssselect(
                    f'p.folder a[href^="../source/{program.folder.as_posix()}/"]'))

    def test_a_saved_source_compiles_where_it_was_saved(self):
        # The shared header is saved beside its programs' folders, where
        # their #include finds it.
        main, *_ = self.build_manifest.program("grades_raw").sources
        with tempfile.TemporaryDirectory() as work:
            compiled = subprocess.run(
                [OPTIONS.compiler, "-std=c++17", *self.build_manifest.build.warnings, "-Werror",
                 "-fsyntax-only", SITE / "source" / main],
                capture_output=True, text=True, cwd=work, check=False)
        self.assertEqual(compiled.returncode, 0, compiled.stderr)

    def test_each_pages_zip_compiles_by_its_command_and_the_program_prints_its_sample(self):
        # What a learner does: save the zip, unpack it, run the command in
        # the folder the page names (with this build's compiler, warnings
        # as errors), and run the program on its sample's input.
        for program in self.build_manifest.programs:
            paragraph, = self.trees[f"{program.name}.html"].cssselect("p.compile")
            archive, = (a.get("href") for a in paragraph.cssselect("a[download]"))
            folder, command = (plain(code) for code in paragraph.cssselect("code"))
            sample, = (case for case in self.build_manifest.cases_of(program.name)
                       if case.id == program.sample)
            with self.subTest(program=program.name), tempfile.TemporaryDirectory() as work:
                with zipfile.ZipFile(PAGES / archive) as unpacked:
                    unpacked.extractall(work)
                compiler, *options = command.split()
                self.assertEqual(compiler, "g++")
                compiled = subprocess.run([OPTIONS.compiler, *options, "-Werror"],
                                          cwd=pathlib.Path(work) / folder,
                                          capture_output=True, text=True, check=False)
                self.assertEqual(compiled.returncode, 0, compiled.stderr)
                ran = subprocess.run([pathlib.Path(work) / folder / program.name],
                                     input=sample.input.read_bytes() if sample.input else b"",
                                     capture_output=True, timeout=30, check=False)
                self.assertEqual(ran.stdout, sample.out.read_bytes())

    def test_each_page_offers_a_starter_of_its_includes_that_compiles_and_its_check(self):
        for program in self.build_manifest.programs:
            section, = self.trees[f"{program.name}.html"].cssselect("section.write-it")
            link, = section.cssselect('a[download="main.cpp"]')
            with self.subTest(program=program.name), tempfile.TemporaryDirectory() as work:
                given = (PAGES / link.get("href")).read_text(encoding="utf-8")
                includes = [line for line in text(ROOT / program.sources[0]).splitlines()
                            if line.startswith("#include")]
                self.assertEqual(given.splitlines()[:len(includes)], includes)
                self.assertEqual(given.splitlines()[len(includes):],
                                 ([""] if includes else []) + ["int main() {", "    return 0;",
                                                               "}"])
                # It compiles as the program does, its headers found from its
                # folder, as sprawdz finds them.
                saved = pathlib.Path(work) / "main.cpp"
                saved.write_text(given, encoding="utf-8")
                compiled = subprocess.run(
                    [OPTIONS.compiler, "-std=c++17", *self.build_manifest.build.warnings,
                     "-Werror", "-iquote", SITE / "source" / program.folder, "-fsyntax-only",
                     saved], capture_output=True, text=True, check=False)
                self.assertEqual(compiled.returncode, 0, compiled.stderr)
                self.assertIn(f"build/tour/sprawdz {program.name} ",
                              [plain(code) for code in section.cssselect("code")][-1])

    def test_every_page_names_the_licence_in_its_footer_and_links_the_handouts(self):
        self.assertEqual((SITE / "LICENSE.txt").read_bytes(), (ROOT / "LICENSE").read_bytes())
        # Each edition links its own handouts, beside its pages.
        handouts = (PAGES / "handout.pdf").is_file()
        for page, tree in self.trees.items():
            with self.subTest(page=page):
                footer, = tree.cssselect("footer")
                linked = [a.get("href") for a in footer.cssselect("a")]
                self.assertIn("../LICENSE.txt", linked)
                self.assertIn("MIT", plain(footer))
                self.assertEqual("handout.pdf" in linked and "handout-answers.pdf" in linked,
                                 handouts)

    def test_the_index_links_the_zip_the_readme_and_the_handouts_in_its_text(self):
        linked = [a.get("href") for a in self.trees["index.html"].cssselect("main a")]
        self.assertIn("../polskie-programy.zip", linked)
        self.assertIn("readme.html", linked)
        if (PAGES / "handout.pdf").is_file():
            self.assertIn("handout.pdf", linked)
            self.assertIn("handout-answers.pdf", linked)

    def test_the_readme_page_shows_the_readme_in_its_language_with_every_command(self):
        # README.md in English, README.pl.md in Polish, in the page's own
        # language, each heading with the id of README.md's heading at its
        # place, so that a link to a section leads to the same place in both.
        source = ROOT / ("README.md" if EDITION == "en" else f"README.{EDITION}.md")
        page = self.trees["readme.html"]
        self.assertIsNone(page.cssselect("div.readme")[0].get("lang"))
        shown = [plain(pre) for pre in page.cssselect("pre")]
        commands = [token.content for token in
                    markdown_text.document_parser().parse(text(source))
                    if token.type in ("code_block", "fence")]
        # The README's two commands, the tour and the tests.
        self.assertIn("cmake --workflow --preset tour\n", commands)
        self.assertIn("cmake --workflow --preset test\n", commands)
        self.assertEqual([block for block in commands if block not in shown], [])
        headings = [(h.get("id"), plain(h)) for h in page.cssselect("h2")]
        self.assertEqual([words for _, words in headings],
                         re.findall(r"(?m)^## (.*)$", text(source)))
        self.assertEqual([name for name, _ in headings],
                         [readme.heading_id(words) for words in
                          re.findall(r"(?m)^## (.*)$", text(ROOT / "README.md"))])

    def test_the_zip_holds_the_whole_site_in_one_folder(self):
        with zipfile.ZipFile(SITE / "polskie-programy.zip") as archive:
            held = {name for name in archive.namelist() if not name.endswith("/")}
            self.assertEqual(archive.read("polskie-programy/index.html"),
                             (SITE / "index.html").read_bytes())
        files = {f"polskie-programy/{path.relative_to(SITE).as_posix()}"
                 for path in SITE.rglob("*") if path.is_file()}
        self.assertEqual(held, files - {"polskie-programy/polskie-programy.zip"})


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + UNITTEST_ARGUMENTS, verbosity=2)
