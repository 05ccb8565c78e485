"""Unit tests of flush_marks.py, the .flush files' reader. Run as the CTest
test flush.marks-reader:

    python3 lib/python/test_flush_marks.py
"""
import pathlib
import tempfile
import unittest
from types import SimpleNamespace

import flush_marks

# The causes as the manifest gives them, with one a .flush file may not carry.
CAUSES = {name: SimpleNamespace(cause=name, in_files=in_files)
          for name, in_files in (("endl", True), ("read", True), ("exit", False))}


class Read(unittest.TestCase):
    def flush_file(self, text):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        path = pathlib.Path(folder.name) / "run.flush"
        path.write_bytes(text.encode("utf-8"))
        return path

    def test_gives_the_output_and_each_mark_s_position_in_characters_and_cause(self):
        output, flushes = flush_marks.read(
            self.flush_file("Średnia: <flush:read>4\n<flush:endl><flush:read>koniec"), CAUSES)
        self.assertEqual(output, "Średnia: 4\nkoniec")
        self.assertEqual([(position, cause.cause) for position, cause in flushes],
                         [(9, "read"), (11, "endl"), (11, "read")])

    def test_refuses_a_mark_of_a_cause_no_flush_file_carries_naming_the_file(self):
        for text in ("a\n<flush:exit>", "a<flush:enld>\n", "a<flush:>"):
            with self.subTest(text=text):
                path = self.flush_file(text)
                with self.assertRaisesRegex(ValueError, f"^{path}: a mark"):
                    flush_marks.read(path, CAUSES)

    def test_cuts_the_output_where_the_marks_stand_and_at_its_end_leaving_no_empty_piece(self):
        output, flushes = flush_marks.read(
            self.flush_file("<flush:read>5\n<flush:endl><flush:read>8\n9"), CAUSES)
        self.assertEqual(flush_marks.pieces(output, flushes), ["5\n", "8\n9"])
        output, flushes = flush_marks.read(self.flush_file("5\n<flush:endl>"), CAUSES)
        self.assertEqual(flush_marks.pieces(output, flushes), ["5\n"])
        self.assertEqual(flush_marks.pieces("", []), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
