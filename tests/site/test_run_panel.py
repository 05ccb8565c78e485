"""The run panels in a real browser: each program's WebAssembly build runs in
a worker of its page, in headless Chromium driven through WebDriver. Every
golden case typed at the prompts gives the case's expected bytes (the
WebAssembly build's own files first, then libc++'s, the library it is built
with), and exactly what the page says the panel prints where those differ; an
input program's sample dialogue, driven by the keyboard alone or typed ahead in
one burst, shows its sample.screen, and the screen only ever grows as answers
are typed, each adding to it without touching what it shows, unless a run
does not repeat the one before it, when the screen is drawn afresh. A run
that never ends (a program made for the tests, which works until it is
stopped) leaves the page free and is stopped at once by Stop or Ctrl+C; a run
that writes without end is cut at the limit; the end of the program is shown
as a terminal shows it; the panel is reached by a skip link, and its
controls are large enough to hit. Everything the panel says, and the mark
of a missing line feed, is in the edition's language: in the Polish edition,
Polish. Nothing here depends on the machine's speed: a bound on a time is
one that a slow, busy machine meets with room (how quickly an answer shows
is measured by bench/wasm_page.py).

    test_run_panel.py --site <site folder> --edition pl|en --chromium <chromium>
                      --chromedriver <chromedriver> --screenshots <folder>
                      --build <build folder> --ctest <ctest>
                      --root <source root> --endless <script> [<test> ...]

What each case must give comes from CTest's own list: the files that its
golden test compares, and on the WebAssembly build, those its wasm test
compares.
"""
import pathlib
import re

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.wait import WebDriverWait

import axe_check
import browser  # beside this file
from browser import english_words, said, script
import golden_tests

# The run panel keeps at most this much of a run's output.
LIMIT = 1024 * 1024


