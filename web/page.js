// The page: runs the WebAssembly shiftsheet, carried below as base64, on the sheet typed or
// the files opened, with the options chosen, and shows what it prints. Nothing leaves the page.
const moduleBytes = Uint8Array.from(atob('MODULE'), (ch) => ch.charCodeAt(0));
const $ = (id) => document.getElementById(id);
const sheet = $('sheet');
const form = $('options').elements;
const encoder = new TextEncoder();
const decoder = new TextDecoder();
// A string of one character a byte, as the WASI layer takes names and arguments.
const byteString = (text) => String.fromCharCode(...encoder.encode(text));
let program;
let opened = null; // the files last opened, in order: {name, bytes, firstLine}

// Reads key from the browser's storage, or stores value there.
function saved(key, value) {
  try {
    return value === undefined ? localStorage.getItem(key) : localStorage.setItem(key, value);
  } catch (e) {
    return null; // storage may be off: the page works without it
  }
}

// The arguments of the options chosen, with format and by as given.
function optionArgs(format, by) {
  const args = [];
  for (const name of ['each', 'decimal', 'overnight']) if (form[name].checked) args.push('--' + name);
  for (const name of ['round', 'target', 'target-each'])
    if (form[name].value.trim()) args.push(`--${name}=${form[name].value.trim()}`);
  if (by) args.push('--by=' + by);
  if (format) args.push('--format=' + format);
  return args;
}

// Runs shiftsheet with args on the files opened, or on the sheet as standard input.
function run(args) {
  const names = (opened ?? []).map((f) => byteString(f.name));
  const files = new Map(names.map((name, i) => [name, opened[i].bytes]));
  const input = opened ? new Uint8Array() : encoder.encode(sheet.value);
  const all = ['shiftsheet', ...args.map(byteString), ...(opened ? ['--', ...names] : [])];
  try {
    const r = runModule(program, all, files, input);
    return { out: decoder.decode(r.out), err: decoder.decode(r.err), status: r.status };
  } catch (e) {
    return { out: '', err: `shiftsheet stopped: ${e.message}\n`, status: -1 };
  }
}

// Puts the cursor at line and column (from 1, in characters) of the file named, and marks the
// rest of that line.
function goTo(name, line, column) {
  const file = opened?.find((f) => f.name === name);
  const lines = sheet.value.split('\n');
  const index = Math.min(line - 1 + (file ? file.firstLine : 0), lines.length - 1);
  let at = 0;
  for (let i = 0; i < index; ++i) at += lines[i].length + 1;
  const before = Array.from(lines[index]).slice(0, column - 1).join('');
  sheet.focus();
  sheet.setSelectionRange(at + before.length, at + lines[index].length, 'backward');
  sheet.scrollTop = Math.max(0, (index * sheet.scrollHeight) / lines.length - sheet.clientHeight / 3);
}

// Lists each line of standard error; a fault with its place is a button that goes there.
function showFaults(err) {
  const list = $('faults');
  list.replaceChildren();
  for (const text of err.split('\n').filter((l) => l)) {
    const item = document.createElement('li');
    const m = text.match(/^(.*?):(\d+):(\d+): (.*)$/);
    if (m) {
      const button = document.createElement('button');
      const where = m[1] === '(standard input)' ? '' : m[1] + ', ';
      button.textContent = `${where}line ${m[2]}, column ${m[3]}: ${m[4]}`;
      button.onclick = () => goTo(m[1], Number(m[2]), Number(m[3]));
      item.append(button);
    } else {
      item.textContent = text;
    }
    list.append(item);
  }
  $('faults-title').hidden = list.children.length === 0;
}

