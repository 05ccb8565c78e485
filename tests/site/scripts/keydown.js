// Sends the answer field a keydown event with the properties arguments[0]
// (key, code, ctrlKey, ...), as a key pressed there would.
const field = document.querySelector('.run-answer input');
field.dispatchEvent(new KeyboardEvent('keydown',
  Object.assign({bubbles: true, cancelable: true}, arguments[0])));
