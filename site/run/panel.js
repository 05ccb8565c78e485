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
// instantiates it again for each run, and the screen only grows by what a
// run adds, so an answer shows at once. Lines typed while a run lasts are
// kept, in order, and handed over when the program asks for them.
//
// A run that writes more than LIMIT bytes is stopped there: the page never
// holds more, and says where the output was cut.
'use strict';

(function () {
  const panel = document.querySelector('.run-panel');
  if (!panel || typeof WebAssembly !== 'object' || typeof Worker !== 'function') {
    return;  // the page stays as it is without the panel
  }
  const startButton = panel.querySelector('.run-start');
  const stopButton = panel.querySelector('.run-stop');
  const screen = panel.querySelector('.run-screen');
  const ending = panel.querySelector('.run-ending');
  const form = panel.querySelector('.run-answer');
  const field = form.querySelector('input');
  const fieldLabel = form.querySelector('.run-prompt');
  const endButton = panel.querySelector('.run-end');
  const status = panel.querySelector('.run-status');
  const readsInput = panel.dataset.readsInput === 'true';

  const LIMIT = 1024 * 1024;  // bytes of output (both streams) in one run
  const MOMENT = 300;  // ms a run may take before the panel says it runs

  // ---------------------------------------------------------------------
  // The worker's side. This function's text, after the program's script,
  // is the worker's script: it runs the program on each request, from the
  // start, on the lines given.
  function workerMain() {
    const WAIT = {waiting: true};  // thrown from a read that finds no line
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
        text() {
          return segments.map((segment) => ({
            kind: segment.kind,
            text: decoder.decode(concatenate(segment.parts)),
          }));
        },
      };
    }

    function concatenate(parts) {
      const whole = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
      let at = 0;
      for (const part of parts) {
        whole.set(part, at);
        at += part.length;
      }
      return whole;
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

    // Standard output and error, kept up to the limit.
    function output(limit, screen) {
      let written = 0;
      return function write(fd, bytes) {
        const kind = fd === 2 ? 'err' : 'out';
        if (written + bytes.length > limit) {
          const kept = fitting(bytes, limit - written);
          screen.add(kind, bytes.subarray(0, kept));
          written += kept;
          throw CUT;
        }
        written += bytes.length;
        screen.add(kind, bytes);
      };
    }

    function run({lines, closed, limit}) {
      const screen = recorder();
      const outcome = {end: 'exit', status: null, message: ''};
      const options = {
        read: input(lines, closed, screen),
        write: output(limit, screen),
        // How the program left: a WAIT or a CUT unwinds it where it stood;
        // anything else ends it (exit() included, as ExitStatus).
        quit(code, thrown) {
          if (thrown === WAIT || thrown === CUT) {
            outcome.end = thrown === WAIT ? 'waiting' : 'cut';
            return;
          }
          outcome.status = thrown && thrown.name === 'ExitStatus' ? code : 134;
          if (thrown && thrown.name !== 'ExitStatus') {
            outcome.message = String(thrown);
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
            outcome.status = 134;
            outcome.message = String(thrown);
          }
        }
        return {segments: screen.text(), outcome, lines: lines.length, closed};
      });
    }

    self.onmessage = (event) => {
      if (event.data.compiled) {
        compiled = event.data.compiled;
        return;
      }
      run(event.data).then((result) => self.postMessage(result),
                           (error) => self.postMessage({failed: String(error)}));
    };
  }

  // ---------------------------------------------------------------------
  // The page's side.

  // The learner's dialogue: the lines typed (each with its line feed, or
  // the last one without, when the input was closed after it), those typed
  // ahead included, and whether the input is closed.
  let typed = [];
  let closed = false;
  let active = false;  // from Run until the program ends or is stopped
  let running = null;  // the request of the run in progress, or null
  let waited = false;  // the last run ended at a read that found no line
  let shown = [];  // the segments on the screen: {kind, text}
  let screenText = '';
  let worker = null;
  let workerScript = null;  // the Blob URL of the worker's script
  let compiled = null;  // the compiled module, from the first worker
  let momentTimer = 0;

  function loadScript() {
    if (typeof window.programScript === 'function') {
      return Promise.resolve();
    }
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = panel.dataset.script;
      script.onload = () => resolve();
      script.onerror = () => reject(new Error(`${panel.dataset.script} could not be loaded`));
      document.head.appendChild(script);
    });
  }

  function newWorker() {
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
    made.onmessage = (event) => {
      if (made === worker) {
        received(event.data);
      }
    };
    made.onerror = (event) => {
      if (made === worker) {
        event.preventDefault();
        received({failed: event.message || 'the worker failed'});
      }
    };
    return made;
  }

  // Hands the dialogue so far to a run from the start.
  function dispatch() {
    running = {lines: typed.slice(), closed, limit: LIMIT};
    waited = false;
    panel.dataset.state = 'running';
    worker.postMessage(running);
    clearTimeout(momentTimer);
    momentTimer = setTimeout(() => {
      if (running) {
        setStatus('Running… Stop or Ctrl+C ends it.');
      }
    }, MOMENT);
  }

  function received(data) {
    if (data.compiled) {
      compiled = data.compiled;
      return;
    }
    running = null;
    clearTimeout(momentTimer);
    if (data.failed) {
      end('failed', data.failed);
      return;
    }
    show(data.segments);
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

  // Puts the new screen up by adding only what it adds to the one shown, so
  // that the live region announces only the new text. A run that does not
  // extend the screen shown (which a deterministic program never gives)
  // shows its screen whole.
  function show(segments) {
    let extends_ = segments.length >= shown.length;
    for (let i = 0; extends_ && i < shown.length; i++) {
      const same = segments[i].kind === shown[i].kind;
      const longer = i === shown.length - 1 && segments[i].text.startsWith(shown[i].text);
      extends_ = same && (segments[i].text === shown[i].text || longer);
    }
    if (!extends_) {
      screen.textContent = '';
      shown = [];
      screenText = '';
    }
    const added = [];
    if (shown.length > 0) {
      const i = shown.length - 1;
      const more = segments[i].text.slice(shown[i].text.length);
      if (more) {
        screen.lastChild.appendChild(document.createTextNode(more));
        added.push(more);
      }
    }
    for (let i = shown.length; i < segments.length; i++) {
      screen.appendChild(span(`run-${segments[i].kind}`, segments[i].text));
      added.push(segments[i].text);
    }
    screenText += added.join('');
    shown = segments;
  }

  function span(className, text) {
    const element = document.createElement('span');
    element.className = className;
    element.textContent = text;
    return element;
  }

  // The prompt a field answers: the screen's last line that is not blank
  // (a prompt may end with a line feed, as the grade programs' first does).
  function promptOf(text) {
    let end = text.length;
    while (end > 0) {
      const start = text.lastIndexOf('\n', end - 1) + 1;
      const line = text.slice(start, end).trim();
      if (line) {
        return line;
      }
      end = start - 1;
    }
    return 'Standard input';
  }

  // The status, announced by the live region only when it changes.
  function setStatus(text, code) {
    if (status.textContent !== text) {
      status.textContent = text;
    }
    if (code === undefined) {
      delete status.dataset.status;
    } else {
      status.dataset.status = String(code);
    }
  }

  function askForLine() {
    fieldLabel.textContent = promptOf(screenText);
    form.hidden = false;
    panel.dataset.state = 'waiting';
    setStatus('Waiting for a line of input: type it and press Enter.');
    if (document.activeElement !== field) {
      field.focus();
    }
  }

  // What the screen shows after the program: how it ended, then the shell's
  // prompt on a line of its own. A last line without a line feed is marked
  // as the page's output blocks mark it.
  function showEnding(how, detail) {
    ending.textContent = '';
    if (how === 'stopped') {
      ending.appendChild(span('run-interrupt', '^C'));
    } else {
      if (screenText && !screenText.endsWith('\n')) {
        const mark = span('no-newline', '');
        mark.title = 'The output ends without a line feed.';
        ending.appendChild(mark);
      }
      if (screenText && !screenText.endsWith('\n')) {
        ending.appendChild(document.createTextNode('\n'));
      }
      ending.appendChild(span('run-note', detail));
    }
    ending.appendChild(document.createTextNode('\n'));
    const prompt = span('shell-prompt', '');
    prompt.setAttribute('role', 'img');
    prompt.setAttribute('aria-label', "the shell's prompt, after the program ended");
    ending.appendChild(prompt);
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
    if (how === 'exit') {
      const message = outcome.message ? ` (${outcome.message})` : '';
      showEnding(how, `exit status ${outcome.status}`);
      setStatus(`Exit status: ${outcome.status}.${message}`, outcome.status);
    } else if (how === 'cut') {
      const size = screenSize();
      showEnding(how, `output cut here, at ${size} bytes: the panel keeps at most ` +
                      `${LIMIT} bytes (1 MiB) of output, and stopped the program`);
      setStatus(`Stopped: the output reached the panel's limit of 1 MiB and was cut there, ` +
                `at ${size} bytes.`);
    } else if (how === 'stopped') {
      showEnding(how);
      setStatus('Stopped by Ctrl+C: the program was ended where it stood.');
    } else {
      showEnding(how, 'the program could not run');
      setStatus(`The program could not run: ${outcome}`);
    }
    startButton.focus();
  }

  // The bytes of output on the screen (what is echoed is input).
  function screenSize() {
    const encoder = new TextEncoder();
    return shown.filter((segment) => segment.kind !== 'echo')
        .reduce((sum, segment) => sum + encoder.encode(segment.text).length, 0);
  }

  function start() {
    if (worker && (running || active)) {
      worker.terminate();  // Run again while it runs starts it afresh
      worker = null;
    }
    typed = [];
    closed = false;
    active = true;
    running = null;
    waited = false;
    shown = [];
    screenText = '';
    screen.textContent = '';
    ending.textContent = '';
    field.value = '';
    fieldLabel.textContent = 'Standard input';
    form.hidden = !readsInput;
    stopButton.hidden = false;
    panel.dataset.state = 'running';
    if (readsInput) {
      field.focus();  // what is typed at once is typed ahead
    }
    setStatus(typeof window.programScript === 'function' ? '' : 'Loading the program…');
    loadScript().then(() => {
      if (!active || running) {
        return;
      }
      if (!worker) {
        worker = newWorker();
      }
      dispatch();
    }, (error) => {
      end('failed', error.message);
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
    if (waited && worker) {
      dispatch();
    }
  }

  startButton.addEventListener('click', start);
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
