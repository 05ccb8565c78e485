// Makes the in-page compiler's files of the catalogue from the prepared
// compiler (compiler/prepare.mjs): what a page opened from disk can load.
//
//   node make_compiler.mjs --compiler <prepared folder> --esbuild <esbuild's API>
//                          --out <folder>
//
// A page from disk can neither fetch a file nor start a worker from a
// module, so everything comes as classic scripts: compiler.js holds the
// sources of the two workers (the compiler's, bundled with esbuild from
// the package's ES module and the project's own, and the WASI host that
// runs what it builds) as strings, for a Worker made from a Blob; each
// compiler-<n>.js holds a piece of the base64 of a gzip of one of the
// compiler's files, which the page decodes with fetch('data:…') and
// DecompressionStream. files.json lists the pieces and their sizes, for
// the page to say how much it loads.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {fileURLToPath, pathToFileURL} from 'node:url';
import {parseArgs} from 'node:util';

const {values: options} = parseArgs({options: {
  compiler: {type: 'string'}, esbuild: {type: 'string'}, out: {type: 'string'},
}});
if (!options.compiler || !options.esbuild || !options.out) {
  process.stderr.write('usage: node make_compiler.mjs --compiler <folder> --esbuild <path> ' +
                       '--out <folder>\n');
  process.exit(2);
}
const esbuild = await import(pathToFileURL(path.resolve(options.esbuild)).href);
const here = path.dirname(fileURLToPath(import.meta.url));
const compiler = path.resolve(options.compiler);
const out = path.resolve(options.out);
fs.rmSync(out, {recursive: true, force: true});
fs.mkdirSync(out, {recursive: true});

// The files of the compiler its bundle fetches, by the names it asks for.
const FILES = fs.readdirSync(compiler).filter((name) => name.endsWith('.wasm') ||
                                                        name === 'llvm-resources.tar').sort();
// The base64 of a piece: small enough that the page's progress moves.
const PIECE = 4 * 1024 * 1024;

// A classic script of an ES module and what it imports, with the package's
// bundle under the name 'in-page-compiler'. The bundle asks for its files
// relative to its own URL, which a worker made from a Blob has none of:
// any URL does, as served_files.mjs serves them by name.
async function classic(entry, globalName) {
  const result = await esbuild.build({
    entryPoints: [entry], bundle: true, write: false, format: 'iife', globalName,
    platform: 'browser', target: 'es2022', logLevel: 'warning',
    alias: {'in-page-compiler': path.join(compiler, 'bundle.js')},
    define: {'import.meta.url': '"file:///in-page-compiler/"'},
    external: ['node:*'],
  });
  return result.outputFiles[0].text;
}

const workers = {
  compile: await classic(path.join(here, 'run', 'compile_worker.mjs')),
  wasi: await classic(path.join(here, '..', 'compiler', 'wasi.mjs'), 'wasiHost'),
};
fs.writeFileSync(path.join(out, 'compiler.js'),
                 `var compilerWorkers = ${JSON.stringify(workers)};\n`);

const pieces = [];
let bytes = 0;
for (const name of FILES) {
  const data = fs.readFileSync(path.join(compiler, name));
  const base64 = zlib.gzipSync(data, {level: 9}).toString('base64');
  const count = Math.ceil(base64.length / PIECE);
  for (let i = 0; i < count; i += 1) {
    const file = `compiler-${pieces.length + 1}.js`;
    const text = base64.slice(i * PIECE, (i + 1) * PIECE);
    fs.writeFileSync(path.join(out, file),
                     `compilerPiece(${JSON.stringify(name)}, ${i}, ${count}, "${text}");\n`);
    const size = fs.statSync(path.join(out, file)).size;
    pieces.push({file, name, size});
    bytes += size;
  }
}
bytes += fs.statSync(path.join(out, 'compiler.js')).size;
fs.writeFileSync(path.join(out, 'files.json'), `${JSON.stringify({pieces, bytes}, null, 1)}\n`);
process.stdout.write(`in-page compiler: ${pieces.length} pieces, ${bytes} bytes\n`);
