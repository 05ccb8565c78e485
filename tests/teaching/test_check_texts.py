"""Proves that check_texts.py refuses the test suite's words in what a page
shows, and lets a learner's words through.

    test_check_texts.py <fixture folder>
"""
import pathlib
import subprocess
import sys
import unittest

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


if __name__ == "__main__":
    FIXTURES = pathlib.Path(sys.argv.pop(1))
    unittest.main()
