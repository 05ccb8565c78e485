// Reads the build's manifest (manifest.tsv, cmake/Programs.cmake says what
// it holds) as the in-page compiler's scripts take it: the records of one
// kind, each an object of its fields by the names its "#<kind>" line gives.
export function manifestRecords(text, kind) {
  let names = null;
  const found = [];
  for (const line of text.split('\n')) {
    const fields = line.split('\t');
    if (fields[0] === `#${kind}`) {
      names = fields.slice(1);
    } else if (fields[0] === kind && names !== null) {
      found.push(Object.fromEntries(names.map((name, i) => [name, fields[i + 1] ?? ''])));
    }
  }
  return found;
}

// A list field of the manifest: its items, none for an empty field.
export function manifestList(field) {
  return field.split(';').filter((item) => item !== '');
}
