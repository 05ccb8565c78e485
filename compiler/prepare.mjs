// Prepares the compiler that the in-page lane and the pages run: a copy of
// the package's bundle beside a /usr trimmed to what a C++17 console program
// needs, whose libc++abi.a throws and catches exceptions, with the object
// that gives standard output its buffer at a pipe (pipe_buffer.cpp).
//
//   node prepare.mjs <package's gen/> <LLVM runtime sources> <output folder>
//
// The package's sysroot has no exception runtime: its libc++abi.a holds the
// stubs of a library built without exceptions, and there is no libunwind.
// The runtime is built here, with the package's own clang, from the
// libc++abi and libunwind sources at <LLVM runtime sources> (Debian's
// emscripten package carries them in /usr/share/emscripten/system/lib),
// and its objects replace the stubs in libc++abi.a.
import fs from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {loadToolchain, runTool, treeAt, putInTree} from './toolchain.mjs';
import {readTar, writeTar} from './tar.mjs';
import {COMPILE_OPTIONS, PIPE_BUFFER} from './program.mjs';

const [packageDir, sourcesDir, outputDir] = process.argv.slice(2);
if (!outputDir) {
  process.stderr.write('usage: node prepare.mjs <package gen/> <LLVM runtime sources> <output>\n');
  process.exit(2);
}

// What a C++17 console program compiled for wasm32-wasip1 reads and links:
// libc++'s headers (not its C++03 copies), wasi-libc's headers, clang's own
// freestanding headers (not the intrinsics of other processors, nor those
// for CUDA, OpenMP and the like), the start file and the static libraries
// the driver links.
const KEPT = [
  /^include\/c\+\+\/v1\/(?!__cxx03(\/|$))/,
  /^include\/wasm32-wasip1\//,
  /^include\/(?!__clang_|arm_|hexagon_|riscv_|.*intrin)[^/]+\.h$/,
  /^lib\/wasm32-wasip1\/(crt1-command\.o|libc\.a|libc\+\+\.a|libc\+\+abi\.a|libm\.a)$/,
  /^lib\/wasm32-unknown-wasip1\/libclang_rt\.builtins\.a$/,
];

// The runtime's sources, compiled in C++14: libc++ 22 no longer declares
// std::unexpected_handler in C++17, which libc++abi 13 defines.
const RUNTIME_SOURCES = [
  'libcxxabi/src/cxa_exception.cpp',
  'libcxxabi/src/cxa_personality.cpp',
  'libcxxabi/src/stdlib_new_delete.cpp',
  'libunwind/src/Unwind-wasm.c',
];
const RUNTIME_FLAGS = [
  '-O2', '-fwasm-exceptions', '-D__USING_WASM_EXCEPTIONS__', '-DNDEBUG',
  '-D_LIBCXXABI_BUILDING_LIBRARY', '-DLIBCXXABI_NON_DEMANGLING_TERMINATE',
  '-D_LIBCXXABI_HAS_NO_THREADS', '-D_LIBCPP_INLINE_VISIBILITY=_LIBCPP_HIDE_FROM_ABI',
  // a static library: libunwind's dllexport, which it assumes off ELF, has no use
  '-D_LIBUNWIND_DISABLE_VISIBILITY_ANNOTATIONS',
  '-Iruntime/libcxxabi/include', '-Iruntime/libcxxabi/src', '-Iruntime/libunwind/include',
];
// The members of the package's libc++abi.a that the runtime replaces: the
// stubs that abort where an exception would be thrown, and an operator new
// that aborts instead of throwing std::bad_alloc.
const REPLACED = ['cxa_noexception.cpp.obj', 'stdlib_new_delete.cpp.obj'];

// The tag every C++ exception is thrown with, which the compiler refers to
// and the runtime must define: its payload is a pointer to the exception.
const TAG = '.globl __cpp_exception\n.tagtype __cpp_exception i32\n__cpp_exception:\n';

// libc++abi 13's stdlib_new_delete.cpp calls two helpers that libc++ 22
// keeps to itself; this header, included first, gives them.
const ALIGNED_HELPERS = `#include <cstdlib>
namespace std {
inline void* __libcpp_aligned_alloc(std::size_t alignment, std::size_t size) {
    return ::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}
inline void __libcpp_aligned_free(void* pointer) { ::free(pointer); }
}
`;

function fail(message) {
  process.stderr.write(`prepare.mjs: ${message}\n`);
  process.exit(1);
}

// Reads a folder of the sources into a tree of bytes.
function readFolder(folder) {
  const tree = {};
  for (const entry of fs.readdirSync(folder, {withFileTypes: true})) {
    const file = path.join(folder, entry.name);
    if (entry.isDirectory()) {
      tree[entry.name] = readFolder(file);
    } else if (entry.isFile()) {
      tree[entry.name] = new Uint8Array(fs.readFileSync(file));
    }
  }
  return tree;
}

