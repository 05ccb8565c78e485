// What the page's editor holds: each file's text by its path, the path of
// the file whose panel shows, the line of the cursor in it (from 1) and
// its offset, and whether its editor has the focus.
const files = {};
let shown = null;
for (const panel of document.querySelectorAll('.editor-panel')) {
  const view = window.codeEditor.EditorView.findFromDOM(panel.querySelector('.cm-editor'));
  const path = panel.dataset.path;
  files[path] = view.state.doc.toString();
  if (!panel.hidden) {
    const head = view.state.selection.main.head;
    shown = {path, line: view.state.doc.lineAt(head).number, offset: head,
             focused: view.hasFocus};
  }
}
return {files, shown};
