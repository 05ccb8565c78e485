// The words of the page's inline commands (code outside a block, holding a
// word after a space that starts with a hyphen) that break across lines, each
// on two line boxes, and how many words were looked at.
const broken = [];
let words = 0;
for (const code of document.querySelectorAll('code')) {
  if (code.closest('pre') || !/\s-/.test(code.textContent)) {
    continue;
  }
  const walker = document.createTreeWalker(code, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    for (const word of node.data.matchAll(/\S+/g)) {
      const range = document.createRange();
      range.setStart(node, word.index);
      range.setEnd(node, word.index + word[0].length);
      words += 1;
      if (range.getClientRects().length > 1) {
        broken.push(word[0]);
      }
    }
  }
}
return [broken, words];
