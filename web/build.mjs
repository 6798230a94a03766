// Makes shiftsheet.html: page.html with its style, its scripts, the module as base64, the
// manual's text and the version put in. The same inputs give the same bytes.
//   node build.mjs OUTPUT MODULE MANUAL_TEXT VERSION
import fs from 'node:fs';
import path from 'node:path';

const [output, module, manual, version] = process.argv.slice(2);
const folder = path.dirname(new URL(import.meta.url).pathname);
const read = (name) => fs.readFileSync(path.join(folder, name), 'utf8');
const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;');
// The layer's line for Node, which a page has no use for.
const layer = read('wasi.js').replace(/^if \(typeof module.*\n/m, '');
const script = layer + read('page.js').replace("'MODULE'", `'${fs.readFileSync(module).toString('base64')}'`);
const page = read('page.html')
  .replace('/*STYLE*/', () => read('page.css'))
  .replace('/*SCRIPT*/', () => script.replaceAll('</script', '<\\/script'))
  .replace('VERSION', version)
  // The manual's body indented by two spaces, not seven: the page's lines are narrow, and short.
  .replace('MANUAL', () => escape(fs.readFileSync(manual, 'utf8').replace(/\r\n/g, '\n')
    .replace(/^ {7}/gm, '  ')));
fs.writeFileSync(output, page);
