// Runs a WebAssembly program under Node's WASI as if it were the native one: its arguments,
// the standard streams and the current folder are this process's, and so is its status.
//   node wasi_run.mjs PROGRAM [ARGUMENT...]
import fs from 'node:fs';
import path from 'node:path';
import { WASI } from 'node:wasi';

const [program, ...args] = process.argv.slice(2);
const wasi = new WASI({ version: 'preview1', args: [path.basename(program), ...args], env: {},
  preopens: { '.': process.cwd() }, returnOnExit: true });
const module = new WebAssembly.Module(fs.readFileSync(program));
process.exitCode = wasi.start(new WebAssembly.Instance(module, wasi.getImportObject()));
