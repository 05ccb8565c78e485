// Every element shown that scrolls sideways: wider inside than its box, with
// overflow-x auto or scroll.
return [...document.querySelectorAll('*')].filter((e) =>
  e.scrollWidth > e.clientWidth && e.getClientRects().length > 0 &&
  ['auto', 'scroll'].includes(getComputedStyle(e).overflowX));
