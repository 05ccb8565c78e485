// Reads and writes the plain tar archives that the compiler's package mounts
// as its /usr: 512-byte headers, names of at most 100 bytes (the package's
// reader takes no longer form), directories before what they hold.

const BLOCK = 512;

function field(header, offset, length) {
  const bytes = header.subarray(offset, offset + length);
  const end = bytes.indexOf(0);
  return new TextDecoder().decode(end === -1 ? bytes : bytes.subarray(0, end));
}

// Returns the entries of a tar archive: {name, directory, data}, in its
// order; a directory's name has no trailing slash.
export function readTar(bytes) {
  const entries = [];
  let offset = 0;
  while (offset + BLOCK <= bytes.length) {
    const header = bytes.subarray(offset, offset + BLOCK);
    const name = field(header, 0, 100).replace(/\/$/, '');
    if (name === '') {
      break;
    }
    const size = parseInt(field(header, 124, 12).trim() || '0', 8);
    const type = String.fromCharCode(header[156]);
    const data = bytes.subarray(offset + BLOCK, offset + BLOCK + size);
    entries.push({name, directory: type === '5', data});
    offset += BLOCK + Math.ceil(size / BLOCK) * BLOCK;
  }
  return entries;
}

function octal(header, offset, length, value) {
  const text = value.toString(8).padStart(length - 1, '0');
  header.set(new TextEncoder().encode(text), offset);
}

// Returns a tar archive of the entries ({name, directory, data}), each
// directory added before its first entry where the list leaves it out.
export function writeTar(entries) {
  const blocks = [];
  const made = new Set();
  const add = (name, directory, data) => {
    const header = new Uint8Array(BLOCK);
    // A directory without the usual trailing slash: the package reads a name
    // ending in one as an entry with an empty name.
    const encoded = new TextEncoder().encode(name);
    if (encoded.length > 100) {
      throw new Error(`${name}: a name longer than 100 bytes`);
    }
    header.set(encoded, 0);
    octal(header, 100, 8, directory ? 0o755 : 0o644);
    octal(header, 108, 8, 0);
    octal(header, 116, 8, 0);
    octal(header, 124, 12, directory ? 0 : data.length);
    octal(header, 136, 12, 0);
    header[156] = (directory ? '5' : '0').charCodeAt(0);
    header.set(new TextEncoder().encode('ustar\u000000'), 257);
    header.fill(0x20, 148, 156);  // the checksum counts its own field as spaces
    const sum = header.reduce((total, byte) => total + byte, 0);
    octal(header, 148, 7, sum);
    blocks.push(header);
    if (!directory) {
      const padded = new Uint8Array(Math.ceil(data.length / BLOCK) * BLOCK);
      padded.set(data);
      blocks.push(padded);
    }
  };
  const addDirectory = (name) => {
    if (made.has(name)) {
      return;
    }
    const slash = name.lastIndexOf('/');
    if (slash !== -1) {
      addDirectory(name.slice(0, slash));
    }
    made.add(name);
    add(name, true, null);
  };
  for (const entry of entries) {
    if (entry.directory) {
      addDirectory(entry.name);
      continue;
    }
    const slash = entry.name.lastIndexOf('/');
    if (slash !== -1) {
      addDirectory(entry.name.slice(0, slash));
    }
    add(entry.name, false, entry.data);
  }
  blocks.push(new Uint8Array(2 * BLOCK));
  const total = blocks.reduce((length, block) => length + block.length, 0);
  const archive = new Uint8Array(total);
  let offset = 0;
  for (const block of blocks) {
    archive.set(block, offset);
    offset += block.length;
  }
  return archive;
}
