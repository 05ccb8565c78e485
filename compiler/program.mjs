// Compiles and links one program of the collection with the in-page
// compiler, as the lane under node and the pages do: C++17, the warnings
// every native build uses, and WebAssembly's exceptions, so that a throw
// and its catch work as natively.
import {runTool, treeAt} from './toolchain.mjs';

// Where the program's files are in the compiler's file system: under /src,
// each at its path from the source root, as in the repository.
export const SOURCE_ROOT = '/src';

// The file system of the compiler skips "..", which would make
// `#include "../statistics.hpp"` look in the program's own folder. Clang's
// own overlay of /src onto itself resolves each path first, so ".." climbs
// as natively, and a header that is not there is still missing.
const OVERLAY = JSON.stringify({
  'version': 0,
  'case-sensitive': 'true',
  'roots': [{'type': 'directory-remap', 'name': SOURCE_ROOT, 'external-contents': SOURCE_ROOT}],
});

// The options of every compile: the standard, the optimisation of the
// native Release build, and exceptions in the form node 18 and 20 and
// Chromium all run (the legacy encoding, the compiler's default).
export const COMPILE_OPTIONS = ['-std=c++17', '-O2', '-fwasm-exceptions'];

// The object that gives standard output the buffer it has natively at a
// pipe (pipe_buffer.cpp), which prepare.mjs puts in the compiler's /usr and
// every program links.
export const PIPE_BUFFER = '/usr/lib/wasm32-wasip1/pipe-buffer.o';

// compileProgram(toolchain, {files, main, warnings, werror})
//
// files maps each path from the source root to its bytes, main is the path
// of the main source among them, warnings the warning options of the native
// build (the manifest's), werror whether a warning fails. Returns {status,
// wasm, messages, depends}: clang's exit status, the program's module
// (null when it failed), what clang wrote, and the paths from the source
// root of the program's files that the compile read.
export async function compileProgram(toolchain, {files, main, warnings, werror}) {
  const tree = {'overlay.yaml': new TextEncoder().encode(OVERLAY), 'out': {}};
  const src = {};
  for (const [name, bytes] of Object.entries(files)) {
    let node = src;
    const parts = name.split('/');
    for (const part of parts.slice(0, -1)) {
      node[part] = node[part] || {};
      node = node[part];
    }
    node[parts[parts.length - 1]] = bytes;
  }
  tree[SOURCE_ROOT.slice(1)] = src;
  const args = ['-ivfsoverlay', '/overlay.yaml', ...COMPILE_OPTIONS, ...warnings,
                ...(werror ? ['-Werror'] : []), '-MD', '-MF', '/out/program.d',
                `${SOURCE_ROOT}/${main}`, PIPE_BUFFER, '-o', '/out/program.wasm'];
  const result = await runTool(toolchain, 'clang++', args, tree);
  const wasm = result.status === 0 ? treeAt(result.files, 'out/program.wasm') : null;
  const depends = [];
  const depfile = result.status === 0 ? treeAt(result.files, 'out/program.d') : undefined;
  if (depfile instanceof Uint8Array) {
    const text = new TextDecoder().decode(depfile).replace(/\\\n/g, ' ');
    for (const word of text.split(/\s+/).slice(1)) {
      if (word.startsWith(`${SOURCE_ROOT}/`)) {
        depends.push(word.slice(SOURCE_ROOT.length + 1));
      }
    }
  }
  return {status: result.status, wasm, messages: result.messages, depends};
}
