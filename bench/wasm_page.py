"""The WebAssembly build in its pages, measured. Prints Markdown: two tables.

1. Each program script's size, and for the sample input of each input
   program (and the run of the others), the time from pressing run to the
   exit status in headless Chromium, against the native program run with the
   same input from a pipe.
2. The time of one answer against the number of answers typed before it:
   grades_raw and array_sum asked for 1000 values, each answered as soon as
   its prompt shows; for answer k, the time from Enter to the next prompt on
   the screen (the median of the answers k-9 to k in every round), beside the
   native program's time for the same k lines.

    PYTHONPATH=lib/python /usr/bin/python3 bench/wasm_page.py --site <site folder>
        --build <build folder> [--edition pl|en] [--rounds <rounds>] [--answers-only]

The build folder is the one the site was built in: its manifest gives each
program's native executable and sample input. The pages are those of one
edition (its folder in the site; both run the same scripts, from run/).

The page's times are taken inside the page (performance.now()), with the
script already loaded by a first run; every answer is typed as soon as the
panel waits for it, so the time covers one run of the program per answer, as
the panel runs the program again from the start on every line typed so far.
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
    parser.add_argument("--edition", default="en", choices=("pl", "en"),
                        help="the edition whose pages to open (default: en)")
    parser.add_argument("--rounds", type=int, default=20,
                        help="how many runs each median is taken of (default: 20)")
    parser.add_argument("--answers-only", action="store_true",
                        help="only the second table, the time of an answer")
    return parser.parse_args()


OPTIONS = arguments()
SITE, BUILD, ROUNDS = OPTIONS.site.resolve(), OPTIONS.build.resolve(), OPTIONS.rounds
PAGES = SITE / OPTIONS.edition

# Presses run, answers each prompt with the next line as soon as the panel
# waits for it, and closes the input when the lines run out. Gives the time
# from the click to the end, and the time of each answer: from Enter to the
# panel's next wait (or the end).
RUN = r"""
const [lines, done] = [arguments[0], arguments[arguments.length - 1]];
const panel = document.querySelector('.run-panel');
const form = panel.querySelector('.run-answer');
const field = form.querySelector('input');
const answers = [];
let next = 0;
let sent = 0;
const observer = new MutationObserver(() => {
  const state = panel.dataset.state;
  if (state === 'running') {
    return;
  }
  const now = performance.now();
  if (sent) {
    answers.push(now - sent);
    sent = 0;
  }
  if (state !== 'waiting') {
    observer.disconnect();
    done({total: now - started, answers});
  } else if (next < lines.length) {
    field.value = lines[next++];
    sent = performance.now();
    form.requestSubmit();
  } else {
    panel.querySelector('.run-end').click();
  }
});
observer.observe(panel, {attributes: true, attributeFilter: ['data-state']});
const started = performance.now();
panel.querySelector('.run-start').click();
"""

# The answers whose times the second table shows.
MARKS = (1, 2, 5, 10, 20, 50, 100, 200, 500, 1000)
# How many answers before each mark its median takes in.
WINDOW = 10
# What the 1000 answers are: the count, then values.
DIALOGUES = {"grades_raw": ["1000"] + ["4.5"] * 999, "array_sum": ["1000"] + ["7"] * 999}


def native_ms(executable, stdin, rounds):
    times = []
    for _ in range(rounds):
        start = time.perf_counter()
        subprocess.run([executable], input=stdin, capture_output=True, check=False)
        times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times)


def sample_table(driver, built):
    print("| program | script KiB | answers | page ms (median) | native ms (median) |")
    print("|---|---|---|---|---|")
    for script in sorted((SITE / "run").glob("*.js"), key=lambda p: p.stat().st_size):
        name = script.stem
        if name == "panel":
            continue
        program = built.program(name)
        stdin = program.input.read_bytes() if program.input else b""
        lines = stdin.decode("utf-8").splitlines()
        driver.get((PAGES / f"{name}.html").as_uri())
        driver.execute_async_script(RUN, lines)  # loads the script
        page = statistics.median(driver.execute_async_script(RUN, lines)["total"]
                                 for _ in range(ROUNDS))
        print(f"| `{name}` | {script.stat().st_size / 1024:.0f} | {len(lines)} "
              f"| {page:.1f} | {native_ms(program.executable, stdin, ROUNDS):.1f} |")


def answer_table(driver, built):
    rounds = max(3, ROUNDS // 5)
    print()
    print("| program | answer k | page ms per answer, k-9 to k (median) "
          "| native ms, k lines (median) |")
    print("|---|---|---|---|")
    for name, lines in DIALOGUES.items():
        driver.get((PAGES / f"{name}.html").as_uri())
        driver.execute_async_script(RUN, lines[:1])  # loads the script
        runs = [driver.execute_async_script(RUN, lines)["answers"] for _ in range(rounds)]
        executable = built.program(name).executable
        for k in MARKS:
            # The answers up to k in a window of WINDOW, in every round: one
            # answer alone moves with whatever else the machine does.
            page = statistics.median(time for run in runs for time in run[max(0, k - WINDOW):k])
            stdin = "".join(f"{line}\n" for line in lines[:k]).encode()
            print(f"| `{name}` | {k} | {page:.2f} | {native_ms(executable, stdin, rounds):.1f} |")


def main():
    profile = tempfile.TemporaryDirectory()
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless", "--no-sandbox", "--disable-gpu", f"--user-data-dir={profile.name}"):
        options.add_argument(flag)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.set_script_timeout(600)
    built = manifest.load(BUILD / "manifest.tsv")
    try:
        if not OPTIONS.answers_only:
            sample_table(driver, built)
        answer_table(driver, built)
    finally:
        driver.quit()
        profile.cleanup()


if __name__ == "__main__":
    main()
