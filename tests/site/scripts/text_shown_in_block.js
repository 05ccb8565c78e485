// Where the text arguments[1] shows inside the block arguments[0]: the right
// edge and width of the last box of its last line, the block's right edge,
// and whether the block or the page scrolls sideways; null where the text is
// not in the block.
const [block, wanted] = arguments;
const walker = document.createTreeWalker(block, NodeFilter.SHOW_TEXT);
while (walker.nextNode()) {
  const at = walker.currentNode.data.indexOf(wanted);
  if (at < 0) {
    continue;
  }
  const range = document.createRange();
  range.setStart(walker.currentNode, at);
  range.setEnd(walker.currentNode, at + wanted.length);
  const end = range.getClientRects();
  const box = block.getBoundingClientRect();
  const last = end[end.length - 1];
  return {right: last.right, width: last.width, boxRight: box.right,
    scrolls: block.scrollWidth > block.clientWidth,
    pageScrolls: document.documentElement.scrollWidth > innerWidth};
}
return null;
