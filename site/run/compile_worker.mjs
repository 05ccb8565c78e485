// The worker that compiles a learner's edit in the page: the in-page
// compiler (clang and lld as WebAssembly) with the options of every build
// (compiler/program.mjs). The page sends the compiler's files once, then a
// program to compile at a time; the worker keeps the compiler loaded, and
// the precompiled headers of the includes the programs start with
// (compiler/preamble.mjs), so that only the first compile of a program's
// includes parses them.
//
//   page -> worker: {files: {name: bytes}}        the compiler's files
//                   {compile: {files, main, warnings}}
//   worker -> page: {ready: true} | {failed: text}
//                   {status, wasm, messages}       a compile's result
import {served} from './served_files.mjs';
import * as toolchain from 'in-page-compiler';
import {compileProgram} from '../../compiler/program.mjs';
import {Preambles} from '../../compiler/preamble.mjs';

let loaded = null;
const preambles = new Preambles();

self.onmessage = (event) => {
  const {files, compile} = event.data;
  if (files) {
    Object.assign(served, files);
    loaded = toolchain.runLLVM(null, {}, {fetchProgress: () => {}});
    loaded.then(() => self.postMessage({ready: true}),
                (error) => self.postMessage({failed: String(error)}));
    return;
  }
  loaded.then(() => compileProgram(toolchain, {
    files: compile.files, main: compile.main, warnings: compile.warnings, werror: false,
    preambles,
  })).then(({status, wasm, messages}) => {
    const module = wasm ? wasm.slice() : null;  // its own buffer, handed over
    self.postMessage({status, wasm: module, messages}, module ? [module.buffer] : []);
  }, (error) => self.postMessage({failed: String(error)}));
};
