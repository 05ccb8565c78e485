// The width and height of the first element the selector finds, as laid out.
const box = document.querySelector(arguments[0]).getBoundingClientRect();
return [box.width, box.height];
