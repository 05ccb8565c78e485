"""Unit tests of readme.py: the README's page, and a Polish README held to
its original block for block."""
import contextlib
import io
import pathlib
import tempfile
import unittest

import readme

ORIGINAL = """\
# Title

## Build and run

Build every program with `cmake --workflow --preset tour`, then
see [the tests](#tests).

    cmake --workflow --preset tour
    git clone <address of this repository> copy

- `<case>.out`: the output.
- `<case>.err`: the error output.

| case | input |
|---|---|
| `sample` | `3` |

## Tests

Run `ctest` and `ctest -L pipe`.
"""

# In step: other words, the code spans of a sentence in another order, a
# placeholder's words in Polish.
POLISH = """\
# Tytuł

## Budowanie i uruchamianie

Zobacz [testy](#tests), a wszystkie programy zbuduje
`cmake --workflow --preset tour`.

    cmake --workflow --preset tour
    git clone <adres tego repozytorium> copy

- `<przypadek>.out`: wyjście.
- `<przypadek>.err`: wyjście błędów.

| przypadek | wejście |
|---|---|
| `sample` | `3` |

## Testy

Uruchom `ctest -L pipe` i `ctest`.
"""


class Fixture(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.folder = pathlib.Path(folder.name)
        self.original = self.write("README.md", ORIGINAL)

    def write(self, name, text):
        path = self.folder / name
        path.write_text(text, encoding="utf-8")
        return path


class InStep(Fixture):
    def test_a_translation_with_the_same_blocks_code_and_links_is_in_step(self):
        self.assertEqual(readme.problems(self.original, self.write("README.pl.md", POLISH)), [])

    def test_the_polish_page_takes_its_heading_ids_from_the_original(self):
        page = readme.page(self.write("README.pl.md", POLISH), original=self.original)
        self.assertIn('<h2 id="build-and-run">Budowanie i uruchamianie</h2>', page)
        self.assertIn('<h2 id="tests">Testy</h2>', page)
        self.assertEqual(readme.page(self.original).count('<h2 id="tests">Tests</h2>'), 1)

    def test_blocks_of_code_and_tables_can_take_the_focus(self):
        page = readme.page(self.original)
        self.assertIn('<pre tabindex="0"><code>cmake --workflow', page)
        self.assertIn('<table tabindex="0">', page)


class OutOfStep(Fixture):
    def test_refuses_a_polish_readme_that_leaves_the_original(self):
        # (what the Polish text changes, what the problem says, the line it names)
        cases = [
            ("a paragraph split in two",
             POLISH.replace("zbuduje\n", "zbuduje.\n\nPolecenie\n"),
             "paragraph_open <p> where", 7),
            ("a command changed",
             POLISH.replace("    cmake --workflow --preset tour", "    cmake --preset tour"),
             "a block of code that differs", 8),
            ("a code span left out",
             POLISH.replace("`ctest -L pipe` i `ctest`", "`ctest -L pipe` i ctest"),
             "not the code 'ctest'", 20),
            ("a code span of its own",
             POLISH.replace("Uruchom `ctest", "Uruchom `ctest -V` i `ctest"),
             "the code 'ctest -V', which", 20),
            ("a link elsewhere", POLISH.replace("(#tests)", "(#testy)"),
             "the link '#testy', which", 5),
            ("a heading a level down", POLISH.replace("## Testy", "### Testy"),
             "heading_open <h3> where", 18),
            ("a list item dropped", POLISH.replace("- `<przypadek>.err`: wyjście błędów.\n", ""),
             "bullet_list_close <ul> where", 11),
            ("a table row dropped", POLISH.replace("| `sample` | `3` |\n", ""),
             "table_close <table> where", 14),
            ("the end missing", POLISH[:POLISH.index("## Testy")],
             "ends before", None),
        ]
        for what, text, said, line in cases:
            with self.subTest(what):
                polish = self.write("README.pl.md", text)
                found = readme.problems(self.original, polish)
                where = f"{polish}:{line}:" if line else f"{polish}:"
                self.assertTrue([problem for problem in found
                                 if problem.startswith(where) and said in problem], found)
                with self.assertRaises(readme.OutOfStep):
                    readme.page(polish, original=self.original)

    def test_the_command_says_what_is_out_of_step_and_fails(self):
        polish = self.write("README.pl.md", POLISH.replace("(#tests)", "(#testy)"))
        for pair, status, said in [((self.original, polish), 1, f"{polish}:5: has the link"),
                                   ((self.original, self.original), 0, "")]:
            errors = io.StringIO()
            with contextlib.redirect_stderr(errors):
                self.assertEqual(readme.main([str(path) for path in pair]), status)
            self.assertEqual(errors.getvalue()[:len(said) or None], said)


if __name__ == "__main__":
    unittest.main(verbosity=2)
