// Starts taking times in the page, from each real click or key's own time
// stamp (when the browser took it in): how long each waited to be handled,
// the time of the last, and when the panel first said it had stopped; read
// back from window.times.
const panel = document.querySelector('.run-panel');
const times = {waited: [], input: null, stopped: null};
window.times = times;
for (const kind of ['click', 'keydown']) {
  document.addEventListener(kind, (event) => {
    times.waited.push(performance.now() - event.timeStamp);
    times.input = event.timeStamp;
  }, true);
}
new MutationObserver(() => {
  if (panel.dataset.state === 'stopped' && times.stopped === null) {
    times.stopped = performance.now();
  }
}).observe(panel, {attributes: true});
