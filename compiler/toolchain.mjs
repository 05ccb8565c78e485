// Runs the tools of the compiler's package (clang, lld, llvm-ar) on a tree of
// files in memory, as the build and the pages do: the package's own files
// are its /usr, the tree is the rest of its file system. Needs nothing of
// node.

// Loads the package's bundle from the URL of its folder (the package's gen/,
// or the build's prepared copy beside the trimmed /usr).
export async function loadToolchain(folder) {
  const bundle = await import(new URL('bundle.js', folder).href);
  // Fetches the modules and the /usr tree once, before any tool runs.
  await bundle.runLLVM(null, {}, {fetchProgress: () => {}});
  return bundle;
}

// Joins chunks of bytes into one array.
function joined(chunks) {
  const bytes = new Uint8Array(chunks.reduce((total, chunk) => total + chunk.length, 0));
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes;
}

// Runs one tool with its arguments on the tree, and returns {status, files,
// messages}: its exit status, the tree after it (bytes, never decoded) and
// the bytes it wrote to standard output and standard error, in their order.
// With {output: true}, messages are standard error's alone and output holds
// standard output's bytes: a large file is written there in linear time,
// where the package's file system copies a file whole on every write.
export async function runTool(toolchain, tool, args, tree, {output = false} = {}) {
  const chunks = [];
  const outputChunks = [];
  const collector = (list) => (bytes) => {
    if (bytes !== null) {
      list.push(new Uint8Array(bytes));
    }
  };
  const options = {stdout: collector(output ? outputChunks : chunks), stderr: collector(chunks),
                   decodeASCII: false};
  let status = 0;
  let files;
  try {
    files = await toolchain.commands[tool](args, tree, options);
  } catch (error) {
    if (!(error instanceof toolchain.Exit)) {
      throw error;
    }
    status = error.code;
    files = error.files;
  }
  const result = {status, files, messages: joined(chunks)};
  if (output) {
    result.output = joined(outputChunks);
  }
  return result;
}

// Returns the node of the tree at a path (a/b/c), or undefined.
export function treeAt(tree, name) {
  let node = tree;
  for (const part of name.split('/')) {
    if (node === undefined || node instanceof Uint8Array || typeof node === 'string') {
      return undefined;
    }
    node = node[part];
  }
  return node;
}

// Puts bytes into the tree at a path (a/b/c), making its folders.
export function putInTree(tree, name, bytes) {
  const parts = name.split('/');
  let node = tree;
  for (const part of parts.slice(0, -1)) {
    node[part] = node[part] || {};
    node = node[part];
  }
  node[parts[parts.length - 1]] = bytes;
}
