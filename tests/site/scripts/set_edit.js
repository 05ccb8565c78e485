// Opens the page's editor and puts arguments[0] in its field in place of
// the program's source, as typing would: the field's input event follows.
// Asynchronous: done once the field is there.
const [text, done] = arguments;
const editor = document.querySelector('.editor');
const field = editor.querySelector('.editor-text');
const edit = editor.querySelector('.editor-edit');
if (!edit.hidden) {
  edit.click();
}
const put = () => {
  if (editor.querySelector('.editor-area').hidden) {
    setTimeout(put, 20);
    return;
  }
  field.value = text;
  field.dispatchEvent(new Event('input'));
  done(null);
};
put();
