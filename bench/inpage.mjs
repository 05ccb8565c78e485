// Times the in-page compiler under node beside native g++ on the same
// files: for a printf program and an iostream one, compile and link cold
// (the first in a fresh node process, after the compiler loads) and warm
// (the same again in that process, as a page compiles the learner's next
// try), both without the precompiled header of the program's includes;
// then with it, as the page compiles: the first compile, which makes it,
// the same program again and the program edited below its includes, which
// take it; and g++ with the same options. Prints one Markdown table; a
// benchmark, not a test: it fails only when something cannot be compiled,
// or the precompiled header was not made and then taken.
//
//   node bench/inpage.mjs [--build <folder>] [--runs <n>]
//
// The build folder (build/inpage unless given) is one of the inpage
// preset, whose compiler (compiler/prepare.mjs) and manifest it takes.
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import {parseArgs} from 'node:util';
import {loadToolchain} from '../compiler/toolchain.mjs';
import {compileProgram, COMPILE_OPTIONS} from '../compiler/program.mjs';
import {manifestRecords, manifestList} from '../compiler/manifest.mjs';
import {Preambles} from '../compiler/preamble.mjs';

const root = path.dirname(path.dirname(fileURLToPath(import.meta.url)));
const {values: options} = parseArgs({options: {
  build: {type: 'string', default: path.join(root, 'build', 'inpage')},
  runs: {type: 'string', default: '5'},
  program: {type: 'string'},  // the child's part: one program, as JSON
}});
const runs = Number(options.runs);
const manifest = fs.readFileSync(path.join(options.build, 'manifest.tsv'), 'utf8');
const warnings = manifestList(manifestRecords(manifest, 'build')[0].warnings);
const PROGRAMS = [['rectangle', 'printf'], ['grades_raw', 'iostream']];

function sources(name) {
  const record = manifestRecords(manifest, 'program').find((entry) => entry.name === name);
  return manifestList(record.sources);
}

const seconds = (start) => Number(process.hrtime.bigint() - start) / 1e9;
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

// The program edited as a learner edits it, below its includes: a statement
// more at the start of main.
function edited(bytes) {
  const text = new TextDecoder().decode(bytes);
  const changed = text.replace('int main() {', 'int main() {\n    const volatile int zmiana = 1;\n' +
                               '    static_cast<void>(zmiana);');
  if (changed === text) {
    throw new Error('the program has no "int main() {" to edit');
  }
  return new TextEncoder().encode(changed);
}

if (options.program) {
  const main = sources(options.program)[0];
  const files = {};
  for (const source of sources(options.program)) {
    files[source] = new Uint8Array(fs.readFileSync(path.join(root, source)));
  }
  const start = process.hrtime.bigint();
  const toolchain = await loadToolchain(pathToFileURL(`${path.join(options.build, 'compiler')}/`));
  const load = seconds(start);
  // Times one compile, which must succeed and compile the preamble as said.
  const preambles = new Preambles();
  const compile = async (sourceFiles, withHeader, expected) => {
    const begin = process.hrtime.bigint();
    const result = await compileProgram(toolchain, {files: sourceFiles, main, warnings, werror: true,
                                                    preambles: withHeader ? preambles : undefined});
    const time = seconds(begin);
    if (result.status !== 0 || result.preamble !== expected) {
      process.stderr.write(result.messages);
      process.stderr.write(`${options.program}: status ${result.status}, its preamble ` +
                           `${result.preamble}, not ${expected}\n`);
      process.exit(1);
    }
    return time;
  };
  const times = [];
  for (let i = 0; i <= runs; i += 1) {
    times.push(await compile(files, false, 'none'));
  }
  const first = await compile(files, true, 'made');
  const again = [];
  const changed = [];
  const editedFiles = {...files, [main]: edited(files[main])};
  for (let i = 0; i < runs; i += 1) {
    again.push(await compile(files, true, 'used'));
    changed.push(await compile(editedFiles, true, 'used'));
  }
  process.stdout.write(JSON.stringify({load, cold: times[0], warm: median(times.slice(1)), first,
                                       again: median(again), edited: median(changed),
                                       rss: process.resourceUsage().maxRSS * 1024}));
  process.exit(0);
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'inpage-bench-'));
const rows = [];
for (const [name, style] of PROGRAMS) {
  const child = spawnSync(process.execPath, [fileURLToPath(import.meta.url), '--build',
                                             options.build, '--runs', String(runs),
                                             '--program', name], {encoding: 'utf8'});
  if (child.status !== 0) {
    process.stderr.write(child.stderr);
    process.exit(1);
  }
  const inpage = JSON.parse(child.stdout);
  const native = [];
  for (let i = 0; i < runs; i += 1) {
    const begin = process.hrtime.bigint();
    const gxx = spawnSync('g++', [...COMPILE_OPTIONS.filter((option) => option.startsWith('-std') ||
                                                            option.startsWith('-O')),
                                  ...warnings, '-Werror', path.join(root, sources(name)[0]),
                                  '-o', path.join(work, name)], {encoding: 'utf8'});
    native.push(seconds(begin));
    if (gxx.status !== 0) {
      process.stderr.write(gxx.stderr || `g++ failed on ${name}\n`);
      process.exit(1);
    }
  }
  rows.push([name, style, inpage, median(native)]);
}
fs.rmSync(work, {recursive: true, force: true});

const fixed = (value, digits) => value.toFixed(digits);
process.stdout.write(`node ${process.version}, ${os.cpus().length} cores, load average ` +
  `${os.loadavg().map((load) => fixed(load, 1)).join(' ')}, ${runs} warm runs\n\n` +
  '| program | output | compiler loaded | compile+link cold | warm (median) | ' +
  'with the header: first, making it | again (median) | edited (median) | g++ (median) | ' +
  'warm / g++ | again / g++ | peak memory |\n|---|---|---|---|---|---|---|---|---|---|---|---|\n');
for (const [name, style, inpage, native] of rows) {
  const time = (value) => `${fixed(value, 2)} s`;
  process.stdout.write(`| \`${name}\` | ${style} | ${time(inpage.load)} | ${time(inpage.cold)} | ` +
                       `${time(inpage.warm)} | ${time(inpage.first)} | ${time(inpage.again)} | ` +
                       `${time(inpage.edited)} | ${time(native)} | ${fixed(inpage.warm / native, 1)} | ` +
                       `${fixed(inpage.again / native, 1)} | ${fixed(inpage.rss / 2 ** 30, 2)} GiB |\n`);
}
