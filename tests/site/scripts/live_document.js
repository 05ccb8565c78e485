// The open page as HTML, as its scripts have made it: the doctype, then
// the document element. The styles that scripts put at the start of the
// head (CodeMirror's) are moved after the page's own head, so that the
// charset still comes first, as in the page's file; nothing else moves.
const copy = document.documentElement.cloneNode(true);
const head = copy.querySelector('head');
const charset = head.querySelector('meta[charset]');
for (const style of [...head.children]) {
  if (style === charset) {
    break;
  }
  head.append(style);
}
return `<!DOCTYPE html>\n${copy.outerHTML}`;
