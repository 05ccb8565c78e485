// The words of the README's table cells that break across lines, letter by
// letter (a word on two line boxes; after a hyphen a line may break), whether
// each of its wide blocks (a table or a block of commands wider than its
// room) scrolls inside itself, and by how many pixels the page is wider than
// the window.
const broken = [];
for (const cell of document.querySelectorAll('.readme td, .readme th')) {
  const walker = document.createTreeWalker(cell, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    for (const word of node.data.matchAll(/[^\s-]+/g)) {
      const range = document.createRange();
      range.setStart(node, word.index);
      range.setEnd(node, word.index + word[0].length);
      if (range.getClientRects().length > 1) {
        broken.push(word[0]);
      }
    }
  }
}
const wide = [...document.querySelectorAll('.readme table, .readme pre')]
  .filter((block) => block.scrollWidth > block.clientWidth);
return [broken, wide.map((block) => getComputedStyle(block).overflowX === 'auto'),
  document.documentElement.scrollWidth - window.innerWidth];
