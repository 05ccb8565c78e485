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

    def test_numbers_are_written_as_each_language_writes_them(self):
        # Polish: a decimal comma, thousands set apart by a no-break space
        # from five digits on, as the run panel's Intl.NumberFormat does.
        table = [(1, "1", "1"), (3.5, "3,5", "3.5"), (0.25, "0,25", "0.25"),
                 (1022, "1022", "1,022"), (-9999.5, "-9999,5", "-9,999.5"),
                 (10000, "10\u00a0000", "10,000"), (12345, "12\u00a0345", "12,345"),
                 (2147483647, "2\u00a0147\u00a0483\u00a0647", "2,147,483,647")]
        polish = catalogue.environment(self.folder, {}, self.translations(), "pl")
        english = catalogue.environment(self.folder, {})
        for number, in_polish, in_english in table:
            with self.subTest(number=number):
                self.assertEqual(polish.filters["number"](number), in_polish)
                self.assertEqual(english.filters["number"](number), in_english)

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

    def test_a_translation_that_renames_or_leaves_out_a_placeholder_stops_the_build(self):
        plural = ('#, python-format\nmsgid "%(n)s case"\nmsgid_plural "%(n)s cases"\n'
                  'msgstr[0] "{}"\nmsgstr[1] "%(n)s przypadki"\nmsgstr[2] "%(n)s przypadków"\n')
        single = '#, python-format\nmsgid "Source %(n)s of %(m)s"\nmsgstr "{}"\n'
        for entries, wrong in (
                ({"cases": plural.format("%(count)s przypadek")}, "%(n)s case"),
                ({"single": single.format("Źródło %(n)s")}, "Source %(n)s of %(m)s"),
                ({"single": single.format("Źródło %(m)s z %(n)s %(k)s")},
                 "Source %(n)s of %(m)s")):
            with self.subTest(entries=entries):
                self.assertIn(f"{wrong!r}", self.refused(**entries))

    def test_a_plural_form_may_leave_out_the_number_as_polish_says_one(self):
        self.translations(cases=(
            '#, python-format\nmsgid "%(n)s case"\nmsgid_plural "%(n)s cases"\n'
            'msgstr[0] "jeden przypadek"\nmsgstr[1] "%(n)s przypadki"\n'
            'msgstr[2] "%(n)s przypadków"\n'))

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

    def test_every_count_the_pages_show_takes_its_polish_form(self):
        with tempfile.TemporaryDirectory() as build:
            translations = catalogue.translations(
                SITE / "locale" / "pl" / "LC_MESSAGES" / "messages.po",
                pathlib.Path(build) / "messages.mo",
                [*sorted((SITE / "templates").glob("*.j2")), SITE / "build_site.py"])
        # Each message with a count, and the words that follow each count
        # in Polish: one, two to four (not twelve to fourteen), the rest.
        programs = ("small C++17 console program{}, {}showing one C++ technique on a tiny "
                    "domain model, talking Polish.")
        handout = ("small C++17 console program{} that talk{} Polish, {}showing one technique: "
                   "a handout, with the exercises and without their answers.")
        answers = ("small C++17 console program{} that talk{} Polish, {}showing one technique: "
                   "a handout with the answers to the exercises.")
        messages = [
            ("%(shown)s " + programs.format("", ""), "%(shown)s " + programs.format("s", "each "),
             ("mały program", "małe programy", "małych programów")),
            ("%(shown)s " + handout.format("", "s", ""),
             "%(shown)s " + handout.format("s", "", "each "),
             ("mały program", "małe programy", "małych programów")),
            ("%(shown)s " + answers.format("", "s", ""),
             "%(shown)s " + answers.format("s", "", "each "),
             ("mały program", "małe programy", "małych programów")),
            ("Unusual input: %(shown)s more case", "Unusual input: %(shown)s more cases",
             ("przypadek", "przypadki", "przypadków")),
        ]
        counts = {1: 0, 2: 1, 3: 1, 4: 1, 5: 2, 11: 2, 12: 2, 14: 2, 21: 2, 22: 1, 23: 1,
                  25: 2, 100: 2, 102: 1, 112: 2, 1022: 1}
        for one, many, words in messages:
            for count, form in counts.items():
                with self.subTest(message=one[:30], count=count):
                    said = translations.ngettext(one, many, count) % {"shown": count}
                    self.assertRegex(said, rf"(^|\s){count} {words[form]}\b")

    def test_a_run_killed_by_a_signal_is_said_so_not_given_a_negative_status(self):
        # A run's status as Python reports it: -6 is a process killed by
        # SIGABRT, which has no exit status; bash shows 128 + 6 in $?.
        with tempfile.TemporaryDirectory() as build:
            translations = catalogue.translations(
                SITE / "locale" / "pl" / "LC_MESSAGES" / "messages.po",
                pathlib.Path(build) / "messages.mo",
                [*sorted((SITE / "templates").glob("*.j2")), SITE / "build_site.py"])
        said = {
            "en": {-6: "killed by signal <strong>6</strong> (SIGABRT), which ends a program "
                       "without an exit status (a shell such as bash shows 134)",
                   -11: "killed by signal <strong>11</strong> (SIGSEGV), which ends a "
                        "program without an exit status (a shell such as bash shows 139)",
                   0: "exit status <strong>0</strong>",
                   1: "exit status <strong>1</strong>"},
            "pl": {-6: "program zabity sygnałem <strong>6</strong> (SIGABRT), który "
                       "kończy program bez kodu wyjścia (powłoka taka jak bash pokazuje wtedy 134)",
                   0: "kod wyjścia <strong>0</strong>"},
        }
        for language, cases in said.items():
            environment = catalogue.environment(
                SITE / "templates", {}, translations if language == "pl" else None, language)
            ended = environment.from_string(
                '{% from "output.html.j2" import ended with context %}{{ ended(status) }}')
            for status, text in cases.items():
                with self.subTest(language=language, status=status):
                    self.assertEqual(ended.render(status=status), text)


if __name__ == "__main__":
    unittest.main()
