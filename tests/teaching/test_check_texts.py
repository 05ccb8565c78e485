"""Proves that check_texts.py refuses the test suite's words in what a page
shows, in English and in Polish, and lets a learner's words through; and
that it refuses a text without its Polish version.

    test_check_texts.py <fixture folder>
"""
import pathlib
import subprocess
import sys
import unittest

import tempfile

import check_texts
import texts  # the teaching texts' reader, in lib/python/

FIXTURES = None


def found(markdown):
    return [match.group(0) for match in check_texts.SUITE_WORDS.finditer(
        texts.plain_text(markdown, "fixture.md"))]


class SuiteWords(unittest.TestCase):
    def test_refuses_the_test_suites_words(self):
        cases = [
            ("the `.flush` file marks a flush", [".flush"]),
            ("the case has no `.code` file", [".code"]),
            ("the [sample.out](../../tests/golden/grades/sample.out) case", ["sample.out"]),
            ("no golden case changes", ["golden"]),
            ("only the flush\ntest would notice", ["flush test"]),
            ("the pipe sessions of the prompt tests", ["prompt tests"]),
            ("tested by its unit tests", ["unit tests"]),
            ("valgrind's case (`valgrind.grades_raw.sample`) fails", ["valgrind.g"]),
            ("run `ctest -R array_sum`", ["ctest"]),
        ]
        for text, words in cases:
            with self.subTest(text=text):
                self.assertEqual(found(text), words)

    def test_lets_the_learners_words_through(self):
        for text in [
            "the [sample](../../tests/golden/grades/sample.out) prints 42",
            "`std::cout.flush()` flushes; `std::cin` reads... in order",
            "3.14 prints as `3.14`, and valgrind reports the leak",
            "through a pipe. The test `> 3.5` fails",
            "- the lines leave together.\n- In a file they wait for a flush.\n",
        ]:
            with self.subTest(text=text):
                self.assertEqual(found(text), [])

    def test_templates_show_their_text_and_spoken_attributes_only(self):
        shown = check_texts.shown_template(
            '{# the golden files #}<p data-test="{{ case.test }}" aria-label="the run.out">'
            'Output{% if case.flush %}:{% endif %}</p>')
        self.assertEqual([match.group(0) for match in check_texts.SUITE_WORDS.finditer(shown)],
                         ["run.out"])

    def test_the_command_fails_on_a_fixture_naming_a_flush_file(self):
        fixture = FIXTURES / "suite_words.md"
        run = subprocess.run([sys.executable, check_texts.__file__, "--words", str(fixture)],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertIn('shows ".flush"', run.stderr)
        self.assertNotIn("sample.out", run.stderr)


class PolishWords(unittest.TestCase):
    def test_refuses_the_test_suites_words_in_polish(self):
        cases = [
            ("sprawdza to test", ["test"]),
            ("zobaczą to testy opróżniania", ["testy"]),
            ("jak w przypadku testowym", ["testowym"]),
            ("zapisano w pliku wzorcowym", ["pliku wzorcowym"]),
            ("pliki oczekiwane tego przypadku", ["pliki oczekiwane"]),
            ("złote pliki", ["złote pliki"]),
        ]
        for text, words in cases:
            with self.subTest(text=text):
                self.assertEqual([match.group(0) for match in
                                  check_texts.POLISH_SUITE_WORDS.finditer(text)], words)

    def test_lets_the_learners_polish_words_through(self):
        for text in ["wypisuje 42 i kończy wiersz", "tekst zachęty", "kontekst i atest",
                     "plik nagłówkowy, plik źródłowy", "wyjście błędów"]:
            with self.subTest(text=text):
                self.assertEqual(check_texts.POLISH_SUITE_WORDS.findall(text), [])

    def test_the_command_fails_on_a_polish_fixture_in_both_languages(self):
        fixture = FIXTURES / "suite_words.pl.md"
        run = subprocess.run([sys.executable, check_texts.__file__, "--words", str(fixture)],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        for word in ('"pliku wzorcowym"', '"testy"', '"CTest"'):
            self.assertIn(f"shows {word}", run.stderr)
        self.assertNotIn("sample.out", run.stderr)


class PolishVersions(unittest.TestCase):
    """check_texts.py on the source tree fixtures/polish/: a golden folder
    without README.pl.md, a glossary whose Polish name speaks of tests, and
    the programs in programs/, each with its fault in its name."""

    def check(self, programs):
        root = FIXTURES / "polish"
        with tempfile.TemporaryDirectory() as work:
            manifest = pathlib.Path(work) / "manifest.tsv"
            lines = ["#build\twarnings", "build\t", "#program\tname\tnotes\texercises",
                     "#case\tprogram\tkey\tname\tout\twhy\tanchor"]
            for program in programs:
                folder = root / "programs" / program
                drills = folder / "exercises.md" if (folder / "exercises.md").is_file() else ""
                lines.append(f"program\t{program}\t{folder}/README.md\t{drills}")
                for folder, case in (("told", "first"), ("told", "second"), ("untold", "run")):
                    lines.append(f"case\t{program}\t{folder}/{case}\t{case}\t"
                                 f"{root}/tests/golden/{folder}/{case}.out\tIt runs.\t{case}")
            manifest.write_text("\n".join(lines) + "\n", encoding="utf-8")
            run = subprocess.run([sys.executable, check_texts.__file__, "--manifest",
                                  str(manifest), "--root", str(root)],
                                 capture_output=True, text=True)
        return run.returncode, run.stderr.splitlines()

    def test_keeps_a_polish_text_that_links_as_its_original(self):
        status, problems = self.check(["good"])
        self.assertFalse([problem for problem in problems if "programs/good" in problem])

    def test_refuses_a_program_text_without_its_polish_version(self):
        status, problems = self.check(["alone"])
        self.assertEqual(status, 1)
        alone = FIXTURES / "polish" / "programs" / "alone"
        self.assertIn(f"{alone / 'README.pl.md'} is missing", "\n".join(problems))

    def test_refuses_a_polish_text_linking_in_another_order(self):
        status, problems = self.check(["swapped"])
        self.assertEqual(status, 1)
        swapped = FIXTURES / "polish" / "programs" / "swapped" / "README.pl.md"
        self.assertIn(f"{swapped}: links to ../../tests/golden/told/second.out, "
                      "../../tests/golden/told/first.out, and", "\n".join(problems))

    def test_refuses_a_test_in_a_polish_program_text(self):
        status, problems = self.check(["worded"])
        self.assertEqual(status, 1)
        worded = FIXTURES / "polish" / "programs" / "worded" / "README.pl.md"
        self.assertIn(f"{worded}: shows \"test\"", "\n".join(problems))

    def test_refuses_exercises_without_their_polish_version(self):
        status, problems = self.check(["unexercised"])
        self.assertEqual(status, 1)
        folder = FIXTURES / "polish" / "programs" / "unexercised"
        self.assertIn(f"{folder / 'exercises.pl.md'} is missing", "\n".join(problems))

    def test_refuses_a_polish_exercise_linking_to_another_case(self):
        status, problems = self.check(["exercised"])
        self.assertEqual(status, 1)
        polish = FIXTURES / "polish" / "programs" / "exercised" / "exercises.pl.md"
        self.assertIn(f"{polish}:1: exercise 'Dwójka': links to "
                      "../../tests/golden/told/second.out, and", "\n".join(problems))

    def test_refuses_a_golden_folder_without_its_polish_sentences(self):
        status, problems = self.check(["good"])
        self.assertEqual(status, 1)
        untold = str(FIXTURES / "polish" / "tests" / "golden" / "untold" / "README.pl.md")
        self.assertIn(f"{untold} is missing", "\n".join(problems))
        self.assertNotIn("/told/README.pl.md", "\n".join(problems))

    def test_refuses_a_test_in_the_glossarys_polish(self):
        status, problems = self.check([])
        self.assertEqual(status, 1)
        self.assertIn("glossary.tsv: case: shows \"testowy\"", "\n".join(problems))
        self.assertNotIn("stream", "\n".join(problems))


if __name__ == "__main__":
    FIXTURES = pathlib.Path(sys.argv.pop(1))
    unittest.main()
