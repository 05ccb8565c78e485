// The run panel of a program's page: runs the program itself, compiled to
// WebAssembly (run/<program>.js, made by em++ with wasm/streams.js), and
// shows its screen as a terminal would: standard output, standard error set
// apart, each answer echoed where the program read it, and at the end a mark
// for a last line without a line feed, the exit status and the shell's prompt.
//
// The program runs in a Worker, never on the page's thread, so the page
// answers clicks and keys whatever the program does, and Stop (or Ctrl+C in
// the panel) ends a run at once by ending the worker. The worker is made from
// the text of the script the page loaded (programScript, see
// wasm/script_begin.js) through a Blob URL: that works from disk, with no
// server and no special headers.
//
// A worker cannot wait for a key without shared memory, which a page from
// disk does not get, so the panel waits for an answer by running the program
// again from the start on every line typed so far: the programs read only
// their standard input, so each run repeats the one before it and goes
// further. Lines are served one per read, as a terminal hands them over; a
// read that finds no typed line stops the run (unless the input is closed,
// when it finds the end of input), and what the program wrote until then is
// the screen at that prompt. The worker keeps the compiled module and only
// instantiates it again for each run, and it hands the page only the part
// of a run's screen past what the page shows, which the page appends to
// what it shows. Lines typed while a run lasts are kept, in order, and
// handed over when the program asks for them.
//
// A line typed while the program runs is on the screen at once, after what
// the program wrote, as a terminal echoes it before the program reads it:
// the next run echoes it where the program reads it, and a Stop leaves it
// where it stands, before the ^C.
//
// A run that writes more than LIMIT bytes is stopped there: the page never
// holds more, and says where the output was cut.
//
// The panel's words are the page's, in its language: the template
// run-texts of the page holds each one and the marks the screen shows.
//
// The same panel runs a learner's edit of the program, which the page's
// editor (run/editor.js) compiled with the in-page compiler into a WASI
// module: runPanel.runModule(module) runs it as it runs the prebuilt one,
// with the same dialogue, Stop, Ctrl+C and limit, through the project's own
// WASI host (compiler/wasi.mjs, in the worker's script that run/compiler.js
// holds), until runPanel.forget() goes back to the program itself.
'use strict';

