"""Prints the handouts that build_site.py wrote, each edition's handout.html
and handout-answers.html in the handouts folder's folder of its language's
code, to handout.pdf and handout-answers.pdf in that edition's folder of the
site: A4, each page numbered, with an outline of its headings, printed by
headless Chromium with the pages' own print style sheet.

The contents give each program's page, which only the printed PDF knows: a
handout is printed once, the page of each program's section read back from
the PDF's named destinations (pdfinfo, from poppler-utils), written into
the contents, and printed again, until the pages read back are the pages
written.

    print_handouts.py --chromium <chromium> --chromedriver <chromedriver>
                      --pdfinfo <pdfinfo> --handouts <handouts folder>
                      --site <site folder> [--editions <language>...]
"""
import argparse
import pathlib
import re
import subprocess
import sys
import tempfile

import editions  # the editions and their handouts, in lib/python/
import headless_chromium  # in lib/python/

# Printing again cannot move a section more than a few times: the numbers
# take their room in the contents from the first printing on.
PRINTINGS = 4

# A line of pdfinfo -dests: the page, the destination, the quoted name.
DESTINATION = re.compile(r'^\s*(\d+)\s+\[.*\]\s+"(.*)"$', re.M)

# Writes each program's page into its entry of the contents.
FILL_PAGES = """
const pages = arguments[0];
for (const entry of document.querySelectorAll('.contents-page')) {
  entry.textContent = pages[entry.dataset.program] ?? '';
}
return [...document.querySelectorAll('.contents-page')].map((entry) => entry.dataset.program);
"""


def arguments():
    parser = argparse.ArgumentParser(description=__doc__.partition("\n\n")[0])
    parser.add_argument("--chromium", type=pathlib.Path, required=True, help="Chromium itself")
    parser.add_argument("--chromedriver", type=pathlib.Path, required=True,
                        help="Chromium's WebDriver")
    parser.add_argument("--pdfinfo", type=pathlib.Path, required=True,
                        help="poppler's pdfinfo, which reads the pages back")
    parser.add_argument("--handouts", type=pathlib.Path, required=True,
                        help="where build_site.py wrote them, a folder per edition")
    parser.add_argument("--site", type=pathlib.Path, required=True,
                        help="the folder of the site, a folder per edition")
    parser.add_argument("--editions", nargs="+", default=list(editions.EDITIONS),
                        metavar="LANGUAGE", help="the editions' language codes, each the name "
                        "of its folders (default: every edition)")
    return parser.parse_args()


def section_pages(pdfinfo, pdf, programs):
    """The page each program's section starts on in the PDF, by name: the
    page of its named destination, the id its contents entry links to."""
    listed = subprocess.run([pdfinfo, "-dests", pdf], capture_output=True, check=True,
                            text=True).stdout
    pages = {name: page for page, name in
             ((int(found[1]), found[2]) for found in DESTINATION.finditer(listed))}
    missing = [program for program in programs if program not in pages]
    if missing:
        raise SystemExit(f"{pdf}: no destination of the section of {', '.join(missing)}")
    return {program: pages[program] for program in programs}


def print_handout(driver, pdfinfo, page, pdf):
    """Prints the handout at page into pdf, its contents giving each
    program's page."""
    driver.get(page.resolve().as_uri())
    pages = {}
    with tempfile.TemporaryDirectory() as work:
        printed = pathlib.Path(work) / "printed.pdf"
        for _ in range(PRINTINGS):
            programs = driver.execute_script(FILL_PAGES, pages)
            printed.write_bytes(headless_chromium.print_pdf(driver, outline=True))
            found = section_pages(pdfinfo, printed, programs)
            if found == pages:
                pdf.write_bytes(printed.read_bytes())
                return
            pages = found
    raise SystemExit(f"{page}: its sections moved on each of {PRINTINGS} printings")


def main():
    given = arguments()
    with tempfile.TemporaryDirectory() as profile:
        driver = headless_chromium.start(given.chromium, given.chromedriver, profile)
        try:
            for edition in given.editions:
                for name in editions.HANDOUTS:
                    print_handout(driver, given.pdfinfo, given.handouts / edition / f"{name}.html",
                                  given.site / edition / f"{name}.pdf")
        finally:
            driver.quit()


if __name__ == "__main__":
    sys.exit(main())
