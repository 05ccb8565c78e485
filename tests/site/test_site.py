"""The catalogue as a strict HTML parser reads it: every page valid, every
golden case on its program's page byte for byte with its marks where the
.flush file and the text put them, every internal link resolving, nothing
loaded from another host, every page small, and each program's run panel
hidden until its script shows it, with the program's WebAssembly build beside
the page, within its size.

    test_site.py <site folder> <build folder> <source root>
"""
import base64
import json
import pathlib
import re
import sys
import unittest
import urllib.parse

import html5lib

SITE, BUILD, ROOT = (pathlib.Path(arg) for arg in sys.argv[1:4])
GOLDEN = ROOT / "tests" / "golden"
NS = "{http://www.w3.org/1999/xhtml}"
FLUSH = "<flush>"


def text(path):
    return path.read_bytes().decode("utf-8")


def programs():
    """(name, tour input or None, folder) for every line of programs.tsv."""
    rows = []
    for line in text(BUILD / "programs.tsv").splitlines():
        name, _output, _executable, tour_input, folder = line.split("\t")
        rows.append((name, None if tour_input == "-" else pathlib.Path(tour_input), folder))
    return rows


def golden_cases(name):
    """Every golden case of a program, as (key, path without suffix)."""
    for line in text(BUILD / "golden.tsv").splitlines():
        program, folders = line.split("\t")
        if program == name:
            return [(f"{folder}/{out.stem}", out.with_suffix(""))
                    for folder in folders.split(":")
                    for out in sorted((GOLDEN / folder).glob("*.out"))
                    if "." not in out.stem]
    raise AssertionError(f"golden.tsv does not list {name}")


def parse(page):
    """The page as a strict HTML5 parser reads it: any parse error raises."""
    return html5lib.HTMLParser(strict=True, namespaceHTMLElements=True).parse(
        page.read_bytes(), transport_encoding="utf-8")


def plain(element):
    return "".join(element.itertext())


def marked(element):
    """The element's text with <flush> where a flush mark stands, [ ] around a
    marked trailing space and <eof> where the missing final line feed is
    marked: what the marks say, in one string."""
    parts = [element.text or ""]
    for child in element:
        classes = child.get("class", "").split()
        inner = plain(child)
        if "flush" in classes:
            parts.append(FLUSH)
        elif "trailing-space" in classes:
            parts.append(f"[{inner}]")
        elif "no-newline" in classes:
            parts.append("<eof>")
        else:
            parts.append(inner)
        parts.append(child.tail or "")
    return "".join(parts)


def expected_marks(case):
    """What marked() must give for a case: its .flush (or .out) with each space
    before a line feed or at the end bracketed, and <eof> where the output
    lacks its final line feed."""
    flush = case.with_suffix(".flush")
    out = text(case.with_suffix(".out"))
    shown = text(flush) if flush.exists() else out
    shown = re.sub(r" (?=(?:<flush>)*(\n|$))", "[ ]", shown)
    if out and not out.endswith("\n"):
        shown += "<eof>"
    return shown


