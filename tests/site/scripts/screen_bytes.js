// How many bytes of output (standard output and error, in UTF-8) the run
// panel's screen holds, and how many characters of text the whole page has.
const screen = document.querySelector('.run-screen');
const encoder = new TextEncoder();
const bytes = (selector) => [...screen.querySelectorAll(selector)]
  .reduce((sum, e) => sum + encoder.encode(e.textContent).length, 0);
return {output: bytes('.run-out, .run-err'), page: document.body.textContent.length};
