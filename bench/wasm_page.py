"""The WebAssembly build in its pages, measured: each program script's size,
and for the sample input of each input program (and the run of the others),
the time from pressing run to the full screen in headless Chromium, against
the native program run with the same input from a pipe. Prints Markdown.

    PYTHONPATH=lib/python /usr/bin/python3 bench/wasm_page.py --site <site folder>
        --build <build folder> [--rounds <rounds>]

The build folder is the one the site was built in: its manifest gives each
program's native executable and sample input.

The page's time is taken inside the page (performance.now() from the click
to the exit status), with the script already loaded by a first run; every
answer is typed as soon as its prompt is shown, so the time covers one run
of the program per answer, as the panel waits for each.
"""
import argparse
import pathlib
import statistics
import subprocess
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

import manifest  # the build's manifest reader, in lib/python/



def arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--site", type=pathlib.Path, required=True, help="the catalogue's folder")
    parser.add_argument("--build", type=pathlib.Path, required=True,
                        help="the build folder the site was built in")
    parser.add_argument("--rounds", type=int, default=20,
                        help="how many runs each median is taken of (default: 20)")
    return parser.parse_args()


OPTIONS = arguments()
SITE, BUILD, ROUNDS = OPTIONS.site.resolve(), OPTIONS.build.resolve(), OPTIONS.rounds

RUN = r"""
const [lines, done] = [arguments[0], arguments[arguments.length - 1]];
const panel = document.querySelector('.run-panel');
const form = panel.querySelector('.run-answer');
const field = form.querySelector('input');
const status = panel.querySelector('.run-status');
let next = 0;
const observer = new MutationObserver(() => {
  if (status.dataset.status !== undefined) {
    observer.disconnect();
    done(performance.now() - started);
  } else if (!form.hidden && document.activeElement === field && next < lines.length) {
    field.value = lines[next++];
    form.requestSubmit();
  }
});
observer.observe(panel, {subtree: true, attributes: true, childList: true});
const started = performance.now();
panel.querySelector('.run-start').click();
"""


def main():
    profile = tempfile.TemporaryDirectory()
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless", "--no-sandbox", "--disable-gpu", f"--user-data-dir={profile.name}"):
        options.add_argument(flag)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.set_script_timeout(60)
    print("| program | script KiB | answers | page ms (median) | native ms (median) |")
    print("|---|---|---|---|---|")
    build_manifest = manifest.load(BUILD / "manifest.tsv")
    try:
        for script in sorted((SITE / "run").glob("*.js"), key=lambda p: p.stat().st_size):
            name = script.stem
            if name == "panel":
                continue
            program = build_manifest.program(name)
            stdin = program.input.read_bytes() if program.input else b""
            lines = stdin.decode("utf-8").splitlines()
            driver.get((SITE / f"{name}.html").as_uri())
            driver.execute_async_script(RUN, lines)  # loads the script
            page = statistics.median(driver.execute_async_script(RUN, lines)
                                     for _ in range(ROUNDS))
            native = []
            for _ in range(ROUNDS):
                start = time.perf_counter()
                subprocess.run([program.executable], input=stdin, capture_output=True, check=False)
                native.append((time.perf_counter() - start) * 1000)
            print(f"| `{name}` | {script.stat().st_size / 1024:.0f} | {len(lines)} "
                  f"| {page:.1f} | {statistics.median(native):.1f} |")
    finally:
        driver.quit()
        profile.cleanup()


if __name__ == "__main__":
    main()
