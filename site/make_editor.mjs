// Makes the pages' code editor, run/codemirror.js: CodeMirror, from the
// npm packages that compiler/package-lock.json pins, and its setup in
// run/code_editor.mjs, bundled by esbuild into one classic script (a page
// opened from disk cannot load ES modules from its folder), whose global
// codeEditor is that module. Minified: it is loaded on "Edit". It starts
// with the licence of each package bundled in it.
//
//   node make_editor.mjs --esbuild <esbuild's API> --modules <node_modules> --out <file>
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import {parseArgs} from 'node:util';

const {values: options} = parseArgs({options: {
  esbuild: {type: 'string'}, modules: {type: 'string'}, out: {type: 'string'},
}});
if (!options.esbuild || !options.modules || !options.out) {
  process.stderr.write('usage: node make_editor.mjs --esbuild <path> --modules <folder> ' +
                       '--out <file>\n');
  process.exit(2);
}
const esbuild = await import(pathToFileURL(path.resolve(options.esbuild)).href);
const here = path.dirname(fileURLToPath(import.meta.url));
const result = await esbuild.build({
  entryPoints: [path.join(here, 'run', 'code_editor.mjs')], bundle: true, minify: true,
  format: 'iife', globalName: 'codeEditor', platform: 'browser', target: 'es2020',
  nodePaths: [path.resolve(options.modules)], write: false, metafile: true,
  legalComments: 'none', logLevel: 'warning',
});
// The packages the bundle took code from, each by its folder in node_modules.
const packages = new Set();
for (const input of Object.keys(result.metafile.inputs)) {
  const found = input.match(/node_modules\/((?:@[^/]+\/)?[^/]+)\//);
  if (found) {
    packages.add(found[1]);
  }
}
const notices = [...packages].sort().map((name) => {
  const folder = path.join(options.modules, name);
  const {version} = JSON.parse(fs.readFileSync(path.join(folder, 'package.json'), 'utf8'));
  const licence = fs.readdirSync(folder).find((file) => /^licen[cs]e/i.test(file));
  const text = licence ? fs.readFileSync(path.join(folder, licence), 'utf8').trim() : '';
  return `${name} ${version}\n\n${text.replaceAll('*/', '* /')}`;
});
fs.writeFileSync(path.resolve(options.out),
                 `/* The code editor of the pages, bundled from these packages:\n\n` +
                 `${notices.join('\n\n')}\n*/\n${result.outputFiles[0].text}`);
