"""axe-core on sprawdz's class report, as on the catalogue's pages: the page
opened in headless Chromium from file://, in each of the four views (light
and dark, desktop and a 360-pixel phone), must have no violation of WCAG 2.2
A and AA or of axe's best practices. Every failure's link is also followed:
it must bring its words into view.

    axe_report.py --chromium <chromium> --chromedriver <chromedriver> <report.html>
"""
import argparse
import pathlib
import sys
import tempfile

from selenium.webdriver.common.by import By

import headless_chromium  # in lib/python/

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "site"))
import axe_check  # noqa: E402  in tests/site/, with the catalogue's axe-core


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--chromium", required=True)
    parser.add_argument("--chromedriver", required=True)
    parser.add_argument("report", type=pathlib.Path)
    args = parser.parse_args()
    problems = []
    with tempfile.TemporaryDirectory() as profile:
        driver = headless_chromium.start(args.chromium, args.chromedriver, profile)
        try:
            driver.get(args.report.resolve().as_uri())
            for view in axe_check.views(driver):
                found = axe_check.violations(driver)
                if found:
                    problems.append(f"{view}:\n{axe_check.describe(found)}")
            links = driver.find_elements(By.CSS_SELECTOR, "td.fail a")
            if not links:
                problems.append("no failure has a link")
            for link in links:
                target = link.get_attribute("href").split("#", 1)[1]
                link.click()
                # Its top at the top of the window, but for a fraction of a pixel.
                if not driver.execute_script(
                        "const e = document.getElementById(arguments[0]);"
                        "const r = e.getBoundingClientRect();"
                        "return r.top > -2 && r.top < window.innerHeight;", target):
                    problems.append(f"the link to #{target} does not bring it into view")
        finally:
            driver.quit()
    if problems:
        sys.exit("\n".join(problems))
    print(f"{args.report.name}: no violation in four views; {len(links)} links reach their words")


if __name__ == "__main__":
    main()
