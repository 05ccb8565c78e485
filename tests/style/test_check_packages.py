"""Unit tests of check_packages.py on small trees made here: where it finds
the names of Debian packages, and each problem it reports. Run as the CTest
test style.packages-check:

    python3 tests/style/test_check_packages.py
"""
import pathlib
import tempfile
import unittest

import check_packages

HEADER = "package\tinstall\tneeded by\n"


class Checks(unittest.TestCase):
    def problems(self, files, listed):
        """The problems found in a tree of files ({path: text}) whose list
        has the packages listed, each needed always."""
        with tempfile.TemporaryDirectory() as work:
            root = pathlib.Path(work)
            (root / ".ci").mkdir()
            (root / ".ci" / "debian-packages.tsv").write_text(
                HEADER + "".join(f"{name}\talways\tsomething\n" for name in listed),
                encoding="utf-8")
            for path, text in files.items():
                (root / path).parent.mkdir(parents=True, exist_ok=True)
                (root / path).write_text(text, encoding="utf-8")
            return check_packages.problems(root)

    def test_finds_the_names_wherever_the_project_names_packages(self):
        files = {
            "README.md": "Install:\n\n    apt-get install -y cmake \\\n        g++\n",
            "cmake/Tools.cmake": 'message(FATAL_ERROR "needs it:\\n"\n'
                                 '                    "    apt-get install python3-jinja2 "\n'
                                 '                    "python3-babel")\n'
                                 'add_missing_tool_test(site CHECKERS "python3-lxml strace"\n'
                                 '                      "The checks")\n'
                                 'add_missing_tool_test(site CHECKERS vnu-jar "The checks"\n'
                                 '                      INSTALL "${npm_ci}")\n'
                                 'set(browser_packages chromium poppler-utils)\n',
            ".ci/run": ".ci/install-missing valgrind \\\n    gcovr\n",
        }
        everything = ["cmake", "g++", "python3-jinja2", "python3-babel", "python3-lxml",
                      "strace", "chromium", "poppler-utils", "valgrind", "gcovr"]
        self.assertEqual(self.problems(files, everything), [])
        # Each of them is needed: left out of the list, each is named.
        for name in everything:
            with self.subTest(left_out=name):
                found = self.problems(files, [other for other in everything if other != name])
                self.assertEqual(len(found), 1, found)
                self.assertIn(f"names the Debian package {name}, which", found[0])

    def test_names_the_file_and_line_of_an_unlisted_package(self):
        found = self.problems({"README.md": "Text.\n\n    apt-get install -y cmake gitt\n"},
                              ["cmake"])
        self.assertEqual(found, ["README.md:3: names the Debian package gitt, which "
                                 ".ci/debian-packages.tsv does not list: .ci/run would not "
                                 "install it"])

    def test_refuses_a_package_that_nothing_names_or_that_is_listed_twice(self):
        found = self.problems({"README.md": "    apt-get install cmake\n"},
                              ["cmake", "gcc", "cmake"])
        self.assertEqual(found, [
            ".ci/debian-packages.tsv:4: cmake is listed at line 2 already",
            ".ci/debian-packages.tsv:3: gcc is named nowhere: no README, message or script "
            "needs it"])

    def test_leaves_out_the_build_folder_and_an_npm_package(self):
        found = self.problems({
            "build/default/CMakeLists.txt": "apt-get install nothing-here\n",
            "CMakeLists.txt": 'add_missing_tool_test(style STYLE eslint "The check"\n'
                              '    INSTALL "${npm_ci}")\napt-get install cmake\n'}, ["cmake"])
        self.assertEqual(found, [])


if __name__ == "__main__":
    unittest.main()
