"""The page's editor in headless Chromium, measured. Prints Markdown: a line
of what was measured on, and two tables.

1. For a printf program and an iostream one, each round in a fresh Chromium
   with a fresh profile, opened from disk: the time from the first click on
   "Compile and run" (after "Edit") to the compiler ready, split into its
   scripts loaded, its files decoded and its worker's ready message;
   compile+link cold (that first compile) and warm (the median of compiling
   again in the same page); native g++ on the same source with the same
   options (-std=c++17 -O2 and the manifest's warnings), the median of
   several runs taken in the same round. Each figure is the median of the
   rounds, with their range.
2. The renderer's memory in the same rounds: before "Edit", after the
   compiler is loaded and the first compile done, and after the warm ones.

    PYTHONPATH=lib/python /usr/bin/python3 bench/editor_page.py --site <site folder>
        --build <build folder> [--edition pl|en] [--rounds <rounds>] [--warm <compiles>]
        [--native <runs>] [--program <name> ...]

The build folder is the one the site was built in, with the editor: its
manifest gives each program's sources and the warnings. A benchmark, not a
test: it fails only when a compile does not succeed.

The page's times come from the page's own performance timeline:
run/editor.js marks editor-compiler-scripts, editor-compiler-bytes and
editor-compiler-ready while it loads the compiler, and editor-compile-start
and editor-compile-end around each compile (from posting the sources to the
worker to its answer, so compiling and linking with the messages both
ways); the click is performance.now() just before it, in the same task.

The memory is read from /proc, of the page's renderer: of the Chromium
processes that chromedriver started, the one whose command line says
--type=renderer and which has a thread of a dedicated worker once the
compiler is loaded (the compiler's worker and the run panel's are threads
of the page's renderer). Chromium's own interface has a renderer of its
own, and a spare one waits for the next page; neither is counted. PSS
(each shared page divided among its sharers) and RSS are read from
smaps_rollup, the peak from VmHWM. DevTools' Performance.getMetrics would
count only the page's JavaScript heap, not the workers' nor their
WebAssembly memories, so it is not used.
"""
import argparse
import os
import pathlib
import statistics
import subprocess
import tempfile
import time

import headless_chromium  # in lib/python/
import manifest  # the build's manifest reader, in lib/python/

PROGRAMS = ("rectangle", "grades_raw")  # a <cstdio>-only program, an iostream one
NATIVE_OPTIONS = ("-std=c++17", "-O2")


def arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--site", type=pathlib.Path, required=True, help="the catalogue's folder")
    parser.add_argument("--build", type=pathlib.Path, required=True,
                        help="the build folder the site was built in")
    parser.add_argument("--edition", default="en", choices=("pl", "en"),
                        help="the edition whose pages to open (default: en)")
    parser.add_argument("--rounds", type=int, default=5,
                        help="fresh browsers per program, each a cold compile (default: 5)")
    parser.add_argument("--warm", type=int, default=3,
                        help="compiles again in the same page, each round (default: 3)")
    parser.add_argument("--native", type=int, default=5,
                        help="g++ runs each round (default: 5)")
    parser.add_argument("--program", action="append",
                        help="a program to measure, again for more "
                             f"(default: {', '.join(PROGRAMS)})")
    parser.add_argument("--chromium-flag", action="append", default=[],
                        help="a flag added to Chromium's command line, again for more "
                             "(for example --js-flags=--no-liftoff)")
    parser.add_argument("--chromium", default="/usr/bin/chromium")
    parser.add_argument("--chromedriver", default="/usr/bin/chromedriver")
    options = parser.parse_args()
    if min(options.rounds, options.warm, options.native) < 1:
        parser.error("--rounds, --warm and --native take at least 1")
    return options


# Presses "Edit" and waits for the field.
EDIT = r"""
const done = arguments[arguments.length - 1];
const area = document.querySelector('.editor-area');
const observer = new MutationObserver(() => {
  if (!area.hidden) {
    observer.disconnect();
    done(true);
  }
});
observer.observe(area, {attributes: true, attributeFilter: ['hidden']});
document.querySelector('.editor-edit').click();
"""

