// Compiles one source with the in-page compiler three times, as the page
// does: without the precompiled header of its includes, then twice with the
// same kept precompiled headers (the first compile makes it, the second
// takes it), and fails unless all three give the same status, the same
// messages and the same module, the preamble was compiled as expected, and
// the messages name the expected line of the source (or are empty).
//
//   node compare_preamble.mjs --compiler <folder> --manifest <manifest.tsv>
//        --source <file> --preamble <made|none|without> --status <n>
//        [--line <n>] [--werror]
//
// The source is a path from the source root; the warnings are the manifest's.
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import {parseArgs} from 'node:util';
import {loadToolchain} from '../../compiler/toolchain.mjs';
import {compileProgram, SOURCE_ROOT} from '../../compiler/program.mjs';
import {Preambles} from '../../compiler/preamble.mjs';
import {manifestRecords, manifestList} from '../../compiler/manifest.mjs';

const {values: options} = parseArgs({options: {
  compiler: {type: 'string'}, manifest: {type: 'string'}, source: {type: 'string'},
  preamble: {type: 'string'}, status: {type: 'string'}, line: {type: 'string'},
  werror: {type: 'boolean', default: false},
}});
const root = path.dirname(path.dirname(path.dirname(fileURLToPath(import.meta.url))));
const manifest = fs.readFileSync(options.manifest, 'utf8');
const program = {
  files: {[options.source]: new Uint8Array(fs.readFileSync(path.join(root, options.source)))},
  main: options.source,
  warnings: manifestList(manifestRecords(manifest, 'build')[0].warnings),
  werror: options.werror,
};
const toolchain = await loadToolchain(pathToFileURL(`${path.resolve(options.compiler)}/`));

const without = await compileProgram(toolchain, program);
const preambles = new Preambles();
const first = await compileProgram(toolchain, {...program, preambles});
const second = await compileProgram(toolchain, {...program, preambles});

const problems = [];
const text = (bytes) => new TextDecoder().decode(bytes);
const same = (a, b) => a === b || (a !== null && b !== null && Buffer.from(a).equals(Buffer.from(b)));
const expected = {made: ['made', 'used'], none: ['none', 'none'], without: ['without', 'without']};
if (!(options.preamble in expected)) {
  problems.push(`no such way to compile a preamble: ${options.preamble}`);
} else {
  for (const [result, want, which] of [[first, expected[options.preamble][0], 'first'],
                                       [second, expected[options.preamble][1], 'second']]) {
    if (result.preamble !== want) {
      problems.push(`the ${which} compile with kept headers compiled the preamble '${result.preamble}', ` +
                    `not '${want}'`);
    }
    if (result.status !== without.status) {
      problems.push(`the ${which} compile's status is ${result.status}, without it ${without.status}`);
    }
    if (text(result.messages) !== text(without.messages)) {
      problems.push(`the ${which} compile's messages differ; with the header:\n${text(result.messages)}` +
                    `\nwithout it:\n${text(without.messages)}`);
    }
    if (!same(result.wasm, without.wasm)) {
      problems.push(`the ${which} compile's module differs from the one compiled without it`);
    }
  }
}
if (String(without.status) !== options.status) {
  problems.push(`the status is ${without.status}, not ${options.status}`);
}
const where = `${SOURCE_ROOT}/${options.source}:${options.line}:`;
if (options.line && !text(without.messages).includes(where)) {
  problems.push(`the messages name no ${where}:\n${text(without.messages)}`);
}
if (!options.line && without.messages.length !== 0) {
  problems.push(`the source compiles with messages:\n${text(without.messages)}`);
}
for (const problem of problems) {
  process.stdout.write(`${options.source}: ${problem}\n`);
}
process.exitCode = problems.length === 0 ? 0 : 1;
