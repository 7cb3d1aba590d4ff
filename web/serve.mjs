// Serves the browser bundle on 127.0.0.1, compressed with gzip for browsers that take it.
//   node web/serve.mjs SITE_DIR [PORT]     (PORT 0 picks a free one; the address is printed)
import { createServer } from 'node:http';
import { readdir, readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

export async function serve(root, port = 0) {
  root = resolve(root);
  const gzipped = new Map();  // file -> [mtime, bytes]
  // Compressed once at the start, so that no visit waits for it.
  for (const name of await readdir(root)) {
    const file = join(root, name);
    const info = await stat(file);
    if (info.isFile()) gzipped.set(file, [info.mtimeMs, gzipSync(await readFile(file), { level: 9 })]);
  }
  const server = createServer(async (req, res) => {
    try {
      let path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      if (path.endsWith('/')) path += 'index.html';
      const file = normalize(join(root, path));
      if (file !== root && !file.startsWith(root + sep)) throw Object.assign(new Error('outside'), { code: 'ENOENT' });
      const info = await stat(file);
      // Asked again each time, answered "not modified" while the file is the same: the offline
      // worker's copy of the bundle then costs a first visit nothing more than the page's own.
      const etag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}"`;
      const headers = { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache',
                        ETag: etag };
      if (req.headers['if-none-match'] === etag) {
        res.writeHead(304, headers);
        res.end();
        return;
      }
      let body = await readFile(file);
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        let hit = gzipped.get(file);
        if (!hit || hit[0] !== info.mtimeMs) gzipped.set(file, (hit = [info.mtimeMs, gzipSync(body, { level: 9 })]));
        body = hit[1];
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch (e) {
      res.writeHead(e.code === 'ENOENT' || e.code === 'EISDIR' ? 404 : 500, { 'Content-Type': 'text/plain' });
      res.end(e.code === 'ENOENT' ? 'not found\n' : 'cannot read\n');
    }
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => ok(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [root, port] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node web/serve.mjs SITE_DIR [PORT]');
    process.exit(2);
  }
  const server = await serve(root, Number(port || 8080));
  console.log(`Brick Volley: http://127.0.0.1:${server.address().port}/`);
}
