"""The pipe check must catch what no golden case and no in-process flush test
can see: a copy of print_5_8 whose main starts with
std::setvbuf(stdout, nullptr, _IONBF, 0) prints the same bytes, but each
insertion leaves the program at once, in its own write, where the real
print_5_8 sends its whole output in one piece at exit.

    unbuffered_test.py --manifest <manifest.tsv> --strace <strace>
                       --copy <the unbuffered copy>
"""
import argparse
import pathlib
import sys
import unittest

import check_pipe  # beside this file
import manifest  # the build's manifest reader, in lib/python/


class UnbufferedCopy(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        built = manifest.load(ARGS.manifest)
        case = next(case for case in built.cases if case.id == "print_5_8.run")
        cls.run_ = check_pipe.Run(case, ARGS.copy, ARGS.strace, built.flush_causes)

    def test_prints_the_same_bytes(self):
        self.assertEqual(self.run_.output, b"5\n8\n")

    def test_sends_each_insertion_in_its_own_write(self):
        self.assertEqual(self.run_.written, [b"5", b"\n", b"8", b"\n"])

    def test_fails_the_check_showing_both_sets_of_pieces(self):
        self.assertEqual(self.run_.problems(), [
            "print_5_8.run (run.flush): the output left the program in other pieces than the "
            'marks say\n  written:  "5" | "\\n" | "8" | "\\n"\n  expected: "5\\n8\\n"'])


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--manifest", type=pathlib.Path, required=True,
                        help="the build's manifest.tsv")
    parser.add_argument("--strace", required=True, help="the strace command")
    parser.add_argument("--copy", type=pathlib.Path, required=True,
                        help="print_5_8 built with unbuffered standard output")
    ARGS = parser.parse_args()
    unittest.main(argv=sys.argv[:1])
