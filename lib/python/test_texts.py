"""Unit tests of texts.py: what it makes of a text, and each text it refuses,
named by its file. Run as the CTest test teaching.texts-reader:

    python3 lib/python/test_texts.py
"""
import pathlib
import re
import tempfile
import unittest
from types import SimpleNamespace

import texts


class Fixture(unittest.TestCase):
    """A source tree with a golden folder of two cases, the second with a
    libc++ and a WebAssembly variant of its .out, and a program folder whose
    README.md links to them."""

    def setUp(self):
        work = tempfile.TemporaryDirectory()
        self.addCleanup(work.cleanup)
        self.root = pathlib.Path(work.name)
        self.golden = self.root / "tests" / "golden" / "demo"
        self.golden.mkdir(parents=True)
        for name in ("run.out", "odd.out", "odd.libc++.out", "odd.wasm.out", "odd.in"):
            (self.golden / name).write_text("x\n", encoding="utf-8")
        self.readme = self.root / "programs" / "demo" / "README.md"
        self.readme.parent.mkdir(parents=True)

    def cases(self, variant=None):
        """The folder's cases as a manifest of the build with that variant
        lists them: odd's .out is the variant's file."""
        odd = f"odd.{variant}.out" if variant else "odd.out"
        return [SimpleNamespace(name=name, key=f"demo/{name}", anchor=f"demo-{name}",
                                out=self.golden / out)
                for name, out in (("run", "run.out"), ("odd", odd))]

    def refuses(self, text, *said, cases=None):
        with self.assertRaises(texts.TextError) as refusal:
            texts.html(text, self.readme, self.cases() if cases is None else cases)
        for part in (str(self.readme), *said):
            self.assertIn(part, str(refusal.exception))


class Links(Fixture):
    def test_a_link_to_a_common_out_names_its_case_whatever_variant_the_build_takes(self):
        text = ("See [odd](../../tests/golden/demo/odd.out) and "
                "[run](../../tests/golden/demo/run.out).")
        for variant in (None, "libc++", "wasm"):
            with self.subTest(variant=variant):
                cases = self.cases(variant)
                self.assertEqual(str(texts.html(text, self.readme, cases)),
                                 '<p>See <a href="#demo-odd">odd</a> and '
                                 '<a href="#demo-run">run</a>.</p>')
                self.assertEqual([case.name for case in texts.linked_cases(
                    text, self.readme, cases)], ["odd", "run"])

    def test_a_link_with_a_scheme_goes_where_it_says(self):
        self.assertEqual(str(texts.html("[C++](https://isocpp.org/)", self.readme, [])),
                         '<p><a href="https://isocpp.org/">C++</a></p>')

    def test_refuses_a_link_to_anything_but_a_shown_case_s_common_out(self):
        for address in ("../../tests/golden/demo/odd.libc++.out",  # a variant's file
                        "../../tests/golden/demo/odd.in",  # not an expected output
                        "../../tests/golden/demo/gone.out",  # no such case
                        "../../tests/golden/other/run.out",  # another folder's case
                        "README.md"):
            with self.subTest(address=address):
                self.refuses(f"- [a case]({address})", f"the link {address} names no case")
                with self.assertRaises(texts.TextError):
                    texts.linked_cases(f"[a case]({address})", self.readme, self.cases())

    def test_refuses_a_link_to_a_case_its_page_does_not_show(self):
        self.refuses("[odd](../../tests/golden/demo/odd.out)", "odd.out",
                     cases=self.cases()[:1])


class Blocks(Fixture):
    def test_paragraphs_and_a_list_each_on_a_line_of_their_own(self):
        text = ("One `int`\n  and *two* <b>_three_</b>.\n\n"
                "- first item\n  goes on\n- second `a < b`\n\nLast.\n")
        self.assertEqual(str(texts.html(text, self.readme, [])),
                         "<p>One <code>int</code> and *two* &lt;b&gt;_three_&lt;/b&gt;.</p>\n"
                         "<ul><li>first item goes on</li>"
                         "<li>second <code>a &lt; b</code></li></ul>\n"
                         "<p>Last.</p>")

    def test_refuses_every_block_but_paragraphs_and_one_level_of_list(self):
        for text, what, line in (("Intro.\n\n## What to notice\n", "a heading", 3),
                                 ("```\ncode\n```\n", "a fenced block", 1),
                                 ("Intro.\n\n1. first\n2. second\n", "a numbered list", 3),
                                 ("- item\n  - inner\n", "a list within a list", 2)):
            with self.subTest(what=what):
                self.refuses(text, f"{self.readme}:{line}: {what} has no place")

    def test_a_sentence_is_one_line_of_inline_text(self):
        self.assertEqual(str(texts.inline_html("prints `1 < 2` & stops", self.readme, [])),
                         "prints <code>1 &lt; 2</code> &amp; stops")

    def test_case_addresses_are_every_case_link_as_written_in_order(self):
        text = ("[b](../b.out) and [site](https://x.org/a.out)\n\n"
                "- [a](../a.out), [b again](../b.out)")
        self.assertEqual(texts.case_addresses(text, self.readme),
                         ["../b.out", "../a.out", "../b.out"])

    def test_plain_text_is_what_a_reader_sees(self):
        self.assertEqual(texts.plain_text("- A `b`\n  [odd](https://x.org/) c.", self.readme),
                         "A b odd c.")
        self.assertEqual(texts.plain_text("- A.\n- B\n\nC.", self.readme), "A.\nB\nC.")


