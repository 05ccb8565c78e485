"""The catalogue in a real browser: headless Chromium, driven through
WebDriver, opens the index from disk, follows the link to a program's page,
and reads an output block as a person sees it. The console must stay free of
errors and every resource must be a local file; the page must change its
colours in dark mode and fit a 360-pixel-wide phone screen. axe-core finds
no violation on any page, light or dark, at desktop or phone width, and the
keyboard alone reaches, opens and scrolls what a page holds. Printed, a
listing keeps each line number beside its line, only what the reader opened
of the cases and answers prints, and array_sum fits on four A4 pages.
Screenshots of each view are saved.

The run panels run each program's WebAssembly build in a worker of its page:
every golden case typed at the prompts gives the case's expected bytes (the
WebAssembly build's own files first, then libc++'s, the library it is built
with), and exactly what the page says the panel prints where those differ; an
input program's sample dialogue, driven by the keyboard alone or typed ahead in
one burst, shows its sample.screen, and the screen only ever grows as answers
are typed, each adding to it without touching what it shows, unless a run
does not repeat the one before it, when the screen is drawn afresh. A run
that never ends (a program made for the tests, which works until it is
stopped) leaves the page free and is stopped at once by Stop or Ctrl+C; a run
that writes without end is cut at the limit; the end of the program is shown
as a terminal shows it; the panel is reached by a skip link, and its
controls are large enough to hit. Everything the panel says, and the mark
of a missing line feed, is in the edition's language: in the Polish edition,
Polish. Nothing here depends on the machine's speed: a bound on a time is
one that a slow, busy machine meets with room (how quickly an answer shows
is measured by bench/wasm_page.py).

    test_browser.py --site <site folder> --edition pl|en --chromium <chromium>
                    --chromedriver <chromedriver> --screenshots <folder>
                    --build <build folder> --ctest <ctest>
                    --root <source root> --pdftotext <pdftotext>
                    --endless <script> [<test class> ...]

What each case must give comes from CTest's own list: the files that its
golden test compares, and on the WebAssembly build, those its wasm test
compares.
"""
import json
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

from babel.messages import pofile
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.wait import WebDriverWait

import axe_check
import catalogue  # the pages' own way of writing a number, in lib/python/
import golden_tests
import headless_chromium  # in lib/python/, as the handouts are printed
import manifest  # the build's manifest reader, in lib/python/
import site_arguments


def arguments():
    parser = site_arguments.parser(__doc__, edition=True, ctest=True)
    parser.add_argument("--chromium", required=True, help="the Chromium to drive")
    parser.add_argument("--chromedriver", required=True, help="its WebDriver")
    parser.add_argument("--screenshots", type=pathlib.Path, required=True,
                        help="the folder to save the screenshots in")
    parser.add_argument("--pdftotext", required=True,
                        help="poppler's pdftotext, to count a printed page's pages")
    parser.add_argument("--endless", type=pathlib.Path, required=True,
                        help="the WebAssembly script of a program that runs until it is stopped")
    return parser.parse_known_args()


OPTIONS, UNITTEST_ARGUMENTS = arguments()
# The edition's pages; the stylesheet and the run panels' scripts are the site's.
SITE = OPTIONS.site.resolve() / OPTIONS.edition
SHARED = OPTIONS.site.resolve()
CHROMIUM, CHROMEDRIVER = OPTIONS.chromium, OPTIONS.chromedriver
SHOTS, BUILD, CTEST = OPTIONS.screenshots, OPTIONS.build, OPTIONS.ctest
ROOT, PDFTOTEXT = OPTIONS.root, OPTIONS.pdftotext
ENDLESS = OPTIONS.endless.resolve().as_uri()

EDITION = OPTIONS.edition

GOLDEN_SAMPLE = "golden.grades_raw.sample"
# A4 within the handouts' margins of 1.5 cm: 18 cm, at CSS's 96 pixels to
# the inch.
A4_PRINTED = {"width": round((21 - 2 * 1.5) / 2.54 * 96), "height": 1000,
              "deviceScaleFactor": 1, "mobile": False}


# The Polish catalogue of the pages' words, by English message.
with open(ROOT / "site" / "locale" / "pl" / "LC_MESSAGES" / "messages.po", "rb") as po:
    POLISH = {message.id: message.string for message in pofile.read_po(po) if message.id}


