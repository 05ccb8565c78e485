// The run panel's screen by kind: the text of its standard output, of its
// standard error and of the echoed input, in that order.
const screen = document.querySelector('.run-screen');
return ['out', 'err', 'echo'].map((kind) =>
  [...screen.querySelectorAll('.run-' + kind)].map((e) => e.textContent).join(''));
