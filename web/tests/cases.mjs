// Runs the cases of tests/cli.cases through the WebAssembly programs and checks each one's
// whole output, as tests/cli_test.cpp does through the native ones; that file's head says how
// a case is written. "node" runs them under Node's WASI on files in a temporary folder,
// "page" under the page's own layer (web/wasi.js) on files in memory, as the page does.
//   node cases.mjs node|page CASES BUILD_FOLDER VERSION
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import pageLayer from '../wasi.js';

const [layer, casesPath, build, version] = process.argv.slice(2);
const modules = {};
for (const name of ['shiftsum', 'shiftsheet'])
  modules[name] = new WebAssembly.Module(fs.readFileSync(path.join(build, name)));

// text with its escapes made bytes (one character a byte); a \c at its end drops the newline.
function unescape(text, flag) {
  const escapes = { '\\': '\\', t: '\t', r: '\r', n: '\n', e: '\x1B', 0: '\0' };
  let bytes = '';
  for (let i = 0; i < text.length; ++i) {
    if (text.startsWith('\\x', i) && i + 3 < text.length) {
      bytes += String.fromCharCode(parseInt(text.substr(i + 2, 2), 16));
      i += 3;
    } else if (text[i] === '\\' && (text[i + 1] === 'c' || text[i + 1] in escapes)) {
      if (text[i + 1] === 'c') flag.newline = false;
      else bytes += escapes[text[i + 1]];
      ++i;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

// A command line's words: split at blanks, but for blanks in '...', which may be empty.
function wordsOf(text) {
  const words = [];
  for (const m of text.matchAll(/'([^']*)'?|[^\s]+/g))
    words.push(unescape(m[1] ?? m[0], { newline: true }));
  return words;
}

// UTF-8 text (one character a byte) as UTF-16 in the byte order asked for.
function utf16(text, bigEndian) {
  const units = Buffer.from(Buffer.from(text, 'latin1').toString('utf8'), 'utf16le');
  if (bigEndian) units.swap16();
  return units.toString('latin1');
}

// Adds a line of a case's text to what it names: "<" a file's, ">" standard output's, "!"
// standard error's. "X*N TEXT" is N lines, {n} standing in each for its count from 1.
function addText(c, line) {
  let times = 1;
  let at = 1;
  if (line.length > 1 && line[1] === '*') {
    times = parseInt(line.substr(2), 10);
    at += String(times).length + 1;
  }
  if ((at < line.length && line[at] !== ' ') || c.files.length === 0) return false;
  let added = '';
  for (let n = 1; n <= times; ++n) {
    let text = line.substr(Math.min(at + 1, line.length));
    if (times > 1) text = text.replaceAll('{n}', String(n));
    text = text.replaceAll('{version}', version);
    const flag = { newline: true };
    added += unescape(text, flag) + (flag.newline ? '\n' : '');
  }
  if (line[0] === '<') c.files[c.files.length - 1].bytes += added;
  else if (line[0] === '>') c.out += added;
  else c.err += added;
  return true;
}

const newCase = () => ({ commands: [], files: [], out: '', err: '', status: 0 });
const copyCase = (c) => ({ ...c, commands: [...c.commands], files: c.files.map((f) => ({ ...f })) });

// The cases of the file. A comment begins a heading: the files given under it before its
// first case are in each of its cases.
function readCases(text) {
  const cases = [];
  let shared = newCase();
  let c = newCase();
  let inCase = false;
  let inCommands = false;
  text.split('\n').forEach((whole, index) => {
    const line = whole.endsWith('\r') ? whole.slice(0, -1) : whole;
    const number = index + 1;
    const prompt = line.indexOf('$ ');
    const system = prompt < 0 ? line : line.slice(0, prompt);
    const command = prompt >= 0 && ['', 'posix', 'windows'].includes(system);
    if ((command && !inCommands) || line === '' || line[0] === '#') {
      if (inCase && line !== '') cases.push(c);
      inCase = inCase && !command && line === '';
      inCommands = false;
      if (line !== '' && line[0] === '#') shared = newCase();
      if (!command) return;
      c = copyCase(shared);
      c.files.push({ name: '-', bytes: '', encoding: '' });
      inCase = true;
    }
    inCommands = command;
    const into = inCase ? c : shared;
    let read = true;
    if (command && system !== 'windows') {
      into.commands.push({ line: number, words: wordsOf(line.slice(prompt + 2)) });
    } else if (line[0] === '=') {
      const words = wordsOf(line.slice(1));
      into.files.push({ name: words[0], bytes: '', encoding: words[1] ?? '' });
    } else if (line[0] === '?' && inCase) {
      into.status = parseInt(line.slice(1), 10);
    } else if (!command) {
      read = (inCase || line[0] === '<') && '<>!'.includes(line[0]) && addText(into, line);
    }
    if (!read) throw new Error(`${casesPath}:${number}: no part of a case`);
  });
  if (inCase) cases.push(c);
  return cases;
}

// The files of a case as the program sees them: name to bytes, a folder's name ending in '/'.
function filesOf(c) {
  const files = new Map();
  let input = '';
  for (const f of c.files) {
    const bytes = f.encoding ? utf16(f.bytes, f.encoding === 'utf-16be') : f.bytes;
    if (f.name === '-') input += bytes;
    else files.set(f.name, Buffer.from(bytes, 'latin1'));
  }
  return { files, input: Buffer.from(input, 'latin1') };
}

// Runs a program under Node's WASI, in a process of its own, in a fresh folder holding files.
function runNode(program, args, files, input) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'case-'));
  for (const [name, bytes] of files) {
    if (name.endsWith('/')) fs.mkdirSync(path.join(folder, name), { recursive: true });
    else fs.writeFileSync(path.join(folder, name), bytes);
  }
  const runner = path.join(path.dirname(new URL(import.meta.url).pathname), 'wasi_run.cjs');
  const r = spawnSync(process.execPath, ['--no-warnings', runner, path.join(build, program),
    ...args.slice(1).map((a) => Buffer.from(a, 'latin1'))], { cwd: folder, input, maxBuffer: 1 << 30 });
  fs.rmSync(folder, { recursive: true });
  return { out: r.stdout, err: r.stderr, status: r.status };
}

