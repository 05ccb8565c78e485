"""Prints the handouts that build_site.py wrote, each edition's handout.html
and handout-answers.html in the handouts folder's folder of its language's
code, to handout.pdf and handout-answers.pdf in that edition's folder of the
site: A4, each page numbered, printed by headless Chromium with the pages'
own print style sheet.

    print_handouts.py --chromium <chromium> --chromedriver <chromedriver>
                      --handouts <handouts folder> --site <site folder>
                      [--editions <language>...]
"""
import argparse
import pathlib
import tempfile

import editions  # the editions and their handouts, in lib/python/
import headless_chromium  # in lib/python/


def arguments():
    parser = argparse.ArgumentParser(description=__doc__.partition("\n\n")[0])
    parser.add_argument("--chromium", type=pathlib.Path, required=True, help="Chromium itself")
    parser.add_argument("--chromedriver", type=pathlib.Path, required=True,
                        help="Chromium's WebDriver")
    parser.add_argument("--handouts", type=pathlib.Path, required=True,
                        help="where build_site.py wrote them, a folder per edition")
    parser.add_argument("--site", type=pathlib.Path, required=True,
                        help="the folder of the site, a folder per edition")
    parser.add_argument("--editions", nargs="+", default=list(editions.EDITIONS),
                        metavar="LANGUAGE", help="the editions' language codes, each the name "
                        "of its folders (default: every edition)")
    return parser.parse_args()


def main():
    given = arguments()
    with tempfile.TemporaryDirectory() as profile:
        driver = headless_chromium.start(given.chromium, given.chromedriver, profile)
        try:
            for edition in given.editions:
                for name in editions.HANDOUTS:
                    driver.get((given.handouts / edition / f"{name}.html").resolve().as_uri())
                    (given.site / edition / f"{name}.pdf").write_bytes(
                        headless_chromium.print_pdf(driver))
        finally:
            driver.quit()


if __name__ == "__main__":
    main()
