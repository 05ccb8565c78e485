"""The Polish catalogue of the pages' words: catalogue.translations stops,
naming the .po, on a message left fuzzy, untranslated or missing, and the
catalogue kept in site/locale/ is complete and counts as Polish does."""
import gettext
import pathlib
import tempfile
import unittest

import catalogue

ROOT = pathlib.Path(__file__).resolve().parents[2]
SITE = ROOT / "site"

HEADER = """msgid ""
msgstr ""
"Content-Type: text/plain; charset=utf-8\\n"
"Language: pl\\n"
"Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && "
"(n%100<10 || n%100>=20) ? 1 : 2);\\n"

"""
TEMPLATE = ("<p>{% trans %}Source{% endtrans %}</p>\n"
            "<p>{% trans count=n %}{{ n }} case{% pluralize %}{{ n }} cases{% endtrans %}</p>\n")
COMPLETE = {
    "source": 'msgid "Source"\nmsgstr "Kod źródłowy"\n',
    "cases": ('msgid "%(n)s case"\nmsgid_plural "%(n)s cases"\n'
              'msgstr[0] "%(n)s przypadek"\nmsgstr[1] "%(n)s przypadki"\n'
              'msgstr[2] "%(n)s przypadków"\n'),
}


class Fixture(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.folder = pathlib.Path(folder.name)
        (self.folder / "page.html.j2").write_text(TEMPLATE, encoding="utf-8")
        self.po = self.folder / "messages.po"

    def translations(self, **entries):
        self.po.write_text(HEADER + "\n".join({**COMPLETE, **entries}.values()),
                           encoding="utf-8")
        return catalogue.translations(self.po, self.folder / "build" / "messages.mo",
                                      [self.folder / "page.html.j2"])

    def refused(self, **entries):
        with self.assertRaises(catalogue.CatalogueError) as caught:
            self.translations(**entries)
        self.assertIn(str(self.po), str(caught.exception))
        return str(caught.exception)

    def test_a_complete_catalogue_translates_the_page_with_polish_plurals(self):
        environment = catalogue.environment(self.folder, {}, self.translations(), "pl")
        page = environment.get_template("page.html.j2")
        for count, shown in ((1, "1 przypadek"), (2, "2 przypadki"), (4, "4 przypadki"),
                             (5, "5 przypadków"), (12, "12 przypadków"),
                             (22, "22 przypadki"), (25, "25 przypadków")):
            with self.subTest(count=count):
                self.assertEqual(page.render(n=count),
                                 f"<p>Kod źródłowy</p>\n<p>{shown}</p>")
        self.assertTrue((self.folder / "build" / "messages.mo").is_file())

    def test_the_english_edition_keeps_the_templates_words(self):
        page = catalogue.environment(self.folder, {}).get_template("page.html.j2")
        self.assertEqual(page.render(n=1), "<p>Source</p>\n<p>1 case</p>")
        self.assertEqual(page.render(n=3), "<p>Source</p>\n<p>3 cases</p>")

    def test_a_fuzzy_message_stops_the_build(self):
        problem = self.refused(source='#, fuzzy\nmsgid "Source"\nmsgstr "Źródło"\n')
        self.assertIn("fuzzy: 'Source'", problem)

    def test_an_untranslated_message_stops_the_build(self):
        self.assertIn("untranslated: 'Source'",
                      self.refused(source='msgid "Source"\nmsgstr ""\n'))

    def test_a_plural_form_left_empty_stops_the_build(self):
        self.assertIn("untranslated: '%(n)s case'", self.refused(cases=(
            'msgid "%(n)s case"\nmsgid_plural "%(n)s cases"\n'
            'msgstr[0] "%(n)s przypadek"\nmsgstr[1] "%(n)s przypadki"\nmsgstr[2] ""\n')))

    def test_a_message_of_the_templates_missing_from_the_catalogue_stops_the_build(self):
        problem = self.refused(source="")
        self.assertIn("page.html.j2:1", problem)
        self.assertIn("'Source'", problem)


class Kept(unittest.TestCase):
    """The catalogue the pages are made with."""

    def test_it_is_complete_for_the_templates_and_counts_cases_as_polish_does(self):
        with tempfile.TemporaryDirectory() as build:
            translations = catalogue.translations(
                SITE / "locale" / "pl" / "LC_MESSAGES" / "messages.po",
                pathlib.Path(build) / "messages.mo",
                [*sorted((SITE / "templates").glob("*.j2")), SITE / "build_site.py"])
        self.assertIsInstance(translations, gettext.GNUTranslations)
        more = "Unusual input: %(shown)s more case"
        for count, word in ((1, "przypadek"), (3, "przypadki"), (5, "przypadków"),
                            (23, "przypadki"), (111, "przypadków")):
            with self.subTest(count=count):
                self.assertTrue(translations.ngettext(more, more + "s", count)
                                .endswith(f"%(shown)s {word}"))


if __name__ == "__main__":
    unittest.main()
