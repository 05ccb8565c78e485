"""Prints the handouts that build_site.py wrote, handout.html and
handout-answers.html, to handout.pdf and handout-answers.pdf in the site:
A4, each page numbered, printed by headless Chromium with the pages' own
print style sheet.

    print_handouts.py <chromium> <chromedriver> <handouts folder> <site folder>
"""
import argparse
import pathlib
import tempfile

import headless_chromium  # in lib/python/

HANDOUTS = ("handout", "handout-answers")


def main():
    arguments = argparse.ArgumentParser(description=__doc__.partition("\n\n")[0])
    arguments.add_argument("chromium", type=pathlib.Path)
    arguments.add_argument("chromedriver", type=pathlib.Path)
    arguments.add_argument("handouts", type=pathlib.Path, help="where build_site.py wrote them")
    arguments.add_argument("site", type=pathlib.Path, help="the folder of the site")
    given = arguments.parse_args()
    with tempfile.TemporaryDirectory() as profile:
        driver = headless_chromium.start(given.chromium, given.chromedriver, profile)
        try:
            for name in HANDOUTS:
                driver.get((given.handouts / f"{name}.html").resolve().as_uri())
                (given.site / f"{name}.pdf").write_bytes(headless_chromium.print_pdf(driver))
        finally:
            driver.quit()


if __name__ == "__main__":
    main()