class Pages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.trees = {page.name: parse(page) for page in SITE.glob("*.html")}

    def pre(self, page, key):
        found = [pre for pre in self.trees[page].iter(f"{NS}pre") if pre.get("data-case") == key]
        self.assertEqual(len(found), 1, f"{page} has {len(found)} outputs of {key}")
        return found[0]

    def test_every_program_has_a_page_linked_from_the_index(self):
        links = {a.get("href") for a in self.trees["index.html"].iter(f"{NS}a")}
        for name, _, _ in programs():
            with self.subTest(program=name):
                self.assertIn(f"{name}.html", self.trees)
                self.assertIn(f"{name}.html", links)

    def test_every_golden_case_is_on_its_page_exactly(self):
        for name, _, _ in programs():
            for key, case in golden_cases(name):
                with self.subTest(case=key, program=name):
                    pre = self.pre(f"{name}.html", key)
                    self.assertEqual(plain(pre), text(case.with_suffix(".out")))
                    self.assertEqual(pre.get("lang"), "pl")

    def test_marks_show_flushes_trailing_spaces_and_a_missing_line_feed(self):
        for name, _, _ in programs():
            for key, case in golden_cases(name):
                with self.subTest(case=key):
                    self.assertEqual(marked(self.pre(f"{name}.html", key)), expected_marks(case))

    def test_input_programs_show_the_sample_dialogue_of_the_tour(self):
        for name, tour_input, _ in programs():
            if tour_input is None:
                continue
            with self.subTest(program=name):
                screen = text(tour_input.with_suffix(".screen"))
                shown = [plain(pre) for pre in self.trees[f"{name}.html"].iter(f"{NS}pre")]
                self.assertIn(screen, shown)

    def test_compiler_explorer_link_carries_the_whole_program(self):
        for name, tour_input, folder in programs():
            with self.subTest(program=name):
                links = [a.get("href") for a in self.trees[f"{name}.html"].iter(f"{NS}a")
                         if a.get("href", "").startswith("https://godbolt.org/clientstate/")]
                self.assertEqual(len(links), 1)
                encoded = links[0].rsplit("/", 1)[1]
                state = json.loads(base64.urlsafe_b64decode(encoded))
                session = state["sessions"][0]
                main = ROOT / folder / "main.cpp"
                whole = re.sub(r'^#include "([^"]+)"\n', lambda m: text(main.parent / m.group(1)),
                               text(main), flags=re.M)
                self.assertEqual(session["source"], whole)
                self.assertIn("-std=c++17", session["executors"][0]["compiler"]["options"])
                self.assertTrue(session["compilers"][0]["id"].startswith("g"))
                self.assertEqual(session["executors"][0]["stdin"],
                                 text(tour_input) if tour_input else "")

    def test_internal_links_resolve(self):
        for page, tree in self.trees.items():
            ids = {element.get("id") for element in tree.iter() if element.get("id")}
            for element in tree.iter():
                reference = element.get("href") or element.get("src")
                if not reference or urllib.parse.urlparse(reference).scheme:
                    continue
                with self.subTest(page=page, link=reference):
                    target, _, fragment = reference.partition("#")
                    if target:
                        self.assertTrue((SITE / target).is_file())
                    if fragment and not target:
                        self.assertIn(fragment, ids)

    def test_nothing_loads_from_another_host(self):
        for page, tree in self.trees.items():
            for element in tree.iter():
                tag = element.tag.replace(NS, "")
                loads = element.get("src") or (element.get("href") if tag == "link" else None)
                if loads:
                    with self.subTest(page=page, resource=loads):
                        self.assertFalse(urllib.parse.urlparse(loads).scheme)
                        self.assertFalse(loads.startswith("//"))
            # The run panel's script is the only one, and only on a program's page.
            scripts = [script.get("src") for script in tree.iter(f"{NS}script")]
            self.assertEqual(scripts, [] if page == "index.html" else ["run/panel.js"], page)
        css = text(SITE / "style.css")
        self.assertNotRegex(css, r"url\(|@import")

    def test_pages_declare_utf8_and_stay_small(self):
        css = (SITE / "style.css").stat().st_size
        for page, tree in self.trees.items():
            with self.subTest(page=page):
                charsets = [meta.get("charset") for meta in tree.iter(f"{NS}meta")]
                self.assertIn("utf-8", charsets)
                self.assertLessEqual((SITE / page).stat().st_size + css, 100_000)
                self.assertIsNotNone(next(tree.iter(f"{NS}main"), None))
                self.assertIsNotNone(next(tree.iter(f"{NS}nav"), None))

    def test_run_panel_is_hidden_until_its_script_shows_it_and_loads_its_program_later(self):
        for name, _, _ in programs():
            with self.subTest(program=name):
                panels = [section for section in self.trees[f"{name}.html"].iter(f"{NS}section")
                          if "run-panel" in section.get("class", "").split()]
                self.assertEqual(len(panels), 1)
                # Without JavaScript the page shows what it showed before.
                self.assertIsNotNone(panels[0].get("hidden"))
                # The program's own script is named, not loaded, by the page.
                self.assertEqual(panels[0].get("data-script"), f"run/{name}.js")
                self.assertTrue((SITE / "run" / f"{name}.js").is_file())
                self.assertNotIn(f"run/{name}.js", text(SITE / f"{name}.html").replace(
                    f'data-script="run/{name}.js"', ""))

    def test_program_scripts_stay_small(self):
        scripts = sorted((SITE / "run").glob("*.js"))
        self.assertEqual({script.stem for script in scripts},
                         {name for name, _, _ in programs()} | {"panel"})
        for script in scripts:
            with self.subTest(script=script.name):
                self.assertLessEqual(script.stat().st_size, 400_000)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
