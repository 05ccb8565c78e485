// The compiler's own files (its modules and its /usr) are handed to the
// worker by the page, which loaded them from the site's scripts: a worker
// made from a Blob cannot fetch a file of a page opened from disk. The
// package's bundle fetches them by their names; this fetch serves those
// bytes instead. It runs before the bundle, which keeps the fetch it finds.
export const served = {};

const fetched = self.fetch ? self.fetch.bind(self) : null;
self.fetch = (url, options) => {
  const name = String(url).split('/').pop();
  if (Object.prototype.hasOwnProperty.call(served, name)) {
    const type = name.endsWith('.wasm') ? 'application/wasm' : 'application/octet-stream';
    const response = new Response(served[name], {headers: {'content-type': type}});
    delete served[name];  // each is fetched once; the worker keeps no copy
    return Promise.resolve(response);
  }
  return fetched ? fetched(url, options) : Promise.reject(new Error(`no ${name}`));
};
