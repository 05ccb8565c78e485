// Each source listing's lines as laid out: for each line its number's text
// and box (top, bottom, right), and the boxes of the code after the number
// (top, left, bottom), empty for an empty line.
return [...document.querySelectorAll('.source')].map((listing) =>
  [...listing.querySelectorAll('.code-line')].map((line) => {
    const number = line.querySelector('.line-number');
    const code = document.createRange();
    code.setStartAfter(number);
    code.setEnd(line, line.childNodes.length);
    const pieces = [...code.getClientRects()].filter((r) => r.width > 0 && r.height > 0);
    const box = number.getBoundingClientRect();
    return {number: number.textContent, top: box.top, bottom: box.bottom, right: box.right,
      pieces: pieces.map((r) => ({top: r.top, left: r.left, bottom: r.bottom}))};
  }));
