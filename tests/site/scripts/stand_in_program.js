// A stand-in for a program's script (wasm/script_begin.js's programScript)
// that does what no program of the collection does: its program, in
// JavaScript, run through the options that em++'s runtime takes, writes a
// first line that changes from its third run on, as a program that did not
// repeat itself would, then asks for lines until the end of input, saying
// "ok" on standard error to each, and at the end fails as a runtime error
// would. Each change of the run panel's screen is counted in window.changes:
// nodes added, nodes removed and texts changed in place.
window.programScript = function () {
  let runs = 0;
  return function createProgram(options) {
    runs += 1;
    const run = runs;
    const write = (fd, text) => options.write(fd, new TextEncoder().encode(text));
    return Promise.resolve({callMain() {
      try {
        write(1, run < 3 ? 'Początek\n' : 'Inny początek\n');
        for (;;) {
          write(1, 'Podaj: ');
          if (options.read(100).length === 0) {
            break;
          }
          write(2, 'ok\n');
        }
      } catch (thrown) {
        options.quit(1, thrown);
        return 1;
      }
      throw new Error('koniec');
    }});
  };
};
window.changes = [];
new MutationObserver((records) => {
  const counted = {added: 0, removed: 0, changed: 0};
  for (const record of records) {
    counted.added += record.addedNodes.length;
    counted.removed += record.removedNodes.length;
    counted.changed += record.type === 'characterData';
  }
  window.changes.push(counted);
}).observe(document.querySelector('.run-screen'),
  {childList: true, characterData: true, subtree: true});
