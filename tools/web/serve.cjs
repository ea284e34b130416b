#!/usr/bin/env node
// Serves the web build's page and nothing else of the build tree: the page, the program, its
// data and the navigation module, from the given folder, with the types browsers want (a .wasm
// must be application/wasm to compile while it downloads).
//
//   node tools/web/serve.cjs [--root build/web] [--host 127.0.0.1] [--port 8080]
//
// --host 0.0.0.0 lets a phone on the same network open the page (see README.md).
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const SERVED = {
  '/index.html': 'text/html; charset=utf-8',
  '/skyhand.js': 'text/javascript; charset=utf-8',
  '/skyhand.wasm': 'application/wasm',
  '/skyhand.data': 'application/octet-stream',
  '/recast-navigation.js': 'text/javascript; charset=utf-8',
};

function options(argv) {
  const o = {root: 'build/web', host: '127.0.0.1', port: 8080};
  for (let i = 0; i < argv.length; ++i) {
    const value = argv[i + 1];
    if (argv[i] === '--root' && value) o.root = argv[++i];
    else if (argv[i] === '--host' && value) o.host = argv[++i];
    else if (argv[i] === '--port' && /^[0-9]+$/.test(value || '') && Number(value) < 65536) o.port = Number(argv[++i]);
    else if (argv[i] === '-h' || argv[i] === '--help') {
      console.log('usage: serve.cjs [--root DIR] [--host ADDRESS] [--port N]');
      process.exit(0);
    } else {
      console.error(`serve: unknown or incomplete option '${argv[i]}' (see --help)`);
      process.exit(2);
    }
  }
  return o;
}

// Starts the server; resolves with it once listening (port 0 picks a free one).
function serve({root, host, port}) {
  const server = http.createServer((request, response) => {
    let name = new URL(request.url, 'http://localhost').pathname;
    if (name === '/') name = '/index.html';
    const type = SERVED[name];
    if (!type || (request.method !== 'GET' && request.method !== 'HEAD')) {
      response.writeHead(404, {'Content-Type': 'text/plain'});
      response.end('not found\n');
      return;
    }
    const file = path.join(root, name);
    fs.stat(file, (error, stat) => {
      if (error) {
        response.writeHead(404, {'Content-Type': 'text/plain'});
        response.end(`${name} is not built yet (./play --web --build-only)\n`);
        return;
      }
      response.writeHead(200, {'Content-Type': type, 'Content-Length': stat.size, 'Cache-Control': 'no-cache'});
      if (request.method === 'HEAD') return response.end();
      fs.createReadStream(file).pipe(response);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = {serve};

if (require.main === module) {
  const o = options(process.argv.slice(2));
  serve(o).then((server) => {
    const {port} = server.address();
    console.log(`[skyhand] serving ${o.root} on http://${o.host === '0.0.0.0' ? '127.0.0.1' : o.host}:${port}/ (Ctrl-C stops)`);
  }, (error) => {
    console.error(`serve: cannot listen on ${o.host}:${o.port}: ${error.message}`);
    process.exit(1);
  });
}
