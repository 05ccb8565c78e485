// Run in a new document before its own scripts (CDP's
// Page.addScriptToEvaluateOnNewDocument): keeps in window.scriptsAdded the
// address of every script element the document gets, from its HTML or
// from a script, even one removed once it has run.
window.scriptsAdded = [];
new MutationObserver((records) => {
  for (const record of records) {
    for (const node of record.addedNodes) {
      if (node.nodeName === 'SCRIPT' && node.src) {
        window.scriptsAdded.push(node.src);
      }
    }
  }
}).observe(document, {childList: true, subtree: true});