class RunPanel(browser.Chromium):
    """The run panels: each program run in its page."""

    def program_pages(self):
        self.open("index")
        return [a.get_attribute("href").rsplit("/", 1)[1][:-len(".html")]
                for a in self.driver.find_elements(By.CSS_SELECTOR, "main a[href$='.html']")]

    def wasm_tests(self):
        """What the WebAssembly build must give in each golden case the open
        page shows: the files that the case's wasm test compares."""
        return [self.wasm[pre.get_attribute("data-test").replace("golden.", "wasm.", 1)]
                for pre in self.driver.find_elements(By.CSS_SELECTOR, "pre[data-test]")]

    def dialogue(self, lines):
        """Runs the open page's program through the lines (scripts/dialogue.js):
        its screen by kind, its exit status and how long it took."""
        self.driver.set_script_timeout(60)
        return self.driver.execute_async_script(script("dialogue"), lines)

    def screen(self):
        return self.driver.execute_script(
            "return document.querySelector('.run-screen').textContent")

    def wait_for_prompt_or_end(self, seconds=20):
        """Waits until the program asks for a line or has ended; returns the
        panel's state then."""
        return WebDriverWait(self.driver, seconds).until(lambda driver: driver.execute_script(
            "const state = document.querySelector('.run-panel').dataset.state;"
            "return state !== 'running' && state"))

    def start_run(self, name):
        """Opens the program's page and presses its run button: the answer
        field has the focus at once."""
        self.open(name)
        self.driver.find_element(By.CSS_SELECTOR, ".run-start").click()

    def state(self):
        return self.driver.execute_script(
            "return document.querySelector('.run-panel').dataset.state")

    def ending(self):
        return self.driver.execute_script(
            "return document.querySelector('.run-ending').textContent")

    def status(self):
        """The status as its text holds it (a number's no-break spaces too)."""
        return self.driver.execute_script(
            "return document.querySelector('.run-status').textContent")

    def start_endless_run(self):
        """Opens array_sum's page and runs in its panel, in place of
        array_sum, a program that works until it is stopped; returns once the
        panel says that it runs."""
        self.open("array_sum")
        endless = self.settings.options.endless.resolve().as_uri()
        self.driver.execute_script(script("run_another_script"), endless)
        # The status says so once the run has lasted a moment; the bound is
        # only how long loading the script may take on a busy machine.
        WebDriverWait(self.driver, 60).until(
            lambda driver: self.status() == said("Running… Stop or Ctrl+C ends it."))
        self.assertEqual(self.state(), "running")

    def test_every_golden_case_typed_at_the_prompts_gives_its_bytes(self):
        for name in self.program_pages():
            self.open(name)
            for case in self.wasm_tests():
                with self.subTest(program=name, case=case["OUT"]):
                    lines = golden_tests.read(case, "IN").splitlines(keepends=True)
                    run = self.dialogue(lines)
                    self.assertEqual(run["out"], golden_tests.read(case, "OUT"))
                    self.assertEqual(run["err"], golden_tests.read(case, "ERR"))
                    self.assertEqual(run["status"], golden_tests.read(case, "STATUS"))
                    # Every line echoed is a line of the input, in order.
                    self.assertTrue("".join(lines).startswith(run["echo"]), run["echo"])
        self.assertEqual(self.driver.get_log("browser"), [])

    def test_sample_dialogue_by_keyboard_shows_the_sample_screen(self):
        for name in ("grades_raw", "grades_owned", "array_sum"):
            with self.subTest(program=name):
                self.open(name)
                program = self.built.program(name)
                screen = program.screen.read_bytes().decode("utf-8")
                lines = program.input.read_bytes().decode("utf-8").splitlines()
                # Tab from the top of the page to the run button.
                body = self.driver.find_element(By.TAG_NAME, "body")
                self.driver.execute_script("document.activeElement.blur()")
                for _ in range(200):
                    body.send_keys(Keys.TAB) if _ == 0 else \
                        self.driver.switch_to.active_element.send_keys(Keys.TAB)
                    if "run-start" in (self.driver.switch_to.active_element
                                       .get_attribute("class") or ""):
                        break
                else:
                    self.fail("Tab never reaches the run button")
                self.driver.switch_to.active_element.send_keys(Keys.ENTER)
                screens = []
                for number, line in enumerate(lines):
                    self.wait_for_prompt_or_end()
                    field = self.driver.switch_to.active_element
                    self.assertEqual(field.tag_name, "input", "the field has the focus")
                    # The field is named by the prompt it answers, the last
                    # line on the screen that is not blank.
                    prompt = self.screen().strip().rsplit("\n", 1)[-1].strip()
                    self.assertEqual(self.driver.execute_script(
                        "return arguments[0].labels[0].textContent", field), prompt)
                    screens.append(self.screen())
                    if name == "grades_raw" and number == 2:
                        self.shoot_both("grades_raw-run-mid-dialogue")
                        self.assert_no_violation_in_any_view("mid-dialogue")
                        self.driver.execute_script("arguments[0].focus()", field)
                    field.send_keys(line + Keys.ENTER)
                self.wait_for_prompt_or_end()
                screens.append(self.screen())
                if name == "grades_raw":
                    self.assert_no_violation_in_any_view("ended")
                self.assertEqual(screens[-1], screen)
                # Each answer only adds to the screen: a run that did not
                # repeat the one before it would change what is shown.
                for before, after in zip(screens, screens[1:]):
                    self.assertTrue(after.startswith(before) and after != before)
                # The program ended: the focus is on Run again.
                self.assertIn("run-start", self.driver.switch_to.active_element
                              .get_attribute("class"))
                self.assertEqual(self.driver.find_element(By.CSS_SELECTOR, ".run-status")
                                 .get_attribute("data-status"), "0")
                self.assertEqual(self.driver.get_log("browser"), [])

    def assert_no_violation_in_any_view(self, moment):
        """axe-core finds nothing on the page as it stands, the panel in use,
        light and dark, at desktop width and at 360 px."""
        for view in axe_check.views(self.driver):
            with self.subTest(panel=moment, view=view):
                found = axe_check.violations(self.driver)
                self.assertFalse(found, axe_check.describe(found))

    def shoot_both(self, name):
        self.driver.execute_script(
            "document.querySelector('.run-panel').scrollIntoView()")
        self.shoot(f"{name}-light")
        self.set_dark(True)
        try:
            self.shoot(f"{name}-dark")
        finally:
            self.set_dark(False)

    def test_refused_count_shows_on_standard_error_with_status_1(self):
        for name, test in (("array_sum", "wasm.array_sum.size-negative"),
                           ("grades_raw", "wasm.grades_raw.count-negative")):
            with self.subTest(program=name):
                self.open(name)
                run = self.dialogue(["-5\n"])
                self.assertEqual(run["err"], golden_tests.read(self.wasm[test], "ERR"))
                self.assertRegex(run["err"], r"ujemn")
                self.assertEqual(run["status"], 1)
                self.assertEqual(self.status(), said("Exit status: %(status)s.", status=1))

    def test_other_input_gives_the_bytes_of_the_cases_that_share_it(self):
        # Polish letters, an empty line and a negative number, in one run:
        # an empty line is skipped by >>, and a letter fails the stream.
        self.open("grades_raw")
        run = self.dialogue(["2\n", "\n", "-3\n", "żółć\n"])
        self.assertEqual(run["echo"], "2\n\n-3\nżółć\n")
        self.assertRegex(run["out"], r"^Ile chcesz podać ocen: \n(Podaj ocenę numer \d )+")
        self.assertIn("=== Oceny ===\n-3 0 \n", run["out"])
        self.assertEqual(run["status"], 0)

    def test_a_line_typed_while_the_program_runs_shows_at_once_and_stays_after_stop(self):
        # As a terminal echoes what is typed before the program reads it.
        self.start_endless_run()
        field = self.driver.find_element(By.CSS_SELECTOR, ".run-answer input")
        field.send_keys("7" + Keys.ENTER)
        field.send_keys("8" + Keys.ENTER)
        ahead = self.driver.find_element(By.CSS_SELECTOR, ".run-terminal .run-ahead")
        WebDriverWait(self.driver, 10).until(
            lambda driver: ahead.get_attribute("textContent") == "7\n8\n")
        self.assertEqual(self.state(), "running")
        self.driver.find_element(By.CSS_SELECTOR, ".run-stop").click()
        WebDriverWait(self.driver, 10).until(lambda driver: self.state() == "stopped")
        shown = self.driver.execute_script(
            "return document.querySelector('.run-terminal').textContent")
        self.assertTrue(shown.startswith("7\n8\n^C"), shown)
        # Run again: the screen starts empty.
        self.driver.find_element(By.CSS_SELECTOR, ".run-start").click()
        self.assertEqual(ahead.get_attribute("textContent"), "")

    def test_a_run_that_never_ends_leaves_the_page_free_and_stop_ends_it_at_once(self):
        for how in ("button", "ctrl+c"):
            with self.subTest(stopped_by=how):
                self.start_endless_run()
                self.driver.execute_script(script("input_times"))
                # Another control of the page answers a click while the
                # program runs: a program run on the page's own thread would
                # keep it from ever answering.
                summary = self.driver.find_element(By.CSS_SELECTOR, "details summary")
                summary.click()
                self.assertTrue(self.driver.execute_script(
                    "return arguments[0].parentElement.open", summary))
                self.assertEqual(self.state(), "running")
                if how == "button":
                    self.driver.find_element(By.CSS_SELECTOR, ".run-stop").click()
                else:
                    field = self.driver.find_element(By.CSS_SELECTOR, ".run-answer input")
                    ActionChains(self.driver).key_down(Keys.CONTROL, field).send_keys("c") \
                        .key_up(Keys.CONTROL).perform()
                WebDriverWait(self.driver, 10).until(lambda driver: self.state() == "stopped")
                # Bounds that a slow, busy machine meets with room: a page
                # that waited for the program would never answer, and a Stop
                # that waited for it would never come.
                times = self.driver.execute_script("return window.times")
                self.assertLess(max(times["waited"]), 1000, times)
                self.assertLess(times["stopped"] - times["input"], 2000, times)
                self.assertTrue(self.ending().startswith("^C"), self.ending())
                self.assertEqual(self.status(), said(
                    "Stopped: the program was ended where it stood, as Ctrl+C ends it at a "
                    "terminal."))
                self.assertIn("run-start", self.driver.switch_to.active_element
                              .get_attribute("class"))
        self.assertEqual(self.driver.get_log("browser"), [])

    def test_endless_output_is_cut_at_the_limit(self):
        # A size of 1000000 and the end of input: a million prompts, 28 MB.
        self.start_run("array_sum")
        field = self.driver.switch_to.active_element
        field.send_keys("1000000" + Keys.ENTER)
        self.assertEqual(self.wait_for_prompt_or_end(), "waiting")
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("d") \
            .key_up(Keys.CONTROL).perform()
        self.assertEqual(self.wait_for_prompt_or_end(30), "cut")
        shown = self.driver.execute_script(script("screen_bytes"))
        # All the limit, and no more: the prompts are far shorter than the
        # room that one more would need.
        self.assertLessEqual(shown["output"], LIMIT)
        self.assertGreater(shown["output"], LIMIT - 64)
        self.assertLess(shown["page"], 2 * LIMIT)
        note = said("output cut here, at %(size)s bytes: the panel keeps at most %(limit)s "
                    "bytes (1 MiB) of output, and stopped the program",
                    size=shown["output"], limit=LIMIT)
        self.assertTrue(self.ending().endswith(f"{note}\n"), self.ending())
        self.assertEqual(self.status(), said(
            "Stopped: the output reached the panel's limit of 1 MiB and was cut there, "
            "at %(size)s bytes.", size=shown["output"]))
        if self.settings.edition == "pl":
            self.assertEqual(english_words(note + self.status()), [])

    def test_answers_typed_ahead_in_one_burst_give_the_sample_dialogue(self):
        program = self.built.program("array_sum")
        self.start_run("array_sum")
        # Typed at once, before the program is even loaded.
        ActionChains(self.driver).send_keys(
            program.input.read_bytes().decode("utf-8").replace("\n", Keys.ENTER)).perform()
        self.assertEqual(self.wait_for_prompt_or_end(), "exit")
        self.assertEqual(self.screen(), program.screen.read_bytes().decode("utf-8"))

    def test_ctrl_keys_are_known_by_their_place_on_the_keyboard(self):
        # What a key gives as its letter depends on the layout, Shift and Caps
        # Lock; its code does not. Each event is sent to the field while the
        # program waits for its first line.
        cases = [
            ({"key": "d", "code": "KeyD", "ctrlKey": True}, "exit"),
            ({"key": "D", "code": "KeyD", "ctrlKey": True, "shiftKey": True}, "exit"),
            ({"key": "в", "code": "KeyD", "ctrlKey": True}, "exit"),  # Russian layout
            ({"key": "d", "code": "KeyE", "ctrlKey": True}, "waiting"),  # d elsewhere
            ({"key": "c", "code": "KeyC", "ctrlKey": True}, "stopped"),
            ({"key": "C", "code": "KeyC", "ctrlKey": True, "shiftKey": True}, "stopped"),
            ({"key": "с", "code": "KeyC", "ctrlKey": True}, "stopped"),  # Cyrillic es
            ({"key": "c", "code": "KeyJ", "ctrlKey": True}, "waiting"),  # c elsewhere
            ({"key": "d", "code": "KeyD"}, "waiting"),  # no Ctrl
        ]
        for event, state in cases:
            with self.subTest(event=event):
                self.start_run("grades_raw")
                self.assertEqual(self.wait_for_prompt_or_end(), "waiting")
                self.driver.execute_script(script("keydown"), event)
                self.assertEqual(self.wait_for_prompt_or_end(), state)

    def test_the_status_is_announced_only_when_it_changes(self):
        self.open("grades_raw")
        self.driver.execute_script(script("status_changes"))
        self.driver.find_element(By.CSS_SELECTOR, ".run-start").click()
        for line in ("3", "4", "5", "3.5"):
            self.assertEqual(self.wait_for_prompt_or_end(), "waiting")
            self.driver.switch_to.active_element.send_keys(line + Keys.ENTER)
        self.assertEqual(self.wait_for_prompt_or_end(), "exit")
        changes = self.driver.execute_script("return window.statusChanges")
        self.assertEqual(changes[-1], said("Exit status: %(status)s.", status=0))
        for before, after in zip(changes, changes[1:]):
            self.assertNotEqual(before, after, changes)

    def test_each_case_that_differs_in_the_panel_gives_what_the_page_says(self):
        checked = 0
        for name in self.program_pages():
            self.open(name)
            for case in self.driver.execute_script(script("panel_bytes")):
                with self.subTest(case=case["test"]):
                    checked += 1
                    files = self.wasm[case["test"]]
                    self.assertIn("libc++", case["why"])
                    run = self.dialogue(
                        golden_tests.read(files, "IN").splitlines(keepends=True))
                    # The page shows only the streams that differ.
                    kinds = ("out", "err", "status")
                    self.assertTrue(any(case[kind] is not None for kind in kinds))
                    for kind in kinds:
                        if case[kind] is not None:
                            self.assertEqual(run[kind], case[kind])
        # The grade programs read five inputs otherwise with libc++.
        self.assertGreaterEqual(checked, 10)

    def test_the_end_of_the_program_is_shown_as_at_a_terminal(self):
        for name in ("print_11_101", "print_5_8", "empty_main"):
            with self.subTest(program=name):
                expected = golden_tests.read(
                    self.golden[f"golden.{self.built.program(name).sample}"], "OUT")
                self.start_run(name)
                self.assertEqual(self.wait_for_prompt_or_end(), "exit")
                marks = self.driver.find_elements(By.CSS_SELECTOR, ".run-ending .no-newline")
                self.assertEqual(len(marks), 1 if expected and not expected.endswith("\n") else 0)
                # The status on the next line, then the shell's prompt.
                newline = expected and not expected.endswith("\n")
                self.assertEqual(self.ending(), ("\n" if newline else "") +
                                 said("exit status %(status)s", status=0) + "\n")
                self.assertEqual(len(self.driver.find_elements(
                    By.CSS_SELECTOR, ".run-ending .shell-prompt")), 1)
                self.assertEqual(self.screen(), expected)

    def test_each_run_adds_only_its_new_part_and_one_that_differs_is_drawn_afresh(self):
        # scripts/stand_in_program.js: a program whose first line changes
        # from its third run on, and which fails at the end of input.
        self.open("grades_raw")
        self.driver.execute_script(script("stand_in_program"))
        self.driver.find_element(By.CSS_SELECTOR, ".run-start").click()

        def expected(runs, answers):
            first = "Początek\n" if runs < 3 else "Inny początek\n"
            return first + "Podaj: " + "".join(f"{answer}\nok\nPodaj: " for answer in answers)

        answers = ["a", "b", "c", "d"]
        for number in range(len(answers) + 1):
            self.assertEqual(self.wait_for_prompt_or_end(), "waiting")
            self.assertEqual(self.screen(), expected(number + 1, answers[:number]))
            if number < len(answers):
                self.driver.execute_script("window.changes = []")
                self.driver.switch_to.active_element.send_keys(answers[number] + Keys.ENTER)
                self.wait_for_prompt_or_end()
                changes = self.driver.execute_script("return window.changes")
                runs = number + 2
                with self.subTest(run=runs):
                    removed = sum(change["removed"] for change in changes)
                    changed = sum(change["changed"] for change in changes)
                    if runs == 3:  # its first line differs: the whole screen again
                        self.assertGreater(removed, 0, changes)
                    else:  # the echo, "ok" and the prompt: three spans added
                        self.assertEqual((removed, changed), (0, 0), changes)
                        self.assertEqual(sum(change["added"] for change in changes), 3)
        self.driver.execute_script("document.querySelector('.run-end').click()")
        self.assertEqual(self.wait_for_prompt_or_end(), "exit")
        self.assertEqual(self.screen(), expected(6, answers))
        self.assertEqual(self.driver.execute_script(script("screen_by_kind")),
                         ["Inny początek\n" + "Podaj: " * 5, "ok\n" * 4, "a\nb\nc\nd\n"])
        # Stopped by its runtime, it ends as abort() ends a native program,
        # killed by SIGABRT; the runtime's message is its own, in English,
        # inside the status.
        self.assertEqual(self.status(), said(
            "Killed by signal 6 (SIGABRT), as abort() ends a program: it has no exit "
            "status, and a shell shows %(status)s. (%(message)s)",
            status=134, message="Error: koniec"))
        # After the last prompt, which has no line feed, and its mark.
        self.assertEqual(self.ending(), "\n" + said("killed by signal 6 (SIGABRT)") + "\n")
        self.assertEqual(self.driver.execute_script(
            "return [...document.querySelectorAll('.run-status [lang]')]"
            ".map((e) => [e.lang, e.textContent])"), [["en", "Error: koniec"]])
        self.assertEqual(self.driver.get_log("browser"), [])

    # The states of the panel in which the language test reads what it says,
    # each brought about afresh by a method of its own.
    def before_loading(self):
        """grades_raw's Run pressed, its program's script held back from
        loading (scripts/hold_program_script.js), so that the panel cannot
        move on while it is read; the test lets it load afterwards."""
        self.open("grades_raw")
        self.driver.execute_script(script("hold_program_script"))
        self.driver.find_element(By.CSS_SELECTOR, ".run-start").click()

    def waiting(self):
        """grades_raw waiting for its first line."""
        self.start_run("grades_raw")
        self.assertEqual(self.wait_for_prompt_or_end(), "waiting")

    def ended(self):
        """grades_raw refused a negative count and ended."""
        self.waiting()
        self.driver.switch_to.active_element.send_keys("-5" + Keys.ENTER)
        self.assertEqual(self.wait_for_prompt_or_end(), "exit")

    def ended_without_a_line_feed(self):
        """print_11_101 ended, its last line without a line feed."""
        self.start_run("print_11_101")
        self.assertEqual(self.wait_for_prompt_or_end(), "exit")

    def stopped(self):
        """A run that never ends, stopped."""
        self.start_endless_run()
        self.driver.find_element(By.CSS_SELECTOR, ".run-stop").click()

    def not_loaded(self):
        """array_sum's page, its panel given a script that does not exist."""
        self.open("array_sum")
        self.driver.execute_script(script("run_another_script"), "../run/missing.js")
        self.assertEqual(self.wait_for_prompt_or_end(), "failed")

    def test_the_panel_speaks_the_language_of_its_page(self):
        mark = f'"{said("no line feed")}"'
        title = said("The output ends without a line feed.")
        # Where the mark of a last line without a line feed shows: the
        # panel, and the page's own output blocks and their legend, its
        # words drawn by the stylesheet.
        marked = (".run-ending", "pre.output", ".marks-legend")
        # Each state, and what the panel then says: by name, the element's
        # selector, what of it is read (its text, the content drawn after it,
        # or an attribute), and the English message that it says in the
        # edition's words.
        scenarios = [
            # The status says the program loads, and the field, before any
            # prompt, is named as standard input.
            (self.before_loading, {
                "status": (".run-status", "text", said("Loading the program…")),
                "field": (".run-prompt", "text", said("Standard input"))}),
            (self.waiting, {
                "status": (".run-status", "text",
                           said("Waiting for a line of input: type it and press Enter."))}),
            (self.ended, {
                "status": (".run-status", "text", said("Exit status: %(status)s.", status=1)),
                "note": (".run-ending .run-note", "text",
                         said("exit status %(status)s", status=1)),
                "shell's prompt": (".run-ending .shell-prompt", "aria-label",
                                   said("the shell's prompt, after the program ended"))}),
            (self.ended_without_a_line_feed, {
                **{f"mark {where}": (f"{where} .no-newline", "::after", mark)
                   for where in marked},
                **{f"mark's title {where}": (f"{where} .no-newline", "title", title)
                   for where in marked}}),
            (self.start_endless_run, {
                "status": (".run-status", "text", said("Running… Stop or Ctrl+C ends it."))}),
            (self.stopped, {
                "status": (".run-status", "text",
                           said("Stopped: the program was ended where it stood, as Ctrl+C ends "
                                "it at a terminal."))}),
            (self.not_loaded, {
                "status": (".run-status", "text", said(
                    "The program could not run: %(reason)s",
                    reason=said("%(script)s could not be loaded", script="../run/missing.js"))),
                "note": (".run-ending .run-note", "text", said("the program could not run"))}),
        ]
        self.driver.get_log("browser")  # what came before this test
        for bring_about, wanted in scenarios:
            with self.subTest(panel=bring_about.__name__):
                bring_about()
                shown = {name: self.driver.execute_script(script("shown_in_language"),
                                                          selector, what)
                         for name, (selector, what, _) in wanted.items()}
                self.assertEqual(shown, {name: [text, self.settings.edition]
                                         for name, (_, _, text) in wanted.items()})
                if self.settings.edition == "pl":
                    for name, (text, _) in shown.items():
                        self.assertEqual(english_words(text), [], f"{name}: {text}")
                # The console is quiet, but where the program could not be
                # loaded: the browser reports the missing file.
                logged = [entry["message"] for entry in self.driver.get_log("browser")]
                if bring_about == self.not_loaded:
                    self.assertTrue(logged and all("missing.js" in message for message in logged),
                                    logged)
                else:
                    self.assertEqual(logged, [])
                if bring_about == self.before_loading:
                    # Let go, the script loads and the same panel runs the
                    # program to its first prompt, which now names the field.
                    self.driver.execute_script("window.releaseProgramScript()")
                    self.assertEqual(self.wait_for_prompt_or_end(), "waiting")
                    field, language = self.driver.execute_script(
                        script("shown_in_language"), ".run-prompt", "text")
                    self.assertEqual(language, "pl")
                    self.assertTrue(field and self.screen().rstrip().endswith(field),
                                    (field, self.screen()))

    def test_skip_link_and_target_sizes_at_desktop_and_phone_width(self):
        for size in (axe_check.DESKTOP, axe_check.PHONE):
            axe_check.set_size(self.driver, size)
            with self.subTest(size=size):
                self.open("grades_raw")
                self.driver.find_element(By.TAG_NAME, "body").send_keys(Keys.TAB)
                link = self.driver.switch_to.active_element
                self.assertIn("skip-to-run", link.get_attribute("class"))
                self.assert_target_size(link)
                link.send_keys(Keys.ENTER)
                self.assertEqual(self.driver.switch_to.active_element.get_attribute("id"), "run")
                self.driver.switch_to.active_element.send_keys(Keys.TAB)
                run = self.driver.switch_to.active_element
                self.assertIn("run-start", run.get_attribute("class"))
                run.send_keys(Keys.ENTER)
                self.assertEqual(self.wait_for_prompt_or_end(), "waiting")
                controls = self.driver.find_elements(
                    By.CSS_SELECTOR, ".run-panel button, .run-panel input")
                shown = [control for control in controls if control.is_displayed()]
                # Run again, Stop, the field and End input.
                self.assertEqual(len(shown), 4)
                for control in shown:
                    self.assert_target_size(control)
        axe_check.set_size(self.driver, axe_check.DESKTOP)

    def assert_target_size(self, element):
        box = self.driver.execute_script(script("target_box"), element)
        self.assertGreaterEqual(box["width"], 24, element.get_attribute("outerHTML")[:60])
        self.assertGreaterEqual(box["height"], 24, element.get_attribute("outerHTML")[:60])
        self.assertTrue(box["inside"], box)

    def test_runs_load_only_local_files_and_the_sample_is_quick(self):
        self.driver.get_log("performance")
        page = self.address("array_sum")
        self.driver.get(page)
        run = self.dialogue(["3\n", "1\n", "2\n", "3\n"])
        resources = self.requested(page)
        shared = self.settings.shared
        self.assertIn((shared / "run" / "array_sum.js").as_uri(), resources)
        self.assertIn((shared / "run" / "panel.js").as_uri(), resources)
        for resource in resources:
            self.assertTrue(re.match(r"file://|data:", resource), resource)
        self.assertEqual(self.driver.get_log("browser"), [])
        # A bound that a slow, busy machine meets with room: how quick the
        # sample is, bench/wasm_page.py measures.
        self.assertLess(run["ms"], 20000)


if __name__ == "__main__":
    parser = browser.parser(__doc__)
    parser.add_argument("--endless", type=pathlib.Path, required=True,
                        help="the WebAssembly script of a program that runs until it is stopped")
    browser.main(parser)
