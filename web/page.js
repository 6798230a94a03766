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

// Reads key from the browser's storage, or stores value there; storage may be off.
function saved(key, value) {
  try {
    return value === undefined ? localStorage.getItem(key) : localStorage.setItem(key, value);
  } catch (e) {
    return null;
  }
}

// The arguments of the options chosen and not set aside, with format and by as given.
function optionArgs(format, by) {
  const args = [];
  for (const name of ['each', 'decimal', 'overnight'])
    if (form[name].checked && !form[name].disabled) args.push('--' + name);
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

// Puts the cursor at line and column (from 1, in characters) of the file named; marks the rest.
function goTo(name, line, column) {
  const file = opened?.find((f) => f.name === name);
  const lines = sheet.value.split('\n');
  const index = Math.min(line - 1 + (file ? file.firstLine : 0), lines.length - 1);
  const at = lines.slice(0, index).reduce((n, l) => n + l.length + 1, 0);
  const before = Array.from(lines[index]).slice(0, column - 1).join('');
  sheet.focus();
  sheet.setSelectionRange(at + before.length, at + lines[index].length, 'backward');
  sheet.scrollTop = Math.max(0, (index * sheet.scrollHeight) / lines.length - sheet.clientHeight / 3);
}

// Lists each fault of a line as a button that goes there; the others, as of the options, apart.
function showFaults(err) {
  const lines = err.split('\n').filter((l) => l);
  const placed = lines.map((text) => text.match(/^(.*?):(\d+):(\d+): (.*)$/));
  $('faults').replaceChildren(...placed.filter((m) => m).map((m) => {
    const item = document.createElement('li');
    const button = item.appendChild(document.createElement('button'));
    const where = m[1] === '(standard input)' ? '' : m[1] + ', ';
    button.textContent = `${where}line ${m[2]}, column ${m[3]}: ${m[4]}`;
    button.onclick = () => goTo(m[1], Number(m[2]), Number(m[3]));
    return item;
  }));
  $('faults-title').hidden = !placed.some((m) => m);
  $('problems').textContent = lines.filter((l, i) => !placed[i]).join('\n');
}

// A bar for each group (by day if no key), its time in its tooltip and above it if it fits.
function showChart() {
  const by = form.by.value || 'day';
  const r = run(optionArgs('json', by).filter((a) => a !== '--each'));
  const report = r.status === 0 ? JSON.parse(r.out) : null;
  const bars = report ? report.lines.filter((l) => l.kind === 'group') : [];
  const target = report?.target_each;
  $('chart-note').textContent = bars.length
    ? `Hours by ${by}${target ? `, the red line the target of each, ${target.time}` : ''}.`
    : ['day', 'week', 'month'].includes(by)
      ? `The chart shows each ${by} once every entry has a date, as 2026-12-07, and reads.`
      : `The chart shows each ${by} once every line reads.`;
  const width = Math.max(200, $('chart').clientWidth);
  const slot = (width - 60) / Math.max(1, bars.length); // the first 60 for the first label
  const every = Math.ceil(20 / slot); // a label a bar, or one in so many where they would touch
  const top = Math.max(target?.minutes ?? 0, ...bars.map((b) => b.minutes), 1);
  const y = (minutes) => 170 - (150 * Math.max(0, minutes)) / top;
  const shapes = bars.map((b, i) => {
    const x = 60 + i * slot + slot / 2;
    const value = b.time.length * 7 < slot ? `<text x="${x}" y="${y(b.minutes) - 3}" class="value">${b.time}</text>` : '';
    const label = i % every ? '' : `<text transform="translate(${x + 4} 178) rotate(-40)" class="label">${escape(b.name.slice(0, 14))}</text>`;
    return `<rect x="${x - slot * 0.4}" y="${y(b.minutes)}" width="${slot * 0.8}" height="${170 - y(b.minutes)}">` +
      `<title>${escape(b.name)}: ${b.time}</title></rect>${value}${label}`;
  });
  if (target && bars.length)
    shapes.push(`<line x1="0" x2="${width}" y1="${y(target.minutes)}" y2="${y(target.minutes)}"><title>target each: ${target.time}</title></line>` +
      `<text x="2" y="${y(target.minutes) - 3}" class="scale target">target ${target.time}</text>`);
  const most = bars.find((b) => b.minutes === top && y(top) + 14 < y(target?.minutes ?? -1)); // clear of the target's
  if (most) shapes.push(`<text x="2" y="${y(top) + 8}" class="scale">${most.time}</text>`);
  $('chart').setAttribute('viewBox', `0 0 ${width} 240`);
  $('chart').innerHTML = shapes.join('');
  $('figures').tBodies[0].innerHTML = bars.map((b) => `<tr><td>${escape(b.name)}</td><td>${b.time}</td></tr>`).join('');
}

const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;'); // for text, not attributes

// Runs the program and shows what it prints; sets aside, saying why, --each or --by, and CSV.
function update(note) {
  form.each.disabled = Boolean(form.by.value);
  form.by.disabled = form.each.checked && !form.by.value;
  $('options-note').textContent = form.each.disabled || form.by.disabled
    ? `${form.by.disabled ? 'by is off while each entry is ticked' : 'each entry is off while by is set'}: the program takes --each or --by, not both.` : '';
  const r = run(optionArgs('', form.by.value));
  $('output').textContent = r.out;
  showFaults(r.err);
  $('csv').disabled = r.status !== 0;
  $('csv').textContent = r.status !== 0 ? 'Download CSV, once the faults are mended' : 'Download CSV';
  // The chart runs the program again, and the sheet is stored, after the total is shown.
  setTimeout(showChart);
  setTimeout(() => saved('sheet', sheet.value));
  $('note').textContent = note ?? (opened ? `Read from ${opened.map((f) => f.name).join(', ')}; a change to the text reads the text instead.` : '');
  document.body.dataset.shown = Math.round(performance.now());
}

// A file's text, to show: UTF-16 by its byte order mark, else UTF-8, else Windows-1252.
function textOf(bytes) {
  const utf16 = { 0xfffe: 'utf-16le', 0xfeff: 'utf-16be' }[bytes[0] * 256 + bytes[1]];
  try {
    return new TextDecoder(utf16 ?? 'utf-8', { fatal: !utf16 }).decode(bytes);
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
    if (text && !text.endsWith('\n')) text += '\n';
    opened.push({ name: file.name, bytes, firstLine: text.split('\n').length - 1 });
    text += textOf(bytes).replace(/\r\n?/g, '\n');
  }
  sheet.value = text;
  update();
}

function download() {
  const r = run(optionArgs('csv', form.by.value));
  if (r.status !== 0 || !r.out) return update();
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([r.out], { type: 'text/csv' }));
  link.download = 'shiftsheet.csv';
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

const valueOf = (field) => (field.type === 'checkbox' ? 'checked' : 'value');
const saveOptions = () =>
  saved('options', JSON.stringify(Object.fromEntries([...form].filter((f) => f.name).map((f) => [f.name, f[valueOf(f)]]))));

function restore() {
  sheet.value = saved('sheet') ?? '';
  const values = JSON.parse(saved('options') ?? '{}');
  for (const field of form) if (field.name in values) field[valueOf(field)] = values[field.name];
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
  sheet.value = form.target.value = form['target-each'].value = '';
  opened = null;
  saveOptions();
  update('Cleared the sheet and the targets; the other options stay.');
  sheet.focus();
});
// Escape closes the manual, and the focus goes back to its link.
document.addEventListener('keydown', (e) => e.key === 'Escape' && location.hash === '#manual' && (location.hash = ''));
window.addEventListener('hashchange', (e) => e.oldURL.endsWith('#manual') && $('manual-link').focus());
window.addEventListener('resize', showChart);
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