# Presses "Compile and run" and waits until the button is enabled again (the
# compile over, its result shown). Gives the time of the click, the editor's
# marks since it, and whether the status says the program compiled.
COMPILE = r"""
const done = arguments[arguments.length - 1];
const editor = document.querySelector('.editor');
const button = editor.querySelector('.editor-compile');
const status = editor.querySelector('.editor-status');
const compiled = editor.querySelector('template.editor-texts').content
  .querySelector('[data-text="compiled"]').textContent;
performance.clearMarks();
const observer = new MutationObserver(() => {
  if (button.disabled) {
    return;
  }
  observer.disconnect();
  const marks = {};
  for (const mark of performance.getEntriesByType('mark')) {
    if (mark.name.startsWith('editor-')) {
      marks[mark.name] = mark.startTime;
    }
  }
  done({clicked, marks, status: status.textContent, compiled: status.textContent === compiled});
});
observer.observe(button, {attributes: true, attributeFilter: ['disabled']});
const clicked = performance.now();
button.click();
"""


def processes():
    """Every process's parent and command line, by pid."""
    table = {}
    for entry in pathlib.Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            stat = (entry / "stat").read_text()
            command = (entry / "cmdline").read_bytes()
        except OSError:
            continue  # ended meanwhile
        # The parent is the second field after the name, which is in
        # parentheses and may hold spaces.
        parent = int(stat[stat.rindex(")") + 2:].split()[1])
        table[int(entry.name)] = (parent, command)
    return table


def kib(text, field):
    for line in text.splitlines():
        if line.startswith(f"{field}:"):
            return int(line.split()[1])
    raise ValueError(f"no {field} in /proc")


def renderers(driver):
    """The memory in MiB of each renderer of the pages that this driver's
    Chromium runs, by pid: {pss, rss, peak, workers}, workers whether it
    has a dedicated worker's thread. Chromium's own interface has a renderer
    too (--top-chrome-webui), left out."""
    table = processes()
    below = {driver.service.process.pid}
    grew = True
    while grew:
        found = {pid for pid, (parent, _) in table.items() if parent in below}
        grew = not found <= below
        below |= found
    found = {}
    for pid in below:
        # Chromium rewrites its children's command lines: the arguments
        # may be separated by spaces rather than NULs.
        words = table[pid][1].replace(b"\0", b" ").split() if pid in table else []
        if b"--type=renderer" not in words or b"--top-chrome-webui" in words:
            continue
        folder = pathlib.Path(f"/proc/{pid}")
        try:
            rollup = (folder / "smaps_rollup").read_text()
            state = (folder / "status").read_text()
            threads = [(task / "comm").read_text().strip() for task in (folder / "task").iterdir()]
        except OSError:
            continue  # ended meanwhile: a spare renderer let go
        found[pid] = {"pss": kib(rollup, "Pss") / 1024, "rss": kib(rollup, "Rss") / 1024,
                      "peak": kib(state, "VmHWM") / 1024,
                      "workers": "DedicatedWorker" in threads}
    return found


def compile_in_page(driver, name):
    result = driver.execute_async_script(COMPILE)
    if not result["compiled"]:
        raise SystemExit(f"{name} did not compile in the page: {result['status']}")
    return result


def page_round(options, pages, name):
    """One fresh browser on the program's page: the times in seconds and
    the memory at three moments."""
    profile = tempfile.TemporaryDirectory()
    driver = headless_chromium.start(options.chromium, options.chromedriver, profile.name,
                                     flags=options.chromium_flag)
    driver.set_script_timeout(600)
    try:
        driver.get((pages / f"{name}.html").as_uri())
        if driver.execute_script("return document.querySelector('.editor').hidden"):
            raise SystemExit(f"the page of {name} has no editor: build the site with it")
        before = renderers(driver)
        driver.execute_async_script(EDIT)
        first = compile_in_page(driver, name)
        loaded = renderers(driver)
        # The page's renderer is the one whose worker compiled; Chromium
        # also keeps a spare renderer ready for the next page.
        page = [pid for pid, memory in loaded.items() if memory["workers"]]
        if len(page) != 1 or page[0] not in before:
            raise SystemExit(f"the page's renderer not found: {before} then {loaded}")
        page = page[0]
        marks = first["marks"]
        clicked = first["clicked"]
        times = {
            "scripts": marks["editor-compiler-scripts"] - clicked,
            "bytes": marks["editor-compiler-bytes"] - marks["editor-compiler-scripts"],
            "worker": marks["editor-compiler-ready"] - marks["editor-compiler-bytes"],
            "ready": marks["editor-compiler-ready"] - clicked,
            "cold": marks["editor-compile-end"] - marks["editor-compile-start"],
        }
        warm = []
        for _ in range(options.warm):
            again = compile_in_page(driver, name)["marks"]
            warm.append(again["editor-compile-end"] - again["editor-compile-start"])
        times = {key: value / 1000 for key, value in times.items()}
        times["warm"] = statistics.median(warm) / 1000
        memory = {"before": before[page], "loaded": loaded[page], "warm": renderers(driver)[page]}
        return times, memory, driver.capabilities.get("browserVersion", "?")
    finally:
        driver.quit()
        profile.cleanup()