def said(english, /, **values):
    """What the edition's pages say for the English message of the
    templates: the catalogue's Polish in the Polish edition. A number among
    the values is written as the edition's language writes it."""
    text = POLISH[english] if EDITION == "pl" else english
    return text % {key: catalogue.written_number(value, EDITION)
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


# Drives a page's run panel through a dialogue: presses run, then while the
# program waits, types the next line (a last line without a line feed is
# sent with "End input", as Ctrl+D sends it at a terminal), and closes the
# input once the lines are all typed. Returns the screen by kind and the exit
# status. Clicks and sets the field's value: the keyboard is tested apart.
DIALOGUE = r"""
const [lines, done] = [arguments[0], arguments[arguments.length - 1]];
const panel = document.querySelector('.run-panel');
const form = panel.querySelector('.run-answer');
const field = form.querySelector('input');
const status = panel.querySelector('.run-status');
const screen = panel.querySelector('.run-screen');
const started = performance.now();
let next = 0;
let typing = false;
panel.querySelector('.run-start').click();
function text(kind) {
  return Array.from(screen.querySelectorAll('.run-' + kind), (e) => e.textContent).join('');
}
(function step() {
  if (status.dataset.status !== undefined) {
    done({out: text('out'), err: text('err'), echo: text('echo'), screen: screen.textContent,
          status: Number(status.dataset.status), ms: performance.now() - started});
    return;
  }
  if (panel.dataset.state === 'waiting' && document.activeElement === field && !typing) {
    typing = true;
    const line = next < lines.length ? lines[next++] : null;
    if (line !== null && line.endsWith('\n')) {
      field.value = line.slice(0, -1);
      form.requestSubmit();
    } else {
      field.value = line === null ? '' : line;
      panel.querySelector('.run-end').click();
    }
    setTimeout(() => { typing = false; step(); }, 0);
    return;
  }
  setTimeout(step, 1);
})();
"""


class Chromium(unittest.TestCase):
    """Headless Chromium for a class of tests, with what they share."""

    @classmethod
    def setUpClass(cls):
        cls.profile = tempfile.TemporaryDirectory()
        # The console, and every request the page makes (the performance log
        # carries the DevTools network events).
        cls.driver = headless_chromium.start(
            CHROMIUM, CHROMEDRIVER, cls.profile.name,
            {"goog:loggingPrefs": {"browser": "ALL", "performance": "ALL"}})
        SHOTS.mkdir(parents=True, exist_ok=True)
        cls.built = manifest.load(BUILD / "manifest.tsv")
        cls.golden = golden_tests.listed(CTEST, BUILD, "golden")
        cls.wasm = golden_tests.listed(CTEST, BUILD, "wasm")

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.profile.cleanup()

    def open_program_from_index(self, name):
        self.driver.get((SITE / "index.html").as_uri())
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

    def background(self):
        return self.driver.execute_script(
            "return getComputedStyle(document.body).backgroundColor")


class Browser(Chromium):
    def test_output_block_reads_as_the_golden_bytes(self):
        self.open_program_from_index("grades_raw")
        block = self.driver.find_element(By.CSS_SELECTOR, f'pre[data-test="{GOLDEN_SAMPLE}"]')
        self.assertEqual(self.driver.execute_script("return arguments[0].innerText", block),
                         golden_tests.read(self.golden[GOLDEN_SAMPLE], "OUT"))
        self.driver.execute_script("arguments[0].scrollIntoView()", block)
        self.driver.save_screenshot(str(SHOTS / "grades_raw-light.png"))

    def test_console_is_clean_and_every_resource_is_local(self):
        for name in ("index", "array_sum"):
            with self.subTest(page=name):
                for log in ("performance", "browser"):
                    self.driver.get_log(log)  # what came before this page
                page = (SITE / f"{name}.html").as_uri()
                self.driver.get(page)
                resources = self.requested(page)
                self.assertIn((SHARED / "style.css").as_uri(), resources)
                for resource in resources:
                    self.assertTrue(resource.startswith("file://"), resource)
                errors = [entry for entry in self.driver.get_log("browser")
                          if entry["level"] in ("SEVERE", "WARNING")]
                self.assertEqual(errors, [])

    def test_dark_mode_changes_the_colours(self):
        self.driver.get((SITE / "array_sum.html").as_uri())
        self.set_dark(False)
        light = self.background()
        self.set_dark(True)
        try:
            dark = self.background()
            self.driver.save_screenshot(str(SHOTS / "array_sum-dark.png"))
        finally:
            self.set_dark(False)
        self.assertNotEqual(light, dark)

    def test_phone_width_never_scrolls_the_page_sideways(self):
        axe_check.set_size(self.driver, axe_check.PHONE)
        try:
            for name in ("index", "grades_raw", "array_sum", "print_11_101"):
                with self.subTest(page=name):
                    self.driver.get((SITE / f"{name}.html").as_uri())
                    widths = self.driver.execute_script(
                        "return [document.documentElement.scrollWidth, window.innerWidth]")
                    self.assertLessEqual(widths[0], widths[1])
            self.driver.save_screenshot(str(SHOTS / "print_11_101-phone.png"))
        finally:
            axe_check.set_size(self.driver, axe_check.DESKTOP)

    def test_phone_width_scrolls_the_readme_tables_and_keeps_their_words_whole(self):
        # A word of a table cell on two lines (a line box each) is a word
        # broken letter by letter (after a hyphen a line may break); a table
        # wider than the screen scrolls inside itself, never the page.
        axe_check.set_size(self.driver, axe_check.PHONE)
        try:
            self.driver.get((SITE / "readme.html").as_uri())
            broken, tables, page = self.driver.execute_script("""
                const broken = [];
                for (const cell of document.querySelectorAll(".readme td, .readme th")) {
                    const walker = document.createTreeWalker(cell, NodeFilter.SHOW_TEXT);
                    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
                        for (const word of node.data.matchAll(/[^\\s-]+/g)) {
                            const range = document.createRange();
                            range.setStart(node, word.index);
                            range.setEnd(node, word.index + word[0].length);
                            if (range.getClientRects().length > 1) broken.push(word[0]);
                        }
                    }
                }
                const tables = [...document.querySelectorAll(".readme table")];
                return [broken, tables.map(t => t.scrollWidth > t.clientWidth
                                                 && getComputedStyle(t).overflowX == "auto"),
                        document.documentElement.scrollWidth - window.innerWidth];""")
            self.driver.save_screenshot(str(SHOTS / "readme-phone.png"))
        finally:
            axe_check.set_size(self.driver, axe_check.DESKTOP)
        self.assertEqual(broken, [])
        self.assertTrue(tables and all(tables), tables)
        self.assertLessEqual(page, 0)

    def test_phone_width_wraps_long_output_lines_and_shows_their_end(self):
        # array_sum's sample output is one line of 120 characters whose end,
        # the sum, is the point of the page.
        axe_check.set_size(self.driver, axe_check.PHONE)
        try:
            self.driver.get((SITE / "array_sum.html").as_uri())
            block = self.driver.find_element(
                By.CSS_SELECTOR, 'pre[data-test="golden.array_sum.sample"]')
            self.driver.execute_script("arguments[0].scrollIntoView()", block)
            seen = self.driver.execute_script("""
                const block = arguments[0], wanted = 'Suma tych liczb to: 42';
                const walker = document.createTreeWalker(block, NodeFilter.SHOW_TEXT);
                while (walker.nextNode()) {
                    const at = walker.currentNode.data.indexOf(wanted);
                    if (at < 0) continue;
                    const range = document.createRange();
                    range.setStart(walker.currentNode, at);
                    range.setEnd(walker.currentNode, at + wanted.length);
                    const end = range.getClientRects(), box = block.getBoundingClientRect();
                    const last = end[end.length - 1];
                    return {right: last.right, width: last.width, boxRight: box.right,
                            scrolls: block.scrollWidth > block.clientWidth,
                            pageScrolls: document.documentElement.scrollWidth > innerWidth};
                }
                return null""", block)
            self.driver.save_screenshot(str(SHOTS / "array_sum-phone.png"))
            self.assertIsNotNone(seen, "the sum is not in the sample's block")
            self.assertFalse(seen["scrolls"] or seen["pageScrolls"], seen)
            self.assertGreater(seen["width"], 0)
            self.assertLessEqual(seen["right"], seen["boxRight"])
            # Wrapped on the screen, the text is still the bytes.
            self.assertEqual(self.driver.execute_script("return arguments[0].innerText", block),
                             golden_tests.read(self.golden["golden.array_sum.sample"], "OUT"))
        finally:
            axe_check.set_size(self.driver, axe_check.DESKTOP)

    def printed(self, script, *arguments):
        """What script returns of the open page in print media, laid out as
        on A4 paper within the handouts' margins (18 cm wide)."""
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        axe_check.set_size(self.driver, A4_PRINTED)
        try:
            return self.driver.execute_script(script, *arguments)
        finally:
            axe_check.set_size(self.driver, axe_check.DESKTOP)
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})

    def test_print_keeps_each_line_number_beside_its_line(self):
        wrapped = 0
        for name in ("array_sum", "grades_raw"):
            with self.subTest(program=name):
                self.driver.get((SITE / f"{name}.html").as_uri())
                lines = self.printed("""
                    return [...document.querySelectorAll('.source')].map(listing =>
                        [...listing.querySelectorAll('.code-line')].map(line => {
                            const number = line.querySelector('.line-number');
                            const code = document.createRange();
                            code.setStartAfter(number);
                            code.setEnd(line, line.childNodes.length);
                            const pieces = [...code.getClientRects()]
                                .filter(r => r.width > 0 && r.height > 0);
                            const box = number.getBoundingClientRect();
                            return {number: number.textContent, top: box.top, bottom: box.bottom,
                                    right: box.right,
                                    pieces: pieces.map(r => ({top: r.top, left: r.left,
                                                              bottom: r.bottom}))};
                        }))""")
                program = self.built.program(name)
                self.assertEqual(len(lines), len(program.sources))
                for listing, path in zip(lines, program.sources):
                    source = (ROOT / path).read_bytes().decode("utf-8")
                    self.assertEqual([line["number"] for line in listing],
                                     [str(n) for n in range(1, source.count("\n") + 1)])
                    for before, line in zip([None, *listing], listing):
                        where = f"{path}:{line['number']}"
                        if before is not None:  # below the whole line before it
                            last = max([before["bottom"]] + [p["bottom"] for p in before["pieces"]])
                            self.assertGreaterEqual(line["top"] + 1, last, where)
                        if not line["pieces"]:
                            continue  # an empty line
                        first = line["pieces"][0]
                        self.assertLess(abs(first["top"] - line["top"]), 2, where)
                        self.assertGreaterEqual(first["left"] + 1, line["right"], where)
                        # A wrapped line goes on under itself, past the numbers.
                        rows = {round(p["top"]) for p in line["pieces"]}
                        if len(rows) > 1:
                            wrapped += 1
                        for piece in line["pieces"]:
                            self.assertGreaterEqual(piece["left"] + 1, line["right"], where)
        # grades_raw has a line of 93 characters, too long for A4.
        self.assertGreater(wrapped, 0)

    def test_print_shows_only_what_the_reader_opened_and_no_navigation(self):
        self.driver.get((SITE / "grades_raw.html").as_uri())
        # checkVisibility() sees what a closed <details> hides, which layout
        # alone does not: its content keeps its boxes, only skipped.
        script = """
            const shown = (e) => e.checkVisibility() && e.getClientRects().length > 0;
            const inClosed = (e) => e.closest('details:not([open])') !== null;
            const notes = [...document.querySelectorAll('summary .print-only')];
            return {
                cases: [...document.querySelectorAll('pre[data-test]')]
                       .filter(e => shown(e) !== !inClosed(e)).map(e => e.dataset.test),
                answers: [...document.querySelectorAll('details.answer > :not(summary)')]
                         .filter(e => shown(e) !== !inClosed(e)).map(e => e.textContent),
                printed: document.querySelectorAll('pre[data-test]').length -
                         [...document.querySelectorAll('pre[data-test]')].filter(inClosed).length,
                notes: notes.filter(e => shown(e) !== inClosed(e)).length,
                noted: notes.filter(shown).length,
                navigation: [...document.querySelectorAll('nav, .run-panel')].filter(shown).length,
                scrolls: [...document.querySelectorAll('pre, .source')]
                         .filter(e => e.scrollWidth > e.clientWidth).length}"""
        closed = self.printed(script)
        self.driver.execute_script(
            "document.querySelector('details:has(pre[data-test])').open = true;"
            "document.querySelector('details.answer').open = true")
        opened = self.printed(script)
        self.driver.save_screenshot(str(SHOTS / "grades_raw-print.png"))
        cases = len(self.built.cases_of("grades_raw"))
        for state, printed, noted in ((closed, 1, len(self.driver.find_elements(
                By.CSS_SELECTOR, "details"))), (opened, cases, None)):
            with self.subTest(details="opened" if state is opened else "closed"):
                self.assertEqual(state["cases"], [])
                self.assertEqual(state["answers"], [])
                self.assertEqual(state["printed"], printed)
                self.assertEqual(state["notes"], 0)
                self.assertEqual(state["navigation"], 0)
                self.assertEqual(state["scrolls"], 0)
                if noted is not None:  # every closed one says it does not print
                    self.assertEqual(state["noted"], noted)
        self.assertEqual(opened["noted"], closed["noted"] - 2)

    def test_array_sum_prints_on_few_a4_pages(self):
        self.driver.get((SITE / "array_sum.html").as_uri())
        with tempfile.TemporaryDirectory() as work:
            pdf = pathlib.Path(work) / "array_sum.pdf"
            pdf.write_bytes(headless_chromium.print_pdf(self.driver))
            read = subprocess.run([PDFTOTEXT, "-enc", "UTF-8", pdf, "-"], capture_output=True,
                                  check=True).stdout.decode("utf-8")
        pages = read.count("\f")
        self.assertIn("Suma tych liczb to: 42", read)
        self.assertGreaterEqual(pages, 1)
        # Four A4 pages in either edition, though the Polish texts run longer.
        self.assertLessEqual(pages, 4)

    def test_axe_finds_no_violation_on_any_page_in_any_view(self):
        self.driver.get((SITE / "index.html").as_uri())
        pages = ["index.html"] + list(dict.fromkeys(
            link.get_attribute("href").rsplit("/", 1)[-1].partition("#")[0] for link in
            self.driver.find_elements(By.CSS_SELECTOR, "main a")))
        # The pages, not the files to save (the zip, the handouts).
        pages = [page for page in pages if page.endswith(".html")]
        self.assertIn("readme.html", pages)
        self.assertIn("array_sum.html", pages)
        for page in pages:
            self.driver.get((SITE / page).as_uri())
            # The unusual cases too, as a reader who opens them sees them.
            self.driver.execute_script(
                "for (const details of document.querySelectorAll('details')) details.open = true")
            for view in axe_check.views(self.driver):
                with self.subTest(page=page, view=view):
                    found = axe_check.violations(self.driver)
                    self.assertFalse(found, axe_check.describe(found))

    def test_the_keyboard_reaches_opens_and_scrolls_everything_on_a_page(self):
        """At phone width, where long lines scroll: Tab from the top of a page
        to its end, opening the unusual cases with Enter on the way. Every
        block that scrolls sideways must take the focus and scroll with the
        arrow key, and whatever has the focus must show it. (This Chromium lets
        the keyboard reach a scroller of its own accord; axe-core holds the
        blocks to the tabindex that other browsers need.)"""
        axe_check.set_size(self.driver, axe_check.PHONE)
        try:
            self.driver.get((SITE / "grades_raw.html").as_uri())
            reached, scrolled, unmarked = [], [], []
            for _ in range(500):
                self.press(Keys.TAB)
                focused = self.driver.switch_to.active_element
                if focused.tag_name == "body" or focused in reached:
                    break  # past the last element, out of the page or round again
                reached.append(focused)
                if self.driver.execute_script(
                        "return getComputedStyle(arguments[0]).outlineStyle", focused) == "none":
                    unmarked.append(focused.get_attribute("outerHTML")[:80])
                if focused.tag_name == "summary":
                    self.press(Keys.ENTER)
                if self.driver.execute_script(
                        "return arguments[0].scrollWidth > arguments[0].clientWidth", focused):
                    self.press(Keys.ARROW_RIGHT)
                    try:  # the browser scrolls smoothly, over a few frames
                        WebDriverWait(self.driver, 2).until(lambda driver: driver.execute_script(
                            "return arguments[0].scrollLeft > 0", focused))
                        scrolled.append(focused)
                    except TimeoutException:
                        pass
            self.driver.save_screenshot(str(SHOTS / "grades_raw-keyboard-phone.png"))
            scrollable = self.driver.execute_script("""return [...document.querySelectorAll("*")]
                .filter(e => e.scrollWidth > e.clientWidth && e.getClientRects().length
                             && ["auto", "scroll"].includes(getComputedStyle(e).overflowX))""")
        finally:
            axe_check.set_size(self.driver, axe_check.DESKTOP)
        # Among them a source listing; the outputs wrap instead. Enter opened
        # the unusual cases.
        self.assertTrue(self.driver.execute_script(
            "return arguments[0].some(e => e.matches('.source'))", scrolled))
        self.assertTrue(self.driver.execute_script(
            "return document.querySelector('details:has(pre[data-test])').open"))
        self.assertEqual([e.get_attribute("outerHTML")[:80] for e in scrollable
                          if e not in scrolled], [])
        self.assertEqual(unmarked, [])


