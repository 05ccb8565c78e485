"""Unit tests of exercises.read_polish and parse_polish: what they take from
an exercises.pl.md in step with its exercises.md, and each file they refuse.
Run as the CTest test teaching.exercises-polish-reader:

    python3 lib/python/test_polish_exercises.py
"""
import pathlib
import tempfile
import unittest

import exercises

ORIGINAL = """\
## First

Change the line. Which cases change?

```replace
    int a = 1;
```

```with
    int a = 2;
```

Answer: the sum grows by one, so [run](../../tests/golden/demo/run.out) changes.

Changes: demo/run demo/no-input

## Second

A question?

```replace
    return 0;
```

```with
    return 1;
```

Answer: every case, through its exit status.

Changes: none
"""

FIRST = """\
## Pierwsze

Zmień wiersz. Które przypadki się zmieniają?

Odpowiedź: suma rośnie o jeden, więc [run](../../tests/golden/demo/run.out) się zmienia.

- lista w odpowiedzi

Zmiany: demo/run demo/no-input
"""

SECOND = """\
## Drugie

Pytanie

- w dwóch blokach

Odpowiedź: każdy przypadek, przez swój kod wyjścia.

Zmiany: brak
"""


class ReadPolish(unittest.TestCase):
    def setUp(self):
        self.originals = exercises.parse(ORIGINAL)

    def refusal(self, text):
        with self.assertRaises(exercises.Refused) as refused:
            exercises.parse_polish(text, self.originals, "demo/exercises.pl.md")
        return str(refused.exception)

    def test_pairs_each_polish_exercise_with_its_original_by_order(self):
        with tempfile.TemporaryDirectory() as work:
            path = pathlib.Path(work) / "exercises.pl.md"
            path.write_text(FIRST + "\n" + SECOND, encoding="utf-8")
            pairs = exercises.read_polish(path, self.originals)
        self.assertEqual([original.title for original, _ in pairs], ["First", "Second"])
        first, second = (polish for _, polish in pairs)
        self.assertEqual(first.title, "Pierwsze")
        self.assertEqual(first.question, "Zmień wiersz. Które przypadki się zmieniają?")
        self.assertEqual(first.answer, "suma rośnie o jeden, więc "
                         "[run](../../tests/golden/demo/run.out) się zmienia.\n\n"
                         "- lista w odpowiedzi")
        self.assertEqual(first.changes, ("demo/run", "demo/no-input"))
        self.assertEqual(second.question, "Pytanie\n\n- w dwóch blokach")
        self.assertEqual(second.changes, ())
        self.assertIn("exercises.pl.md:11: exercise 'Drugie'", second.where)

    def test_refuses_another_count_of_exercises(self):
        for text in (FIRST, FIRST + "\n" + SECOND + "\n" + SECOND.replace("Drugie", "Trzecie"),
                     ""):
            with self.subTest(text=text):
                self.assertIn("demo/exercises.pl.md: has", self.refusal(text))

    def test_refuses_a_second_title_within_an_exercise(self):
        text = FIRST.replace("Odpowiedź:", "### Wskazówka\n\nOdpowiedź:") + "\n" + SECOND
        self.assertIn("exercise 'Pierwsze': has a second title", self.refusal(text))

    def test_refuses_changes_that_differ_from_the_originals(self):
        for changes in ("demo/run", "demo/no-input demo/run", "demo/run demo/no-input demo/x",
                        "brak", "none"):
            with self.subTest(changes=changes):
                text = FIRST.replace("Zmiany: demo/run demo/no-input", "Zmiany: " + changes)
                self.assertIn("exercise 'Pierwsze': says 'Zmiany: " + changes,
                              self.refusal(text + "\n" + SECOND))
        text = FIRST + "\n" + SECOND.replace("Zmiany: brak", "Zmiany: demo/run")
        self.assertIn("the line is 'Zmiany: brak'", self.refusal(text))

    def test_refuses_the_code_blocks_of_the_change(self):
        text = FIRST.replace("Odpowiedź:", "```replace\n    int a = 1;\n```\n\nOdpowiedź:")
        self.assertIn("exercise 'Pierwsze': has a code block", self.refusal(text + "\n" + SECOND))

    def test_refuses_an_exercise_without_its_parts(self):
        for part, text, said in (
                ("English words", FIRST.replace("Odpowiedź:", "Answer:").replace(
                    "Zmiany:", "Changes:"), "last paragraph must be the line 'Zmiany: ...'"),
                ("no answer", FIRST.replace("Odpowiedź:", "Bo"), "no paragraph starting "
                 "'Odpowiedź:'"),
                ("no question", FIRST.replace(
                    "Zmień wiersz. Które przypadki się zmieniają?\n\n", ""),
                 "no question before")):
            with self.subTest(part=part):
                self.assertIn(said, self.refusal(text + "\n" + SECOND))


if __name__ == "__main__":
    unittest.main()
