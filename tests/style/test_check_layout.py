"""Unit tests of check_layout.py on small repositories made here: a table
that covers every file passes, and each way it can be out of step with the
files is named. Run as the CTest test style.layout-check:

    python3 tests/style/test_check_layout.py
"""
import pathlib
import subprocess
import tempfile
import unittest

import check_layout

FILES = ["CMakeLists.txt", "lib/a.py", "lib/sub/b.py", "docs/DEVELOPING.md"]
TABLE = ["`lib/`", "`CMakeLists.txt`", "`docs/DEVELOPING.md`"]


class Checks(unittest.TestCase):
    def problems(self, files, table, heading="## Layout"):
        """The problems of a repository of the files (each added to git) whose
        manual's table under heading has the rows."""
        with tempfile.TemporaryDirectory() as work:
            root = pathlib.Path(work)
            for name in files:
                (root / name).parent.mkdir(parents=True, exist_ok=True)
                (root / name).write_text("x\n", encoding="utf-8")
            (root / "docs").mkdir(exist_ok=True)
            (root / "docs" / "DEVELOPING.md").write_text(
                f"# Manual\n\n{heading}\n\n| path | what |\n|---|---|\n"
                + "".join(f"| {row} | something |\n" for row in table)
                + "\n## Next\n\n| `elsewhere/` | not a row of the layout |\n",
                encoding="utf-8")
            subprocess.run(["git", "init", "-q", str(root)], check=True)
            subprocess.run(["git", "-C", str(root), "add", "."], check=True)
            return check_layout.problems(root)

    def test_a_table_covering_every_file_passes(self):
        self.assertEqual(self.problems(FILES, TABLE), [])

    def test_names_each_way_out_of_step(self):
        cases = [
            ("a file under no row", FILES + ["tour/tour.cpp"], TABLE,
             ["docs/DEVELOPING.md: tour/tour.cpp is under no row of the Layout table"]),
            ("a folder row without its slash", FILES, ["`lib`", *TABLE[1:]],
             ["docs/DEVELOPING.md:7: lib is no file of the repository",
              "docs/DEVELOPING.md: lib/a.py is under no row of the Layout table",
              "docs/DEVELOPING.md: lib/sub/b.py is under no row of the Layout table"]),
            ("a row of nothing", FILES, TABLE + ["`wasm/`"],
             ["docs/DEVELOPING.md:10: wasm/ is no folder of the repository"]),
            ("a row twice", FILES, TABLE + ["`lib/`"],
             ["docs/DEVELOPING.md:7: lib/ has a row already",
              "docs/DEVELOPING.md:10: lib/ has a row already"]),
            ("no table", FILES, TABLE, ["docs/DEVELOPING.md: no table of paths under ## Layout"]),
        ]
        for wrong, files, table, said in cases:
            with self.subTest(wrong):
                heading = "## Files" if wrong == "no table" else "## Layout"
                self.assertEqual(self.problems(files, table, heading), said)


if __name__ == "__main__":
    unittest.main()
