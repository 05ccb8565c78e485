"""What the catalogue's browser tests share: their command line, headless
Chromium for a class of tests, the scripts they run in a page, and the words
the edition's pages say. Importing it does nothing: a test script reads its
command line and the Polish catalogue only when it runs as a program, and
its tests read the settings when they run.

    import browser

    class Pages(browser.Chromium):
        def test_something(self):
            self.open("array_sum")
            self.driver.execute_script(browser.script("name"), ...)  # scripts/name.js
            self.assertEqual(text, browser.said("Standard input"))

    if __name__ == "__main__":
        parser = browser.parser(__doc__)
        parser.add_argument("--pdftotext", required=True, help="...")
        browser.main(parser)

Each script in scripts/ is the body of a function that WebDriver runs in the
page: what it is given is in arguments, and its last return is its answer.
"""
import functools
import json
import pathlib
import re
import sys
import tempfile
import unittest

from babel.messages import pofile
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

import axe_check
import catalogue  # the pages' own way of writing a number, in lib/python/
import golden_tests
import headless_chromium  # in lib/python/, as the handouts are printed
import manifest  # the build's manifest reader, in lib/python/
import site_arguments

SCRIPTS = pathlib.Path(__file__).resolve().parent / "scripts"


def parser(doc):
    """The command line that every browser test takes, described by the
    first paragraph of doc: the site's, Chromium and its driver, and the
    folder of the screenshots. A test adds the tools of its own."""
    parser = site_arguments.parser(doc, edition=True, ctest=True)
    parser.add_argument("--chromium", required=True, help="the Chromium to drive")
    parser.add_argument("--chromedriver", required=True, help="its WebDriver")
    parser.add_argument("--screenshots", type=pathlib.Path, required=True,
                        help="the folder to save the screenshots in")
    return parser


class Settings:
    """The command line of the running test script, and the words of its
    edition: the Polish catalogue of the pages' words (messages.po), by
    English message."""

    def __init__(self, options):
        self.options = options
        self.edition = options.edition
        # The edition's pages; the stylesheet and the run panels' scripts are the site's.
        self.shared = options.site.resolve()
        self.site = self.shared / options.edition
        self.polish = {}
        if options.edition == "pl":
            po = options.root / "site" / "locale" / "pl" / "LC_MESSAGES" / "messages.po"
            with open(po, "rb") as read:
                self.polish = {message.id: message.string
                               for message in pofile.read_po(read) if message.id}


_settings = None


def settings():
    """The settings of the test script that runs, as main() read them."""
    if _settings is None:
        raise RuntimeError("the browser tests read their settings in browser.main(), "
                           "when a test script runs as a program")
    return _settings


def main(parser):
    """Reads the command line by parser, and the edition's words, then runs
    the tests of the script that runs as a program (__main__), with the
    arguments that parser does not know given to unittest."""
    global _settings
    options, unittest_arguments = parser.parse_known_args()
    _settings = Settings(options)
    unittest.main(module="__main__", argv=sys.argv[:1] + unittest_arguments, verbosity=2)


@functools.cache
def script(name):
    """The script scripts/<name>.js, to run in a page."""
    return (SCRIPTS / f"{name}.js").read_text(encoding="utf-8")


def said(english, /, **values):
    """What the edition's pages say for the English message of the
    templates: the catalogue's Polish in the Polish edition. A number among
    the values is written as the edition's language writes it."""
    edition = settings().edition
    text = settings().polish[english] if edition == "pl" else english
    return text % {key: catalogue.written_number(value, edition)
                   if isinstance(value, int) else value for key, value in values.items()}


# Words of the run panel's English messages that Polish never uses: one of
# them in what a Polish page's panel says is a word left in English.
ENGLISH = {"the", "and", "of", "at", "its", "is", "was", "could", "not", "be", "line", "feed",
           "input", "output", "exit", "stopped", "stop", "running", "waiting", "loading",
           "type", "press", "ends", "cut", "here", "bytes", "where", "stood", "reached",
           "shell's", "prompt", "after", "ended", "standard", "without", "worker", "failed",
           "run", "runs", "keeps", "most", "loaded", "no", "program's"}


def english_words(text):
    """The words of ENGLISH in the text, a file's path left out."""
    words = {word for token in text.lower().split() if "/" not in token
             for word in re.findall(r"[a-z']+", token)}
    return sorted(words & ENGLISH)


class Chromium(unittest.TestCase):
    """Headless Chromium for a class of tests, with what they share."""

    @classmethod
    def setUpClass(cls):
        cls.settings = settings()
        options = cls.settings.options
        cls.profile = tempfile.TemporaryDirectory()
        # The console, and every request the page makes (the performance log
        # carries the DevTools network events).
        cls.driver = headless_chromium.start(
            options.chromium, options.chromedriver, cls.profile.name,
            {"goog:loggingPrefs": {"browser": "ALL", "performance": "ALL"}})
        cls.shots = options.screenshots
        cls.shots.mkdir(parents=True, exist_ok=True)
        cls.built = manifest.load(options.build / "manifest.tsv")
        cls.golden = golden_tests.listed(options.ctest, options.build, "golden")
        cls.wasm = golden_tests.listed(options.ctest, options.build, "wasm")

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.profile.cleanup()

    def address(self, page):
        """The file:// address of one of the edition's pages, by its name
        without .html."""
        return (self.settings.site / f"{page}.html").as_uri()

    def open(self, page):
        """Opens one of the edition's pages, by its name without .html."""
        self.driver.get(self.address(page))

    def open_program_from_index(self, name):
        self.open("index")
        self.driver.find_element(By.CSS_SELECTOR, f'a[href="{name}.html"]').click()
        self.assertTrue(self.driver.current_url.endswith(f"/{name}.html"))

    def requested(self, page):
        """Every address that the page requested, by the performance log read
        since it was last read: the browser's own pages (its new tab) are not
        the catalogue's and are left out."""
        addresses = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if (message["method"] == "Network.requestWillBeSent"
                    and message["params"].get("documentURL") == page):
                addresses.append(message["params"]["request"]["url"])
        return addresses

    def set_dark(self, dark):
        axe_check.set_dark(self.driver, dark)

    def press(self, key):
        ActionChains(self.driver).send_keys(key).perform()

    def shoot(self, name):
        """Saves a screenshot of the window as <name>.png."""
        self.driver.save_screenshot(str(self.shots / f"{name}.png"))
