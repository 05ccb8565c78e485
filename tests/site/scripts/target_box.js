// The box of the element arguments[0]: its width, height, left and right
// edges, and whether it lies inside the window's width.
const r = arguments[0].getBoundingClientRect();
return {width: r.width, height: r.height, left: r.left, right: r.right,
  inside: r.left >= 0 && r.right <= innerWidth};
