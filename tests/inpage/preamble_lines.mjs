// Holds preambleOf (compiler/preamble.mjs) to which lines at the start of a
// source make its preamble: each row a source and the text of the header
// its precompiled header is made of, or null where there is none.
//
//   node preamble_lines.mjs
import {preambleOf} from '../../compiler/preamble.mjs';

const ROWS = [
  ['a comment, an include, a blank line, then code',
   '// Prints.\n#include <iostream>\n\nint main() {}\n', '#include <iostream>\n'],
  ['the includes alone, with nothing after them', '#include <cstdio>\n#include <new>',
   '#include <cstdio>\n#include <new>\n'],
  ['a macro before the includes', '#define N 3\n#include <iostream>\n', null],
  ['a quoted include first', '#include "../statistics.hpp"\n#include <iostream>\n', null],
  ['a quoted include ends it', '#include <iostream>\n#include "../statistics.hpp"\n#include <string>\n',
   '#include <iostream>\n'],
  ['comments after the includes and a block comment of two lines before them',
   '/* Two\n   lines. */\n#include <cstdio>  // std::printf\n#include <new> /* nothrow */\n',
   '#include <cstdio>\n#include <new>\n'],
  ['code first', 'int main() {}\n#include <iostream>\n', null],
  ['nothing', '', null],
  ['blank lines and comments alone', '\n// nothing\n\n', null],
  ['<cassert>, which includes anew every time', '#include <cassert>\n#include <iostream>\n', null],
  ['a header not of the standard ends it', '#include <iostream>\n#include <bits/stdc++.h>\n',
   '#include <iostream>\n'],
  ['spaces around the directive', '  #  include<vector>\n', '#include <vector>\n'],
  ['code after an include on its line', '#include <iostream> int x;\n', null],
  ['an include that a comment ending in a backslash swallows',
   '// see \\\n#include <iostream>\n', null],
  ['a directive continued on the next line', '#include \\\n<iostream>\n', null],
  ['an include inside a block comment', '/* #include <string>\n*/\n#include <iostream>\n',
   '#include <iostream>\n'],
  ['a block comment opened after an include, closed before code',
   '#include <iostream> /* open\n#include <string>\n*/ int x;\n', '#include <iostream>\n'],
  ['a directive after a comment on its line', '/* first */ #include <map>\n',
   '#include <map>\n'],
  ['lines ended by CR LF', '#include <iostream>\r\n#include <string>\r\n',
   '#include <iostream>\n#include <string>\n'],
  ['an include with no closing bracket', '#include <iostream\n', null],
];

let failed = 0;
for (const [name, text, expected] of ROWS) {
  const got = preambleOf(text);
  if (got !== expected) {
    failed += 1;
    process.stdout.write(`${name}: expected ${JSON.stringify(expected)}, got ${JSON.stringify(got)}\n`);
  }
}
process.exitCode = failed === 0 ? 0 : 1;