class Glossary(Fixture):
    def glossary(self, text):
        path = self.root / "glossary.tsv"
        path.write_text(text, encoding="utf-8")
        return path

    def test_reads_each_row_by_its_header(self):
        path = self.glossary('term\tpolish\tpolish_forms\texplanation\tpolish_explanation\n'
                             'free store\tpamięć wolna\tpamięć wolna|sterta\t'
                             'Where "new" takes memory.\tSkąd "new" bierze pamięć.\n\n'
                             'stream\tstrumień\tstrumień\tA flow of bytes.\tCiąg bajtów.\n')
        self.assertEqual(texts.read_glossary(path), [
            {"term": "free store", "polish": "pamięć wolna", "polish_forms": "pamięć wolna|sterta",
             "explanation": 'Where "new" takes memory.',
             "polish_explanation": 'Skąd "new" bierze pamięć.'},
            {"term": "stream", "polish": "strumień", "polish_forms": "strumień",
             "explanation": "A flow of bytes.", "polish_explanation": "Ciąg bajtów."}])

    def test_refuses_a_wrong_header_a_short_long_or_empty_row_a_second_term_or_form(self):
        header = "term\tpolish\tpolish_forms\texplanation\tpolish_explanation\n"
        for text, said in (("term\tpolish\texplanation\tpolish_explanation\na\tb\tc\td\n",
                            "glossary.tsv:1: the header"),
                           ("term\tpolski\tpolish_forms\texplanation\tpolish_explanation\n"
                            "a\tb\tf\tc\td\n", "glossary.tsv:1: the header"),
                           (header + "a\tb\tc\td\n", "glossary.tsv:2: needs 5 non-empty fields"),
                           (header + "a\tb\tf\tc\t\n", "glossary.tsv:2: needs 5"),
                           (header + "a\tb\tf\tc\td\te\n", "glossary.tsv:2: needs 5"),
                           (header + "a\tb\t \tc\td\n", "glossary.tsv:2: needs 5"),
                           (header + "a\tb\tf\tc\td\na\td\tg\te\tf\n",
                            "glossary.tsv:3: a is there already"),
                           (header + "a\tb\tf||g\tc\td\n", 'glossary.tsv:2: the Polish form ""'),
                           (header + "a\tb\tf|g  h\tc\td\n",
                            'glossary.tsv:2: the Polish form "g  h"'),
                           (header + "a\tb\tf|Zg\tc\td\nx\ty\tzG\tc\td\n",
                            'glossary.tsv:3: the Polish form "zG" names a already')):
            with self.subTest(text=text):
                with self.assertRaises(texts.TextError) as refusal:
                    texts.read_glossary(self.glossary(text))
                self.assertIn(said, str(refusal.exception))

    def test_links_a_term_s_first_use_in_a_text_only_outside_code_and_links(self):
        glossary = texts.Glossary([
            {"term": "stream", "polish": "strumień", "explanation": "-"},
            {"term": "free store", "polish": "pamięć wolna", "explanation": "-"}])
        text = ("`stream` and [the stream](https://x.org/): Streams\non the free\nstore, "
                "a stream, free-store.")
        self.assertEqual(str(texts.html(text, self.readme, [], glossary)),
                         '<p><code>stream</code> and <a href="https://x.org/">the stream</a>: '
                         '<a class="term" href="glossary.html#term-stream">Streams</a> on the '
                         '<a class="term" href="glossary.html#term-free-store">free store</a>, '
                         'a stream, free-store.</p>')