class RunPanel(Chromium):
    """The run panels: each program run in its page."""

    def program_pages(self):
        self.driver.get((SITE / "index.html").as_uri())
        return [a.get_attribute("href").rsplit("/", 1)[1][:-len(".html")]
                for a in self.driver.find_elements(By.CSS_SELECTOR, "main a[href$='.html']")]

    def wasm_tests(self):
        """What the WebAssembly build must give in each golden case the open
        page shows: the files that the case's wasm test compares."""
        return [self.wasm[pre.get_attribute("data-test").replace("golden.", "wasm.", 1)]
                for pre in self.driver.find_elements(By.CSS_SELECTOR, "pre[data-test]")]

    def dialogue(self, lines):
        self.driver.set_script_timeout(60)
        return self.driver.execute_async_script(DIALOGUE, lines)

    def screen(self):
        return self.driver.execute_script(
            "return document.querySelector('.run-screen').textContent")

    def wait_for_prompt_or_end(self, seconds=20):
        """Waits until the program asks for a line or has ended; returns the
        panel's state then."""
        return WebDriverWait(self.driver, seconds).until(lambda driver: driver.execute_script(
            "const state = document.querySelector('.run-panel').dataset.state;"
            "return state !== 'running' && state"))

    def test_every_golden_case_typed_at_the_prompts_gives_its_bytes(self):
        for name in self.program_pages():
            self.driver.get((SITE / f"{name}.html").as_uri())
            for case in self.wasm_tests():
                with self.subTest(program=name, case=case["OUT"]):
                    lines = golden_tests.read(case, "IN").splitlines(keepends=True)
                    run = self.dialogue(lines)
                    self.assertEqual(run["out"], golden_tests.read(case, "OUT"))
                    self.assertEqual(run["err"], golden_tests.read(case, "ERR"))
                    self.assertEqual(run["status"], golden_tests.read(case, "STATUS"))
                    # Every line echoed is a line of the input, in order.
                    self.assertTrue("".join(lines).startswith(run["echo"]), run["echo"])
        self.assertEqual(self.driver.get_log("browser"), [])

    def test_sample_dialogue_by_keyboard_shows_the_sample_screen(self):
        for name in ("grades_raw", "grades_owned", "array_sum"):
            with self.subTest(program=name):
                self.driver.get((SITE / f"{name}.html").as_uri())
                program = self.built.program(name)
                screen = program.screen.read_bytes().decode("utf-8")
                lines = program.input.read_bytes().decode("utf-8").splitlines()
                # Tab from the top of the page to the run button.
                body = self.driver.find_element(By.TAG_NAME, "body")
                self.driver.execute_script("document.activeElement.blur()")
                for _ in range(200):
                    body.send_keys(Keys.TAB) if _ == 0 else \
                        self.driver.switch_to.active_element.send_keys(Keys.TAB)
                    if "run-start" in (self.driver.switch_to.active_element
                                       .get_attribute("class") or ""):
                        break
                else:
                    self.fail("Tab never reaches the run button")
                self.driver.switch_to.active_element.send_keys(Keys.ENTER)
                screens = []
                for number, line in enumerate(lines):
                    self.wait_for_prompt_or_end()
                    field = self.driver.switch_to.active_element
                    self.assertEqual(field.tag_name, "input", "the field has the focus")
                    # The field is named by the prompt it answers, the last
                    # line on the screen that is not blank.
                    prompt = self.screen().strip().rsplit("\n", 1)[-1].strip()
                    self.assertEqual(self.driver.execute_script(
                        "return arguments[0].labels[0].textContent", field), prompt)
                    screens.append(self.screen())
                    if name == "grades_raw" and number == 2:
                        self.shoot_both("grades_raw-run-mid-dialogue")
                        self.assert_no_violation_in_any_view("mid-dialogue")
                        self.driver.execute_script("arguments[0].focus()", field)
                    field.send_keys(line + Keys.ENTER)
                self.wait_for_prompt_or_end()
                screens.append(self.screen())
                if name == "grades_raw":
                    self.assert_no_violation_in_any_view("ended")
                self.assertEqual(screens[-1], screen)
                # Each answer only adds to the screen: a run that did not
                # repeat the one before it would change what is shown.
                for before, after in zip(screens, screens[1:]):
                    self.assertTrue(after.startswith(before) and after != before)
                # The program ended: the focus is on Run again.
                self.assertIn("run-start", self.driver.switch_to.active_element
                              .get_attribute("class"))
                self.assertEqual(self.driver.find_element(By.CSS_SELECTOR, ".run-status")
                                 .get_attribute("data-status"), "0")
                self.assertEqual(self.driver.get_log("browser"), [])

    def assert_no_violation_in_any_view(self, moment):
        """axe-core finds nothing on the page as it stands, the panel in use,
        light and dark, at desktop width and at 360 px."""
        for view in axe_check.views(self.driver):
            with self.subTest(panel=moment, view=view):
                found = axe_check.violations(self.driver)
                self.assertFalse(found, axe_check.describe(found))

    def shoot_both(self, name):
        self.driver.execute_script(
            "document.querySelector('.run-panel').scrollIntoView()")
        self.driver.save_screenshot(str(SHOTS / f"{name}-light.png"))
        self.set_dark(True)
        try:
            self.driver.save_screenshot(str(SHOTS / f"{name}-dark.png"))
        finally:
            self.set_dark(False)

    def test_refused_count_shows_on_standard_error_with_status_1(self):
        for name, test in (("array_sum", "wasm.array_sum.size-negative"),
                           ("grades_raw", "wasm.grades_raw.count-negative")):
            with self.subTest(program=name):
                self.driver.get((SITE / f"{name}.html").as_uri())
                run = self.dialogue(["-5\n"])
                self.assertEqual(run["err"], golden_tests.read(self.wasm[test], "ERR"))
                self.assertRegex(run["err"], r"ujemn")
                self.assertEqual(run["status"], 1)
                self.assertEqual(self.status(), said("Exit status: %(status)s.", status=1))

    def test_other_input_gives_the_bytes_of_the_cases_that_share_it(self):
        # Polish letters, an empty line and a negative number, in one run:
        # an empty line is skipped by >>, and a letter fails the stream.
        self.driver.get((SITE / "grades_raw.html").as_uri())
        run = self.dialogue(["2\n", "\n", "-3\n", "żółć\n"])
        self.assertEqual(run["echo"], "2\n\n-3\nżółć\n")
        self.assertRegex(run["out"], r"^Ile chcesz podać ocen: \n(Podaj ocenę numer \d )+")
        self.assertIn("=== Oceny ===\n-3 0 \n", run["out"])
        self.assertEqual(run["status"], 0)

    # The run panel keeps at most this much of a run's output.
    LIMIT = 1024 * 1024

    def start_run(self, name):
        """Opens the program's page and presses its run button: the answer
        field has the focus at once."""
        self.driver.get((SITE / f"{name}.html").as_uri())
        self.driver.find_element(By.CSS_SELECTOR, ".run-start").click()

    def state(self):
        return self.driver.execute_script(
            "return document.querySelector('.run-panel').dataset.state")

    def ending(self):
        return self.driver.execute_script(
            "return document.querySelector('.run-ending').textContent")

    def status(self):
        """The status as its text holds it (a number's no-break spaces too)."""
        return self.driver.execute_script(
            "return document.querySelector('.run-status').textContent")

    # Times taken in the page, from each real click or key's own time stamp
    # (when the browser took it in): how long it waited to be handled, and
    # when the panel said it had stopped.
    INPUT_TIMES = """
        const panel = document.querySelector('.run-panel');
        window.times = {waited: [], input: null, stopped: null};
        for (const kind of ['click', 'keydown']) {
            document.addEventListener(kind, (event) => {
                times.waited.push(performance.now() - event.timeStamp);
                times.input = event.timeStamp;
            }, true);
        }
        new MutationObserver(() => {
            if (panel.dataset.state === 'stopped' && times.stopped === null) {
                times.stopped = performance.now();
            }
        }).observe(panel, {attributes: true});"""

    def start_endless_run(self):
        """Opens array_sum's page and runs in its panel, in place of
        array_sum, a program that works until it is stopped; returns once the
        panel says that it runs."""
        self.driver.get((SITE / "array_sum.html").as_uri())
        self.driver.execute_script(
            "const panel = document.querySelector('.run-panel');"
            "panel.dataset.script = arguments[0];"
            "panel.querySelector('.run-start').click()", ENDLESS)
        # The status says so once the run has lasted a moment; the bound is
        # only how long loading the script may take on a busy machine.
        WebDriverWait(self.driver, 60).until(
            lambda driver: self.status() == said("Running… Stop or Ctrl+C ends it."))
        self.assertEqual(self.state(), "running")

    def test_a_run_that_never_ends_leaves_the_page_free_and_stop_ends_it_at_once(self):
        for how in ("button", "ctrl+c"):
            with self.subTest(stopped_by=how):
                self.start_endless_run()
                self.driver.execute_script(self.INPUT_TIMES)
                # Another control of the page answers a click while the
                # program runs: a program run on the page's own thread would
                # keep it from ever answering.
                summary = self.driver.find_element(By.CSS_SELECTOR, "details summary")
                summary.click()
                self.assertTrue(self.driver.execute_script(
                    "return arguments[0].parentElement.open", summary))
                self.assertEqual(self.state(), "running")
                if how == "button":
                    self.driver.find_element(By.CSS_SELECTOR, ".run-stop").click()
                else:
                    field = self.driver.find_element(By.CSS_SELECTOR, ".run-answer input")
                    ActionChains(self.driver).key_down(Keys.CONTROL, field).send_keys("c") \
                        .key_up(Keys.CONTROL).perform()
                WebDriverWait(self.driver, 10).until(lambda driver: self.state() == "stopped")
                # Bounds that a slow, busy machine meets with room: a page
                # that waited for the program would never answer, and a Stop
                # that waited for it would never come.
                times = self.driver.execute_script("return window.times")
                self.assertLess(max(times["waited"]), 1000, times)
                self.assertLess(times["stopped"] - times["input"], 2000, times)
                self.assertTrue(self.ending().startswith("^C"), self.ending())
                self.assertEqual(self.status(), said(
                    "Stopped: the program was ended where it stood, as Ctrl+C ends it at a "
                    "terminal."))
                self.assertIn("run-start", self.driver.switch_to.active_element
                              .get_attribute("class"))
        self.assertEqual(self.driver.get_log("browser"), [])

    def test_endless_output_is_cut_at_the_limit(self):
        # A size of 1000000 and the end of input: a million prompts, 28 MB.
        self.start_run("array_sum")
        field = self.driver.switch_to.active_element
        field.send_keys("1000000" + Keys.ENTER)
        self.assertEqual(self.wait_for_prompt_or_end(), "waiting")
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("d") \
            .key_up(Keys.CONTROL).perform()
        self.assertEqual(self.wait_for_prompt_or_end(30), "cut")
        shown = self.driver.execute_script("""
            const screen = document.querySelector('.run-screen');
            const bytes = (selector) => [...screen.querySelectorAll(selector)]
                .reduce((sum, e) => sum + new TextEncoder().encode(e.textContent).length, 0);
            return {output: bytes('.run-out, .run-err'), page: document.body.textContent.length}""")
        # All the limit, and no more: the prompts are far shorter than the
        # room that one more would need.
        self.assertLessEqual(shown["output"], self.LIMIT)
        self.assertGreater(shown["output"], self.LIMIT - 64)
        self.assertLess(shown["page"], 2 * self.LIMIT)
        note = said("output cut here, at %(size)s bytes: the panel keeps at most %(limit)s "
                    "bytes (1 MiB) of output, and stopped the program",
                    size=shown["output"], limit=self.LIMIT)
        self.assertTrue(self.ending().endswith(f"{note}\n"), self.ending())
        self.assertEqual(self.status(), said(
            "Stopped: the output reached the panel's limit of 1 MiB and was cut there, "
            "at %(size)s bytes.", size=shown["output"]))
        if EDITION == "pl":
            self.assertEqual(english_words(note + self.status()), [])

    def test_answers_typed_ahead_in_one_burst_give_the_sample_dialogue(self):
        program = self.built.program("array_sum")
        self.start_run("array_sum")
        # Typed at once, before the program is even loaded.
        ActionChains(self.driver).send_keys(
            program.input.read_bytes().decode("utf-8").replace("\n", Keys.ENTER)).perform()
        self.assertEqual(self.wait_for_prompt_or_end(), "exit")
        self.assertEqual(self.screen(), program.screen.read_bytes().decode("utf-8"))

    def test_ctrl_keys_are_known_by_their_place_on_the_keyboard(self):
        # What a key gives as its letter depends on the layout, Shift and Caps
        # Lock; its code does not. Each event is sent to the field while the
        # program waits for its first line.
        cases = [
            ({"key": "d", "code": "KeyD", "ctrlKey": True}, "exit"),
            ({"key": "D", "code": "KeyD", "ctrlKey": True, "shiftKey": True}, "exit"),
            ({"key": "в", "code": "KeyD", "ctrlKey": True}, "exit"),  # Russian layout
            ({"key": "d", "code": "KeyE", "ctrlKey": True}, "waiting"),  # d elsewhere
            ({"key": "c", "code": "KeyC", "ctrlKey": True}, "stopped"),
            ({"key": "C", "code": "KeyC", "ctrlKey": True, "shiftKey": True}, "stopped"),
            ({"key": "с", "code": "KeyC", "ctrlKey": True}, "stopped"),  # Cyrillic es
            ({"key": "c", "code": "KeyJ", "ctrlKey": True}, "waiting"),  # c elsewhere
            ({"key": "d", "code": "KeyD"}, "waiting"),  # no Ctrl
        ]
        for event, state in cases:
            with self.subTest(event=event):
                self.start_run("grades_raw")
                self.assertEqual(self.wait_for_prompt_or_end(), "waiting")
                self.driver.execute_script(
                    "document.querySelector('.run-answer input').dispatchEvent("
                    "new KeyboardEvent('keydown', Object.assign({bubbles: true, cancelable: true},"
                    " arguments[0])))", event)
                self.assertEqual(self.wait_for_prompt_or_end(), state)

    def test_the_status_is_announced_only_when_it_changes(self):
        self.driver.get((SITE / "grades_raw.html").as_uri())
        self.driver.execute_script("""
            const status = document.querySelector('.run-status');
            window.statusChanges = [];
            new MutationObserver(() => window.statusChanges.push(status.textContent))
                .observe(status, {childList: true, characterData: true, subtree: true});""")
        self.driver.find_element(By.CSS_SELECTOR, ".run-start").click()
        for line in ("3", "4", "5", "3.5"):
            self.assertEqual(self.wait_for_prompt_or_end(), "waiting")
            self.driver.switch_to.active_element.send_keys(line + Keys.ENTER)
        self.assertEqual(self.wait_for_prompt_or_end(), "exit")
        changes = self.driver.execute_script("return window.statusChanges")
        self.assertEqual(changes[-1], said("Exit status: %(status)s.", status=0))
        for before, after in zip(changes, changes[1:]):
            self.assertNotEqual(before, after, changes)

    def test_each_case_that_differs_in_the_panel_gives_what_the_page_says(self):
        checked = 0
        for name in self.program_pages():
            self.driver.get((SITE / f"{name}.html").as_uri())
            said = self.driver.execute_script("""
                return [...document.querySelectorAll('.panel-bytes')].map((e) => {
                    const block = (id) => e.querySelector(`pre[aria-labelledby$="-panel-${id}"]`);
                    const code = e.querySelector('.panel-status strong');
                    return {test: e.dataset.panelTest,
                            why: e.querySelector('.panel-why').textContent,
                            out: block('out') && block('out').textContent,
                            err: block('err') && block('err').textContent,
                            status: code && Number(code.textContent)};
                })""")
            for case in said:
                with self.subTest(case=case["test"]):
                    checked += 1
                    files = self.wasm[case["test"]]
                    self.assertIn("libc++", case["why"])
                    run = self.dialogue(
                        golden_tests.read(files, "IN").splitlines(keepends=True))
                    # The page shows only the streams that differ.
                    kinds = ("out", "err", "status")
                    self.assertTrue(any(case[kind] is not None for kind in kinds))
                    for kind in kinds:
                        if case[kind] is not None:
                            self.assertEqual(run[kind], case[kind])
        # The grade programs read five inputs otherwise with libc++.
        self.assertGreaterEqual(checked, 10)

    def test_the_end_of_the_program_is_shown_as_at_a_terminal(self):
        for name in ("print_11_101", "print_5_8", "empty_main"):
            with self.subTest(program=name):
                expected = golden_tests.read(
                    self.golden[f"golden.{self.built.program(name).sample}"], "OUT")
                self.start_run(name)
                self.assertEqual(self.wait_for_prompt_or_end(), "exit")
                marks = self.driver.find_elements(By.CSS_SELECTOR, ".run-ending .no-newline")
                self.assertEqual(len(marks), 1 if expected and not expected.endswith("\n") else 0)
                # The status on the next line, then the shell's prompt.
                newline = expected and not expected.endswith("\n")
                self.assertEqual(self.ending(), ("\n" if newline else "") +
                                 said("exit status %(status)s", status=0) + "\n")
                self.assertEqual(len(self.driver.find_elements(
                    By.CSS_SELECTOR, ".run-ending .shell-prompt")), 1)
                self.assertEqual(self.screen(), expected)

    # A stand-in for a program's script (wasm/script_begin.js's programScript)
    # that does what no program of the collection does: its program, in
    # JavaScript, run through the options that em++'s runtime takes, writes
    # a first line that changes from its third run on, as a program that
    # did not repeat itself would, then asks for lines until the end of
    # input, saying "ok" on standard error to each, and at the end fails as
    # a runtime error would. Each change of the screen is counted: nodes
    # added, nodes removed and texts changed in place.
    STAND_IN = r"""
        window.programScript = function () {
          let runs = 0;
          return function createProgram(options) {
            runs += 1;
            const run = runs;
            const write = (fd, text) => options.write(fd, new TextEncoder().encode(text));
            return Promise.resolve({callMain() {
              try {
                write(1, run < 3 ? 'Początek\n' : 'Inny początek\n');
                for (;;) {
                  write(1, 'Podaj: ');
                  if (options.read(100).length === 0) {
                    break;
                  }
                  write(2, 'ok\n');
                }
              } catch (thrown) {
                options.quit(1, thrown);
                return 1;
              }
              throw new Error('koniec');
            }});
          };
        };
        window.changes = [];
        new MutationObserver((records) => {
          const counted = {added: 0, removed: 0, changed: 0};
          for (const record of records) {
            counted.added += record.addedNodes.length;
            counted.removed += record.removedNodes.length;
            counted.changed += record.type === 'characterData';
          }
          window.changes.push(counted);
        }).observe(document.querySelector('.run-screen'),
                   {childList: true, characterData: true, subtree: true});"""

    def test_each_run_adds_only_its_new_part_and_one_that_differs_is_drawn_afresh(self):
        self.driver.get((SITE / "grades_raw.html").as_uri())
        self.driver.execute_script(self.STAND_IN)
        self.driver.find_element(By.CSS_SELECTOR, ".run-start").click()

        def expected(runs, answers):
            first = "Początek\n" if runs < 3 else "Inny początek\n"
            return first + "Podaj: " + "".join(f"{answer}\nok\nPodaj: " for answer in answers)

        answers = ["a", "b", "c", "d"]
        for number in range(len(answers) + 1):
            self.assertEqual(self.wait_for_prompt_or_end(), "waiting")
            self.assertEqual(self.screen(), expected(number + 1, answers[:number]))
            if number < len(answers):
                self.driver.execute_script("window.changes = []")
                self.driver.switch_to.active_element.send_keys(answers[number] + Keys.ENTER)
                self.wait_for_prompt_or_end()
                changes = self.driver.execute_script("return window.changes")
                runs = number + 2
                with self.subTest(run=runs):
                    removed = sum(change["removed"] for change in changes)
                    changed = sum(change["changed"] for change in changes)
                    if runs == 3:  # its first line differs: the whole screen again
                        self.assertGreater(removed, 0, changes)
                    else:  # the echo, "ok" and the prompt: three spans added
                        self.assertEqual((removed, changed), (0, 0), changes)
                        self.assertEqual(sum(change["added"] for change in changes), 3)
        self.driver.execute_script("document.querySelector('.run-end').click()")
        self.assertEqual(self.wait_for_prompt_or_end(), "exit")
        self.assertEqual(self.screen(), expected(6, answers))
        kinds = self.driver.execute_script("""
            const screen = document.querySelector('.run-screen');
            return ['out', 'err', 'echo'].map((kind) => [...screen.querySelectorAll('.run-' + kind)]
                                                       .map((e) => e.textContent).join(''))""")
        self.assertEqual(kinds, ["Inny początek\n" + "Podaj: " * 5, "ok\n" * 4, "a\nb\nc\nd\n"])
        # The runtime's message is its own, in English, inside the status.
        self.assertEqual(self.status(), said("Exit status: %(status)s. (%(message)s)",
                                             status=134, message="Error: koniec"))
        self.assertEqual(self.driver.execute_script(
            "return [...document.querySelectorAll('.run-status [lang]')]"
            ".map((e) => [e.lang, e.textContent])"), [["en", "Error: koniec"]])
        self.assertEqual(self.driver.get_log("browser"), [])

    def test_the_panel_speaks_the_language_of_its_page(self):
        # Where the mark of a last line without a line feed shows.
        marked = (".run-ending", "pre.output", ".marks-legend")
        # Each thing the panel says, with the element that shows it: the
        # text, and the language that element and its ancestors declare.
        shown = {}

        def take(name, selector, script="return element.textContent"):
            shown[name] = self.driver.execute_script(
                "const element = document.querySelector(arguments[0]);"
                f"return [(() => {{ {script} }})(), element.closest('[lang]').lang]",
                selector)

        # Before the program is loaded: the status says it loads, and the
        # field, before any prompt, is named as standard input.
        self.driver.get((SITE / "grades_raw.html").as_uri())
        self.driver.find_element(By.CSS_SELECTOR, ".run-start").click()
        take("loading", ".run-status")
        take("input", ".run-prompt")
        self.assertEqual(self.wait_for_prompt_or_end(), "waiting")
        take("waiting", ".run-status")
        self.driver.switch_to.active_element.send_keys("-5" + Keys.ENTER)
        self.assertEqual(self.wait_for_prompt_or_end(), "exit")
        take("exit", ".run-status")
        take("exit-note", ".run-ending .run-note")
        take("shell-prompt", ".run-ending .shell-prompt",
             "return element.getAttribute('aria-label')")
        # A last line without a line feed: the mark in the panel and in the
        # page's own output blocks, its words drawn by the stylesheet.
        self.start_run("print_11_101")
        self.assertEqual(self.wait_for_prompt_or_end(), "exit")
        for where in marked:
            take(f"mark {where}", f"{where} .no-newline",
                 "return getComputedStyle(element, '::after').content")
            take(f"mark title {where}", f"{where} .no-newline", "return element.title")
        # A run that never ends, stopped.
        self.start_endless_run()
        take("running", ".run-status")
        self.driver.find_element(By.CSS_SELECTOR, ".run-stop").click()
        take("stopped", ".run-status")
        # A program that cannot be loaded.
        self.driver.get((SITE / "array_sum.html").as_uri())
        self.driver.execute_script(
            "const panel = document.querySelector('.run-panel');"
            "panel.dataset.script = '../run/missing.js';"
            "panel.querySelector('.run-start').click()")
        self.assertEqual(self.wait_for_prompt_or_end(), "failed")
        take("failed", ".run-status")
        take("failed-note", ".run-ending .run-note")
        # The browser reported the missing file.
        self.assertTrue(all("missing.js" in entry["message"]
                            for entry in self.driver.get_log("browser")))

        mark = said("no line feed")
        title = said("The output ends without a line feed.")
        wanted = {
            "loading": said("Loading the program…"),
            "input": said("Standard input"),
            "waiting": said("Waiting for a line of input: type it and press Enter."),
            "exit": said("Exit status: %(status)s.", status=1),
            "exit-note": said("exit status %(status)s", status=1),
            "shell-prompt": said("the shell's prompt, after the program ended"),
            "running": said("Running… Stop or Ctrl+C ends it."),
            "stopped": said("Stopped: the program was ended where it stood, as Ctrl+C ends "
                            "it at a terminal."),
            "failed": said("The program could not run: %(reason)s", reason=said(
                "%(script)s could not be loaded", script="../run/missing.js")),
            "failed-note": said("the program could not run"),
            **{f"mark {where}": f'"{mark}"' for where in marked},
            **{f"mark title {where}": title for where in marked},
        }
        self.assertEqual(shown, {name: [text, EDITION] for name, text in wanted.items()})
        if EDITION == "pl":
            for name, (text, _) in shown.items():
                with self.subTest(shown=name):
                    self.assertEqual(english_words(text), [], text)

    def test_skip_link_and_target_sizes_at_desktop_and_phone_width(self):
        for size in (axe_check.DESKTOP, axe_check.PHONE):
            axe_check.set_size(self.driver, size)
            with self.subTest(size=size):
                self.driver.get((SITE / "grades_raw.html").as_uri())
                self.driver.find_element(By.TAG_NAME, "body").send_keys(Keys.TAB)
                link = self.driver.switch_to.active_element
                self.assertIn("skip-to-run", link.get_attribute("class"))
                self.assert_target_size(link)
                link.send_keys(Keys.ENTER)
                self.assertEqual(self.driver.switch_to.active_element.get_attribute("id"), "run")
                self.driver.switch_to.active_element.send_keys(Keys.TAB)
                run = self.driver.switch_to.active_element
                self.assertIn("run-start", run.get_attribute("class"))
                run.send_keys(Keys.ENTER)
                self.assertEqual(self.wait_for_prompt_or_end(), "waiting")
                controls = self.driver.find_elements(
                    By.CSS_SELECTOR, ".run-panel button, .run-panel input")
                shown = [control for control in controls if control.is_displayed()]
                # Run again, Stop, the field and End input.
                self.assertEqual(len(shown), 4)
                for control in shown:
                    self.assert_target_size(control)
        axe_check.set_size(self.driver, axe_check.DESKTOP)

    def assert_target_size(self, element):
        box = self.driver.execute_script(
            "const r = arguments[0].getBoundingClientRect();"
            "return {width: r.width, height: r.height, left: r.left, right: r.right,"
            " inside: r.left >= 0 && r.right <= innerWidth}", element)
        self.assertGreaterEqual(box["width"], 24, element.get_attribute("outerHTML")[:60])
        self.assertGreaterEqual(box["height"], 24, element.get_attribute("outerHTML")[:60])
        self.assertTrue(box["inside"], box)

    def test_runs_load_only_local_files_and_the_sample_is_quick(self):
        self.driver.get_log("performance")
        page = (SITE / "array_sum.html").as_uri()
        self.driver.get(page)
        run = self.dialogue(["3\n", "1\n", "2\n", "3\n"])
        resources = self.requested(page)
        self.assertIn((SHARED / "run" / "array_sum.js").as_uri(), resources)
        self.assertIn((SHARED / "run" / "panel.js").as_uri(), resources)
        for resource in resources:
            self.assertTrue(re.match(r"file://|data:", resource), resource)
        self.assertEqual(self.driver.get_log("browser"), [])
        # A bound that a slow, busy machine meets with room: how quick the
        # sample is, bench/wasm_page.py measures.
        self.assertLess(run["ms"], 20000)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + UNITTEST_ARGUMENTS, verbosity=2)