def native_seconds(source, warnings, runs, work):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        done = subprocess.run(["g++", *NATIVE_OPTIONS, *warnings, str(source), "-o",
                               str(work / "program")], capture_output=True, text=True,
                              check=False)
        times.append(time.perf_counter() - start)
        if done.returncode != 0:
            raise SystemExit(f"g++ failed on {source}:\n{done.stderr}")
    return statistics.median(times)


def spread(values, digits=2, unit=" s"):
    """The median and, after it, the range."""
    median = statistics.median(values)
    return (f"{median:.{digits}f}{unit} ({min(values):.{digits}f}–"
            f"{max(values):.{digits}f})")


def load_average():
    return " ".join(pathlib.Path("/proc/loadavg").read_text().split()[:3])


def main():
    options = arguments()
    site, build = options.site.resolve(), options.build.resolve()
    pages = site / options.edition
    built = manifest.load(build / "manifest.tsv")
    warnings = built.build.warnings
    root = build_root(build)
    names = options.program or list(PROGRAMS)
    gxx = subprocess.run(["g++", "--version"], capture_output=True, text=True,
                         check=True).stdout.splitlines()[0]
    start_load = load_average()
    results = {name: [] for name in names}
    browser = "?"
    with tempfile.TemporaryDirectory() as work:
        # Rounds outside, programs inside: whatever else the machine does
        # meanwhile falls on every program alike.
        for _ in range(options.rounds):
            for name in names:
                times, memory, browser = page_round(options, pages, name)
                source = root / built.program(name).sources[0]
                times["native"] = native_seconds(source, warnings, options.native,
                                                 pathlib.Path(work))
                results[name].append((times, memory))
    end_load = load_average()

    flags = "".join(f" `{flag}`" for flag in options.chromium_flag)
    print(f"Chromium {browser} headless{flags}, `file://`; {gxx}; {os.cpu_count()} cores; "
          f"load average (1, 5, 15 min) {start_load} at the start, {end_load} at the end; "
          f"{options.rounds} rounds, {options.warm} warm compiles and {options.native} g++ "
          f"runs each. Median of the rounds (range).")
    print()
    print("| program | compiler ready | of which scripts | decoding | worker "
          "| compile+link cold | warm | g++ | warm / g++ |")
    print("|---|---|---|---|---|---|---|---|---|")
    for name in names:
        rounds = [times for times, _ in results[name]]
        column = {key: [times[key] for times in rounds] for key in rounds[0]}
        ratios = [times["warm"] / times["native"] for times in rounds]
        print(f"| `{name}` | {spread(column['ready'])} | {spread(column['scripts'])} "
              f"| {spread(column['bytes'])} | {spread(column['worker'])} "
              f"| {spread(column['cold'])} | {spread(column['warm'])} "
              f"| {spread(column['native'])} | {spread(ratios, 1, '')} |")
    print()
    print("| program | PSS before Edit | PSS compiler loaded, compiled | PSS after warm "
          "| RSS after warm | peak RSS (VmHWM) |")
    print("|---|---|---|---|---|---|")
    for name in names:
        memory = [shown for _, shown in results[name]]

        def column(moment, field):
            return spread([shown[moment][field] for shown in memory], 0, " MiB")

        print(f"| `{name}` | {column('before', 'pss')} | {column('loaded', 'pss')} "
              f"| {column('warm', 'pss')} | {column('warm', 'rss')} | {column('warm', 'peak')} |")


def build_root(build):
    """The source folder the build was configured from, as its cache says."""
    for line in (build / "CMakeCache.txt").read_text().splitlines():
        if line.startswith("CMAKE_HOME_DIRECTORY:"):
            return pathlib.Path(line.split("=", 1)[1])
    raise SystemExit(f"{build} is not a CMake build folder")


if __name__ == "__main__":
    main()
