"""The catalogue in a real browser: headless Chromium, driven through
WebDriver, opens the index from disk, follows the link to a program's page,
and reads an output block as a person sees it. The console must stay free of
errors and every resource must be a local file; the page must change its
colours in dark mode and fit a 360-pixel-wide phone screen. axe-core finds
no violation on any page, light or dark, at desktop or phone width, and the
keyboard alone reaches, opens and scrolls what a page holds. Screenshots of
each view are saved.

    test_browser.py <site folder> <chromium> <chromedriver> <screenshot folder>
                    <source root>
"""
import json
import pathlib
import sys
import tempfile
import unittest

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.wait import WebDriverWait

import axe_check

SITE = pathlib.Path(sys.argv[1]).resolve()
CHROMIUM, CHROMEDRIVER = sys.argv[2:4]
SHOTS = pathlib.Path(sys.argv[4])
GOLDEN = pathlib.Path(sys.argv[5]) / "tests" / "golden"
GOLDEN_SAMPLE = "grades/sample"


def golden(key):
    return (GOLDEN / f"{key}.out").read_bytes().decode("utf-8")


class Browser(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.profile = tempfile.TemporaryDirectory()
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        # As root, as CI runs, Chromium needs --no-sandbox; the rest keep it
        # from reaching for the network, which this machine does not have.
        for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                     "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync",
                     f"--user-data-dir={cls.profile.name}", "--window-size=1200,900"):
            options.add_argument(flag)
        # The console, and every request the page makes (the performance log
        # carries the DevTools network events).
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
        cls.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        SHOTS.mkdir(parents=True, exist_ok=True)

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

    def test_output_block_reads_as_the_golden_bytes(self):
        self.open_program_from_index("grades_raw")
        block = self.driver.find_element(By.CSS_SELECTOR, f'pre[data-case="{GOLDEN_SAMPLE}"]')
        self.assertEqual(self.driver.execute_script("return arguments[0].innerText", block),
                         golden(GOLDEN_SAMPLE))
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
                self.assertIn((SITE / "style.css").as_uri(), resources)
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

    def test_axe_finds_no_violation_on_any_page_in_any_view(self):
        self.driver.get((SITE / "index.html").as_uri())
        pages = ["index.html"] + [link.get_attribute("href").rsplit("/", 1)[-1] for link in
                                  self.driver.find_elements(By.CSS_SELECTOR, "main a")]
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
        # Among them a source listing, and an output of a case that Enter opened.
        self.assertTrue(self.driver.execute_script(
            "return arguments[0].some(e => e.matches('.source'))"
            " && arguments[0].some(e => e.closest('details[open]'))", scrolled))
        self.assertEqual([e.get_attribute("outerHTML")[:80] for e in scrollable
                          if e not in scrolled], [])
        self.assertEqual(unmarked, [])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
