"""Unit tests of exercises.py, the reader of exercises.md: what it takes from
a well-formed file, each form it refuses, and the change it makes; and what
the same reader takes from a translation, an exercises.pl.md in step with
its exercises.md, and each translation it refuses. Both read the same
exercises.md, GOOD. Run as the CTest test teaching.exercises-reader:

    python3 lib/python/test_exercises.py
"""
import pathlib
import tempfile
import unittest

import exercises

GOOD = """\
## First

Change the line. Which cases change?

```replace
    int a = 1;
```

```with
    int a = 2;
```

Answer: the sum grows by one, so
[run](../../tests/golden/demo/run.out) changes.

- a list in the answer

Changes: demo/run demo/no-input

## Second

A question

- in two blocks

```replace
    return 0;
```

```with
    return 1;
```

Answer: every case, through its exit status.

Changes: none
"""

EXERCISE = """\
## Title

Question?

```replace
x
```

```with
y
```

Answer: because.

Changes: demo/run
"""


class Reads(unittest.TestCase):
    def test_each_part_of_each_exercise(self):
        first, second = exercises.parse(GOOD, "demo.md")
        self.assertEqual(first.title, "First")
        self.assertEqual(first.question, "Change the line. Which cases change?")
        self.assertEqual(first.replace, "    int a = 1;\n")
        self.assertEqual(first.with_, "    int a = 2;\n")
        self.assertEqual(first.answer, "the sum grows by one, so\n"
                                       "[run](../../tests/golden/demo/run.out) changes.\n\n"
                                       "- a list in the answer")
        self.assertEqual(first.changes, ("demo/run", "demo/no-input"))
        self.assertEqual(first.where, "demo.md:1: exercise 'First'")
        self.assertEqual(second.question, "A question\n\n- in two blocks")
        self.assertEqual(second.changes, ())
        self.assertEqual(second.where, "demo.md:20: exercise 'Second'")

    def test_a_code_block_of_several_lines_keeps_them_all(self):
        text = EXERCISE.replace("```replace\nx\n```", "```replace\nx\n\n  z\n```")
        exercise, = exercises.parse(text)
        self.assertEqual(exercise.replace, "x\n\n  z\n")


