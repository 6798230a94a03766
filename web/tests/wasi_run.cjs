// Runs a WebAssembly program under Node's WASI as if it were the native one: its arguments,
// the standard streams and the current folder are this process's, and so is its status.
//   node wasi_run.cjs PROGRAM [ARGUMENT...]
// CommonJS, and an exit as soon as the program returns, as Node loads an ES module and winds
// down its event loop more slowly: the runs timed against the native program start here.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { WASI } = require('node:wasi');

const [program, ...args] = process.argv.slice(2);
const wasi = new WASI({ version: 'preview1', args: [path.basename(program), ...args], env: {},
  preopens: { '.': process.cwd() }, returnOnExit: true });
const compiled = new WebAssembly.Module(fs.readFileSync(program));
// The program writes through WASI's own calls, never process.stdout, so nothing waits to be
// written at this exit.
process.exit(wasi.start(new WebAssembly.Instance(compiled, wasi.getImportObject())));
