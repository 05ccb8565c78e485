// ESLint's checks of the project's JavaScript, as the test style.javascript
// runs them: the recommended rules, over the scripts that run as they are
// written. Each file says where it runs (a page, its worker, node), and so
// which names it may use.
'use strict';

const js = require('@eslint/js');
const globals = require('globals');

module.exports = [
  js.configs.recommended,
  {
    // The run panel, in a page; its worker's part runs in the worker, with
    // createProgram from the program's script,
    // and an edit's worker, with wasiHost from the in-page compiler's
    // scripts (run/compiler.js); the editor likewise, in a page and its
    // workers.
    files: ['site/run/panel.js', 'site/run/editor.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {...globals.browser, ...globals.worker, createProgram: 'readonly',
                wasiHost: 'readonly'},
    },
  },
  {
    // What the site's build bundles into the compiler's worker (ES modules
    // in a worker), and the build's script that bundles it, under node.
    files: ['site/run/compile_worker.mjs', 'site/run/served_files.mjs'],
    languageOptions: {sourceType: 'module', globals: globals.worker},
  },
  {
    // The code editor's setup, which the site's build bundles with
    // CodeMirror into a classic script of the page (an ES module in a page).
    files: ['site/run/code_editor.mjs'],
    languageOptions: {sourceType: 'module', globals: globals.browser},
  },
  {
    files: ['site/make_compiler.mjs', 'site/make_editor.mjs'],
    languageOptions: {sourceType: 'module', globals: globals.node},
  },
  {
    // Runs a program's script under node, as the golden cases do.
    files: ['wasm/run.js'],
    languageOptions: {sourceType: 'commonjs', globals: globals.node},
  },
  {
    // The browser tests' scripts: each file is the body of a function that
    // WebDriver runs in a page (execute_script), given its values in
    // arguments, its answer the return at its end.
    files: ['tests/site/scripts/*.js'],
    languageOptions: {
      sourceType: 'script',
      parserOptions: {ecmaFeatures: {globalReturn: true}},
      globals: globals.browser,
    },
  },
  {
    // The in-page compiler under node: preparing it, compiling with it and
    // running what it builds, its benchmark and its tests (ES modules).
    files: ['compiler/prepare.mjs', 'compiler/compile.mjs', 'compiler/run.mjs', 'bench/*.mjs',
            'tests/inpage/*.mjs'],
    languageOptions: {sourceType: 'module', globals: globals.node},
  },
  {
    // What the pages' worker is to share with node: only the names both have.
    files: ['compiler/toolchain.mjs', 'compiler/program.mjs', 'compiler/tar.mjs',
            'compiler/wasi.mjs', 'compiler/manifest.mjs', 'compiler/preamble.mjs'],
    languageOptions: {sourceType: 'module', globals: globals['shared-node-browser']},
  },
  {
    // The browser test in Firefox, under node, driving it by puppeteer-core:
    // the functions it hands to page.evaluate run in the page.
    files: ['tests/site/test_firefox.mjs'],
    languageOptions: {sourceType: 'module', globals: {...globals.node, ...globals.browser}},
  },
  {
    files: ['tests/site/eslint.config.js'],
    languageOptions: {sourceType: 'commonjs', globals: globals.node},
  },
  {
    // Not scripts of their own: em++ puts script_begin.js and script_end.js
    // around its output, and reads streams.js, a library in its own
    // template syntax ({{{ }}}), into the program's script. And what is not
    // the project's own writing: the npm packages, and what the builds make
    // in build/, among it the bundles of the in-page compiler and of the
    // code editor (run/compiler.js, run/codemirror.js), which are
    // CodeMirror's, esbuild's and the compiler package's code, minified.
    ignores: ['wasm/script_begin.js', 'wasm/script_end.js', 'wasm/streams.js',
              'build/**', '**/node_modules/**'],
  },
];