function runPage(program, args, files, input) {
  const r = pageLayer.runModule(modules[program], args, files, input);
  return { out: Buffer.from(r.out), err: Buffer.from(r.err), status: r.status };
}

// What a layer cannot give as the native program has it, and why.
const setAside = {
  '["shiftsheet",""]': 'WASI\'s C library opens the name "" as the folder "."',
  '["shiftsheet","folder","week.txt"]':
    layer === 'node' ? 'Node\'s WASI will not open a folder for reading' : undefined,
};

let failed = 0;
let run = 0;
const shown = (bytes) => JSON.stringify(bytes.slice(0, 300));
for (const c of readCases(fs.readFileSync(casesPath, 'latin1'))) {
  for (const command of c.commands) {
    const { files, input } = filesOf(c);
    let args = command.words.slice(1);
    let stdin = input;
    const last = args[args.length - 1];
    if (last && last.length > 1 && last[0] === '<') {
      stdin = files.get(last.slice(1));
      args = args.slice(0, -1);
    }
    const reason = setAside[JSON.stringify(command.words)];
    if (reason) {
      console.log(`${casesPath}:${command.line}: set aside: ${reason}`);
      continue;
    }
    const runner = layer === 'node' ? runNode : runPage;
    const r = runner(command.words[0], [command.words[0], ...args], files, stdin);
    const out = r.out.toString('latin1');
    const err = r.err.toString('latin1');
    ++run;
    if (out === c.out && err === c.err && r.status === c.status) continue;
    ++failed;
    console.log(`${casesPath}:${command.line}: ${command.words.join(' ')}`);
    if (out !== c.out) console.log(`  standard output ${shown(out)}\n  where the case has ${shown(c.out)}`);
    if (err !== c.err) console.log(`  standard error ${shown(err)}\n  where the case has ${shown(c.err)}`);
    if (r.status !== c.status) console.log(`  status ${r.status} where the case has ${c.status}`);
  }
}
console.log(`${run - failed} of ${run} commands gave the output of their case (${layer})`);
process.exitCode = failed === 0 && run > 0 ? 0 : 1;
