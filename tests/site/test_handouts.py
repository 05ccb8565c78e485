"""The handouts of one edition as a reader gets them: handout.pdf and
handout-answers.pdf in the edition's folder of the site, read back by
pdftotext. Each must hold every program, by its name, its description in
the edition's language and its source whole, each line after its number, in
the catalogue's order, on pages numbered at their foot, with its headings in
the edition's language and none of the other's; each exercise's question,
from the edition's exercises (exercises.pl.md in Polish), is in both, and
its answer only in handout-answers.pdf. The contents give each program's
page, where its section starts, and so does the PDF's outline, an entry per
program in order; a listing that fits on a page is not broken across two.

    test_handouts.py --site <site folder> --edition <pl|en> --build <build folder>
                     --root <source root> --pdftotext <pdftotext>
                     --pdfinfo <pdfinfo> --pdftohtml <pdftohtml>
"""
import pathlib
import re
import subprocess
import sys
import unicodedata
import unittest
from xml.etree import ElementTree

import editions  # the editions and their handouts, in lib/python/
import exercises  # the exercises.md reader, in lib/python/
import manifest  # the build's manifest reader, in lib/python/
import site_arguments  # beside this file
import texts  # the teaching texts' reader, in lib/python/


# The headings every program has in a handout, in each edition's words, as
# written for the reader (not taken from the catalogue the build uses).
HEADINGS = {"pl": ["Spis treści", "Licencja", "Omówienie", "Kod źródłowy",
                   "Na terminalu"],
            "en": ["Contents", "Licence", "What to notice", "Source", "At a terminal"]}


def arguments():
    parser = site_arguments.parser(__doc__, edition=True)
    parser.add_argument("--pdftotext", required=True, help="poppler's pdftotext")
    parser.add_argument("--pdfinfo", required=True,
                        help="poppler's pdfinfo, for the PDF's named destinations")
    parser.add_argument("--pdftohtml", required=True, help="poppler's pdftohtml, for its outline")
    return parser.parse_known_args()


OPTIONS, UNITTEST_ARGUMENTS = arguments()
SITE, BUILD, ROOT, PDFTOTEXT = OPTIONS.site, OPTIONS.build, OPTIONS.root, OPTIONS.pdftotext
PDFINFO, PDFTOHTML = OPTIONS.pdfinfo, OPTIONS.pdftohtml
# A listing of at most this many lines fits on an A4 page, under a heading,
# in the print style's 9 pt at 1.35 lines.
FITS_ON_A_PAGE = 45
EDITION = OPTIONS.edition
POLISH = EDITION == "pl"
FOOT = re.compile(r"\n*\s*(\d+) / (\d+)\s*$")


def text(path):
    return pathlib.Path(path).read_bytes().decode("utf-8")


def pages(pdf):
    """The PDF's pages as pdftotext lays them out (each line of a listing
    after its number, a hyphen that ends a line kept), each without its
    foot, and the foot's (page, of pages) of each."""
    read = subprocess.run([PDFTOTEXT, "-layout", "-enc", "UTF-8", pdf, "-"], capture_output=True,
                          check=True).stdout.decode("utf-8")
    shown, feet = [], []
    for page in read.split("\f")[:-1]:
        foot = FOOT.search(page)
        feet.append((int(foot[1]), int(foot[2])) if foot else None)
        shown.append(page[:foot.start()] if foot else page)
    return shown, feet


def destinations(pdf):
    """The page of each named destination of the PDF (the ids its links
    lead to), by name."""
    listed = subprocess.run([PDFINFO, "-dests", pdf], capture_output=True, check=True,
                            text=True).stdout
    return {found[2]: int(found[1])
            for found in re.finditer(r'^\s*(\d+)\s+\[.*\]\s+"(.*)"$', listed, re.M)}


def outline(pdf):
    """The PDF's outline, every entry at any depth, in order: (title, page)."""
    listed = subprocess.run([PDFTOHTML, "-xml", "-stdout", "-i", "-q", pdf],
                            capture_output=True, check=True).stdout
    tree = ElementTree.fromstring(listed)
    return [("".join(item.itertext()).strip(), int(item.get("page")))
            for item in tree.iter("item")]


def squeezed(shown):
    """Text without its spacing, ligatures undone: what two texts must share,
    however lines wrapped and pages broke."""
    return "".join(unicodedata.normalize("NFKC", shown).split())


def numbered(source):
    """A source as a listing prints it, squeezed: each line after its number."""
    return squeezed("".join(f"{number} {line}\n" for number, line in
                            enumerate(source.splitlines(), start=1)))


def read_words(markdown):
    """A teaching text's words as a page shows them, read by the texts' own
    reader: no `, no link syntax."""
    return squeezed(texts.plain_text(markdown, "a text"))


