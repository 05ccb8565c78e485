// The editor of a program's page: "Edit" turns the listing of the program's
// main source into a code editor, with a tab for each of the program's
// files where it has several, "Compile and run" compiles the edit in this
// page with the in-page compiler (clang and lld as WebAssembly) and runs it
// in the page's run panel (run/panel.js), and "Check" runs it on every case
// of the page and says, per case, whether it gave the case's bytes, in the
// words of the terminal's checker, sprawdz. "Try it in the editor", on each
// exercise, puts the exercise's changed program in the editor.
//
// The code editor is CodeMirror, bundled by the build into the classic
// script run/codemirror.js (run/code_editor.mjs), loaded with the page's
// data on the first edit, so that a page nobody edits loads neither.
//
// The compiler is loaded on the first compile and kept while the page is
// open. A page opened from disk can fetch no file, so it comes as classic
// scripts: run/compiler.js holds the workers' sources, each
// run/compiler-<n>.js a piece of the base64 of a gzip of one of its files,
// decoded with fetch('data:…') and DecompressionStream, and handed to a
// Worker made from a Blob.
//
// The edit of every file is kept in the browser's localStorage for the
// page, until "Reset" brings back the program's own files. In the editor,
// Tab indents; Escape, then Tab, leaves it, as an editor that takes Tab
// must allow.
//
// The editor's words are the page's, in its language, from its template
// editor-texts; this script has none of its own.
//
// The moments a benchmark times are marked on the page's performance
// timeline (performance.mark): editor-compiler-scripts (the compiler's
// scripts loaded), editor-compiler-bytes (its files decoded),
// editor-compiler-ready (its worker's ready message), and around each
// compile editor-compile-start and editor-compile-end.
'use strict';

