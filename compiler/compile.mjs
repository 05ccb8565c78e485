// Compiles one program of the build's manifest, or one source file, with
// the prepared in-page compiler (prepare.mjs) and the warnings the manifest
// carries, and writes its module and a dependency file for ninja.
//
//   node compile.mjs --compiler <folder> --manifest <manifest.tsv>
//                    (--program <name> | --source <file>) --output <module.wasm>
//                    [--root <folder>] [--werror] [--no-preamble | --require-preamble]
//
// A program's sources are those the manifest names, a source is one file;
// both are paths from the root, the source root (the folder above this one)
// unless --root names another that holds them at the same paths. Clang's
// messages go to standard error; a failed compile exits with clang's status
// and writes no module. A main source that starts with includes of standard
// headers is compiled with a precompiled header of them (preamble.mjs), as
// the page compiles it, unless --no-preamble; --require-preamble fails when
// such a source was compiled without one, so that the lane's cases run on
// what the precompiled header compiled.
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import {parseArgs} from 'node:util';
import {loadToolchain} from './toolchain.mjs';
import {compileProgram} from './program.mjs';
import {Preambles} from './preamble.mjs';
import {manifestRecords, manifestList} from './manifest.mjs';

const {values: options} = parseArgs({options: {
  compiler: {type: 'string'}, manifest: {type: 'string'}, program: {type: 'string'},
  source: {type: 'string'}, output: {type: 'string'}, root: {type: 'string'},
  werror: {type: 'boolean', default: false},
  'no-preamble': {type: 'boolean', default: false},
  'require-preamble': {type: 'boolean', default: false},
}});
if (!options.compiler || !options.manifest || !options.output ||
    !options.program === !options.source ||
    (options['no-preamble'] && options['require-preamble'])) {
  process.stderr.write('usage: node compile.mjs --compiler <folder> --manifest <manifest.tsv> ' +
                       '(--program <name> | --source <file>) --output <module.wasm> ' +
                       '[--root <folder>] [--werror] [--no-preamble | --require-preamble]\n');
  process.exit(2);
}
const root = options.root ?? path.dirname(path.dirname(fileURLToPath(import.meta.url)));
const output = options.output;

const manifest = fs.readFileSync(options.manifest, 'utf8');
const build = manifestRecords(manifest, 'build')[0];
if (!build) {
  process.stderr.write(`compile.mjs: ${options.manifest} has no build record\n`);
  process.exit(2);
}
let sources = [options.source];
if (options.program) {
  const record = manifestRecords(manifest, 'program').find((entry) => entry.name === options.program);
  if (!record) {
    process.stderr.write(`compile.mjs: ${options.manifest} has no program ${options.program}\n`);
    process.exit(2);
  }
  sources = manifestList(record.sources);
}
const files = {};
for (const source of sources) {
  files[source] = new Uint8Array(fs.readFileSync(path.join(root, source)));
}
const toolchain = await loadToolchain(pathToFileURL(`${path.resolve(options.compiler)}/`));
const result = await compileProgram(toolchain, {
  files,
  main: sources[0],
  warnings: manifestList(build.warnings),
  werror: options.werror,
  preambles: options['no-preamble'] ? undefined : new Preambles(),
});
process.stderr.write(result.messages);
if (result.status !== 0) {
  process.exitCode = result.status;
} else if (options['require-preamble'] && result.preamble === 'without') {
  process.stderr.write(`compile.mjs: ${sources[0]} was compiled without the precompiled header ` +
                       'of its includes\n');
  process.exitCode = 1;
} else {
  fs.writeFileSync(output, result.wasm);
  // ninja's reading of a dependency file: \ before a space or #, $ doubled
  const escape = (file) => file.replace(/\$/g, '$$$$').replace(/([ #])/g, '\\$1');
  const depends = result.depends.map((file) => escape(path.join(root, path.normalize(file))));
  fs.writeFileSync(`${output}.d`, `${escape(output)}: ${depends.join(' ')}\n`);
}