class PolishDescription(Fixture):
    """README.pl.md's first paragraph, after "Opis: ", is the program's
    description; the rest is what to notice."""

    def test_splits_the_description_from_what_to_notice(self):
        for text, description, notes in [
            ("Opis: Wypisuje `5`\ni `8`.\n\nDwie liczby.\n", "Wypisuje `5` i `8`.",
             "Dwie liczby.\n"),
            ("\nOpis:   Nic nie wypisuje.\n\n\n- Pusty program.\n", "Nic nie wypisuje.",
             "- Pusty program.\n"),
            ("Opis: Tylko opis.\n", "Tylko opis.", ""),
        ]:
            with self.subTest(text=text):
                self.assertEqual(texts.translated_description(text, self.readme, "pl"),
                                 (description, notes))

    def test_refuses_a_text_whose_first_paragraph_is_no_description(self):
        for text, said in [
            ("Dwie liczby.\n\nOpis: Wypisuje 5.\n", "has no description of the program"),
            ("opis: Wypisuje 5.\n", "has no description of the program"),
            ("Opis Wypisuje 5.\n", "has no description of the program"),
            ("Opis: \n\nDwie liczby.\n", "is empty"),
            ("Opis:\n\nDwie liczby.\n", "has no description of the program"),
        ]:
            with self.subTest(text=text):
                with self.assertRaises(texts.TextError) as refusal:
                    texts.translated_description(text, self.readme, "pl")
                self.assertIn(f"{self.readme}: ", str(refusal.exception))
                self.assertIn(said, str(refusal.exception))


class PolishGlossary(Fixture):
    """The glossary in Polish texts: each term found by the forms its row
    lists."""

    ENTRIES = [
        {"term": "pointer", "polish": "wskaźnik", "explanation": "-",
         "polish_forms": "wskaźnik|wskaźnika|wskaźnikiem|wskaźniki"},
        {"term": "null pointer", "polish": "wskaźnik pusty", "explanation": "-",
         "polish_forms": "wskaźnik pusty|wskaźnika pustego"},
        {"term": "free store", "polish": "pamięć wolna", "explanation": "-",
         "polish_forms": "pamięć wolna|pamięci wolnej|stercie"},
    ]

    def setUp(self):
        super().setUp()
        self.glossary = texts.Glossary(self.ENTRIES)

    def linked(self, text):
        """The text as HTML, its term links as (id, the words linked)."""
        shown = str(texts.html(text, self.readme, [], self.glossary.polish))
        return re.findall(r'<a class="term" href="glossary.html#([^"]+)">([^<]+)</a>', shown)

    def test_links_an_inflected_form_in_any_case_once_to_the_english_terms_entry(self):
        self.assertEqual(self.linked("Z wskaźnikiem. Wskaźnik i wskaźnika."),
                         [("term-pointer", "wskaźnikiem")])
        self.assertEqual(self.linked("WSKAŹNIKA nie ma."), [("term-pointer", "WSKAŹNIKA")])
        self.assertEqual(self.linked("w pamięci\nwolnej, na stercie"),
                         [("term-free-store", "pamięci wolnej")])

    def test_a_word_that_only_begins_or_ends_with_a_form_does_not_link(self):
        for text in ("wskaźnikowy typ", "wskaźnikami", "przedwskaźnik", "wskaźnik-owy",
                     "nie-wskaźnik", "wskaźnikA1"):
            with self.subTest(text=text):
                self.assertEqual(self.linked(text), [])

    def test_only_the_forms_listed_link_and_english_names_do_not(self):
        self.assertEqual(self.linked("pointer, pointers, free store"), [])
        self.assertEqual(texts.linked_terms("a pointer", self.readme, self.glossary), ["pointer"])

    def test_a_longer_form_is_taken_whole_before_a_shorter_one_inside_it(self):
        self.assertEqual(self.linked("Wskaźnik pusty to nie wskaźnik pustego wskaźnika"),
                         [("term-null-pointer", "Wskaźnik pusty"), ("term-pointer", "wskaźnik")])

    def test_code_and_link_labels_link_nothing_and_the_first_use_is_in_the_words(self):
        text = ("`wskaźnik` i [wskaźnik](https://x.org/) na stercie\n\n"
                "- potem wskaźnika, i wskaźnik pusty")
        self.assertEqual(self.linked(text), [("term-free-store", "stercie"),
                                             ("term-pointer", "wskaźnika"),
                                             ("term-null-pointer", "wskaźnik pusty")])
        self.assertEqual(texts.linked_terms(text, self.readme, self.glossary.polish),
                         ["pointer", "null pointer", "free store"])
        self.assertEqual(texts.linked_terms("`wskaźnik` [wskaźnik](https://x.org/)",
                                            self.readme, self.glossary.polish), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
