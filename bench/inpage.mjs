// Times the in-page compiler under node beside native g++ on the same
// files: for a printf program and an iostream one, compile and link cold
// (the first in a fresh node process, after the compiler loads) and warm
// (the same again in that process, as a page compiles the learner's next
// try), and g++ with the same options. Prints one Markdown table; a
// benchmark, not a test: it fails only when something cannot be compiled.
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

if (options.program) {
  const files = {};
  for (const source of sources(options.program)) {
    files[source] = new Uint8Array(fs.readFileSync(path.join(root, source)));
  }
  const start = process.hrtime.bigint();
  const toolchain = await loadToolchain(pathToFileURL(`${path.join(options.build, 'compiler')}/`));
  const load = seconds(start);
  const times = [];
  for (let i = 0; i <= runs; i += 1) {
    const begin = process.hrtime.bigint();
    const result = await compileProgram(toolchain, {files, main: sources(options.program)[0],
                                                    warnings, werror: true});
    times.push(seconds(begin));
    if (result.status !== 0) {
      process.stderr.write(result.messages);
      process.exit(1);
    }
  }
  process.stdout.write(JSON.stringify({load, cold: times[0], warm: median(times.slice(1)),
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
  rows.push([name, style, inpage.load, inpage.cold, inpage.warm, median(native),
             inpage.warm / median(native), inpage.rss / 2 ** 30]);
}
fs.rmSync(work, {recursive: true, force: true});

const fixed = (value, digits) => value.toFixed(digits);
process.stdout.write(`node ${process.version}, ${os.cpus().length} cores, ${runs} warm runs\n\n` +
  '| program | output | compiler loaded | compile+link cold | warm (median) | ' +
  'g++ (median) | warm / g++ | peak memory |\n|---|---|---|---|---|---|---|---|\n');
for (const [name, style, load, cold, warm, native, ratio, rss] of rows) {
  process.stdout.write(`| \`${name}\` | ${style} | ${fixed(load, 2)} s | ${fixed(cold, 2)} s | ` +
                       `${fixed(warm, 2)} s | ${fixed(native, 2)} s | ${fixed(ratio, 1)} | ` +
                       `${fixed(rss, 2)} GiB |\n`);
}
