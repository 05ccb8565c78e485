"""The exercise check (check_exercise.py) on a made-up program of two cases,
whose builds are shell scripts: it passes a right answer, and names the
exercise, the case and the difference of each wrong one."""
import os
import pathlib
import tempfile
import unittest

import check_exercise

FIELDS = ("#build\twarnings\nbuild\t\n"
          "#case\tid\tprogram\tname\tfolder\tkey\tin\tout\terr\tstatus\taddress_space\n")

EXERCISE = """\
## Change

Which cases change?

```replace
x
```

```with
y
```

Answer: those named.

Changes: {changes}
"""


class Check(unittest.TestCase):
    def setUp(self):
        self.folder = pathlib.Path(self._temporary())
        golden = self.folder / "demo"
        golden.mkdir()
        (golden / "run.out").write_text("1\n")
        (golden / "loud.in").write_text("loud\n")
        (golden / "loud.out").write_text("2\n")
        (golden / "loud.err").write_text("uwaga\n")
        (golden / "huge.out").write_text("")
        # The manifest gives a case without its .err an empty one.
        empty = self.folder / "empty.err"
        empty.write_text("")
        rows = [("run", "", empty, 0), ("loud", golden / "loud.in", golden / "loud.err", 1)]
        lines = [FIELDS] + [
            f"case\tdemo.{name}\tdemo\t{name}\tdemo\tdemo/{name}\t{given}\t"
            f"{golden / (name + '.out')}\t{err}\t{status}\t\n"
            for name, given, err, status in rows]
        # A case with an address-space limit, which the check does not run.
        lines.append(f"case\tdemo.huge\tdemo\thuge\tdemo\tdemo/huge\t\t{golden / 'huge.out'}"
                     f"\t{empty}\t0\t1073741824\n")
        self.manifest = self.folder / "manifest.tsv"
        self.manifest.write_text("".join(lines))
        # The program as it is: 1 on a line, or with "loud" on its input, 2,
        # a warning and status 1.
        self.program = self.script("program", 'if read word; then echo 2; echo uwaga >&2; '
                                              'exit 1; fi; echo 1')

    def _temporary(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        return folder.name

    def script(self, name, body):
        path = self.folder / name
        path.write_text(f"#!/bin/sh\n{body}\n")
        os.chmod(path, 0o755)
        return path

    def check(self, changes, changed):
        text = self.folder / "exercises.md"
        text.write_text(EXERCISE.format(changes=changes))
        return check_exercise.check(self.manifest, "demo", self.program, text, [changed])

    def test_a_right_answer_passes(self):
        quiet = self.script("quiet", 'if read word; then echo 2; exit 1; fi; echo 1')
        self.assertEqual(self.check("demo/loud", quiet), [])
        self.assertEqual(self.check("none", self.program), [])

    def test_a_case_that_changes_unnamed_is_named_with_how(self):
        changed = self.script("changed", 'echo 3')
        problem, = self.check("demo/run", changed)
        self.assertIn("exercises.md:1: exercise 'Change': its answer is wrong", problem)
        self.assertIn("changes, but is not named: demo/loud: standard output from byte 0: "
                      "b'3\\n', expected b'2\\n'; standard error from byte 0: b'', expected "
                      "b'uwaga\\n'; exit status 0, expected 1", problem)
        self.assertNotIn("demo/run", problem)

    def test_a_named_case_that_does_not_change_is_named(self):
        problem, = self.check("demo/run demo/loud", self.program)
        self.assertIn("named, but does not change: demo/loud", problem)
        self.assertIn("named, but does not change: demo/run", problem)

    def test_a_case_not_run_or_not_there_is_refused(self):
        for changes, says in [("demo/huge", "limited address space"),
                              ("demo/gone", "which are not cases of demo")]:
            with self.subTest(changes=changes):
                problem, = self.check(changes, self.program)
                self.assertIn(says, problem)

    def test_an_unchanged_program_that_fails_its_cases_judges_nothing(self):
        self.program = self.script("broken", "echo 1")
        problem, = self.check("none", self.program)
        self.assertIn("demo unchanged fails its own cases", problem)
        self.assertIn("demo/loud", problem)

    def test_as_many_programs_as_exercises(self):
        text = self.folder / "exercises.md"
        text.write_text(EXERCISE.format(changes="none"))
        problem, = check_exercise.check(self.manifest, "demo", self.program, text, [])
        self.assertIn("has 1 exercises, and the build made 0", problem)


if __name__ == "__main__":
    unittest.main()
