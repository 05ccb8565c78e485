"""The catalogue's pages in a real browser: headless Chromium, driven through
WebDriver, opens the index from disk, follows the link to a program's page,
and reads an output block as a person sees it. The console must stay free of
errors and every resource must be a local file; the page must change its
colours in dark mode and fit a 360-pixel-wide phone screen. axe-core finds
no violation on any page, light or dark, at desktop or phone width, and the
keyboard alone reaches, opens and scrolls what a page holds. Printed, a
listing keeps each line number beside its line, only what the reader opened
of the cases and answers prints, and array_sum fits on four A4 pages.
Screenshots of each view are saved.

    test_pages.py --site <site folder> --edition pl|en --chromium <chromium>
                  --chromedriver <chromedriver> --screenshots <folder>
                  --build <build folder> --ctest <ctest>
                  --root <source root> --pdftotext <pdftotext> [<test> ...]

What a page's output block must read comes from CTest's own list: the file
that its golden test compares.
"""
import pathlib
import subprocess
import tempfile

from selenium.common.exceptions import TimeoutException
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.wait import WebDriverWait

import axe_check
import browser  # beside this file
from browser import script
import golden_tests
import headless_chromium  # in lib/python/, as the handouts are printed

GOLDEN_SAMPLE = "golden.grades_raw.sample"
# A4 within the handouts' margins of 1.5 cm: 18 cm, at CSS's 96 pixels to
# the inch.
A4_PRINTED = {"width": round((21 - 2 * 1.5) / 2.54 * 96), "height": 1000,
              "deviceScaleFactor": 1, "mobile": False}


