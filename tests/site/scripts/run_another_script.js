// Presses Run on the page's panel with the program's script at the address
// arguments[0] in place of the page's own.
const panel = document.querySelector('.run-panel');
panel.dataset.script = arguments[0];
panel.querySelector('.run-start').click();
