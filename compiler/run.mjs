// Runs a program that the in-page compiler built under node, through the
// project's own WASI host (wasi.mjs), as a native program runs at a pipe:
// standard input, standard output and standard error are the process's
// own, byte for byte, and the exit status is the program's.
//
//   node run.mjs [--pieces <n>] [--flushes <file>] <program.wasm>
//
// --pieces n serves standard input at most n bytes per read, as a pipe
// whose writer is slow hands it over. --flushes writes to the file what the
// program wrote to standard output with the mark <flush> where each of its
// writes ended but the last: the points where its output left its buffer,
// as a .flush file marks them. A C++ exception that leaves main, and
// a trap (abort() among them), end with status 134 as an abort does
// natively, with a line of standard error of its own saying which.
import fs from 'node:fs';
import {runProgram} from './wasi.mjs';

const args = process.argv.slice(2);
let pieces = Infinity;
let flushes = null;
while (args[0] === '--pieces' || args[0] === '--flushes') {
  if (args[0] === '--pieces') {
    pieces = Number(args[1]);
  } else {
    flushes = args[1];
  }
  args.splice(0, 2);
}
if (args.length !== 1 || !(pieces > 0) || flushes === undefined) {
  process.stderr.write('usage: node run.mjs [--pieces <n>] [--flushes <file>] <program.wasm>\n');
  process.exit(2);
}
// What each write to standard output wrote, for --flushes.
const written = [];

const input = fs.readFileSync(0);
let position = 0;

// Whether standard error's last byte is a line feed (or nothing is there),
// so that the runner's own line starts a line of its own.
let errorLineEnded = true;

function writeAll(fd, bytes) {
  if (fd === 2 && bytes.length > 0) {
    errorLineEnded = bytes[bytes.length - 1] === 0x0a;
  }
  if (fd === 1 && flushes !== null) {
    written.push(Buffer.from(bytes));
  }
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
const said = {
  exception: 'terminate called after throwing an exception that nothing caught',
  trap: `the program stopped at a trap: ${result.message}` +
    (result.thrown ? ` (the in-page libc++ cannot throw std::${result.thrown})` : ''),
}[result.stop];
if (said) {
  writeAll(2, Buffer.from(`${errorLineEnded ? '' : '\n'}${said}\n`));
}
if (flushes !== null) {
  const mark = Buffer.from('<flush>');
  fs.writeFileSync(flushes, Buffer.concat(written.flatMap((piece, i) => i ? [mark, piece] : [piece])));
}
process.exitCode = result.status;
