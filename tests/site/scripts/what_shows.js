// What of a program's page shows, as the media in force lays it out:
// the cases (by test) and answers whose showing is not what their place
// says (shown, unless inside a closed <details>), how many cases are outside
// a closed <details>, how many notes in a summary disagree with their place
// (a note that a closed one does not print shows only when it is closed),
// how many of those notes show, how many navigation elements and run
// panels show, and how many blocks scroll sideways. checkVisibility() sees
// what a closed <details> hides, which layout alone does not: its content
// keeps its boxes, only skipped.
const shown = (e) => e.checkVisibility() && e.getClientRects().length > 0;
const inClosed = (e) => e.closest('details:not([open])') !== null;
const cases = [...document.querySelectorAll('pre[data-test]')];
const notes = [...document.querySelectorAll('summary .print-only')];
return {
  cases: cases.filter((e) => shown(e) !== !inClosed(e)).map((e) => e.dataset.test),
  answers: [...document.querySelectorAll('details.answer > :not(summary)')]
    .filter((e) => shown(e) !== !inClosed(e)).map((e) => e.textContent),
  printed: cases.length - cases.filter(inClosed).length,
  notes: notes.filter((e) => shown(e) !== inClosed(e)).length,
  noted: notes.filter(shown).length,
  navigation: [...document.querySelectorAll('nav, .run-panel')].filter(shown).length,
  scrolls: [...document.querySelectorAll('pre, .source')]
    .filter((e) => e.scrollWidth > e.clientWidth).length,
};
