// Holds back the loading of the page's program: the run panel loads the
// program's script by a <script> element that it appends to the head, and
// the first such element is kept aside, unloaded, until
// window.releaseProgramScript() appends it. Until then the panel stays as
// Run leaves it before its program loads, however slow or quick the
// machine.
const head = document.head;
const append = head.appendChild.bind(head);
let held = null;
head.appendChild = (node) => {
  if (held === null && node instanceof HTMLScriptElement) {
    held = node;
    return node;
  }
  return append(node);
};
window.releaseProgramScript = () => {
  head.appendChild = append;
  append(held);
};
