// Opens the page's editor and puts arguments[0] in place of the text of
// the file arguments[1] (the main source where none is named), as one
// change through its CodeMirror view, as an edit of the learner's is.
// Asynchronous: done once the editor is there.
const [text, path, done] = arguments;
const editor = document.querySelector('.editor');
const edit = editor.querySelector('.editor-edit');
if (!edit.hidden) {
  edit.click();
}
const put = () => {
  if (editor.querySelector('.editor-area').hidden) {
    setTimeout(put, 20);
    return;
  }
  const panel = path === null ? editor.querySelector('.editor-panel')
    : editor.querySelector(`.editor-panel[data-path="${path}"]`);
  const view = window.codeEditor.EditorView.findFromDOM(panel.querySelector('.cm-editor'));
  view.dispatch({changes: {from: 0, to: view.state.doc.length, insert: text}});
  done(null);
};
put();
