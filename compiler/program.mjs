// Compiles and links one program of the collection with the in-page
// compiler, as the lane under node and the pages do: C++17, the warnings
// every native build uses, and WebAssembly's exceptions, so that a throw
// and its catch work as natively.
import {runTool, treeAt} from './toolchain.mjs';
import {preambleOf} from './preamble.mjs';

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

// Where a precompiled header of the preamble's includes and its header are
// put for a compile. No source is under it: a message that names it comes
// from the precompiled header.
const PRECOMPILED = '/precompiled';

// Lays the program's files out under the source root, beside the overlay.
function programTree(files) {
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
  return tree;
}

// Returns the precompiled header of a preamble's header text made with the
// options of the program's compile, from the cache or made now ({pch,
// made}), or {pch: null} when it cannot be made: clang fails or says
// anything at all (a deprecated header's warning, which the compile
// without it would say, among them).
async function precompiled(toolchain, preambles, header, options) {
  const key = JSON.stringify([header, options]);
  const kept = preambles.get(key);
  if (kept !== undefined) {
    return {pch: kept.pch, made: false};
  }
  let pch = null;
  try {
    const tree = {'overlay.yaml': new TextEncoder().encode(OVERLAY),
                  [PRECOMPILED.slice(1)]: {'includes.hpp': new TextEncoder().encode(header)}};
    // The templates that the headers themselves use are instantiated once,
    // in the precompiled header, rather than at the end of every compile
    // that takes it (0.2 s of grades_raw's 0.6 s): they involve only the
    // headers' own types, so no declaration of the program could take part
    // in them. Written to standard output: 13 MB written into the
    // package's file system take about 3 s more than the header takes to
    // compile.
    const result = await runTool(toolchain, 'clang++', [
      ...options, '-fpch-instantiate-templates', '-x', 'c++-header', `${PRECOMPILED}/includes.hpp`,
      '-o', '-'], tree, {output: true});
    if (result.status === 0 && result.messages.length === 0 && result.output.length > 0) {
      pch = result.output;
    }
  } catch {
    pch = null;
  }
  preambles.set(key, {pch});
  return {pch, made: true};
}

// compileProgram(toolchain, {files, main, warnings, werror, preambles})
//
// files maps each path from the source root to its bytes, main is the path
// of the main source among them, warnings the warning options of the native
// build (the manifest's), werror whether a warning fails. With preambles (a
// Preambles of preamble.mjs, kept from one compile to the next), a main
// source whose preamble includes standard headers is compiled with the
// precompiled header of those includes, made the first time. Returns
// {status, wasm, messages, depends, preamble}: clang's exit status, the
// program's module (null when it failed), what clang wrote, the paths from
// the source root of the program's files that the compile read, and how
// the preamble was compiled: 'none' (no preamble, or no preambles given),
// 'made' (its precompiled header made for this compile), 'used' (made
// before) or 'without' (compiled without it, as below).
export async function compileProgram(toolchain, {files, main, warnings, werror, preambles}) {
  const options = ['-ivfsoverlay', '/overlay.yaml', ...COMPILE_OPTIONS, ...warnings,
                   ...(werror ? ['-Werror'] : [])];
  // The dependency file lists the program's own files (-MMD), all that is
  // kept of it: every standard header too (-MD) costs 0.25 s where they
  // come from a precompiled header, which clang then looks each one up for.
  const args = [...options, '-MMD', '-MF', '/out/program.d', `${SOURCE_ROOT}/${main}`,
                PIPE_BUFFER, '-o', '/out/program.wasm'];
  const header = preambles ? preambleOf(new TextDecoder().decode(files[main])) : null;
  let preamble = 'none';
  let result = null;
  if (header !== null) {
    preamble = 'without';
    const {pch, made} = await precompiled(toolchain, preambles, header, options);
    if (pch !== null) {
      const tree = programTree(files);
      tree[PRECOMPILED.slice(1)] = {'includes.hpp': new TextEncoder().encode(header),
                                    'includes.pch': pch};
      try {
        result = await runTool(toolchain, 'clang++',
                               ['-include-pch', `${PRECOMPILED}/includes.pch`, ...args], tree);
      } catch {
        result = null;
      }
      // Whatever goes wrong with the precompiled header, the program is
      // compiled without it, so that it compiles to what it would and gets
      // the messages it would: where clang's messages name the header (an
      // error inside a standard header, shown with the lines that included
      // it, which pass through the precompiled header's own; or clang
      // refusing the precompiled header), they are not the program's own.
      if (result !== null && new TextDecoder().decode(result.messages).includes(`${PRECOMPILED}/`)) {
        result = null;
      }
      if (result !== null) {
        preamble = made ? 'made' : 'used';
      }
    }
  }
  if (result === null) {
    result = await runTool(toolchain, 'clang++', args, programTree(files));
  }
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
  return {status: result.status, wasm, messages: result.messages, depends, preamble};
}
