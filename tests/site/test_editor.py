"""The editor of the pages in a real browser, from disk: "Edit" on a program's
listing gives a code editor (CodeMirror) of its files, "Compile and run"
compiles the edit in the page with the in-page compiler and runs it in the
page's run panel, and "Check" runs it on every case of the page, in
headless Chromium driven through WebDriver. An edited string literal is
printed; an edited input program answers its dialogue line by line, and
what a destructor writes while a waiting run unwinds is not shown; a
compile error is shown at its line, a link that moves the editor's cursor
there; the account's exception is thrown and caught as natively; an edit
that never ends is stopped by Stop and, run again, by Ctrl+C; Check passes
every case of an unchanged program and fails exactly the cases a change
breaks, in the words of sprawdz, a failed case's every difference under its
line and the marks of invisible bytes explained once; the edit is kept
across a reload until Reset; C++ is highlighted in both colour schemes; a
grade program's header is a tab of its own whose edit the compile takes;
"Try it in the editor" makes an exercise's change, and Check then fails
exactly the cases the exercise says change; the editor is used with the
keyboard alone (Tab indents, Enter keeps the indent, Escape then Tab
leaves); and the Nu HTML Checker and axe-core find nothing with the editor
open. Nothing here depends on the machine's speed: each bound on a time is
one a slow, busy machine meets with room.

    test_editor.py --site <site folder> --edition pl|en --chromium <chromium>
                   --chromedriver <chromedriver> --screenshots <folder>
                   --build <build folder> --ctest <ctest> --root <source root>
                   --java <java> [<test> ...]
"""
import pathlib
import re
import subprocess
import tempfile

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.wait import WebDriverWait

import axe_check
import browser  # beside this file
from browser import said, script

# How long loading the compiler and a compile may take on a busy machine.
COMPILE_SECONDS = 240
# The W3C's Nu HTML Checker, pinned in package-lock.json beside this file.
VNU = (pathlib.Path(__file__).resolve().parent / "node_modules" / "vnu-jar" / "build" / "dist"
       / "vnu.jar")


def said_count(one, many, count, /, **values):
    """What the edition's pages say for the English message of the
    templates that has plural forms, for the number count: in Polish, the
    form of 1 (wiersz), of 2 to 4 but 12 to 14 (wiersze), or of the rest
    (wierszy)."""
    if browser.settings().edition != "pl":
        return (one if count == 1 else many) % values
    forms = browser.settings().polish[(one, many)]
    form = (0 if count == 1 else
            1 if 2 <= count % 10 <= 4 and not 12 <= count % 100 <= 14 else 2)
    return forms[form] % values