def questions_and_answers(path):
    """Each exercise of an exercises.md as (question, answer), in words: in
    Polish, those of the exercises.pl.md beside it."""
    read = exercises.read(path)
    if POLISH:
        read = exercises.read(path.with_name("exercises.pl.md"), read, "pl")
    return [(read_words(exercise.question), read_words(exercise.answer))
            for exercise in read]


def description(program):
    """The program's description in the edition's language, in words: the
    source's opening comment, or the first paragraph of README.pl.md after
    its "Opis: "."""
    if POLISH:
        first = text(program.notes.with_name("README.pl.md")).partition("\n\n")[0]
        return read_words(first.removeprefix("Opis:"))
    comment = []
    for line in text(ROOT / program.sources[0]).splitlines():
        if not line.startswith("//"):
            break
        comment.append(line[2:])
    return squeezed(" ".join(comment))


class Handouts(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.built = manifest.load(BUILD / "manifest.tsv")
        cls.read = {name: pages(SITE / EDITION / f"{name}.pdf")
                    for name in editions.HANDOUTS}

    def test_every_page_is_numbered_at_its_foot(self):
        for name, (shown, feet) in self.read.items():
            with self.subTest(handout=name):
                self.assertGreater(len(shown), len(self.built.programs))
                self.assertEqual(feet, [(number, len(shown))
                                        for number in range(1, len(shown) + 1)])

    def test_every_source_is_there_whole_and_in_order(self):
        for name, (shown, _) in self.read.items():
            whole = squeezed("".join(shown))
            at = 0
            for program in self.built.programs:
                for path in program.sources:
                    with self.subTest(handout=name, source=str(path)):
                        found = whole.find(numbered(text(ROOT / path)), at)
                        self.assertGreaterEqual(found, 0, "not whole, or not after the one "
                                                          "before it")
                        at = found

    def test_every_program_has_its_description_and_headings_in_the_editions_language(self):
        other = [heading for edition, headings in HEADINGS.items() if edition != EDITION
                 for heading in headings]
        for name, (shown, _) in self.read.items():
            whole = squeezed("".join(shown))
            with self.subTest(handout=name):
                for heading in HEADINGS[EDITION]:
                    self.assertIn(squeezed(heading), whole)
                for heading in other:
                    self.assertNotIn(squeezed(heading), whole)
            at = 0
            for program in self.built.programs:
                with self.subTest(handout=name, program=program.name):
                    # The program's section: its name, then its description.
                    found = whole.find(program.name + description(program), at)
                    self.assertGreaterEqual(found, 0, "no section with its description, or "
                                                      "not after the one before it")
                    at = found

    def test_the_contents_and_the_outline_give_each_programs_page(self):
        names = [program.name for program in self.built.programs]
        for name, (shown, _) in self.read.items():
            pdf = SITE / EDITION / f"{name}.pdf"
            starts = destinations(pdf)
            with self.subTest(handout=name):
                self.assertEqual(sorted(starts), sorted(names))
                # The section starts on its page: its name heads it there.
                for program in names:
                    self.assertIn(program, shown[starts[program] - 1])
                # In the contents, the first line of each entry ends with it.
                contents = "".join(page for page in shown if squeezed(HEADINGS[EDITION][0])
                                   in squeezed(page))
                for number, program in enumerate(names, start=1):
                    entry = re.search(rf"^\s*{number}\.\s+{program}:.*?(\d+)\s*$", contents,
                                      re.M)
                    self.assertIsNotNone(entry, f"no entry of {program} ending with a page")
                    self.assertEqual(int(entry[1]), starts[program], program)
                # The outline: an entry per program, in order, at its page.
                entries = [entry for entry in outline(pdf) if entry[0] in names]
                self.assertEqual(entries, [(program, starts[program]) for program in names])

    def test_a_listing_that_fits_on_a_page_is_on_one_page(self):
        checked = 0
        for name, (shown, _) in self.read.items():
            pages = [squeezed(page) for page in shown]
            for program in self.built.programs:
                for path in program.sources:
                    source = text(ROOT / path)
                    if source.count("\n") > FITS_ON_A_PAGE:
                        continue
                    with self.subTest(handout=name, source=str(path)):
                        self.assertTrue(any(numbered(source) in page for page in pages),
                                        "broken across pages")
                        checked += 1
        self.assertGreater(checked, 0)

    def test_questions_are_in_both_and_answers_only_with_the_answers(self):
        handout = squeezed("".join(self.read["handout"][0]))
        answers = squeezed("".join(self.read["handout-answers"][0]))
        checked = 0
        for program in self.built.programs:
            if not program.exercises:
                continue
            for question, answer in questions_and_answers(program.exercises):
                with self.subTest(program=program.name, question=question[:40]):
                    self.assertIn(question.lower(), handout.lower())
                    self.assertIn(question.lower(), answers.lower())
                    self.assertNotIn(answer.lower(), handout.lower())
                    self.assertIn(answer.lower(), answers.lower())
                    checked += 1
        self.assertGreater(checked, 0)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + UNITTEST_ARGUMENTS, verbosity=2)
