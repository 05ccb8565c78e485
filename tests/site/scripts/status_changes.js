// Records the run panel's status text each time it changes, in
// window.statusChanges.
const status = document.querySelector('.run-status');
window.statusChanges = [];
new MutationObserver(() => window.statusChanges.push(status.textContent))
  .observe(status, {childList: true, characterData: true, subtree: true});