// The runtime's sources as the compiler sees them. libunwind 13's config.h
// knows WebAssembly only under Emscripten's name; it is told that any
// WebAssembly target needs nothing more.
function runtimeTree() {
  const tree = {};
  for (const library of ['libcxxabi', 'libunwind']) {
    for (const part of ['include', 'src']) {
      const folder = path.join(sourcesDir, library, part);
      if (!fs.existsSync(folder)) {
        fail(`${folder} is missing: the runtime's sources come from the Debian package emscripten`);
      }
      putInTree(tree, `runtime/${library}/${part}`, readFolder(folder));
    }
  }
  const config = treeAt(tree, 'runtime/libunwind/src/config.h');
  const text = new TextDecoder().decode(config);
  const adapted = text.replace('#elif defined(__EMSCRIPTEN__)',
                               '#elif defined(__EMSCRIPTEN__) || defined(__wasm__)');
  if (adapted === text) {
    fail('libunwind/src/config.h has no case for Emscripten to extend to WebAssembly');
  }
  putInTree(tree, 'runtime/libunwind/src/config.h', new TextEncoder().encode(adapted));
  putInTree(tree, 'runtime/tag.s', new TextEncoder().encode(TAG));
  putInTree(tree, 'runtime/aligned.h', new TextEncoder().encode(ALIGNED_HELPERS));
  return tree;
}

async function check(result, what) {
  if (result.status !== 0) {
    process.stderr.write(result.messages);
    fail(`${what} failed with status ${result.status}`);
  }
  return result.files;
}

// Returns the package's libc++abi.a with the runtime's objects in place of
// the stubs.
async function buildRuntime(toolchain, libcxxabi) {
  const objects = {};
  for (const source of RUNTIME_SOURCES) {
    const name = path.basename(source).replace(/\.c(pp)?$/, '.o');
    const cxx = source.endsWith('.cpp');
    const args = [...RUNTIME_FLAGS, cxx ? '-std=c++14' : '-std=c11', '-c', `runtime/${source}`,
                  '-o', `objects/${name}`];
    if (source.endsWith('stdlib_new_delete.cpp')) {
      args.unshift('-include', 'runtime/aligned.h');
    }
    const files = await check(await runTool(toolchain, cxx ? 'clang++' : 'clang', args,
                                            runtimeTree()), `compiling ${source}`);
    objects[name] = treeAt(files, `objects/${name}`);
  }
  const tag = await check(await runTool(toolchain, 'clang', ['-c', 'runtime/tag.s', '-o',
                                        'objects/tag.o'], runtimeTree()), 'assembling the tag');
  objects['tag.o'] = treeAt(tag, 'objects/tag.o');

  const unpacked = await check(await runTool(toolchain, 'ar', ['x', 'libc++abi.a'],
                                             {'libc++abi.a': libcxxabi}), 'unpacking libc++abi.a');
  const members = {};
  for (const [name, bytes] of Object.entries(unpacked)) {
    if (name.endsWith('.obj') && !REPLACED.includes(name)) {
      members[name] = bytes;
    }
  }
  for (const name of REPLACED) {
    if (!(name in unpacked)) {
      fail(`the package's libc++abi.a has no ${name} to replace`);
    }
  }
  Object.assign(members, objects);
  const packed = await check(await runTool(toolchain, 'ar', ['rcs', 'out/libc++abi.a',
                                           ...Object.keys(members).sort()], {...members, out: {}}),
                             'packing libc++abi.a');
  return treeAt(packed, 'out/libc++abi.a');
}

// pipe_buffer.cpp, beside this file, as the object every program links.
async function buildPipeBuffer(toolchain) {
  const source = fs.readFileSync(new URL('pipe_buffer.cpp', import.meta.url));
  const files = await check(await runTool(toolchain, 'clang++', [
    ...COMPILE_OPTIONS, '-Wall', '-Wextra', '-Werror', '-c', '/src/pipe_buffer.cpp', '-o',
    '/out/pipe-buffer.o'], {src: {'pipe_buffer.cpp': new Uint8Array(source)}, out: {}}),
                            'compiling pipe_buffer.cpp');
  return treeAt(files, 'out/pipe-buffer.o');
}

const toolchain = await loadToolchain(pathToFileURL(`${path.resolve(packageDir)}/`));
const entries = readTar(new Uint8Array(fs.readFileSync(path.join(packageDir,
                                                                  'llvm-resources.tar'))));
const kept = entries.filter((entry) => !entry.directory && KEPT.some((rule) => rule.test(entry.name)));
const abi = kept.find((entry) => entry.name === 'lib/wasm32-wasip1/libc++abi.a');
if (!abi) {
  fail('the package has no lib/wasm32-wasip1/libc++abi.a');
}
abi.data = await buildRuntime(toolchain, abi.data);
kept.push({name: PIPE_BUFFER.slice('/usr/'.length),
           data: await buildPipeBuffer(toolchain)});

fs.mkdirSync(outputDir, {recursive: true});
const archive = writeTar(kept);
fs.writeFileSync(path.join(outputDir, 'llvm-resources.tar'), archive);
for (const name of fs.readdirSync(packageDir)) {
  if (name === 'bundle.js' || name.endsWith('.wasm')) {
    const target = path.join(outputDir, name);
    fs.rmSync(target, {force: true});
    fs.copyFileSync(path.join(packageDir, name), target);
  }
}
// The bundle is an ES module: node 18 takes a .js file for one only where
// the package.json beside it says so.
fs.writeFileSync(path.join(outputDir, 'package.json'), '{"type": "module"}\n');
const sum = (list) => list.reduce((total, entry) => total + entry.data.length, 0);
process.stdout.write(`/usr: ${kept.length} files, ${sum(kept)} bytes (the package's: ` +
                     `${entries.filter((entry) => !entry.directory).length} files, ` +
                     `${sum(entries)} bytes); libc++abi.a ${abi.data.length} bytes\n`);