(function () {
  const editor = document.querySelector('.editor');
  if (!editor || typeof WebAssembly !== 'object' || typeof Worker !== 'function' ||
      typeof DecompressionStream !== 'function') {
    return;  // the page stays as it is without the editor
  }
  // The program's files, the build's warnings, the page's cases and each
  // exercise's changed main source, from run/edit-<program>.js, loaded on
  // the first edit.
  let data = null;
  const texts = editor.querySelector('template.editor-texts').content;
  const listing = document.getElementById(editor.dataset.listing);
  const editButton = editor.querySelector('.editor-edit');
  const resetButton = editor.querySelector('.editor-reset');
  const compileButton = editor.querySelector('.editor-compile');
  const checkButton = editor.querySelector('.editor-check');
  const area = editor.querySelector('.editor-area');
  const tabList = editor.querySelector('.editor-tabs');
  const status = editor.querySelector('.editor-status');
  const progress = editor.querySelector('.editor-progress');
  const messages = editor.querySelector('.editor-messages');
  const results = editor.querySelector('.editor-results');
  const pieces = JSON.parse(editor.dataset.pieces);
  const key = `edit:${location.pathname}`;
  const LIMIT = 1024 * 1024;  // bytes of each stream a case may write, as sprawdz's
  const CASE_SECONDS = 10;  // a case's wall-clock time, as sprawdz's limit
  const LINE_BYTES = 200;  // bytes of a line the differences show, as sprawdz's
  const plurals = new Intl.PluralRules(document.documentElement.lang);

  // The text named name, each {key} replaced by values[key].
  function said(name, values = {}) {
    const text = texts.querySelector(`[data-text="${name}"]`).textContent;
    return text.replace(/\{(\w+)\}/g, (whole, word) => String(values[word]));
  }

  // The text named name for the number count, in the plural form the
  // page's language gives it: of the texts the page has for a few sample
  // numbers, the one whose sample takes the same form.
  function saidCount(name, count) {
    const form = plurals.select(count);
    const all = [...texts.querySelectorAll(`[data-text="${name}"]`)];
    const chosen = all.find((text) => plurals.select(Number(text.dataset.count)) === form) ||
      all[all.length - 1];
    return chosen.textContent.replace('{count}', String(count));
  }

  // ---------------------------------------------------------------------
  // The files' editors.

  function stored() {
    try {
      return localStorage.getItem(key);
    } catch {
      return null;  // storage refused: the edit lasts while the page is open
    }
  }

  function store(text) {
    try {
      if (text === null) {
        localStorage.removeItem(key);
      } else {
        localStorage.setItem(key, text);
      }
    } catch {
      // storage refused or full: the edit lasts while the page is open
    }
  }

  // The kept edit: each file's text by its path, or null.
  function storedFiles() {
    const text = stored();
    if (text === null) {
      return null;
    }
    try {
      const files = JSON.parse(text);
      return files && typeof files === 'object' ? files : null;
    } catch {
      return null;  // not an edit this script kept
    }
  }

  // Each file's editor by its path, in the program's order, the main
  // source first: {tab, panel, made}, made by run/codemirror.js.
  let editors = null;

  function currentFiles() {
    return Object.fromEntries(Object.entries(editors).map(([path, {made}]) =>
      [path, made.text()]));
  }

  function keep() {
    store(JSON.stringify(currentFiles()));
  }

  function loadData() {
    if (data) {
      return Promise.resolve();
    }
    return Promise.all([loadScript(editor.dataset.data), window.codeEditor ? null :
      loadScript(editor.dataset.codeEditor)]).then(() => {
      data = window.editorData;
      delete window.editorData;
    });
  }

  // Shows the file's panel and selects its tab; focus moves to the tab
  // where the keyboard chose it.
  function select(path, focusTab) {
    for (const [each, {tab, panel, made}] of Object.entries(editors)) {
      const chosen = each === path;
      panel.hidden = !chosen;
      if (tab) {
        tab.setAttribute('aria-selected', String(chosen));
        tab.tabIndex = chosen ? 0 : -1;
        if (chosen && focusTab) {
          tab.focus();
        }
      }
      if (chosen) {
        made.view.requestMeasure();  // laid out again, now that it shows
      }
    }
  }

  // The tabs, one per file, where the program has several: arrow keys,
  // Home and End move between them, as a tab list's keys do.
  function tabKeys(event) {
    const all = [...tabList.querySelectorAll('[role="tab"]')];
    const at = all.indexOf(event.currentTarget);
    const to = {ArrowRight: at + 1, ArrowLeft: at - 1, Home: 0, End: all.length - 1}[event.key];
    if (to === undefined) {
      return;
    }
    event.preventDefault();
    select(all[(to + all.length) % all.length].dataset.path, true);
  }

  function makeEditors() {
    if (editors) {
      return;
    }
    editors = {};
    const kept = storedFiles() || {};
    const paths = Object.keys(data.files);
    const several = paths.length > 1;
    tabList.hidden = !several;
    paths.forEach((path, index) => {
      const panel = document.createElement('div');
      panel.className = 'editor-panel';
      panel.id = `editor-panel-${index + 1}`;
      panel.dataset.path = path;
      let tab = null;
      if (several) {
        tab = document.createElement('button');
        tab.type = 'button';
        tab.className = 'editor-tab';
        tab.id = `editor-tab-${index + 1}`;
        tab.dataset.path = path;
        tab.setAttribute('role', 'tab');
        tab.setAttribute('aria-controls', panel.id);
        const name = document.createElement('code');
        name.textContent = path.split('/').pop();
        tab.append(name);
        tab.addEventListener('click', () => select(path, false));
        tab.addEventListener('keydown', tabKeys);
        tabList.append(tab);
        panel.setAttribute('role', 'tabpanel');
        panel.setAttribute('aria-labelledby', tab.id);
      }
      area.append(panel);
      const made = window.codeEditor.make({
        parent: panel, text: kept[path] ?? data.files[path], label: said('field-label', {path}),
        changed: keep,
      });
      editors[path] = {tab, panel, made};
    });
    select(data.main, false);
  }

  function open() {
    return loadData().then(() => show()).catch(failed);
  }

  function show() {
    makeEditors();
    area.hidden = false;
    listing.hidden = true;
    editButton.hidden = true;
    for (const button of [resetButton, compileButton, checkButton]) {
      button.hidden = false;
    }
    const shown = Object.values(editors).find(({panel}) => !panel.hidden);
    shown.made.view.focus();
  }

  // The path of a file of the program that a message names, its ".."
  // climbed; null where it names none of them.
  function fileNamed(named) {
    const parts = [];
    for (const part of named.split('/')) {
      if (part === '..') {
        parts.pop();
      } else if (part !== '.') {
        parts.push(part);
      }
    }
    const path = parts.join('/');
    return Object.hasOwn(data.files, path) ? path : null;
  }

  // Puts the cursor at the start of a line of a file, its editor focused.
  function goToLine(path, line) {
    select(path, false);
    editors[path].made.goToLine(line);
  }

  editButton.addEventListener('click', open);
  resetButton.addEventListener('click', () => {
    for (const [path, {made}] of Object.entries(editors)) {
      made.setText(data.files[path]);
    }
    store(null);
    messages.hidden = true;
    results.hidden = true;
    status.textContent = said('reset');
    if (window.runPanel) {
      window.runPanel.forget();
    }
    select(data.main, false);
    editors[data.main].made.view.focus();
  });

  // Where two texts first differ: an offset in both.
  function firstChange(before, after) {
    let at = 0;
    while (at < before.length && at < after.length && before[at] === after[at]) {
      at += 1;
    }
    return at;
  }

  // "Try it in the editor": the exercise's changed main source in the
  // editor, the cursor at the change, in view and focused, and the status
  // naming the exercise by its title on the page.
  for (const button of document.querySelectorAll('.editor-try')) {
    button.addEventListener('click', () => {
      loadData().then(() => {
        show();
        const {made} = editors[data.main];
        const before = made.text();
        const changed = data.exercises[Number(button.dataset.exercise) - 1];
        made.setText(changed);
        select(data.main, false);
        messages.hidden = true;
        results.hidden = true;
        const title = document.getElementById(button.getAttribute('aria-describedby'));
        status.textContent = said('exercise', {title: title.textContent.trim()});
        editor.scrollIntoView({block: 'start'});
        made.goTo(firstChange(before, changed));
      }).catch(failed);
    });
  }
  for (const shown of document.querySelectorAll('.exercise-try')) {
    shown.hidden = false;  // the buttons, and the sentence that names them
  }

  // ---------------------------------------------------------------------
  // The compiler: loaded once, on the first compile.

  let compilerReady = null;  // a promise of the compiler's worker
  let compilerWorker = null;
  let pending = null;  // the compile the worker is doing: {resolve, reject}

  function loadScript(source) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = source;
      script.onload = () => {
        script.remove();  // its text is kept by what it called, not by the page
        resolve();
      };
      script.onerror = () => reject(new Error(said('not-loaded', {script: source})));
      document.head.appendChild(script);
    });
  }

  // The bytes of a gzip held as base64.
  function decoded(base64) {
    return fetch(`data:application/octet-stream;base64,${base64}`).then((response) =>
      new Response(response.body.pipeThrough(new DecompressionStream('gzip'))).arrayBuffer());
  }

  function loadCompiler() {
    if (compilerReady) {
      return compilerReady;
    }
    const folder = editor.dataset.compiler;
    const total = pieces.reduce((sum, entry) => sum + entry.size, 0);
    const parts = {};  // file name -> base64 pieces in order
    let done = 0;
    progress.hidden = false;
    progress.value = 0;
    window.compilerPiece = (name, index, count, text) => {
      parts[name] = parts[name] || new Array(count);
      parts[name][index] = text;
    };
    compilerReady = loadScript(`${folder}compiler.js`).then(() => pieces.reduce(
      (before, entry) => before.then(() => loadScript(`${folder}${entry.file}`)).then(() => {
        done += entry.size;
        progress.value = Math.round(100 * done / total);
      }), Promise.resolve())).then(() => {
      performance.mark('editor-compiler-scripts');
      status.textContent = said('preparing');
      return Promise.all(Object.entries(parts).map(([name, list]) =>
        decoded(list.join('')).then((bytes) => [name, new Uint8Array(bytes)])));
    }).then((files) => new Promise((resolve, reject) => {
      performance.mark('editor-compiler-bytes');
      delete window.compilerPiece;
      const url = URL.createObjectURL(new Blob([window.compilerWorkers.compile],
                                               {type: 'text/javascript'}));
      compilerWorker = new Worker(url);
      compilerWorker.onmessage = (event) => {
        if (event.data.ready) {
          performance.mark('editor-compiler-ready');
          resolve(compilerWorker);
        } else if (event.data.failed && !pending) {
          reject(new Error(event.data.failed));
        } else if (pending) {
          const {resolve: done} = pending;
          pending = null;
          done(event.data);
        }
      };
      compilerWorker.onerror = (event) => {
        event.preventDefault();
        const failed = new Error(event.message || said('compiler-failed'));
        if (pending) {
          pending.reject(failed);
          pending = null;
        } else {
          reject(failed);
        }
      };
      const named = Object.fromEntries(files);
      compilerWorker.postMessage({files: named}, Object.values(named).map((bytes) => bytes.buffer));
    })).finally(() => {
      progress.hidden = true;
    });
    compilerReady.catch(() => {
      compilerReady = null;  // the next compile tries again
    });
    return compilerReady;
  }

  // Compiles the program's files as the editors hold them: the result
  // {status, wasm, messages}.
  function compile() {
    const files = {};
    for (const [path, text] of Object.entries(currentFiles())) {
      files[path] = new TextEncoder().encode(text);
    }
    if (!compilerReady) {
      status.textContent = said('loading', {size: editor.dataset.megabytes});
    }
    return loadCompiler().then((made) => {
      status.textContent = said('compiling');
      performance.mark('editor-compile-start');
      return new Promise((resolve, reject) => {
        pending = {resolve, reject};
        made.postMessage({compile: {files, main: data.main, warnings: data.warnings}});
      });
    }).then((result) => {
      performance.mark('editor-compile-end');
      if (result.failed) {
        throw new Error(result.failed);
      }
      showMessages(new TextDecoder().decode(result.messages));
      return result;
    });
  }

  // The compiler's messages, each place in one of the program's files a
  // link to its line in the editor; paths as the learner's folder has them.
  function showMessages(text) {
    messages.textContent = '';
    messages.hidden = text === '';
    const shown = text.split('/src/').join('');
    let at = 0;
    for (const found of shown.matchAll(/([\w./-]+):(\d+)(:\d+)?/g)) {
      const path = fileNamed(found[1]);
      if (path === null) {
        continue;
      }
      messages.append(shown.slice(at, found.index));
      const link = document.createElement('a');
      link.href = '#';
      link.className = 'editor-place';
      link.textContent = found[0];
      link.dataset.path = path;
      link.dataset.line = found[2];
      link.addEventListener('click', (event) => {
        event.preventDefault();
        goToLine(path, Number(found[2]));
      });
      messages.append(link);
      at = found.index + found[0].length;
    }
    messages.append(shown.slice(at));
  }

  function busy(on) {
    compileButton.disabled = on;
    checkButton.disabled = on;
  }

  function failed(error) {
    status.textContent = said('failed', {reason: error.message || String(error)});
  }

  compileButton.addEventListener('click', () => {
    busy(true);
    results.hidden = true;
    compile().then((result) => {
      if (result.status !== 0) {
        status.textContent = said('not-compiled', {status: result.status});
        return;
      }
      status.textContent = said('compiled');
      const module = new WebAssembly.Module(result.wasm);
      window.runPanel.runModule(module);
    }).catch(failed).finally(() => busy(false));
  });

  // ---------------------------------------------------------------------
  // Check: every case, each in a run of its own with its whole input.

  // The worker's side: runs the module on one case's input, with the limit
  // on each stream; its text, after the WASI host's, is the worker's script.
  function checkWorkerMain() {
    const FULL = {full: true};
    self.onmessage = (event) => {
      const {module, input, limit} = event.data;
      const streams = {1: [], 2: []};
      const sizes = {1: 0, 2: 0};
      const ends = [];  // where each write to standard output ended: its flushes
      let position = 0;
      let flooded = false;
      let result = null;
      try {
        result = wasiHost.runProgram(module, {
          read(max) {
            const bytes = input.subarray(position, position + max);
            position += bytes.length;
            return bytes;
          },
          write(fd, bytes) {
            if (flooded) {
              return;  // what unwinding destructors write after the cut
            }
            sizes[fd] += bytes.length;
            if (sizes[fd] > limit) {
              flooded = true;
              throw FULL;
            }
            streams[fd].push(bytes);
            if (fd === 1) {
              ends.push(sizes[1]);
            }
          },
        });
      } catch (thrown) {
        if (thrown !== FULL) {
          self.postMessage({failed: String(thrown)});
          return;
        }
      }
      const joined = (list) => {
        const whole = new Uint8Array(list.reduce((sum, part) => sum + part.length, 0));
        let at = 0;
        for (const part of list) {
          whole.set(part, at);
          at += part.length;
        }
        return whole;
      };
      self.postMessage({flooded, status: result ? result.status : null,
                        stop: result ? result.stop : null, thrown: result ? result.thrown : null,
                        out: joined(streams[1]), err: joined(streams[2]), ends});
    };
  }

  let checkScript = null;

  // Runs one case in a worker of its own, which a case that never ends
  // loses after CASE_SECONDS.
  function runCase(module, golden) {
    if (checkScript === null) {
      const text = `${window.compilerWorkers.wasi}\n(${checkWorkerMain.toString()})();\n`;
      checkScript = URL.createObjectURL(new Blob([text], {type: 'text/javascript'}));
    }
    return new Promise((resolve) => {
      const worker = new Worker(checkScript);
      const timer = setTimeout(() => {
        worker.terminate();
        resolve({timedOut: true});
      }, CASE_SECONDS * 1000);
      worker.onmessage = (event) => {
        clearTimeout(timer);
        worker.terminate();
        resolve(event.data);
      };
      worker.onerror = (event) => {
        event.preventDefault();
        clearTimeout(timer);
        worker.terminate();
        resolve({failed: event.message || said('compiler-failed')});
      };
      worker.postMessage({module, input: new TextEncoder().encode(golden.stdin), limit: LIMIT});
    });
  }

  // A line as sprawdz shows it: a space at its end as ␣, a tab as ⇥, a
  // carriage return as \r, other control bytes as \xNN, its end as ↵, or a
  // note where the text ends without a line feed.
  function visible(line) {
    const ended = line.endsWith('\n');
    const body = ended ? line.slice(0, -1) : line;
    const trailing = body.length - body.replace(/ +$/, '').length;
    let shown = '';
    [...body].forEach((character, i) => {
      const code = character.codePointAt(0);
      if (character === ' ' && i >= body.length - trailing) {
        shown += '␣';
      } else if (character === '\t') {
        shown += '⇥';
      } else if (character === '\r') {
        shown += '\\r';
      } else if (code < 0x20 || code === 0x7f) {
        shown += `\\x${code.toString(16).padStart(2, '0')}`;
      } else {
        shown += character;
      }
    });
    return `"${shown}${ended ? '↵' : said('no-line-feed')}"`;
  }

  function visibleInput(input) {
    if (input === '') {
      return said('empty-input');
    }
    return `"${input.replace(/\n/g, '↵').replace(/\t/g, '⇥')}"`;
  }

  function linesOf(text) {
    return text.match(/[^\n]*\n|[^\n]+$/g) || [];
  }

  // A line as visible() shows it, cut after LINE_BYTES bytes (at the start
  // of a character) with a note of how many bytes more it has.
  function visibleStart(line) {
    const bytes = new TextEncoder().encode(line);
    if (bytes.length <= LINE_BYTES) {
      return visible(line);
    }
    let cut = LINE_BYTES;
    for (let back = 0; back < 3 && cut > 0 && (bytes[cut] & 0xc0) === 0x80; back += 1) {
      cut -= 1;
    }
    // The kept bytes as a line that goes on: no note of a missing line feed.
    const kept = visible(`${new TextDecoder().decode(bytes.subarray(0, cut))}\n`);
    return `${kept.slice(0, -'↵"'.length)}…" [${saidCount('details-more-bytes',
                                                          bytes.length - cut)}]`;
  }

  // Every difference of two texts, as lines, as sprawdz shows them under a
  // failing case: up to two lines before the first that differs, then up
  // to three lines from it of each text, expected then got, numbered, with
  // how many lines more each has; none where the texts are the same.
  function differenceLines(expected, got) {
    if (expected === got) {
      return [];
    }
    const before = 2;
    const after = 3;
    const want = linesOf(expected);
    const have = linesOf(got);
    let first = 0;
    while (first < want.length && first < have.length && want[first] === have[first]) {
      first += 1;
    }
    const last = Math.max(Math.min(want.length, first + after), first + 1);
    const width = String(Math.max(last, Math.min(have.length, first + after))).length;
    const numbered = (index, line) => `     ${String(index + 1).padStart(width)}  ${
      visibleStart(line)}`;
    const blank = ' '.repeat(5 + width + 2);
    const lines = [];
    for (let k = Math.max(0, first - before); k < first; k += 1) {
      lines.push(numbered(k, want[k]));
    }
    const side = (title, text) => {
      lines.push(`  ${title}`);
      if (first >= text.length) {
        lines.push(blank + said(text.length === 0 ? 'details-nothing' : 'details-end'));
        return;
      }
      const stop = Math.min(text.length, first + after);
      for (let k = first; k < stop; k += 1) {
        lines.push(numbered(k, text[k]));
      }
      if (stop < text.length) {
        lines.push(blank + saidCount('details-more-lines', text.length - stop));
      }
    };
    side(said('details-expected'), want);
    side(said('details-got'), have);
    return lines;
  }

  // Where two texts first differ: the line's number, expected beside got.
  function firstDifference(expected, got) {
    const want = linesOf(expected);
    const have = linesOf(got);
    let i = 0;
    while (i < want.length && i < have.length && want[i] === have[i]) {
      i += 1;
    }
    const values = {line: i + 1};
    if (i >= want.length) {
      return said('difference-expected-end', {...values, got: visible(have[i])});
    }
    if (i >= have.length) {
      return said('difference-got-end', {...values, expected: visible(want[i])});
    }
    return said('difference', {...values, expected: visible(want[i]), got: visible(have[i])});
  }

  // What is wrong with where the output left the program, held to the
  // case's flush marks (byte positions, with their causes), in sprawdz's
  // words: the first flush the case has and the program did not make,
  // with its cause; else the first flush the program made that the case
  // does not have; null where they agree. The end of the program flushes
  // whatever is left, so a write that ends there is no flush to hold.
  function flushProblem(golden, out, ends) {
    const size = out.length;
    const expected = new Set(golden.flushes.map(([position]) => position).concat([size]));
    const made = new Set(ends);
    const lineAt = (position) => 1 + out.subarray(0, position).filter((byte) => byte === 10)
      .length;
    for (const [position, cause] of golden.flushes) {
      if (position > 0 && position < size && !made.has(position)) {
        const before = linesOf(new TextDecoder().decode(out.subarray(0, position)));
        return said('flush-missing', {line: lineAt(position - 1),
                                      after: visible(before[before.length - 1]),
                                      why: said(`cause-${cause}`)});
      }
    }
    for (const end of ends) {
      if (end < size && !expected.has(end)) {
        return said('flush-extra', {line: lineAt(end - 1)});
      }
    }
    return null;
  }

  // How the run ended where it did not end by itself, in sprawdz's words,
  // or null.
  function abnormalEnd(outcome) {
    if (outcome.timedOut) {
      return said('timed-out', {seconds: CASE_SECONDS});
    }
    if (outcome.flooded) {
      return said('flooded');
    }
    if (outcome.stop && outcome.thrown) {
      return said('library-thrown', {name: `std::${outcome.thrown}`});
    }
    if (outcome.stop) {
      return said('aborted');
    }
    return null;
  }

  // Why a case failed, in sprawdz's words, or null where it passed.
  function verdict(golden, outcome) {
    if (outcome.failed) {
      return said('not-started');
    }
    const ended = abnormalEnd(outcome);
    if (ended) {
      return ended;
    }
    const decoder = new TextDecoder();
    const [out, err] = [decoder.decode(outcome.out), decoder.decode(outcome.err)];
    if (out !== golden.stdout) {
      return said('stdout', {difference: firstDifference(golden.stdout, out)});
    }
    if (err !== golden.stderr) {
      return said('stderr', {difference: firstDifference(golden.stderr, err)});
    }
    if (outcome.status !== golden.status) {
      return said('status', {expected: golden.status, got: outcome.status});
    }
    return golden.flushes ? flushProblem(golden, outcome.out, outcome.ends) : null;
  }

  // Every difference of a failed case, as lines, as sprawdz shows them
  // under the case's line (first, which they do not repeat): each stream
  // that differs, then how the run ended where it differs.
  function details(golden, outcome, first) {
    if (outcome.failed || outcome.timedOut) {
      return [];  // no output to show
    }
    const decoder = new TextDecoder();
    const lines = [];
    for (const [name, expected, got] of [
      ['details-stdout', golden.stdout, decoder.decode(outcome.out)],
      ['details-stderr', golden.stderr, decoder.decode(outcome.err)]]) {
      const difference = differenceLines(expected, got);
      if (difference.length > 0) {
        lines.push(said(name), ...difference);
      }
    }
    let end = abnormalEnd(outcome);
    if (!end && outcome.status !== golden.status) {
      end = said('status', {expected: golden.status, got: outcome.status});
    }
    if (end && end !== first) {
      lines.push(end);
    }
    return lines;
  }

  checkButton.addEventListener('click', () => {
    busy(true);
    results.textContent = '';
    results.hidden = true;
    compile().then((result) => {
      if (result.status !== 0) {
        status.textContent = said('not-compiled', {status: result.status});
        return null;
      }
      const module = new WebAssembly.Module(result.wasm);
      status.textContent = said('checking');
      const list = document.createElement('ul');
      let passed = 0;
      return data.cases.reduce((before, golden) => before.then(() =>
        runCase(module, golden).then((outcome) => {
          const why = verdict(golden, outcome);
          const item = document.createElement('li');
          item.className = why ? 'check-failed' : 'check-passed';
          item.dataset.case = golden.key;
          const mark = document.createElement('strong');
          mark.textContent = why ? said('failed-case') : said('passed-case');
          item.append(mark, ' ', golden.key);
          if (golden.variant) {
            item.append(said('variant'));
          }
          if (why) {
            item.append(`: ${why}${said('input', {input: visibleInput(golden.stdin)})}`);
            const lines = details(golden, outcome, why);
            if (lines.length > 0) {
              const shown = document.createElement('pre');
              shown.className = 'check-details';
              shown.textContent = lines.join('\n');
              item.append(shown);
            }
          } else {
            passed += 1;
          }
          list.append(item);
        })), Promise.resolve()).then(() => {
        const summary = document.createElement('p');
        summary.className = 'check-summary';
        summary.textContent = said(data.cases.length === 1 ? 'summary-one' : 'summary',
                                   {passed, count: data.cases.length});
        // The marks of invisible bytes, explained once where a failed
        // case shows one.
        if ([...list.querySelectorAll('.check-failed')].some((item) =>
          /[␣↵⇥]/.test(item.textContent))) {
          const marks = document.createElement('p');
          marks.className = 'check-marks';
          marks.textContent = said('marks');
          results.append(marks);
        }
        results.append(list, summary);
        results.hidden = false;
        status.textContent = summary.textContent;
      });
    }).catch(failed).finally(() => busy(false));
  });

  if (storedFiles() !== null) {
    // An edit kept from before: shown as it was left.
    loadData().then(() => {
      show();
      document.activeElement.blur();
    }).catch(failed);
  }
  editor.hidden = false;
})();