// A bar for each day, week or month, from the program's JSON, with the target as a line.
function showChart() {
  const by = ['day', 'week', 'month'].includes(form.by.value) ? form.by.value : 'day';
  const r = run(optionArgs('json', by).filter((a) => a !== '--each'));
  const report = r.status === 0 ? JSON.parse(r.out) : null;
  const bars = report ? report.lines.filter((l) => l.kind === 'group') : [];
  const target = report?.target_each?.minutes ?? 0;
  $('chart-note').textContent = bars.length
    ? `Hours by ${by}${target ? ', the red line the target of each' : ''}.`
    : 'The chart shows each day once every entry has a date, as 2026-12-07, and reads.';
  const width = Math.max(300, bars.length * 40);
  const top = Math.max(target, ...bars.map((b) => b.minutes), 1);
  const y = (minutes) => 180 - (170 * Math.max(0, minutes)) / top;
  const shapes = bars.map((b, i) => {
    const x = i * (width / bars.length);
    const w = (width / bars.length) * 0.8;
    return `<rect x="${x}" y="${y(b.minutes)}" width="${w}" height="${180 - y(b.minutes)}"></rect>` +
      `<text x="${x}" y="195">${escape(b.name)}</text>`;
  });
  if (target && bars.length) shapes.push(`<line x1="0" x2="${width}" y1="${y(target)}" y2="${y(target)}"></line>`);
  $('chart').setAttribute('viewBox', `0 0 ${width} 200`);
  $('chart').innerHTML = shapes.join('');
  $('figures').tBodies[0].innerHTML = bars
    .map((b) => `<tr><td>${escape(b.name)}</td><td>${escape(b.time)}</td></tr>`)
    .join('');
}

const escape = (text) =>
  String(text).replace(/[&<>"]/g, (ch) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[ch]);

// Runs the program on what is shown, and shows what it prints.
function update() {
  const r = run(optionArgs('', form.by.value));
  $('output').textContent = r.out;
  showFaults(r.err);
  // The chart runs the program again, and the sheet is stored, after the total is shown.
  setTimeout(() => {
    showChart();
    saved('sheet', sheet.value);
  });
  $('opened').hidden = !opened;
  if (opened) $('opened').textContent = `Read from ${opened.map((f) => f.name).join(', ')}; a change to the text reads the text instead.`;
  document.body.dataset.shown = Math.round(performance.now());
}

// The text of a file, for the text area: as UTF-16 by its byte order mark, else as UTF-8, else
// as Windows-1252. The program itself reads the bytes.
function textOf(bytes) {
  if (bytes[0] === 0xff && bytes[1] === 0xfe) return new TextDecoder('utf-16le').decode(bytes);
  if (bytes[0] === 0xfe && bytes[1] === 0xff) return new TextDecoder('utf-16be').decode(bytes);
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch (e) {
    return new TextDecoder('windows-1252').decode(bytes);
  }
}

// Shows the files chosen, in order, as one sheet, and runs the program on their bytes.
async function open(files) {
  if (files.length === 0) return;
  opened = [];
  let text = '';
  for (const file of files) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const body = textOf(bytes).replace(/\r\n?/g, '\n');
    if (text && !text.endsWith('\n')) text += '\n';
    opened.push({ name: file.name, bytes, firstLine: text.split('\n').length - 1 });
    text += body;
  }
  sheet.value = text;
  update();
}

function download() {
  const r = run(optionArgs('csv', form.by.value));
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([r.out], { type: 'text/csv' }));
  link.download = 'shiftsheet.csv';
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

function saveOptions() {
  const fields = [...form].filter((f) => f.name);
  saved('options', JSON.stringify(Object.fromEntries(fields.map((f) => [f.name, f.type === 'checkbox' ? f.checked : f.value]))));
}

function restore() {
  sheet.value = saved('sheet') ?? '';
  const values = JSON.parse(saved('options') ?? '{}');
  for (const field of form) {
    if (!(field.name in values)) continue;
    if (field.type === 'checkbox') field.checked = values[field.name];
    else field.value = values[field.name];
  }
}

// At once: a run takes about 15 ms on 1 MB, less than the browser's own edit of the text.
sheet.addEventListener('input', () => {
  opened = null;
  update();
});
$('options').addEventListener('input', () => {
  saveOptions();
  update();
});
$('files').addEventListener('change', (e) => {
  open([...e.target.files]);
  e.target.value = ''; // so that the same file opened again is read again
});
$('clear').addEventListener('click', () => {
  sheet.value = '';
  opened = null;
  update();
  sheet.focus();
});
$('csv').addEventListener('click', download);
// Files dropped anywhere on the page are opened, not shown by the browser in its place.
document.addEventListener('dragover', (e) => e.preventDefault());
document.addEventListener('drop', (e) => {
  e.preventDefault();
  open([...e.dataTransfer.files]);
});

restore();
WebAssembly.compile(moduleBytes).then((compiled) => {
  program = compiled;
  update();
  document.body.dataset.ready = Math.round(performance.now());
});
