// The preamble of a main source: the standard headers it includes before
// anything else, which a compile can take from a precompiled header made
// once, instead of parsing them again (about 2 s for <iostream> in the
// in-page compiler, against a few tenths of a second to load its
// precompiled form).
//
// The preamble is the longest run of lines at the start of the source that
// are blank, comments, or `#include <name>` of a header of the list below.
// Only its includes count: comments and blank lines mean nothing to the
// preprocessor, so the precompiled header holds those includes alone, one a
// line, in their order, and a learner who edits the opening comment keeps
// the precompiled header already made.

// The C++17 standard library's headers whose second inclusion in a
// translation unit does nothing: libc++ guards every one of them. The
// source keeps its own #include lines, and once the precompiled header has
// included these, the source's includes of them are no-ops, so what the
// compiler sees is what it sees without it, and a header the source does
// not include is not there either. <cassert> is left out: it has no guard,
// as the standard lets each inclusion define assert anew.
export const PREAMBLE_HEADERS = new Set([
  'algorithm', 'any', 'array', 'atomic', 'bitset', 'cctype', 'cerrno', 'cfenv', 'cfloat',
  'charconv', 'chrono', 'cinttypes', 'ciso646', 'climits', 'clocale', 'cmath', 'codecvt',
  'complex', 'condition_variable', 'csetjmp', 'csignal', 'cstdarg', 'cstddef', 'cstdint',
  'cstdio', 'cstdlib', 'cstring', 'ctime', 'cuchar', 'cwchar', 'cwctype', 'deque', 'exception',
  'execution', 'filesystem', 'forward_list', 'fstream', 'functional', 'future',
  'initializer_list', 'iomanip', 'ios', 'iosfwd', 'iostream', 'istream', 'iterator', 'limits',
  'list', 'locale', 'map', 'memory', 'memory_resource', 'mutex', 'new', 'numeric', 'optional',
  'ostream', 'queue', 'random', 'ratio', 'regex', 'scoped_allocator', 'set', 'shared_mutex',
  'sstream', 'stack', 'stdexcept', 'streambuf', 'string', 'string_view', 'strstream',
  'system_error', 'thread', 'tuple', 'type_traits', 'typeindex', 'typeinfo', 'unordered_map',
  'unordered_set', 'utility', 'valarray', 'variant', 'vector',
]);

const INCLUDE = /^#[ \t]*include[ \t]*<([^>]*)>/;

// Returns a line without its comments (each one a space, as the
// preprocessor takes it) and whether a block comment is still open at its
// end, given whether one was open at its start.
function withoutComments(line, inComment) {
  let code = '';
  let rest = line;
  while (rest !== '') {
    if (inComment) {
      const end = rest.indexOf('*/');
      if (end === -1) {
        return {code, inComment: true};
      }
      rest = rest.slice(end + 2);
      code += ' ';
      inComment = false;
    } else {
      const toEnd = rest.indexOf('//');
      const block = rest.indexOf('/*');
      if (toEnd !== -1 && (block === -1 || toEnd < block)) {
        return {code: `${code}${rest.slice(0, toEnd)} `, inComment: false};
      }
      if (block === -1) {
        return {code: code + rest, inComment: false};
      }
      code += rest.slice(0, block);
      rest = rest.slice(block + 2);
      inComment = true;
    }
  }
  return {code, inComment};
}

// Returns the text of the precompiled header for a main source's text: its
// preamble's includes, one `#include <name>` a line, or null when the
// preamble includes nothing (the source starts with anything else: a macro,
// a quoted include, a header not in the list, code).
export function preambleOf(text) {
  const headers = [];
  let inComment = false;
  for (const line of text.split('\n')) {
    // A backslash at the end joins the next line to this one, into a
    // comment or a directive: the preamble stops before such a line.
    if (/\\[ \t\r]*$/.test(line)) {
      break;
    }
    const stripped = withoutComments(line, inComment);
    inComment = stripped.inComment;
    const code = stripped.code.trim();
    if (code === '') {
      continue;
    }
    const include = INCLUDE.exec(code);
    if (!include || code !== include[0] || !PREAMBLE_HEADERS.has(include[1])) {
      break;
    }
    headers.push(include[1]);
  }
  return headers.length === 0 ? null :
    headers.map((name) => `#include <${name}>\n`).join('');
}

// The precompiled headers made so far, by their header's text and the
// options they were compiled with, the most recently used last; at most
// `limit` of them are kept (one of <iostream> is about 13 MB). A header
// that could not be made is remembered too, so that it is not tried again.
export class Preambles {
  constructor(limit = 4) {
    this.limit = limit;
    this.made = new Map();
  }

  // Returns what is kept for the key ({pch} with pch null when it could
  // not be made), or undefined.
  get(key) {
    const found = this.made.get(key);
    if (found !== undefined) {
      this.made.delete(key);
      this.made.set(key, found);
    }
    return found;
  }

  set(key, value) {
    this.made.delete(key);
    this.made.set(key, value);
    while (this.made.size > this.limit) {
      this.made.delete(this.made.keys().next().value);
    }
  }
}
