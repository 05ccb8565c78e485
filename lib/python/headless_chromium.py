"""Headless Chromium driven through Selenium's WebDriver, set up once for the
catalogue's browser tests and for printing its handouts to PDF.

    import headless_chromium
    driver = headless_chromium.start(chromium, chromedriver, profile_folder)
    pdf = headless_chromium.print_pdf(driver)  # the open page, A4, numbered
"""
import base64

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

# As root, as CI runs, Chromium needs --no-sandbox; the rest keep it from
# reaching for the network, which the machines that build the site may lack.
FLAGS = ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--window-size=1200,900")

# A4 in inches, the unit of DevTools' Page.printToPDF.
A4 = (8.27, 11.69)

# The foot of every printed page: its number and the number of pages.
FOOTER = ('<div style="width: 100%; font-size: 9px; text-align: center;">'
          '<span class="pageNumber"></span> / <span class="totalPages"></span></div>')


def start(chromium, chromedriver, profile, capabilities=None, flags=()):
    """A WebDriver session on a new headless Chromium with its own profile
    folder; capabilities, if given, are set on its options, and flags are
    added to its command line."""
    options = webdriver.ChromeOptions()
    options.binary_location = str(chromium)
    for flag in (*FLAGS, f"--user-data-dir={profile}", *flags):
        options.add_argument(flag)
    for name, value in (capabilities or {}).items():
        options.set_capability(name, value)
    return webdriver.Chrome(service=Service(str(chromedriver)), options=options)


def print_pdf(driver, paper=A4, outline=False):
    """The page the driver has open, printed to PDF with its print style
    sheet as Chromium prints it: the paper (width, height) in inches, margins
    of 1.5 cm, backgrounds, and each page's number at its foot; with outline,
    the PDF's outline (bookmarks) made of the page's headings."""
    width, height = paper
    margin = 1.5 / 2.54
    printed = driver.execute_cdp_cmd("Page.printToPDF", {
        "paperWidth": width, "paperHeight": height,
        "marginTop": margin, "marginBottom": margin, "marginLeft": margin, "marginRight": margin,
        "printBackground": True, "displayHeaderFooter": True,
        "headerTemplate": "<span></span>", "footerTemplate": FOOTER,
        "generateDocumentOutline": outline})
    return base64.b64decode(printed["data"])
