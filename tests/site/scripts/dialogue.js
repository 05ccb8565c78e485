// Drives the page's run panel through a dialogue: presses Run, then while
// the program waits, types the next of the lines (arguments[0]; a last line
// without a line feed is sent with End input, as Ctrl+D sends it at a
// terminal), and closes the input once the lines are all typed. Clicks and
// sets the field's value: the keyboard is tested apart. Hands back the
// screen by kind (out, err, echo, and all of it), the exit status, and how
// many milliseconds the run took.
const [lines, done] = [arguments[0], arguments[arguments.length - 1]];
const panel = document.querySelector('.run-panel');
const form = panel.querySelector('.run-answer');
const field = form.querySelector('input');
const status = panel.querySelector('.run-status');
const screen = panel.querySelector('.run-screen');
const started = performance.now();
let next = 0;
let typing = false;
panel.querySelector('.run-start').click();
function text(kind) {
  return Array.from(screen.querySelectorAll('.run-' + kind), (e) => e.textContent).join('');
}
(function step() {
  if (status.dataset.status !== undefined) {
    done({out: text('out'), err: text('err'), echo: text('echo'), screen: screen.textContent,
      status: Number(status.dataset.status), ms: performance.now() - started});
    return;
  }
  if (panel.dataset.state === 'waiting' && document.activeElement === field && !typing) {
    typing = true;
    const line = next < lines.length ? lines[next++] : null;
    if (line !== null && line.endsWith('\n')) {
      field.value = line.slice(0, -1);
      form.requestSubmit();
    } else {
      field.value = line === null ? '' : line;
      panel.querySelector('.run-end').click();
    }
    setTimeout(() => { typing = false; step(); }, 0);
    return;
  }
  setTimeout(step, 1);
})();