class Pages(browser.Chromium):
    """The pages, as a reader sees, uses and prints them."""

    def background(self):
        return self.driver.execute_script(
            "return getComputedStyle(document.body).backgroundColor")

    def test_output_block_reads_as_the_golden_bytes(self):
        self.open_program_from_index("grades_raw")
        block = self.driver.find_element(By.CSS_SELECTOR, f'pre[data-test="{GOLDEN_SAMPLE}"]')
        self.assertEqual(self.driver.execute_script("return arguments[0].innerText", block),
                         golden_tests.read(self.golden[GOLDEN_SAMPLE], "OUT"))
        self.driver.execute_script("arguments[0].scrollIntoView()", block)
        self.shoot("grades_raw-light")

    def test_console_is_clean_and_every_resource_is_local(self):
        for name in ("index", "array_sum"):
            with self.subTest(page=name):
                for log in ("performance", "browser"):
                    self.driver.get_log(log)  # what came before this page
                page = self.address(name)
                self.driver.get(page)
                resources = self.requested(page)
                self.assertIn((self.settings.shared / "style.css").as_uri(), resources)
                for resource in resources:
                    self.assertTrue(resource.startswith("file://"), resource)
                errors = [entry for entry in self.driver.get_log("browser")
                          if entry["level"] in ("SEVERE", "WARNING")]
                self.assertEqual(errors, [])

    def test_dark_mode_changes_the_colours(self):
        self.open("array_sum")
        self.set_dark(False)
        light = self.background()
        self.set_dark(True)
        try:
            dark = self.background()
            self.shoot("array_sum-dark")
        finally:
            self.set_dark(False)
        self.assertNotEqual(light, dark)

    def test_phone_width_never_scrolls_the_page_sideways(self):
        axe_check.set_size(self.driver, axe_check.PHONE)
        try:
            for name in ("index", "grades_raw", "array_sum", "print_11_101"):
                with self.subTest(page=name):
                    self.open(name)
                    widths = self.driver.execute_script(
                        "return [document.documentElement.scrollWidth, window.innerWidth]")
                    self.assertLessEqual(widths[0], widths[1])
            self.shoot("print_11_101-phone")
        finally:
            axe_check.set_size(self.driver, axe_check.DESKTOP)

    def test_phone_width_breaks_an_inline_command_between_its_words_only(self):
        # A browser may break a line after any hyphen (-std=c++17 -⏎Wall);
        # a command's line breaks between its words.
        axe_check.set_size(self.driver, axe_check.PHONE)
        try:
            for name in ("index", "readme", "grades_raw"):
                with self.subTest(page=name):
                    self.open(name)
                    broken, words = self.driver.execute_script(script("command_words"))
                    self.assertEqual(broken, [])
                    self.assertGreater(words, 0)
        finally:
            axe_check.set_size(self.driver, axe_check.DESKTOP)

    def test_the_legends_trailing_space_swatch_has_a_space_s_size(self):
        # A space alone in a line of prose collapses to nothing unless the
        # swatch is given its size.
        for name in ("print_3_1", "grades_raw"):
            with self.subTest(page=name):
                self.open(name)
                width, height = self.driver.execute_script(script("box_size"),
                                                           ".marks-legend .legend-space")
                self.assertGreater(width, 4)
                self.assertGreater(height, 8)

    def test_phone_width_scrolls_the_readmes_wide_blocks_and_keeps_their_words_whole(self):
        # A word of a table cell on two lines (a line box each) is a word
        # broken letter by letter (after a hyphen a line may break); a table
        # or a block of commands wider than the screen scrolls inside itself,
        # never the page. The README's long commands are such blocks.
        axe_check.set_size(self.driver, axe_check.PHONE)
        try:
            self.open("readme")
            broken, wide, page = self.driver.execute_script(script("table_words"))
            self.shoot("readme-phone")
        finally:
            axe_check.set_size(self.driver, axe_check.DESKTOP)
        self.assertEqual(broken, [])
        self.assertTrue(wide and all(wide), wide)
        self.assertLessEqual(page, 0)

    def test_phone_width_wraps_long_output_lines_and_shows_their_end(self):
        # array_sum's sample output is one line of 120 characters whose end,
        # the sum, is the point of the page.
        axe_check.set_size(self.driver, axe_check.PHONE)
        try:
            self.open("array_sum")
            block = self.driver.find_element(
                By.CSS_SELECTOR, 'pre[data-test="golden.array_sum.sample"]')
            self.driver.execute_script("arguments[0].scrollIntoView()", block)
            seen = self.driver.execute_script(script("text_shown_in_block"), block,
                                              "Suma tych liczb to: 42")
            self.shoot("array_sum-phone")
            self.assertIsNotNone(seen, "the sum is not in the sample's block")
            self.assertFalse(seen["scrolls"] or seen["pageScrolls"], seen)
            self.assertGreater(seen["width"], 0)
            self.assertLessEqual(seen["right"], seen["boxRight"])
            # Wrapped on the screen, the text is still the bytes.
            self.assertEqual(self.driver.execute_script("return arguments[0].innerText", block),
                             golden_tests.read(self.golden["golden.array_sum.sample"], "OUT"))
        finally:
            axe_check.set_size(self.driver, axe_check.DESKTOP)

    def printed(self, name):
        """What the script scripts/<name>.js returns of the open page in print
        media, laid out as on A4 paper within the handouts' margins (18 cm
        wide)."""
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        axe_check.set_size(self.driver, A4_PRINTED)
        try:
            return self.driver.execute_script(script(name))
        finally:
            axe_check.set_size(self.driver, axe_check.DESKTOP)
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})

    def test_print_keeps_each_line_number_beside_its_line(self):
        wrapped = 0
        for name in ("array_sum", "grades_raw"):
            with self.subTest(program=name):
                self.open(name)
                lines = self.printed("listing_lines")
                program = self.built.program(name)
                self.assertEqual(len(lines), len(program.sources))
                for listing, path in zip(lines, program.sources):
                    source = (self.settings.options.root / path).read_bytes().decode("utf-8")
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
        self.open("grades_raw")
        closed = self.printed("what_shows")
        self.driver.execute_script(
            "document.querySelector('details:has(pre[data-test])').open = true;"
            "document.querySelector('details.answer').open = true")
        opened = self.printed("what_shows")
        self.shoot("grades_raw-print")
        cases = len(self.built.cases_of("grades_raw"))
        details = len(self.driver.find_elements(By.CSS_SELECTOR, "details"))
        # Closed, only the sample prints, and every closed one says it does
        # not print; opened, every case prints.
        for state, shown, printed, noted in (("closed", closed, 1, details),
                                             ("opened", opened, cases, None)):
            with self.subTest(details=state):
                self.assertEqual(shown["cases"], [])
                self.assertEqual(shown["answers"], [])
                self.assertEqual(shown["printed"], printed)
                self.assertEqual(shown["notes"], 0)
                self.assertEqual(shown["navigation"], 0)
                self.assertEqual(shown["scrolls"], 0)
                if noted is not None:
                    self.assertEqual(shown["noted"], noted)
        # The two opened no longer say so.
        self.assertEqual(opened["noted"], closed["noted"] - 2)

    def test_array_sum_prints_on_few_a4_pages(self):
        self.open("array_sum")
        with tempfile.TemporaryDirectory() as work:
            pdf = pathlib.Path(work) / "array_sum.pdf"
            pdf.write_bytes(headless_chromium.print_pdf(self.driver))
            read = subprocess.run([self.settings.options.pdftotext, "-enc", "UTF-8", pdf, "-"],
                                  capture_output=True, check=True).stdout.decode("utf-8")
        pages = read.count("\f")
        self.assertIn("Suma tych liczb to: 42", read)
        self.assertGreaterEqual(pages, 1)
        # Four A4 pages in either edition, though the Polish texts run longer.
        self.assertLessEqual(pages, 4)

    def test_axe_finds_no_violation_on_any_page_in_any_view(self):
        self.open("index")
        pages = ["index.html"] + list(dict.fromkeys(
            link.get_attribute("href").rsplit("/", 1)[-1].partition("#")[0] for link in
            self.driver.find_elements(By.CSS_SELECTOR, "main a")))
        # The pages, not the files to save (the zip, the handouts).
        pages = [page for page in pages if page.endswith(".html")]
        self.assertIn("readme.html", pages)
        self.assertIn("array_sum.html", pages)
        for page in pages:
            self.open(page[:-len(".html")])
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
            self.open("grades_raw")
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
            self.shoot("grades_raw-keyboard-phone")
            scrollable = self.driver.execute_script(script("sideways_scrollers"))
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


if __name__ == "__main__":
    parser = browser.parser(__doc__)
    parser.add_argument("--pdftotext", required=True,
                        help="poppler's pdftotext, to count a printed page's pages")
    browser.main(parser)
