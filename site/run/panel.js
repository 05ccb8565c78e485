// The run panel of a program's page: runs the program itself, compiled to
// WebAssembly (run/<program>.js, made by em++ with wasm/streams.js), in
// the page, and shows its screen as a terminal would: standard output,
// standard error set apart, each answer echoed where the program read it, and
// the exit status at the end.
//
// The page waits for an answer by running the program again from the start
// on every line typed so far: the programs read only their standard input, so
// each run repeats the one before it and goes one answer further. Lines are
// served one per read, as a terminal hands them over; a read that finds no
// typed line stops the run (unless the input is closed, when it finds the end
// of input), and what the program wrote until then is the screen at that
// prompt. Nothing is loaded until the learner asks for a run, and nothing
// comes from another host, nor needs a worker or special headers.
'use strict';

(function () {
  const panel = document.querySelector('.run-panel');
  if (!panel || typeof WebAssembly !== 'object') {
    return;  // the page stays as it is without the panel
  }
  const startButton = panel.querySelector('.run-start');
  const screen = panel.querySelector('.run-screen');
  const form = panel.querySelector('.run-answer');
  const field = form.querySelector('input');
  const fieldLabel = form.querySelector('.run-prompt');
  const endButton = panel.querySelector('.run-end');
  const status = panel.querySelector('.run-status');

  const WAIT = {waiting: true};  // thrown from a read that finds no typed line
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();

  // The learner's dialogue so far: the lines typed (each with its line feed,
  // or the last one without, when the input was closed after it) and whether
  // the input is closed.
  let typed = [];
  let closed = false;
  let shown = [];  // the segments on the screen: {kind, text}
  let busy = false;

  function loadScript() {
    if (typeof window.createProgram === 'function') {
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

  // One run from the start on the lines typed so far. Resolves to the
  // segments of the screen (bytes of kind out, err or echo, in order) and
  // either the exit status or waiting.
  function runOnce() {
    const segments = [];
    let line = 0;
    let pending = null;  // the rest of a line longer than one read takes
    let outcome = {waiting: false, status: null, message: ''};

    function add(kind, bytes) {
      const last = segments[segments.length - 1];
      if (last && last.kind === kind) {
        last.bytes.push(bytes);
      } else {
        segments.push({kind, bytes: [bytes]});
      }
    }

    const options = {
      write(fd, bytes) {
        add(fd === 2 ? 'err' : 'out', bytes);
      },
      read(max) {
        if (pending === null) {
          if (line === typed.length) {
            if (closed) {
              return new Uint8Array(0);
            }
            throw WAIT;
          }
          pending = encoder.encode(typed[line]);
          line += 1;
          add('echo', pending);
        }
        const bytes = pending.subarray(0, max);
        pending = bytes.length < pending.length ? pending.subarray(bytes.length) : null;
        return bytes;
      },
      quit(code, thrown) {
        if (thrown === WAIT) {
          outcome.waiting = true;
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
    return window.createProgram(options).then((program) => {
      try {
        const returned = program.callMain([]);
        if (!outcome.waiting && outcome.status === null) {
          outcome.status = returned;
        }
      } catch (thrown) {
        if (outcome.status === null) {
          outcome.status = 134;
          outcome.message = String(thrown);
        }
      }
      return {
        segments: segments.map((segment) => ({
          kind: segment.kind,
          text: decoder.decode(concatenate(segment.bytes)),
        })),
        outcome,
      };
    });
  }

  function concatenate(parts) {
    const length = parts.reduce((sum, part) => sum + part.length, 0);
    const whole = new Uint8Array(length);
    let at = 0;
    for (const part of parts) {
      whole.set(part, at);
      at += part.length;
    }
    return whole;
  }

  function span(kind, text) {
    const element = document.createElement('span');
    element.className = `run-${kind}`;
    element.textContent = text;
    return element;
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
    }
    if (shown.length > 0) {
      const i = shown.length - 1;
      const more = segments[i].text.slice(shown[i].text.length);
      if (more) {
        screen.lastChild.appendChild(document.createTextNode(more));
      }
    }
    for (let i = shown.length; i < segments.length; i++) {
      screen.appendChild(span(segments[i].kind, segments[i].text));
    }
    shown = segments.map((segment) => ({kind: segment.kind, text: segment.text}));
  }

  // The prompt a field answers: the screen's last line that is not blank
  // (a prompt may end with a line feed, as the grade programs' first does).
  function promptOf(segments) {
    const text = segments.map((segment) => segment.text).join('');
    const lines = text.split('\n').map((line) => line.trim()).filter((line) => line);
    return lines.length > 0 ? lines[lines.length - 1] : 'Standard input';
  }

  function setStatus(text, code) {
    status.textContent = text;
    if (code === undefined) {
      delete status.dataset.status;
    } else {
      status.dataset.status = String(code);
    }
  }

  function advance() {
    busy = true;
    form.hidden = true;
    return runOnce().then(({segments, outcome}) => {
      show(segments);
      busy = false;
      if (outcome.waiting) {
        fieldLabel.textContent = promptOf(segments);
        form.hidden = false;
        field.value = '';
        setStatus('Waiting for a line of input: type it and press Enter.');
        field.focus();
        return;
      }
      startButton.textContent = startButton.dataset.again;
      const message = outcome.message ? ` (${outcome.message})` : '';
      setStatus(`Exit status: ${outcome.status}.${message}`, outcome.status);
      status.focus();
    }, (error) => {
      busy = false;
      setStatus(`The program could not run: ${error.message}`);
      status.focus();
    });
  }

  function start() {
    if (busy) {
      return;
    }
    typed = [];
    closed = false;
    shown = [];
    screen.textContent = '';
    form.hidden = true;
    busy = true;
    setStatus('Loading the program…');
    loadScript().then(advance, (error) => {
      busy = false;
      setStatus(`The program could not be loaded: ${error.message}`);
      status.focus();
    });
  }

  function send(text, andClose) {
    if (busy || form.hidden) {
      return;
    }
    if (text !== '') {
      typed.push(text);
    }
    closed = andClose;
    advance();
  }

  startButton.addEventListener('click', start);
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    send(`${field.value}\n`, false);
  });
  // The end of input, as Ctrl+D at the start of a line at a terminal: what
  // is typed in the field is sent first, without a line feed.
  endButton.addEventListener('click', () => send(field.value, true));
  field.addEventListener('keydown', (event) => {
    if (event.key === 'd' && event.ctrlKey && !event.altKey && !event.metaKey) {
      event.preventDefault();
      send(field.value, true);
    }
  });
  panel.hidden = false;
})();