class Refuses(unittest.TestCase):
    # (what is wrong, the text, words the refusal must hold)
    CASES = [
        ("empty file", "", "no exercise"),
        ("text before the first exercise", "Intro.\n\n" + EXERCISE,
         "text before the first exercise"),
        ("a heading of another level first", "# Exercises\n\n" + EXERCISE,
         "text before the first exercise"),
        ("a heading of another level inside", EXERCISE.replace("Question?", "### Q"),
         "has a h3"),
        ("no question", EXERCISE.replace("Question?\n\n", ""), "no question"),
        ("no replace block", EXERCISE.replace("```replace\nx\n```\n\n", ""),
         "exactly one ```replace block"),
        ("no with block", EXERCISE.replace("```with\ny\n```\n\n", ""),
         "exactly one ```replace block"),
        ("blocks in the wrong order",
         EXERCISE.replace("```replace", "```tmp").replace("```with", "```replace")
         .replace("```tmp", "```with"), "exactly one ```replace block"),
        ("an extra block", EXERCISE.replace("Answer: because.", "```cpp\nz\n```\n\nAnswer: b."),
         "exactly one ```replace block"),
        ("a paragraph between the blocks",
         EXERCISE.replace("```\n\n```with", "```\n\nto\n\n```with"), "followed at once"),
        ("a tilde fence", EXERCISE.replace("```with\ny\n```", "~~~with\ny\n~~~"),
         "exactly one ```replace block"),
        ("an empty replace block", EXERCISE.replace("```replace\nx\n```", "```replace\n```"),
         "is empty"),
        ("no answer", EXERCISE.replace("Answer: because.\n\n", ""), "no paragraph starting"),
        ("an answer without its word", EXERCISE.replace("Answer: because", "Because"),
         "no paragraph starting"),
        ("no Changes line", EXERCISE.replace("\nChanges: demo/run\n", ""),
         "'Changes: ...'"),
        ("the Changes line not last", EXERCISE + "\nMore.\n", "'Changes: ...'"),
        ("the Changes line inside the answer",
         EXERCISE.replace("because.\n\nChanges", "because.\nChanges"), "'Changes: ...'"),
        ("a Changes paragraph of two lines", EXERCISE.replace("demo/run", "demo/run\ndemo/x"),
         "one line"),
        ("Changes naming nothing", EXERCISE.replace("Changes: demo/run", "Changes:"),
         "each once, or says none"),
        ("Changes with none and a case", EXERCISE.replace("demo/run", "none demo/run"),
         "each once, or says none"),
        ("Changes naming a case twice", EXERCISE.replace("demo/run", "demo/run demo/run"),
         "each once, or says none"),
        ("Changes naming no folder", EXERCISE.replace("demo/run", "run"),
         "which is not <golden folder>/<case>"),
        ("Changes naming a file", EXERCISE.replace("demo/run", "demo/run.out"),
         "which is not <golden folder>/<case>"),
    ]

    def test_each_malformed_file_naming_what_is_wrong(self):
        for wrong, text, says in self.CASES:
            with self.subTest(wrong):
                with self.assertRaises(exercises.Refused) as refused:
                    exercises.parse(text, "demo.md")
                self.assertIn(says, str(refused.exception))
                self.assertTrue(str(refused.exception).startswith("demo.md"))

    def test_a_refusal_names_the_exercise_and_its_line(self):
        text = GOOD + "\n" + EXERCISE.replace("Answer: because.\n\n", "")
        with self.assertRaises(exercises.Refused) as refused:
            exercises.parse(text, "demo.md")
        self.assertIn("demo.md:38: exercise 'Title'", str(refused.exception))


class Applies(unittest.TestCase):
    SOURCE = "int main() {\n    int a = 1;\n    return a;\n}\n"

    def exercise(self, replace, with_="    int a = 2;\n"):
        return exercises.Exercise("t", "q", replace, with_, "a", (), "demo.md:1: exercise 't'")

    def test_replaces_the_lines_once(self):
        changed = exercises.apply(self.SOURCE, self.exercise("    int a = 1;\n"))
        self.assertEqual(changed, "int main() {\n    int a = 2;\n    return a;\n}\n")

    def test_refuses_lines_found_twice_or_not_at_all_or_not_whole(self):
        for replace, count in [("    return a;\n    int a = 1;\n", 0),
                               ("int a = 1;\n", 0),  # not from the line's start
                               ("    int a = 1;\n", 2)]:
            source = self.SOURCE if count != 2 else self.SOURCE + "    int a = 1;\n"
            with self.subTest(replace=replace):
                with self.assertRaises(exercises.Refused) as refused:
                    exercises.apply(source, self.exercise(replace))
                self.assertIn(f"occur {count} times", str(refused.exception))
                self.assertIn("exercise 't'", str(refused.exception))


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
        self.originals = exercises.parse(GOOD)

    def refusal(self, text):
        with self.assertRaises(exercises.Refused) as refused:
            exercises.parse(text, "demo/exercises.pl.md", self.originals, "pl")
        return str(refused.exception)

    def test_gives_each_polish_exercise_with_the_change_of_its_original_by_order(self):
        with tempfile.TemporaryDirectory() as work:
            path = pathlib.Path(work) / "exercises.pl.md"
            path.write_text(FIRST + "\n" + SECOND, encoding="utf-8")
            first, second = exercises.read(path, self.originals, "pl")
        self.assertEqual([(first.replace, first.with_), (second.replace, second.with_)],
                         [(original.replace, original.with_) for original in self.originals])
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
