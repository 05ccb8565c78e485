// The run panel and the editor of the pages in Firefox (Debian's
// firefox-esr), from disk, as a learner opens the unzipped site: headless,
// driven through its own WebDriver BiDi by puppeteer-core (pinned in
// package-lock.json), with Firefox's own rule for file:// pages, where a
// page may fetch no file beside it. The run panel runs a prebuilt program
// (print_3_1 prints its bytes) and answers typed lines (array_sum's
// sample); and where the pages have an editor: an edited literal of
// print_3_1 is printed, a compile error is shown at its line, the account's
// exception is thrown and caught, an edit that never ends is stopped by
// Stop and by Ctrl+C, Check passes every case of the unchanged array_sum,
// and the edit is kept across a reload until Reset. No page may report an
// error of its own on the console. Nothing here depends on the machine's
// speed: each bound on a time is one a slow, busy machine meets with room.
//
//   node test_firefox.mjs --site <site folder> --edition pl|en --build <build folder>
//                         --root <source root> --firefox <firefox-esr> [--editor]
//
// The scripts it runs in a page are the Chromium tests' (scripts/), each
// the body of a function given its values and, last, the function that
// hands back its answer.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, afterEach, before, test} from 'node:test';
import {fileURLToPath, pathToFileURL} from 'node:url';
import {parseArgs} from 'node:util';

import puppeteer from 'puppeteer-core';

import {manifestList, manifestRecords} from '../../compiler/manifest.mjs';

const {values: options} = parseArgs({options: {
  site: {type: 'string'}, edition: {type: 'string'}, build: {type: 'string'},
  root: {type: 'string'}, firefox: {type: 'string'}, editor: {type: 'boolean', default: false},
}});
for (const name of ['site', 'edition', 'build', 'root', 'firefox']) {
  if (!options[name]) {
    throw new Error(`test_firefox.mjs needs --${name}`);
  }
}

// How long loading the compiler and a compile may take on a busy machine,
// and how long anything else the page does.
const COMPILE_MS = 240_000;
const PAGE_MS = 60_000;
const SCRIPTS = path.join(path.dirname(fileURLToPath(import.meta.url)), 'scripts');

const manifest = fs.readFileSync(path.join(options.build, 'manifest.tsv'), 'utf8');
const programs = Object.fromEntries(manifestRecords(manifest, 'program')
  .map((record) => [record.name, record]));
const cases = manifestRecords(manifest, 'case');

// The program's main source, as the repository holds it.
function source(name) {
  const [main] = manifestList(programs[name].sources);
  return fs.readFileSync(path.join(options.root, main), 'utf8');
}

// A case's files by the manifest: the bytes the run panel prints (its wasm
// test's) and the input.
function golden(id) {
  const found = cases.find((record) => record.id === id);
  assert.ok(found, `no case ${id} in the manifest`);
  const read = (file) => (file ? fs.readFileSync(file, 'utf8') : '');
  return {stdin: read(found.in), stdout: read(found.wasm_out || found.out)};
}

let browser = null;
let page = null;
let errors = [];  // what the page reported on the console as an error

