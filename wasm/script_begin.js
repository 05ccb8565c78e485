// The start of every program script (em++'s --extern-pre-js; the end is
// wasm/script_end.js): the whole script is the body of one function,
// programScript, which returns createProgram. A page can then start the same
// script again in a Worker from its own text (programScript.toString()): a
// page opened from disk can neither fetch its files nor import them into a
// worker, but the script it has loaded carries its text with it.
var programScript = function () {
