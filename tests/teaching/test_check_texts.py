"""Proves that check_texts.py refuses the test suite's words in what a page
shows, in English and in Polish, and lets a learner's words through; and
that it refuses a text without its Polish version.

    test_check_texts.py <fixture folder>
"""
import contextlib
import io
import pathlib
import sys
import tempfile
import unittest

import check_texts
import texts  # the teaching texts' reader, in lib/python/

FIXTURES = None


def command(*arguments):
    """(exit status, standard error) of check_texts.py with these arguments,
    run in this process: a Python started for each run would cost more than
    the check."""
    errors = io.StringIO()
    with contextlib.redirect_stderr(errors):
        status = check_texts.main([str(argument) for argument in arguments])
    return status, errors.getvalue()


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
        status, errors = command("--words", FIXTURES / "suite_words.md")
        self.assertEqual(status, 1)
        self.assertIn('shows ".flush"', errors)
        self.assertNotIn("sample.out", errors)


class NegativeStatus(unittest.TestCase):
    """A process killed by a signal has no exit status: a text that gives
    one below zero, as Python reports such a run, misleads."""

    def statuses(self, markdown):
        return [" ".join(match.group(0).split()) for match in check_texts.NEGATIVE_STATUS.finditer(
            texts.plain_text(markdown, "fixture.md"))]

    def test_refuses_an_exit_status_below_zero_in_either_language(self):
        cases = [
            ("Exit status before: 0; now: -6.", "Exit status before: 0; now: -6"),
            ("the program ends with the exit status -1", "exit status -1"),
            ("its status is now −6", "status is now −6"),
            ("Kod wyjścia przed zmianą: 0; po zmianie: -6.",
             "Kod wyjścia przed zmianą: 0; po zmianie: -6"),
            ("kończy się kodem wyjścia - 11", "kodem wyjścia - 1"),
            ("status zakończenia -6", "status zakończenia -6"),
        ]
        for text, shown in cases:
            with self.subTest(text=text):
                self.assertEqual(self.statuses(text), [shown])

    def test_lets_signals_and_other_minus_signs_through(self):
        for text in [
            "killed by the signal 6 (SIGABRT), without an exit status; bash shows 134",
            "exit status 0 under `-Wall -Wextra`",
            "the exit status is 1. The row reads `0 -2 -4 -6`",
            "kod wyjścia 255, bo `main` zwraca -1 dopiero w innym zdaniu. A tu x-1",
            "zabity sygnałem 6 (SIGABRT), bez kodu wyjścia",
        ]:
            with self.subTest(text=text):
                self.assertEqual(self.statuses(text), [])

    def test_the_command_fails_on_a_text_with_a_negative_status(self):
        with tempfile.TemporaryDirectory() as work:
            text = pathlib.Path(work) / "notes.pl.md"
            text.write_text("Po zmianie program kończy się kodem wyjścia -6.\n",
                            encoding="utf-8")
            status, errors = command("--words", text)
        self.assertEqual(status, 1)
        self.assertIn('shows "kodem wyjścia -6", an exit status below zero', errors)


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
        status, errors = command("--words", FIXTURES / "suite_words.pl.md")
        self.assertEqual(status, 1)
        for word in ('"pliku wzorcowym"', '"testy"', '"CTest"'):
            self.assertIn(f"shows {word}", errors)
        self.assertNotIn("sample.out", errors)


class PolishVersions(unittest.TestCase):
    """check_texts.py on the source tree fixtures/polish/: a golden folder
    without README.pl.md, a glossary whose Polish name speaks of tests, a
    README.pl.md whose command differs from its README.md's, and
    the programs in programs/, each with its fault in its name (good has
    none: its notes link the glossary's stream, in Polish through the
    genitive "strumienia")."""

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
            status, errors = command("--manifest", manifest, "--root", root)
        return status, errors.splitlines()

    def test_keeps_a_polish_text_that_links_as_its_original(self):
        status, problems = self.check(["good"])
        self.assertFalse([problem for problem in problems if "programs/good" in problem])

    def test_refuses_each_program_whose_polish_text_is_missing_or_wrong(self):
        # (the program, its file at fault, what the refusal says after its path)
        cases = [
            ("alone", "README.pl.md", " is missing"),
            ("undescribed", "README.pl.md", ": has no description of the program"),
            ("swapped", "README.pl.md", ": links to ../../tests/golden/told/second.out, "
                                        "../../tests/golden/told/first.out, and"),
            ("worded", "README.pl.md", ': shows "test"'),
            ("unexercised", "exercises.pl.md", " is missing"),
            ("exercised", "exercises.pl.md", ":1: exercise 'Dwójka': links to "
                                             "../../tests/golden/told/second.out, and"),
            # (the stream that its description names is not what to notice)
            ("unlinked", "README.pl.md", ": links the glossary's case; "
                                         "README.md links case, stream"),
            ("overlinked", "README.pl.md", ": links the glossary's case, stream; "
                                           "README.md links case"),
        ]
        for program, name, says in cases:
            with self.subTest(program=program):
                status, problems = self.check([program])
                self.assertEqual(status, 1)
                path = FIXTURES / "polish" / "programs" / program / name
                self.assertIn(f"{path}{says}", "\n".join(problems))

    def test_refuses_a_golden_folder_without_its_polish_sentences(self):
        status, problems = self.check(["good"])
        self.assertEqual(status, 1)
        untold = str(FIXTURES / "polish" / "tests" / "golden" / "untold" / "README.pl.md")
        self.assertIn(f"{untold} is missing", "\n".join(problems))
        self.assertNotIn("/told/README.pl.md", "\n".join(problems))

    def test_refuses_a_readme_pl_md_out_of_step_with_the_readme(self):
        # (its command is not README.md's: a reader copying it would run
        # another preset)
        status, problems = self.check([])
        self.assertEqual(status, 1)
        self.assertIn(f"{FIXTURES / 'polish' / 'README.pl.md'}:5: a block of code that differs",
                      "\n".join(problems))

    def test_refuses_a_test_in_the_glossarys_polish(self):
        status, problems = self.check([])
        self.assertEqual(status, 1)
        self.assertIn("glossary.tsv: case: shows \"testowy\"", "\n".join(problems))
        self.assertNotIn("stream", "\n".join(problems))


if __name__ == "__main__":
    FIXTURES = pathlib.Path(sys.argv.pop(1))
    unittest.main()