(function () {
  const panel = document.querySelector('.run-panel');
  if (!panel || typeof WebAssembly !== 'object' || typeof Worker !== 'function') {
    return;  // the page stays as it is without the panel
  }
  const startButton = panel.querySelector('.run-start');
  const stopButton = panel.querySelector('.run-stop');
  const screen = panel.querySelector('.run-screen');
  const ahead = panel.querySelector('.run-ahead');
  const ending = panel.querySelector('.run-ending');
  const form = panel.querySelector('.run-answer');
  const field = form.querySelector('input');
  const fieldLabel = form.querySelector('.run-prompt');
  const endButton = panel.querySelector('.run-end');
  const status = panel.querySelector('.run-status');
  const readsInput = panel.dataset.readsInput === 'true';
  const which = panel.querySelector('.run-edited');

  const LIMIT = 1024 * 1024;  // bytes of output (both streams) in one run
  const MOMENT = 300;  // ms a run may take before the panel says it runs

  // ---------------------------------------------------------------------
  // The worker's side. This function's text, after the program's script,
  // is the worker's script: it runs the program on each request, from the
  // start, on the lines given.
  function workerMain() {
    const WAIT = {waiting: true};  // thrown from a read that finds no line
    // A program stopped by the runtime (an uncaught exception, an abort)
    // ends as a native one that abort() ends, killed by SIGABRT: no exit
    // status of its own, and a shell shows 128 + 6.
    const ABORTED = 134;
    const CUT = {cut: true};  // thrown from a write past the limit
    const encoder = new TextEncoder();
    const decoder = new TextDecoder();
    let compiled = null;  // the WebAssembly.Module, compiled once

    // The first run compiles the module from the bytes in the script; keep
    // the module it compiles, and give it to the page, which hands it to
    // the next worker after a Stop.
    const instantiate = WebAssembly.instantiate;
    WebAssembly.instantiate = function (source, imports) {
      return instantiate.call(WebAssembly, source, imports).then((result) => {
        if (result.module && !compiled) {
          compiled = result.module;
          self.postMessage({compiled});
        }
        return result;
      });
    };

    // The screen of one run: segments of bytes by kind (out, err, echo).
    function recorder() {
      const segments = [];
      return {
        add(kind, bytes) {
          const last = segments[segments.length - 1];
          if (last && last.kind === kind) {
            last.parts.push(bytes);
          } else {
            segments.push({kind, parts: [bytes]});
          }
        },
        // The screen as [{kind, bytes}], each segment's bytes in one array.
        segments() {
          return segments.map((segment) => ({kind: segment.kind,
                                             bytes: concatenate(segment.parts)}));
        },
      };
    }

    function concatenate(parts) {
      if (parts.length === 1) {
        return parts[0];
      }
      const whole = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
      let at = 0;
      for (const part of parts) {
        whole.set(part, at);
        at += part.length;
      }
      return whole;
    }

    function size(segments) {
      return segments.reduce((sum, segment) => sum + segment.bytes.length, 0);
    }

    // Whether bytes begin with start.
    function begins(bytes, start) {
      if (bytes.length < start.length) {
        return false;
      }
      for (let i = 0; i < start.length; i++) {
        if (bytes[i] !== start[i]) {
          return false;
        }
      }
      return true;
    }

    // Whether the bytes end with a whole UTF-8 character (or are empty): the
    // page decoded them whole, so text added after them decodes alone.
    function endsWhole(bytes) {
      let lead = bytes.length - 1;
      while (lead >= 0 && bytes.length - lead <= 4 && (bytes[lead] & 0xc0) === 0x80) {
        lead -= 1;
      }
      if (lead < 0) {
        return bytes.length === 0;
      }
      const first = bytes[lead];
      const length = first < 0x80 ? 1 : first >= 0xf0 ? 4 : first >= 0xe0 ? 3 : first >= 0xc0 ? 2 : 0;
      return length === bytes.length - lead;
    }

    // Whether the screen goes on from the screen before: the same segments,
    // the last of them perhaps longer, and more after it. A deterministic
    // program run again on more lines always gives such a screen.
    function goesOn(screen, before) {
      if (before.length === 0 || screen.length < before.length) {
        return false;
      }
      const last = before.length - 1;
      for (let i = 0; i <= last; i++) {
        const [now, then] = [screen[i], before[i]];
        if (now.kind !== then.kind || !begins(now.bytes, then.bytes) ||
            (i < last && now.bytes.length !== then.bytes.length)) {
          return false;
        }
      }
      return endsWhole(before[last].bytes);
    }

    // The segments of the screen from the byte at, as text: the part that
    // the page does not show yet. at is 0 or the end of a whole segment's
    // prefix, so no character is cut.
    function textFrom(screen, at) {
      const added = [];
      for (const segment of screen) {
        if (at < segment.bytes.length) {
          added.push({kind: segment.kind, text: decoder.decode(segment.bytes.subarray(at))});
        }
        at = Math.max(0, at - segment.bytes.length);
      }
      return added;
    }

    // How many of the bytes fit in room, cut back to the start of a UTF-8
    // character so that no character is shown in half.
    function fitting(bytes, room) {
      let end = Math.min(room, bytes.length);
      while (end > 0 && end < bytes.length && (bytes[end] & 0xc0) === 0x80) {
        end -= 1;
      }
      return end;
    }

    // Standard input: the lines, each handed over whole at a read (or in
    // parts, to reads that take less), echoed where they are read.
    function input(lines, closed, screen) {
      let next = 0;
      let pending = null;  // the rest of a line longer than one read takes
      return function read(max) {
        if (pending === null) {
          if (next === lines.length) {
            if (closed) {
              return new Uint8Array(0);
            }
            throw WAIT;
          }
          pending = encoder.encode(lines[next]);
          next += 1;
          screen.add('echo', pending);
        }
        const bytes = pending.subarray(0, max);
        pending = bytes.length < pending.length ? pending.subarray(bytes.length) : null;
        return bytes;
      };
    }

    // Standard output and error, kept up to the limit; count.bytes is the
    // number of bytes kept.
    function output(limit, screen, count) {
      return function write(fd, bytes) {
        const kind = fd === 2 ? 'err' : 'out';
        if (count.bytes + bytes.length > limit) {
          const kept = fitting(bytes, limit - count.bytes);
          screen.add(kind, bytes.subarray(0, kept));
          count.bytes += kept;
          throw CUT;
        }
        count.bytes += bytes.length;
        screen.add(kind, bytes);
      };
    }

    // The screen of the last run, which the page shows: [{kind, bytes}].
    let previous = [];

    // What the page lacks of the run's screen, and how the run ended.
    function finish(screen, written, outcome, {lines, closed, shown}) {
      const now = screen.segments();
      const kept = shown > 0 && shown === size(previous) && goesOn(now, previous) ? shown : 0;
      previous = now;
      return {kept, added: textFrom(now, kept), size: size(now), written: written.bytes,
              outcome, lines: lines.length, closed};
    }

    // A learner's edit, compiled into a WASI module, which the worker runs
    // instead of the program's script once the page has handed it over.
    let wasiModule = null;
    // How the WASI host says that a program did not exit: its runtime's
    // words, as a native runtime's are English.
    const STOPS = {
      exception: 'an exception that nothing caught left main',
      trap: 'the program stopped at a trap',
    };

    // Runs the edit from the start on the lines, as run() runs the program.
    // A WAIT or a CUT thrown from a read or a write unwinds the program,
    // whose destructors may still write as it unwinds: that output is not
    // the screen's, so nothing is kept after the first of them.
    function runWasi(request) {
      const screen = recorder();
      const written = {bytes: 0};
      const outcome = {end: 'exit', status: null, message: ''};
      const read = input(request.lines, request.closed, screen);
      const write = output(request.limit, screen, written);
      let stopped = null;
      const stopping = (action) => {
        if (stopped) {
          throw stopped;
        }
        try {
          return action();
        } catch (thrown) {
          stopped = thrown;
          throw thrown;
        }
      };
      let result = null;
      try {
        result = wasiHost.runProgram(wasiModule, {
          read: (max) => stopping(() => read(max)),
          write: (fd, bytes) => {
            if (!stopped) {
              stopping(() => write(fd, bytes));
            }
          },
          args: ['program'],
        });
      } catch (thrown) {
        if (thrown !== WAIT && thrown !== CUT) {
          throw thrown;
        }
      }
      if (stopped === WAIT || stopped === CUT) {
        outcome.end = stopped === WAIT ? 'waiting' : 'cut';
      } else {
        outcome.status = result.status;
        if (result.stop) {
          outcome.aborted = true;
          outcome.message = STOPS[result.stop] +
            (result.message ? ` (${result.message})` : '');
          outcome.thrown = result.thrown || null;
        }
      }
      return finish(screen, written, outcome, request);
    }

    // Runs the program from the start on the lines, and gives the page what
    // it lacks of the run's screen: shown is the number of bytes of the
    // screen that the page shows (0 on a new run). When the run goes on from
    // the screen of the run before, which is what the page shows, only the
    // part after it is decoded and sent (kept is shown); otherwise the whole
    // screen is (kept is 0), for the page to draw again. size is the screen's
    // bytes, what the page shows next, and written the bytes of output.
    function run(request) {
      if (wasiModule) {
        return Promise.resolve().then(() => runWasi(request));
      }
      const {lines, closed, limit} = request;
      const screen = recorder();
      const written = {bytes: 0};
      const outcome = {end: 'exit', status: null, message: ''};
      const options = {
        read: input(lines, closed, screen),
        write: output(limit, screen, written),
        // How the program left: a WAIT or a CUT unwinds it where it stood;
        // anything else ends it (exit() included, as ExitStatus).
        quit(code, thrown) {
          if (thrown === WAIT || thrown === CUT) {
            outcome.end = thrown === WAIT ? 'waiting' : 'cut';
            return;
          }
          outcome.status = thrown && thrown.name === 'ExitStatus' ? code : ABORTED;
          if (thrown && thrown.name !== 'ExitStatus') {
            outcome.message = String(thrown);
            outcome.aborted = true;
          }
          throw thrown;
        },
        print() {},
        printErr(text) {
          outcome.message = text;
        },
      };
      if (compiled) {
        const module = compiled;
        options.instantiateWasm = (imports, receive) => {
          WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
          return {};
        };
      }
      return createProgram(options).then((program) => {
        try {
          const returned = program.callMain([]);
          if (outcome.end === 'exit' && outcome.status === null) {
            outcome.status = returned;
          }
        } catch (thrown) {
          if (outcome.status === null) {
            outcome.status = ABORTED;
            outcome.message = String(thrown);
            outcome.aborted = true;
          }
        }
        return finish(screen, written, outcome, request);
      });
    }

    self.onmessage = (event) => {
      if (event.data.compiled) {
        compiled = event.data.compiled;
        return;
      }
      if (event.data.wasi) {
        wasiModule = event.data.wasi;
        return;
      }
      run(event.data).then((result) => self.postMessage(result),
                           (error) => self.postMessage({failed: String(error)}));
    };
  }

  // ---------------------------------------------------------------------
  // The page's side.

  // The panel's own words and marks, in the page's language, come from the
  // page's <template class="run-texts">: this script has none of its own.
  const texts = panel.querySelector('template.run-texts').content;
  const pageLanguage = document.documentElement.lang;
  const numbers = new Intl.NumberFormat(pageLanguage);

  // The text named name, each {key} in it replaced by values[key]: a number
  // written as the page's language writes it, a string as it is, or a node
  // (a message of the browser's, in a language of its own). A fragment.
  function said(name, values = {}) {
    const made = document.createDocumentFragment();
    const text = texts.querySelector(`[data-text="${name}"]`).textContent;
    let at = 0;
    for (const found of text.matchAll(/\{(\w+)\}/g)) {
      made.append(text.slice(at, found.index));
      const value = values[found[1]];
      // A node may stand in several places: each gets a copy of it.
      made.append(typeof value === 'number' ? numbers.format(value)
        : value instanceof Node ? value.cloneNode(true) : value);
      at = found.index + found[0].length;
    }
    made.append(text.slice(at));
    return made;
  }

  // A mark of the template (data-piece), a copy to put on the screen.
  function piece(name) {
    return texts.querySelector(`[data-piece="${name}"]`).cloneNode(true);
  }

  // A message of the browser or of the program's runtime, which speak
  // English whatever the page's language.
  function foreign(text) {
    const element = span('run-foreign', text);
    element.lang = 'en';
    return element;
  }

  // The learner's dialogue: the lines typed (each with its line feed, or
  // the last one without, when the input was closed after it), those typed
  // ahead included, and whether the input is closed.
  let typed = [];
  let closed = false;
  let active = false;  // from Run until the program ends or is stopped
  let running = null;  // the request of the run in progress, or null
  let waited = false;  // the last run ended at a read that found no line
  let shownBytes = 0;  // the bytes of the screen shown, as the worker counts them
  let shownKind = null;  // the kind of the screen's last segment
  let screenText = '';  // the text of the screen shown
  let written = 0;  // the bytes of output (both streams) of the last run
  let echoed = 0;  // the lines typed that the screen shows, echoed where read
  let worker = null;
  let workerScript = null;  // the Blob URL of the worker's script
  let compiled = null;  // the compiled module, from the first worker
  let edited = null;  // the learner's edit, a WASI module, when the panel runs it
  let editedScript = null;  // the Blob URL of the worker's script for an edit
  let momentTimer = 0;

  function loadScript() {
    if (typeof window.programScript === 'function') {
      return Promise.resolve();
    }
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = panel.dataset.script;
      script.onload = () => resolve();
      script.onerror = () => reject(said('not-loaded', {script: panel.dataset.script}));
      document.head.appendChild(script);
    });
  }

  function newWorker() {
    if (edited) {
      if (editedScript === null) {
        const text = `${window.compilerWorkers.wasi}\n(${workerMain.toString()})();\n`;
        editedScript = URL.createObjectURL(new Blob([text], {type: 'text/javascript'}));
      }
      const made = new Worker(editedScript);
      made.postMessage({wasi: edited});
      listen(made);
      return made;
    }
    if (workerScript === null) {
      const text = `var programScript = ${window.programScript.toString()};\n` +
                   'var createProgram = programScript();\n' +
                   `(${workerMain.toString()})();\n`;
      workerScript = URL.createObjectURL(new Blob([text], {type: 'text/javascript'}));
    }
    const made = new Worker(workerScript);
    if (compiled) {
      made.postMessage({compiled});
    }
    listen(made);
    return made;
  }

  // Takes what the worker sends while it is the panel's worker.
  function listen(made) {
    made.onmessage = (event) => {
      if (made === worker) {
        received(event.data);
      }
    };
    made.onerror = (event) => {
      if (made === worker) {
        event.preventDefault();
        received({failed: event.message ? foreign(event.message) : said('worker-failed')});
      }
    };
  }

  // Hands the dialogue so far to a run from the start, with how much of
  // its screen the page shows already.
  function dispatch() {
    running = {lines: typed.slice(), closed, limit: LIMIT, shown: shownBytes};
    waited = false;
    panel.dataset.state = 'running';
    worker.postMessage(running);
    clearTimeout(momentTimer);
    momentTimer = setTimeout(() => {
      if (running) {
        setStatus(said('running'));
      }
    }, MOMENT);
  }

  // Shows after the screen the lines typed that it does not show yet: those
  // typed after the lines that the last run was given.
  function showAhead() {
    ahead.textContent = typed.slice(echoed).join('');
  }

  function received(data) {
    if (data.compiled) {
      compiled = data.compiled;
      return;
    }
    running = null;
    if (!data.failed) {
      echoed = data.lines;
    }
    showAhead();
    clearTimeout(momentTimer);
    if (data.failed) {
      end('failed', typeof data.failed === 'string' ? foreign(data.failed) : data.failed);
      return;
    }
    show(data);
    const {outcome} = data;
    if (outcome.end !== 'waiting') {
      end(outcome.end, outcome);
    } else if (typed.length > data.lines || closed !== data.closed) {
      dispatch();  // lines typed ahead while it ran
    } else {
      waited = true;
      askForLine();
    }
  }

  // Puts up the new part of the screen, which the worker sends alone, after
  // what is shown: the screen shown is never laid out or announced again,
  // and a long dialogue costs each answer only what it adds. When the run
  // did not go on from the screen shown (kept is not what is shown, which a
  // deterministic program never gives), the worker sent its screen whole,
  // and it is drawn afresh.
  function show({kept, added, size, written: bytes}) {
    if (kept !== shownBytes) {
      screen.textContent = '';
      shownKind = null;
      screenText = '';
    }
    for (const {kind, text} of added) {
      if (kind === shownKind) {
        screen.lastChild.appendChild(document.createTextNode(text));
      } else {
        screen.appendChild(span(`run-${kind}`, text));
        shownKind = kind;
      }
      screenText += text;
    }
    shownBytes = size;
    written = bytes;
  }

  function span(className, text) {
    const element = document.createElement('span');
    element.className = className;
    element.textContent = text;
    return element;
  }

  // Names the field by the prompt it answers: the screen's last line that
  // is not blank (a prompt may end with a line feed, as the grade programs'
  // first does), the program's words; before any, standard input, in the
  // page's words.
  function nameField(text) {
    let end = text.length;
    while (end > 0) {
      const start = text.lastIndexOf('\n', end - 1) + 1;
      const line = text.slice(start, end).trim();
      if (line) {
        fieldLabel.textContent = line;
        fieldLabel.lang = 'pl';
        return;
      }
      end = start - 1;
    }
    fieldLabel.replaceChildren(said('input'));
    fieldLabel.lang = pageLanguage;
  }

  // The status, announced by the live region only when it changes: content
  // is a fragment of said(), or nothing.
  function setStatus(content, code) {
    const shown = content ? content.textContent : '';
    if (status.textContent !== shown) {
      status.replaceChildren(...(content ? [content] : []));
    }
    if (code === undefined) {
      delete status.dataset.status;
    } else {
      status.dataset.status = String(code);
    }
  }

  function askForLine() {
    nameField(screenText);
    form.hidden = false;
    panel.dataset.state = 'waiting';
    setStatus(said('waiting'));
    if (document.activeElement !== field) {
      field.focus();
    }
  }

  // What the screen shows after the program: how it ended (note, a
  // fragment), then the shell's prompt on a line of its own. A last line
  // without a line feed is marked as the page's output blocks mark it.
  function showEnding(how, note) {
    ending.textContent = '';
    if (how === 'stopped') {
      ending.appendChild(piece('interrupt'));
    } else {
      if (screenText && !screenText.endsWith('\n')) {
        ending.appendChild(piece('no-newline'));
        ending.appendChild(document.createTextNode('\n'));
      }
      const shown = span('run-note', '');
      shown.appendChild(note);
      ending.appendChild(shown);
    }
    ending.appendChild(document.createTextNode('\n'));
    ending.appendChild(piece('shell-prompt'));
  }

  function end(how, outcome) {
    active = false;
    running = null;
    waited = false;
    clearTimeout(momentTimer);
    form.hidden = true;
    stopButton.hidden = true;
    startButton.textContent = startButton.dataset.again;
    panel.dataset.state = how;
    if (how === 'exit' && outcome.aborted && outcome.thrown) {
      // The in-page library's stop where a native one throws: the panel
      // says what the program built natively does there.
      showEnding(how, said('killed-note'));
      const name = document.createElement('code');
      name.textContent = `std::${outcome.thrown}`;
      setStatus(said('library-throw', {status: outcome.status, name}), outcome.status);
    } else if (how === 'exit' && outcome.aborted) {
      showEnding(how, said('killed-note'));
      setStatus(said('killed', {status: outcome.status, message: foreign(outcome.message)}),
                outcome.status);
    } else if (how === 'exit') {
      showEnding(how, said('exit-note', {status: outcome.status}));
      setStatus(outcome.message ?
        said('exit-message', {status: outcome.status, message: foreign(outcome.message)}) :
        said('exit', {status: outcome.status}), outcome.status);
    } else if (how === 'cut') {
      showEnding(how, said('cut-note', {size: written, limit: LIMIT}));
      setStatus(said('cut', {size: written}));
    } else if (how === 'stopped') {
      showEnding(how);
      setStatus(said('stopped'));
    } else {
      showEnding(how, said('failed-note'));
      setStatus(said('failed', {reason: outcome}));
    }
    startButton.focus();
  }

  function start() {
    if (worker && (running || active || worker.edited !== edited)) {
      worker.terminate();  // Run again while it runs starts it afresh
      worker = null;
    }
    if (which) {
      which.hidden = !edited;  // said only where the page has an editor
    }
    typed = [];
    closed = false;
    active = true;
    running = null;
    waited = false;
    shownBytes = 0;
    shownKind = null;
    screenText = '';
    written = 0;
    screen.textContent = '';
    echoed = 0;
    ahead.textContent = '';
    ending.textContent = '';
    field.value = '';
    nameField('');
    form.hidden = !readsInput;
    stopButton.hidden = false;
    panel.dataset.state = 'running';
    if (readsInput) {
      field.focus();  // what is typed at once is typed ahead
    }
    const loaded = edited !== null || typeof window.programScript === 'function';
    setStatus(loaded ? null : said('loading'));
    (edited ? Promise.resolve() : loadScript()).then(() => {
      if (!active || running) {
        return;
      }
      if (!worker) {
        worker = newWorker();
        worker.edited = edited;
      }
      dispatch();
    }, (error) => {
      end('failed', error instanceof Node ? error : foreign(String(error)));
    });
  }
  function stop() {
    if (!active) {
      return;
    }
    if (worker) {
      worker.terminate();
      worker = null;
    }
    end('stopped');
  }

  // A line typed: handed over now if the program waits for it, else kept
  // until it asks.
  function send(text, andClose) {
    if (!active || closed) {
      return;
    }
    if (text !== '') {
      typed.push(text);
    }
    closed = andClose;
    field.value = '';
    if (closed) {
      form.hidden = true;
      stopButton.focus();
    }
    showAhead();
    if (waited && worker) {
      dispatch();
    }
  }

  startButton.addEventListener('click', start);
  // The editor's side: run an edit, or go back to the program itself.
  window.runPanel = {
    runModule(module) {
      edited = module;
      start();
    },
    forget() {
      if (edited) {
        stop();
        edited = null;
        which.hidden = true;  // there where an edit ran
      }
    },
  };
  stopButton.addEventListener('click', stop);
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    send(`${field.value}\n`, false);
  });
  // The end of input, as Ctrl+D at the start of a line at a terminal: what
  // is typed in the field is sent first, without a line feed.
  endButton.addEventListener('click', () => send(field.value, true));
  // Ctrl+D and Ctrl+C by the key's place on the keyboard, whatever letter
  // the layout, Shift or Caps Lock make of it. Ctrl+C with text selected in
  // the field copies it, as everywhere else.
  panel.addEventListener('keydown', (event) => {
    if (!event.ctrlKey || event.altKey || event.metaKey) {
      return;
    }
    if (event.code === 'KeyD' && event.target === field) {
      event.preventDefault();
      send(field.value, true);
    } else if (event.code === 'KeyC' && active &&
               !(event.target === field && field.selectionStart !== field.selectionEnd)) {
      event.preventDefault();
      stop();
    }
  });
  panel.hidden = false;
  for (const link of document.querySelectorAll('.skip-to-run')) {
    link.hidden = false;
  }
})();