before(async () => {
  browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: options.firefox,
    headless: true,
    protocolTimeout: COMPILE_MS + PAGE_MS,
    // puppeteer opens file:// pages to each other; a learner's Firefox does
    // not, and the pages are tested as it opens them.
    extraPrefsFirefox: {'security.fileuri.strict_origin_policy': true},
  });
  page = await browser.newPage();
  page.setDefaultTimeout(PAGE_MS);
  page.on('pageerror', (error) => errors.push(`uncaught: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') {
      errors.push(message.text());
    }
  });
});

after(async () => {
  if (browser) {
    await browser.close();
  }
});

afterEach(async () => {
  await page.evaluate(() => {
    try {
      localStorage.clear();
    } catch {
      // nothing kept
    }
  });
  const reported = errors;
  errors = [];
  assert.deepEqual(reported, [], 'the page reported errors');
});

// Opens one of the edition's pages, by its name without .html.
async function open(name) {
  const address = pathToFileURL(path.resolve(options.site, options.edition, `${name}.html`));
  await page.goto(address.href);
  assert.equal(await page.evaluate(() => document.documentElement.lang), options.edition);
}

// Runs scripts/<name>.js in the page with the values, and its answer: what
// it returns, or what it hands to the function given last.
function script(name, ...values) {
  const body = fs.readFileSync(path.join(SCRIPTS, `${name}.js`), 'utf8');
  return page.evaluate(`new Promise((done, failed) => {
    try {
      const answer = (function () {\n${body}\n}).apply(null, [...${JSON.stringify(values)}, done]);
      if (answer !== undefined) {
        done(answer);
      }
    } catch (error) {
      failed(error);
    }
  })`);
}

// What the page says for its text name, in its own words (the templates
// run-texts and editor-texts), each {key} given the value.
function pageSays(template, name, values = {}) {
  return page.evaluate((selector, text, given) => {
    const found = document.querySelector(selector).content.querySelector(`[data-text="${text}"]`);
    return found.textContent.replace(/\{(\w+)\}/g, (whole, key) => String(given[key]));
  }, `template.${template}`, name, values);
}

function state() {
  return page.evaluate(() => ({
    state: document.querySelector('.run-panel').dataset.state,
    screen: document.querySelector('.run-screen').textContent,
    status: document.querySelector('.run-status').textContent,
  }));
}

test('the run panel runs a program that prints', async () => {
  await open('print_3_1');
  await page.click('.run-start');
  await page.waitForFunction(
    () => document.querySelector('.run-status').dataset.status !== undefined,
    {timeout: PAGE_MS, polling: 50});
  assert.deepEqual(await state(), {
    state: 'exit',
    screen: golden('print_3_1.run').stdout,
    status: await pageSays('run-texts', 'exit', {status: 0}),
  });
});

test('the run panel answers the lines typed at its prompts', async () => {
  const sample = golden('array_sum.sample');
  const lines = sample.stdin.match(/[^\n]*\n|[^\n]+$/g);
  await open('array_sum');
  const run = await script('dialogue', lines);
  assert.equal(run.out, sample.stdout);
  assert.equal(run.echo, sample.stdin);
  assert.equal(run.err, '');
  assert.equal(run.status, 0);
});

// The editor's tests, where the pages have one.
const editing = {skip: options.editor ? false : 'the pages were built without the editor'};

// Opens the program's page and puts text in its editor.
async function edit(name, text) {
  await open(name);
  await script('set_edit', text, null);
}

// Presses button (Compile and run, or Check) and waits until it can be
// pressed again.
async function press(button) {
  await page.click(button);
  await page.waitForFunction((selector) => !document.querySelector(selector).disabled &&
    document.querySelector('.editor-status').textContent !== '',
  {timeout: COMPILE_MS, polling: 100}, button);
}

// Presses "Compile and run" and waits until the run ends or waits for a
// line: the panel's state then, and the editor's status and messages.
async function compileAndRun() {
  await press('.editor-compile');
  const compiled = await pageSays('editor-texts', 'compiled');
  if (await page.evaluate(() => document.querySelector('.editor-status').textContent) ===
      compiled) {
    await page.waitForFunction(
      () => !['running', undefined].includes(document.querySelector('.run-panel').dataset.state),
      {timeout: PAGE_MS, polling: 50});
  }
  return {
    ...await state(),
    editor: await page.evaluate(() => document.querySelector('.editor-status').textContent),
    messages: await page.evaluate(() => document.querySelector('.editor-messages').textContent),
  };
}

test('an edited literal is compiled in the page and printed', editing, async () => {
  const original = source('print_3_1');
  const edited = original.replace('<< " " <<', '<< " i " <<');
  assert.notEqual(edited, original);
  await edit('print_3_1', edited);
  const shown = await compileAndRun();
  assert.equal(shown.editor, await pageSays('editor-texts', 'compiled'));
  assert.equal(shown.state, 'exit');
  assert.equal(shown.screen, '3 i 1\n');
  assert.equal(shown.status, await pageSays('run-texts', 'exit', {status: 0}));
  // The panel says that it ran the edit, not the program itself.
  assert.equal(await page.evaluate(() => document.querySelector('.run-edited').hidden), false);
});

test('a compile error is shown at its line', editing, async () => {
  const lines = source('print_3_1').split(/(?<=\n)/);
  const number = lines.findIndex((line) => line.includes('std::cout')) + 1;
  lines[number - 1] = lines[number - 1].replace('<< 1 <<', '<< jeden <<');
  await edit('print_3_1', lines.join(''));
  const shown = await compileAndRun();
  assert.equal(shown.editor, await pageSays('editor-texts', 'not-compiled', {status: 1}));
  assert.match(shown.messages,
               new RegExp(`^programs/fixed/print_3_1/main\\.cpp:${number}:\\d+: error: .*'jeden'`,
                          'm'));
  assert.equal(await page.evaluate(() => document.querySelector('.editor-place').dataset.line),
               String(number));
  // Nothing ran.
  assert.equal(shown.screen, '');
});

test("the account's exception is thrown and caught", editing, async () => {
  // Without the exception runtime the throw would stop the run.
  await edit('account', source('account'));
  const shown = await compileAndRun();
  assert.equal(shown.state, 'exit');
  assert.equal(shown.screen, golden('account.run').stdout);
  assert.equal(shown.status, await pageSays('run-texts', 'exit', {status: 0}));
});

test('an edit that never ends is stopped by Stop and by Ctrl+C', editing, async () => {
  const original = source('print_3_1');
  const edited = original.replace('    return 0;', '    for (;;) {\n    }\n    return 0;');
  assert.notEqual(edited, original);
  await edit('print_3_1', edited);
  await page.click('.editor-compile');
  const running = await pageSays('run-texts', 'running');
  await page.waitForFunction(
    (text) => document.querySelector('.run-status').textContent === text,
    {timeout: COMPILE_MS, polling: 100}, running);
  await page.click('.run-stop');
  const shown = await state();
  assert.equal(shown.state, 'stopped');
  assert.equal(shown.status, await pageSays('run-texts', 'stopped'));
  // Run again, from the panel, and Ctrl+C typed there stops it too.
  await page.click('.run-start');
  await page.waitForFunction(
    (text) => document.querySelector('.run-status').textContent === text,
    {timeout: COMPILE_MS, polling: 100}, running);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyC');
  await page.keyboard.up('Control');
  assert.equal((await state()).state, 'stopped');
});

test('Check passes every case of the unchanged program', editing, async () => {
  await edit('array_sum', source('array_sum'));
  await press('.editor-check');
  const shown = await script('check_results');
  assert.ok(shown, await page.evaluate(() => document.querySelector('.editor-status').textContent));
  // Every case the page shows, each passed.
  const keys = await page.evaluate(() => [...new Set(
    [...document.querySelectorAll('[data-case]')].filter((element) => element.tagName !== 'LI')
      .map((element) => element.dataset.case))].sort());
  assert.ok(keys.length > 1);
  assert.deepEqual(shown.cases.map((item) => item.key).sort(), keys);
  assert.deepEqual(shown.cases.filter((item) => !item.passed), []);
  assert.equal(shown.summary, await pageSays('editor-texts', 'summary',
                                             {passed: keys.length, count: keys.length}));
});

test('the edit is kept across a reload until Reset', editing, async () => {
  // Firefox keeps a page from disk's storage apart from its neighbours'.
  await edit('print_3_1', source('print_3_1').replace('3', '4'));
  const shown = () => page.evaluate(() => ({
    field: !document.querySelector('.editor-area').hidden,
    listing: !document.getElementById(document.querySelector('.editor').dataset.listing).hidden,
    edit: !document.querySelector('.editor-edit').hidden,
  }));
  await page.reload();
  // The page loads the program's files for its editor, then shows the edit.
  await page.waitForFunction(() => !document.querySelector('.editor-area').hidden,
                             {timeout: PAGE_MS, polling: 50});
  assert.deepEqual(await shown(), {field: true, listing: false, edit: false});
  await page.click('.editor-reset');
  await page.reload();
  // Nothing kept: the page shows its listing and the button to edit.
  await page.waitForFunction(() => !document.querySelector('.editor').hidden,
                             {timeout: PAGE_MS, polling: 50});
  assert.deepEqual(await shown(), {field: false, listing: true, edit: true});
});
