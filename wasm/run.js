// Runs a program built with em++ (wasm/streams.js) under Node as a
// native program runs at a terminal's pipe: standard input, standard output
// and standard error are the process's own, byte for byte, and the exit
// status is the program's.
//
//   node run.js <program.js>
//
// A program stopped by the runtime (an uncaught exception, an abort) writes
// the runtime's message to standard error and exits with status 134, as a
// native program that aborts does at a shell.
'use strict';
const fs = require('fs');
const path = require('path');

const create = require(path.resolve(process.argv[2]));
const input = fs.readFileSync(0);
let position = 0;
let status = null;

function writeAll(fd, bytes) {
  let done = 0;
  while (done < bytes.length) {
    done += fs.writeSync(fd, bytes, done, bytes.length - done);
  }
}

create({
  write: writeAll,
  read(max) {
    const bytes = input.subarray(position, position + max);
    position += bytes.length;
    return bytes;
  },
  quit(code, thrown) {
    if (thrown && thrown.name === 'ExitStatus') {
      status = code;
      throw thrown;  // unwinds the program, as exit() does
    }
    writeAll(2, Buffer.from(`${thrown}\n`));
    status = 134;
  },
}).then((program) => {
  const returned = program.callMain([]);
  process.exitCode = status === null ? returned : status;
});