class Editor(browser.Chromium):
    """The editor of a program's page."""

    def source(self, name):
        """The program's main source, as the repository holds it."""
        program = self.built.program(name)
        return (self.settings.options.root / program.sources[0]).read_text(encoding="utf-8")

    def edit(self, name, text, path=None):
        """Opens the program's page and puts text in its editor, in place of
        the file at path (the main source where None)."""
        self.open(name)
        self.driver.set_script_timeout(60)
        self.driver.execute_async_script(script("set_edit"), text, path)

    def state(self):
        """What the editor holds: {files: {path: text}, shown: {path, line,
        offset, focused}} of the file whose panel shows."""
        return self.driver.execute_script(script("editor_state"))

    def chord(self, modifier, key):
        """Presses key with modifier held, at the element with the focus."""
        ActionChains(self.driver).key_down(modifier).send_keys(key).key_up(modifier).perform()

    def focused_in_editor(self):
        return self.driver.execute_script(
            "return document.activeElement.classList.contains('cm-content')")

    def find(self, selector):
        return self.driver.find_element(By.CSS_SELECTOR, selector)

    def text(self, selector):
        return self.driver.execute_script(
            "return document.querySelector(arguments[0]).textContent", selector)

    def compile_and_run(self):
        """Presses "Compile and run" and waits until the run asks for a line
        or ends: the panel's state then; or, where the compile fails, the
        editor's status."""
        self.find(".editor-compile").click()
        not_compiled = said("Not compiled (the compiler's exit status %(status)s): its messages "
                            "are below, each place a link to its line.", status=1)

        def settled(driver):
            busy, state, status = driver.execute_script(
                "return [document.querySelector('.editor-compile').disabled,"
                " document.querySelector('.run-panel').dataset.state,"
                " document.querySelector('.editor-status').textContent]")
            if busy:
                return False
            if status == not_compiled:
                return "not-compiled"
            if state in ("exit", "waiting", "stopped", "cut", "failed"):
                return state
            return status if status.startswith(said("The compiler could not run: %(reason)s",
                                                    reason="")) else False
        return WebDriverWait(self.driver, COMPILE_SECONDS).until(settled)

    def test_an_edited_literal_is_printed(self):
        source = self.source("print_3_1")
        edited = source.replace('<< " " <<', '<< " i " <<')
        self.assertNotEqual(edited, source)
        self.edit("print_3_1", edited)
        self.assertEqual(self.compile_and_run(), "exit")
        self.assertEqual(self.text(".run-screen"), "3 i 1\n")
        self.assertEqual(self.text(".run-status"), said("Exit status: %(status)s.", status=0))
        # The panel says that it ran the edit, not the program itself.
        self.assertTrue(self.find(".run-edited").is_displayed())
        self.shoot("editor-edited-literal")

    def test_an_edited_input_program_answers_its_dialogue(self):
        # The edit's prompt, then a dialogue typed line by line: each run
        # from the start stops at the read that finds no line, and goes on
        # once the line is typed.
        source = self.source("array_sum")
        edited = source.replace('"Podaj rozmiar tablicy: "', '"Rozmiar: "')
        self.assertNotEqual(edited, source)
        self.edit("array_sum", edited)
        self.assertEqual(self.compile_and_run(), "waiting")
        self.assertEqual(self.text(".run-screen"), "Rozmiar: ")
        self.driver.set_script_timeout(120)
        run = self.driver.execute_async_script(script("dialogue"), ["2\n", "3\n", "4\n"])
        self.assertEqual(run["screen"], "Rozmiar: 2\nPodaj wartość numer: 1: 3\n"
                                        "Podaj wartość numer: 2: 4\nSuma tych liczb to: 7")
        self.assertEqual(run["echo"], "2\n3\n4\n")
        self.assertEqual(run["status"], 0)

    def test_what_unwinding_writes_after_a_read_that_waits_is_not_shown(self):
        # A run that waits for a line is unwound at the read, and a
        # destructor on the way writes to standard error: that is no output
        # of the program at that prompt, which only the line's end shows.
        self.edit("print_3_1", "\n".join([
            "#include <iostream>",
            "#include <string>",
            "struct Bye {",
            '    ~Bye() { std::cerr << "koniec\\n"; }',
            "};",
            "int main() {",
            "    Bye bye;",
            '    std::cout << "? " << std::flush;',
            "    std::string line;",
            "    std::getline(std::cin, line);",
            '    std::cout << line << "\\n";',
            "    return 0;",
            "}",
            ""]))
        self.assertEqual(self.compile_and_run(), "waiting")
        self.assertEqual(self.text(".run-screen"), "? ")
        self.driver.set_script_timeout(120)
        run = self.driver.execute_async_script(script("dialogue"), ["tak\n"])
        self.assertEqual(run["screen"], "? tak\ntak\nkoniec\n")
        self.assertEqual(run["err"], "koniec\n")

    def test_a_compile_error_is_shown_at_its_line(self):
        source = self.source("print_3_1")
        lines = source.splitlines(keepends=True)
        # The line that prints: its 1 becomes a name that was never declared.
        number = next(i for i, line in enumerate(lines, 1) if "std::cout" in line)
        lines[number - 1] = lines[number - 1].replace("<< 1 <<", "<< jeden <<")
        self.edit("print_3_1", "".join(lines))
        self.assertEqual(self.compile_and_run(), "not-compiled")
        messages = self.text(".editor-messages")
        self.assertIn(f"programs/fixed/print_3_1/main.cpp:{number}:", messages)
        self.assertIn("jeden", messages)
        self.assertIn("error", messages)
        self.assertNotIn("/src/", messages)
        # The place is a link that puts the editor's cursor at the start of
        # its line, the editor focused, from a cursor elsewhere.
        link = self.find(".editor-place")
        self.assertEqual(link.get_attribute("data-line"), str(number))
        self.assertNotEqual(self.state()["shown"]["line"], number)
        link.click()
        shown = self.state()["shown"]
        self.assertEqual(shown["line"], number)
        self.assertEqual(shown["offset"], len("".join(lines[:number - 1])))
        self.assertTrue(shown["focused"])
        self.assertTrue(self.focused_in_editor())
        # Nothing ran.
        self.assertEqual(self.text(".run-screen"), "")

    def test_the_accounts_exception_is_caught(self):
        # The unchanged program throws std::invalid_argument and catches it:
        # without an exception runtime the throw would abort the run.
        self.edit("account", self.source("account"))
        self.assertEqual(self.compile_and_run(), "exit")
        expected = (self.settings.options.root / "tests" / "golden" / "account" /
                    "run.out").read_text(encoding="utf-8")
        self.assertEqual(self.text(".run-screen"), expected)
        self.assertEqual(self.text(".run-status"), said("Exit status: %(status)s.", status=0))

    def test_a_throw_the_in_page_library_cannot_make_is_said(self):
        # std::stoi throws from the library's compiled part, which the
        # in-page compiler's libc++ built without exceptions: the run stops
        # there, and the panel and Check say what a native build does.
        self.edit("print_3_1", "\n".join([
            "#include <iostream>",
            "#include <stdexcept>",
            "#include <string>",
            "int main() {",
            "    try {",
            '        std::cout << std::stoi("abc") << "\\n";',
            "    } catch (const std::invalid_argument&) {",
            '        std::cout << "złapany\\n";',
            "    }",
            "    return 0;",
            "}",
            ""]))
        self.assertEqual(self.compile_and_run(), "exit")
        self.assertEqual(self.text(".run-status"), said(
            "Killed by signal 6 (SIGABRT) where the library would throw %(name)s: the standard "
            "library of the compiler in this page was built without exceptions, so it stops the "
            "program there instead of throwing. Built by g++ or clang++, the program throws "
            "%(name)s here, and a catch for it catches it. A shell shows %(status)s.",
            name="std::invalid_argument", status="134"))
        self.assertEqual(self.text(".run-status code"), "std::invalid_argument")
        shown = self.check()
        self.assertEqual(shown["cases"][0]["text"], "".join([
            said("FAILED"), f" {shown['cases'][0]['key']}: ",
            said("the program was stopped (SIGABRT) where the library would throw %(name)s: the "
                 "standard library of the compiler in this page was built without exceptions; "
                 "built by g++ or clang++, the program throws it there, and a catch for it "
                 "catches it", name="std::invalid_argument"),
            said("; input: %(input)s", input=said("nothing (empty input)"))]))

    def test_an_edit_that_never_ends_is_stopped(self):
        source = self.source("print_3_1")
        edited = source.replace("    return 0;", "    for (;;) {\n    }\n    return 0;")
        self.assertNotEqual(edited, source)
        self.edit("print_3_1", edited)
        self.find(".editor-compile").click()
        WebDriverWait(self.driver, COMPILE_SECONDS).until(
            lambda driver: self.text(".run-status") == said("Running… Stop or Ctrl+C ends it."))
        self.find(".run-stop").click()
        self.assertEqual(self.driver.execute_script(
            "return document.querySelector('.run-panel').dataset.state"), "stopped")
        self.assertTrue(self.text(".run-ending").startswith("^C"))
        self.assertEqual(self.text(".run-status"), said(
            "Stopped: the program was ended where it stood, as Ctrl+C ends it at a terminal."))
        # The panel's run button runs the edit again, and Ctrl+C stops it too.
        self.find(".run-start").click()
        WebDriverWait(self.driver, COMPILE_SECONDS).until(
            lambda driver: self.text(".run-status") == said("Running… Stop or Ctrl+C ends it."))
        self.assertTrue(self.find(".run-edited").is_displayed())
        self.driver.execute_script(script("keydown"), {"key": "c", "code": "KeyC",
                                                       "ctrlKey": True})
        self.assertEqual(self.driver.execute_script(
            "return document.querySelector('.run-panel').dataset.state"), "stopped")

    def check(self):
        """Presses Check and returns what it shows once done."""
        self.find(".editor-check").click()
        return WebDriverWait(self.driver, COMPILE_SECONDS + 120).until(
            lambda driver: driver.execute_script(script("check_results")))

    def failed_cases(self, name, text):
        """Checks text as the program's source: each failed case's line by
        its key."""
        self.edit(name, text)
        return {case["key"]: case["text"] for case in self.check()["cases"]
                if not case["passed"]}

    def test_check_passes_every_case_of_the_unchanged_program(self):
        self.edit("array_sum", self.source("array_sum"))
        shown = self.check()
        keys = [pre.get_attribute("data-case")
                for pre in self.driver.find_elements(By.CSS_SELECTOR, "[data-case]")
                if pre.tag_name != "li"]
        self.assertEqual(sorted({case["key"] for case in shown["cases"]}), sorted(set(keys)))
        self.assertTrue(all(case["passed"] for case in shown["cases"]), shown)
        # No case failed, so no mark of an invisible byte is explained.
        self.assertIsNone(shown["marks"])
        count = len(shown["cases"])
        self.assertEqual(shown["summary"],
                         said("%(passed)s of %(count)s cases passed", passed=count, count=count))

    def test_check_holds_a_program_to_the_bytes_of_the_in_page_library(self):
        # The in-page compiler links a libc++, which reads hexadecimal
        # floating point, an out-of-range or underflowing number and a
        # number run into letters otherwise than libstdc++: there the
        # unchanged program gives libc++'s bytes, which Check expects, and
        # says so; in the case of inf and nan this libc++ reads as
        # libstdc++ does, so the page's own bytes stand.
        self.edit("grades_raw", self.source("grades_raw"))
        shown = self.check()
        self.assertTrue(all(case["passed"] for case in shown["cases"]), shown)
        note = said(" (expected: the bytes of a program compiled in this page, whose libc++ "
                    "reads this input otherwise than libstdc++, as the case's sentence says)")
        noted = sorted(case["key"] for case in shown["cases"] if note in case["text"])
        self.assertEqual(noted, ["grades/grade-hexadecimal", "grades/grade-out-of-range",
                                 "grades/grade-run-into-letters", "grades/grade-underflow"])

    def test_check_holds_where_the_output_leaves_the_program(self):
        # A program's writes are its flushes, held to the cases' .flush
        # files as sprawdz holds them where strace works. The unchanged
        # print_5_8 writes its two lines at its end only: at a pipe its
        # first line stays in the buffer, as natively.
        self.edit("print_5_8", self.source("print_5_8"))
        shown = self.check()
        self.assertTrue(all(case["passed"] for case in shown["cases"]), shown)
        # '\n' for std::endl after "=== Oceny ===": the right bytes, which
        # leave the program later than the case of no grades says; the
        # cause's sentence as sprawdz goes on with it (in Polish after "by",
        # so in lower case), without its full stop.
        sentence = self.built.flush_causes["endl"]
        sentence = sentence.sentence_pl if self.settings.edition == "pl" else sentence.sentence
        sentence = sentence.removesuffix(".")
        if self.settings.edition == "pl":
            sentence = sentence[0].lower() + sentence[1:]
        source = self.source("grades_raw")
        edited = source.replace('"=== Oceny ===" << std::endl', '"=== Oceny ===" << \'\\n\'')
        self.assertNotEqual(edited, source)
        self.assertEqual(self.failed_cases("grades_raw", edited)["grades/count-zero"], "".join([
            said("FAILED"), " grades/count-zero: ",
            said("no flush in line %(line)s (after %(after)s): here the case needs this: "
                 "%(why)s", line="2", after='"=== Oceny ===↵"', why=sentence),
            said("; input: %(input)s", input='"0↵"')]))
        # std::endl after the largest grade, where the cases have '\n': a
        # flush sooner than the case has.
        edited = source.replace('"Największa ocena: " << najwieksza << \'\\n\'',
                                '"Największa ocena: " << najwieksza << std::endl')
        self.assertNotEqual(edited, source)
        self.assertEqual(self.failed_cases("grades_raw", edited)["grades/sample"], "".join([
            said("FAILED"), " grades/sample: ",
            said("a flush in line %(line)s that the case does not have: the output left the "
                 "program earlier than it should (such as std::endl where '\\n' does)", line="5"),
            said("; input: %(input)s", input='"3↵4↵5↵3.5↵"')]))

    def test_check_fails_exactly_the_cases_a_change_breaks(self):
        # A negative size ends the program with status 1, in one case only.
        source = self.source("array_sum")
        edited = source.replace('nie może być ujemny.\\n";\n        return 1;',
                                'nie może być ujemny.\\n";\n        return 2;')
        self.assertNotEqual(edited, source)
        self.edit("array_sum", edited)
        shown = self.check()
        # The input as one line, each line feed shown as ↵.
        typed = (self.settings.options.root / "tests" / "golden" / "array_sum" /
                 "size-negative.in").read_text(encoding="utf-8").replace("\n", "↵")
        failed = [case for case in shown["cases"] if not case["passed"]]
        self.assertEqual([case["key"] for case in failed], ["array_sum/size-negative"])
        self.assertEqual(failed[0]["text"], "".join([
            said("FAILED"), " array_sum/size-negative: ",
            said("exit status: expected %(expected)s, got %(got)s", expected="1", got="2"),
            said("; input: %(input)s", input=f'"{typed}"')]))

    def test_check_shows_the_first_difference_with_invisible_bytes_marked(self):
        source = self.source("print_3_1")
        edited = source.replace('<< 1 << "\\n"', '<< 1 << " \\n"')
        self.assertNotEqual(edited, source)
        self.edit("print_3_1", edited)
        shown = self.check()
        self.assertEqual(len(shown["cases"]), 1)
        difference = said("line %(line)s: expected %(expected)s, got %(got)s",
                          line="1", expected='"3 1↵"', got='"3 1␣↵"')
        self.assertEqual(shown["cases"][0]["text"], "".join([
            said("FAILED"), f" {shown['cases'][0]['key']}: ",
            said("standard output, %(difference)s", difference=difference),
            said("; input: %(input)s", input=said("nothing (empty input)"))]))
        self.assertEqual(shown["summary"],
                         said("%(passed)s of %(count)s case passed", passed="0", count="1"))

    def test_check_shows_every_difference_of_a_failed_case(self):
        # A count of 0 refused as if the free store had no room for it: one
        # line on standard error and exit status 1, before the rest of the
        # output. Under the case's line, as sprawdz shows it: standard
        # output around its first differing line (the line before, then up
        # to three lines of each side), standard error, which should be
        # empty, and the status; and once, above the results, what the
        # marks of invisible bytes mean.
        source = self.source("grades_raw")
        edited = source.replace("    if (ile < 0) {", "\n".join([
            "    if (ile == 0) {",
            '        std::cerr << "Za mało pamięci na tyle ocen.\\n";',
            "        return 1;",
            "    }",
            "    if (ile < 0) {"]), 1)
        self.assertNotEqual(edited, source)
        self.edit("grades_raw", edited)
        shown = self.check()
        case = next(case for case in shown["cases"] if case["key"] == "grades/count-zero")
        self.assertFalse(case["passed"])
        self.assertEqual(case["text"], "".join([
            said("FAILED"), " grades/count-zero: ",
            said("standard output, %(difference)s", difference=said(
                "line %(line)s: expected %(expected)s, got the end (nothing more)",
                line="2", expected='"=== Oceny ===↵"')),
            said("; input: %(input)s", input='"0↵"')]))
        blank = " " * 8
        self.assertEqual(case["details"], "\n".join([
            said("standard output:"),
            '     1  "Ile chcesz podać ocen:␣↵"',
            "  " + said("expected:"),
            '     2  "=== Oceny ===↵"',
            '     3  "↵"',
            '     4  "=== Informacje ===↵"',
            blank + said_count("… and %(shown)s line more", "… and %(shown)s lines more", 4,
                               shown="4"),
            "  " + said("got:"),
            blank + said("the end (nothing more)"),
            said("standard error:"),
            "  " + said("expected:"),
            blank + said("nothing"),
            "  " + said("got:"),
            '     1  "Za mało pamięci na tyle ocen.↵"',
            said("exit status: expected %(expected)s, got %(got)s", expected="0", got="1")]))
        self.assertEqual(shown["marks"], said(
            "In the failed cases' lines below, ␣ marks a space at the end of a line, ⇥ a tab, "
            "and ↵ the end of a line (its line feed)."))
        # The differences are in the case's item of the list, after its line,
        # so that a screen reader reads them with it.
        self.assertEqual(self.driver.execute_script(
            "const item = document.querySelector('.editor-results li[data-case=\"' +"
            " arguments[0] + '\"]');"
            "return [item.lastElementChild.tagName, item.lastElementChild.className,"
            " document.querySelector('.check-marks').nextElementSibling.tagName]",
            "grades/count-zero"), ["PRE", "check-details", "UL"])

    def scripts_added(self):
        """The file names of the scripts the page has had, as
        scripts/record_scripts.js keeps them."""
        return [address.rsplit("/", 1)[-1]
                for address in self.driver.execute_script("return window.scriptsAdded")]

    def test_the_edit_is_kept_until_reset(self):
        source = self.source("print_3_1")
        edited = source.replace("3", "4")
        self.edit("print_3_1", edited)
        # The scripts each document gets, from here on (not the performance
        # log, which holds the compiler's scripts of the tests before).
        recording = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                                {"source": script("record_scripts")})
        self.addCleanup(self.driver.execute_cdp_cmd, "Page.removeScriptToEvaluateOnNewDocument",
                        recording)
        self.driver.refresh()
        # The page loads the program's files and its editor, then shows it.
        WebDriverWait(self.driver, 60).until(lambda driver: driver.execute_script(
            "return document.querySelector('.cm-editor') !== null"))
        path = self.built.program("print_3_1").sources[0].as_posix()
        self.assertEqual(self.state()["files"], {path: edited})
        self.assertFalse(self.find("#listing-1").is_displayed())
        loaded = self.scripts_added()
        self.assertIn("codemirror.js", loaded)
        self.assertIn("edit-print_3_1.js", loaded)
        self.find(".editor-reset").click()
        self.assertEqual(self.state()["files"], {path: source})
        self.driver.refresh()
        # Nothing kept: the page shows its listing and the button to edit,
        # and has loaded neither the editor nor the program's files.
        self.assertTrue(self.find("#listing-1").is_displayed())
        self.assertTrue(self.find(".editor-edit").is_displayed())
        self.assertFalse(self.driver.execute_script("return 'codeEditor' in window"))
        loaded = self.scripts_added()
        self.assertIn("editor.js", loaded)
        self.assertNotIn("codemirror.js", loaded)
        self.assertNotIn("edit-print_3_1.js", loaded)

    def test_the_editor_by_the_keyboard_alone(self):
        source = self.source("print_3_1")
        self.open("print_3_1")
        self.driver.execute_script("localStorage.clear()")
        self.driver.refresh()
        self.driver.execute_script("document.activeElement.blur()")
        body = self.driver.find_element(By.TAG_NAME, "body")
        for step in range(100):
            (body if step == 0 else self.driver.switch_to.active_element).send_keys(Keys.TAB)
            if "editor-edit" in (self.driver.switch_to.active_element.get_attribute("class")
                                 or ""):
                break
        else:
            self.fail("Tab never reaches the Edit button")
        self.press(Keys.ENTER)
        WebDriverWait(self.driver, 60).until(lambda driver: self.focused_in_editor())
        self.assertEqual(self.state()["shown"]["offset"], 0)
        # Tab indents the line by four spaces, in the editor.
        self.press(Keys.TAB)
        self.assertTrue(self.focused_in_editor())
        self.assertEqual(list(self.state()["files"].values()), ["    " + source])
        # Shift+Tab takes the indent off again.
        self.chord(Keys.SHIFT, Keys.TAB)
        self.assertTrue(self.focused_in_editor())
        self.assertEqual(list(self.state()["files"].values()), [source])
        # Enter at the end of main's first line starts the next line at the
        # body's indent; typing goes there; Ctrl+Z takes it all back.
        lines = source.splitlines(keepends=True)
        number = next(i for i, line in enumerate(lines, 1) if line.startswith("int main"))
        self.driver.execute_script(
            "const view = codeEditor.EditorView.findFromDOM(document.querySelector('.cm-editor'));"
            "view.dispatch({selection: {anchor: view.state.doc.line(arguments[0]).to}});",
            number)
        self.press(Keys.ENTER)
        self.press("int x = 1;")
        typed = "".join(lines[:number]) + "    int x = 1;\n" + "".join(lines[number:])
        self.assertEqual(list(self.state()["files"].values()), [typed])
        self.chord(Keys.CONTROL, "z")
        self.assertEqual(list(self.state()["files"].values()), [source])
        # Escape, then Tab, leaves it, with nothing added: the focus moves to
        # what follows the editor.
        self.press(Keys.ESCAPE)
        self.press(Keys.TAB)
        self.assertFalse(self.focused_in_editor())
        self.assertEqual(list(self.state()["files"].values()), [source])
        # Back in it, Tab indents again: Escape held one Tab only.
        self.chord(Keys.SHIFT, Keys.TAB)
        self.assertTrue(self.focused_in_editor())
        self.press(Keys.TAB)
        self.assertTrue(self.focused_in_editor())
        self.assertNotEqual(list(self.state()["files"].values()), [source])
        self.driver.execute_script("localStorage.clear()")

    def test_cpp_is_highlighted_in_both_colour_schemes(self):
        # A keyword, a string literal and plain text each in a colour of its own.
        self.open("print_3_1")
        self.find(".editor-edit").click()
        WebDriverWait(self.driver, 60).until(lambda driver: self.focused_in_editor())
        colours = ("const pick = (selector) => [...document.querySelectorAll(selector)]"
                   ".map((node) => [node.textContent, getComputedStyle(node).color]);"
                   "return [pick('.cm-content .tok-keyword'), pick('.cm-content .tok-string'),"
                   " getComputedStyle(document.querySelector('.cm-line')).color];")
        for dark in (False, True):
            self.set_dark(dark)
            keywords, strings, plain = self.driver.execute_script(colours)
            self.assertIn("return", [text for text, _ in keywords])
            self.assertIn('" "', [text for text, _ in strings])
            keyword = dict(keywords)["return"]
            string = dict(strings)['" "']
            self.assertEqual(len({keyword, string, plain}), 3, (dark, keyword, string, plain))
        self.set_dark(False)

    def test_a_grade_programs_header_is_a_tab_the_compile_takes(self):
        program = self.built.program("grades_raw")
        main, header = [path.as_posix() for path in program.sources]
        header_text = (self.settings.options.root / header).read_text(encoding="utf-8")
        # The unchanged program first: what Check gives without the edit.
        self.edit("grades_raw", self.source("grades_raw"))
        before = {case["key"] for case in self.check()["cases"] if not case["passed"]}
        # The tabs: one per file, the main source's selected, its panel shown.
        tabs = self.driver.find_elements(By.CSS_SELECTOR, ".editor-tabs [role=tab]")
        self.assertEqual(self.find(".editor-tabs").get_attribute("role"), "tablist")
        self.assertEqual([tab.get_attribute("data-path") for tab in tabs], [main, header])
        self.assertEqual([tab.get_attribute("aria-selected") for tab in tabs], ["true", "false"])
        for tab in tabs:
            panel = self.find(f"#{tab.get_attribute('aria-controls')}")
            self.assertEqual(panel.get_attribute("role"), "tabpanel")
            self.assertEqual(panel.get_attribute("aria-labelledby"), tab.get_attribute("id"))
        # The arrow key moves to the header's tab and shows its panel.
        tabs[0].click()
        self.press(Keys.ARROW_RIGHT)
        self.assertEqual(self.driver.switch_to.active_element, tabs[1])
        self.assertEqual([tab.get_attribute("aria-selected") for tab in tabs], ["false", "true"])
        self.assertEqual(self.state()["shown"]["path"], header)
        # The average rounded down to a whole number, in the header.
        edited = header_text.replace("#include <memory>", "#include <cmath>\n#include <memory>")
        edited = edited.replace("return suma / static_cast<double>(ile);",
                                "return std::floor(suma / static_cast<double>(ile));")
        self.assertEqual(edited.count("std::floor"), 1)
        self.driver.execute_async_script(script("set_edit"), edited, header)
        self.assertEqual(self.state()["files"], {main: self.source("grades_raw"),
                                                 header: edited})
        # Every case whose average has a fractional part now prints another;
        # the rest print as before.
        fractional = set()
        for key in self.case_keys():
            expected = (self.settings.options.root / "tests" / "golden" /
                        f"{key}.out").read_text(encoding="utf-8")
            if re.search(r"^Średnia: -?\d+\.\d+$", expected, flags=re.M):
                fractional.add(key)
        self.assertTrue(fractional)
        after = {case["key"] for case in self.check()["cases"] if not case["passed"]}
        self.assertEqual(after, fractional | before)
        self.assertFalse(fractional & before)
        # Reset brings back both files.
        self.find(".editor-reset").click()
        self.assertEqual(self.state()["files"], {main: self.source("grades_raw"),
                                                 header: header_text})

    def case_keys(self):
        """The keys of the cases that the open page shows."""
        return sorted({pre.get_attribute("data-case")
                       for pre in self.driver.find_elements(By.CSS_SELECTOR, "[data-case]")
                       if pre.tag_name != "li"})

    def test_try_it_in_the_editor_makes_the_exercises_change(self):
        # Each exercise of array_sum, whose unchanged program passes every
        # case: Check fails the cases that its answer names, by their
        # bytes, and besides them only cases whose flush points the change
        # moves (untying std::cin from std::cout changes no byte, but the
        # prompts no longer leave the program before the reads).
        self.open("array_sum")
        exercises = self.driver.find_elements(By.CSS_SELECTOR, ".exercise")
        self.assertGreater(len(exercises), 1)
        for number in range(1, len(exercises) + 1):
            with self.subTest(exercise=number):
                self.open("array_sum")
                self.driver.execute_script("localStorage.clear()")
                self.open("array_sum")
                exercise = self.driver.find_elements(By.CSS_SELECTOR, ".exercise")[number - 1]
                title = exercise.find_element(By.TAG_NAME, "h3").text
                changes = self.driver.execute_script(
                    "return [...arguments[0].querySelectorAll('.changes code')]"
                    ".map((code) => code.textContent)", exercise)
                replace, with_ = [pre.get_attribute("textContent") for pre in
                                  exercise.find_elements(By.CSS_SELECTOR, "pre.change")]
                button = exercise.find_element(By.CSS_SELECTOR, ".editor-try")
                self.assertEqual(button.text, said("Try it in the editor"))
                button.click()
                WebDriverWait(self.driver, 60).until(lambda driver: self.focused_in_editor())
                self.assertEqual(self.text(".editor-status"), said(
                    "The change of the exercise “%(title)s” is made in the editor: compile and "
                    "run the program, or check it on every case.", title=title))
                # The change as the page shows it, made once, the cursor on
                # the first line it changes.
                source = self.source("array_sum")
                state = self.state()
                self.assertEqual(list(state["files"].values()),
                                 [source.replace(replace, with_, 1)])
                self.assertNotEqual(with_, replace)
                self.assertEqual(state["shown"]["line"],
                                 source[:source.index(replace)].count("\n") + 1)
                shown = self.check()
                failed = {case["key"]: case["text"] for case in shown["cases"]
                          if not case["passed"]}
                self.assertLessEqual(set(changes), set(failed))
                flush_words = (said("no flush in line %(line)s (after %(after)s): here the case "
                                    "needs this: %(why)s", line="", after="", why="")
                               .split(" ")[:3])
                for key in set(failed) - set(changes):
                    words = failed[key].split(": ", 1)[1].split(" ")[:3]
                    self.assertEqual(words, flush_words, failed[key])
                if not changes:
                    self.assertTrue(failed, "untying the streams moves the prompts' flushes")
        self.driver.execute_script("localStorage.clear()")

    def open_with_messages(self):
        """grades_raw's page with its editor open on a warning: its two tabs,
        the compiler's messages with their links, and Check's results."""
        source = self.source("grades_raw")
        self.edit("grades_raw", source.replace("int main() {", "int main() {\n    int x;"))
        self.check()  # a warning, shown
        self.assertTrue(self.find(".editor-messages").is_displayed())
        self.assertTrue(self.driver.find_elements(By.CSS_SELECTOR, ".editor-place"))

    def test_the_nu_checker_finds_nothing_with_the_editor_open(self):
        # The live document, as the editor, its tabs, the messages and the
        # results made it, checked as the pages are (site.nu-checker).
        self.open_with_messages()
        html = self.driver.execute_script(script("live_document"))
        self.assertIn('class="cm-editor', html)
        with tempfile.TemporaryDirectory() as folder:
            page = pathlib.Path(folder) / "grades_raw.html"
            page.write_text(html, encoding="utf-8")
            checked = subprocess.run(
                [self.settings.options.java, "-jar", str(VNU), "--Werror", "--format", "gnu",
                 str(page)], capture_output=True, text=True, check=False)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)

    def test_axe_finds_nothing_with_the_editor_open(self):
        self.open_with_messages()
        for view in axe_check.views(self.driver):
            found = axe_check.violations(self.driver)
            self.assertFalse(found, f"{view}:\n{axe_check.describe(found)}")
        # And with the header's tab chosen.
        self.find(".editor-tab:not([aria-selected=true])").click()
        found = axe_check.violations(self.driver)
        self.assertFalse(found, axe_check.describe(found))
        self.driver.execute_script("localStorage.clear()")

    def tearDown(self):
        self.driver.execute_script("try { localStorage.clear(); } catch (error) {}")


if __name__ == "__main__":
    parser = browser.parser(__doc__)
    parser.add_argument("--java", required=True,
                        help="the Java that runs the Nu HTML Checker (default-jre-headless)")
    browser.main(parser)
