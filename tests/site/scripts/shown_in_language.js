// What the first element that the selector arguments[0] picks says, and
// the language that it and its ancestors declare (the nearest lang). What
// it says is, by arguments[1]: 'text', its text; '::after', the content
// that the stylesheet draws after it; any other name, that attribute.
const [selector, what] = arguments;
const element = document.querySelector(selector);
let said;
if (what === 'text') {
  said = element.textContent;
} else if (what === '::after') {
  said = getComputedStyle(element, '::after').content;
} else {
  said = element.getAttribute(what);
}
return [said, element.closest('[lang]').lang];
