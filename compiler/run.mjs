// Runs a program that the in-page compiler built under node, through the
// project's own WASI host (wasi.mjs), as a native program runs at a pipe:
// standard input, standard output and standard error are the process's
// own, byte for byte, and the exit status is the program's.
//
//   node run.mjs [--pieces <n>] <program.wasm>
//
// --pieces n serves standard input at most n bytes per read, as a pipe
// whose writer is slow hands it over. A C++ exception that leaves main, and
// a trap, end with status 134 as an abort does natively, with a line on
// standard error saying which.
import fs from 'node:fs';
import {runProgram} from './wasi.mjs';

const args = process.argv.slice(2);
let pieces = Infinity;
if (args[0] === '--pieces') {
  pieces = Number(args[1]);
  args.splice(0, 2);
}
if (args.length !== 1 || !(pieces > 0)) {
  process.stderr.write('usage: node run.mjs [--pieces <n>] <program.wasm>\n');
  process.exit(2);
}

const input = fs.readFileSync(0);
let position = 0;

function writeAll(fd, bytes) {
  let done = 0;
  while (done < bytes.length) {
    done += fs.writeSync(fd, bytes, done, bytes.length - done);
  }
}

const module = new WebAssembly.Module(fs.readFileSync(args[0]));
const result = runProgram(module, {
  read(max) {
    const bytes = input.subarray(position, position + Math.min(max, pieces));
    position += bytes.length;
    return bytes;
  },
  write: writeAll,
  args: ['program'],
});
if (result.stop === 'exception') {
  writeAll(2, Buffer.from('terminate called after throwing an exception that nothing caught\n'));
} else if (result.stop === 'trap') {
  writeAll(2, Buffer.from(`the program stopped at a trap: ${result.message}\n`));
}
process.exitCode = result.status;
