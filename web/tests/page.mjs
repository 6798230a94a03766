// Drives the page in Debian's Chromium through Playwright, as a person would use it, and keeps
// a screenshot of each state in SCREENSHOTS. Exits 77 where Playwright or Chromium is missing.
//   node page.mjs PAGE SCREENSHOTS
import fs from 'node:fs';
import path from 'node:path';

const [pagePath, shots] = process.argv.slice(2);
const browserPath = process.env.CHROMIUM ?? '/usr/bin/chromium';
let chromium;
try {
  ({ chromium } = await import('playwright-core'));
} catch (e) {
  console.log('skipped: playwright-core is not installed (npm ci --prefix web)');
  process.exit(77);
}
if (!fs.existsSync(browserPath)) {
  console.log(`skipped: no Chromium at ${browserPath}`);
  process.exit(77);
}
fs.mkdirSync(shots, { recursive: true });
const url = 'file://' + path.resolve(pagePath);
const browser = await chromium.launch({ executablePath: browserPath, args: ['--no-sandbox'] });
let failed = 0;
const requests = [];

// A page in a fresh window of width by height, each request it makes noted.
async function open(width, height) {
  const context = await browser.newContext({ viewport: { width, height }, acceptDownloads: true });
  const page = await context.newPage();
  page.on('request', (r) => r.url() !== url && !r.url().startsWith('blob:') && requests.push(r.url()));
  await page.goto(url);
  await page.waitForSelector('body[data-ready]');
  return page;
}

function check(name, got, expected) {
  if (JSON.stringify(got) === JSON.stringify(expected)) return console.log(`ok: ${name}`);
  ++failed;
  console.log(`FAILED: ${name}\n  got      ${JSON.stringify(got)}\n  expected ${JSON.stringify(expected)}`);
}

// Waits until test, run in the page, holds. (The page's policy forbids Playwright's own wait.)
async function until(page, test, arg) {
  for (let i = 0; i < 200 && !(await page.evaluate(test, arg)); ++i) await page.waitForTimeout(25);
}

const shot = (page, name) => page.screenshot({ path: path.join(shots, name + '.png'), fullPage: true });
const output = (page) => page.textContent('#output');

// The best of three openings, as this machine is shared: the first pays for the browser's start.
const readies = [];
for (let i = 0; i < 2; ++i) {
  const opened = await open(1280, 800);
  readies.push(Number(await opened.getAttribute('body', 'data-ready')));
  await opened.context().close();
}
const page = await open(1280, 800);
readies.push(Number(await page.getAttribute('body', 'data-ready')));
console.log(`first total shown ${readies.join(', ')} ms after opening`);
check('the first total shows within 300 ms of opening', Math.min(...readies) < 300, true);
await shot(page, '1-opened');
check('an empty sheet totals nothing', await output(page), 'Total time: 0:00\n');
check('each control names its option', await page.evaluate(() => [...document.querySelectorAll('#options label')]
  .map((l) => [...l.childNodes].find((n) => n.nodeType === 3 && n.textContent.trim()).textContent.trim())),
['each entry (--each)', 'decimal hours (--decimal)', 'overnight (--overnight)', 'by (--by)', 'round (--round)',
  'target (--target)', 'target each (--target-each)']);
const optionsState = (page) => page.evaluate(() =>
  [form.each.disabled, form.by.disabled, document.getElementById('options-note').textContent]);
await page.check('input[name=each]');
check('while each entry is ticked, by is off, saying why', await optionsState(page),
  [false, true, 'by is off while each entry is ticked: the program takes --each or --by, not both.']);
await page.uncheck('input[name=each]');
await page.selectOption('select[name=by]', 'week');
check('while by is set, each entry is off, saying why', await optionsState(page),
  [true, false, 'each entry is off while by is set: the program takes --each or --by, not both.']);
check('and the program refuses nothing', await page.textContent('#problems'), '');
await shot(page, '1b-by-set');
await page.selectOption('select[name=by]', '');
check('with neither, both are on', await optionsState(page), [false, false, '']);

await page.click('#sheet');
await page.keyboard.type('Mon 9:00-17:30 - 0:30\nTue 8:00-16:00\n');
await until(page, (text) => document.getElementById('output').textContent.includes(text), '16:00');
check('a sheet typed is totalled', await output(page), 'Total time: 16:00\n');
await shot(page, '2-typed');

await page.fill('#sheet', 'Mon 9:00-17:00\nTue 9.30\n');
await page.waitForSelector('#faults button');
check('a fault is listed with its line and column', await page.textContent('#faults'),
  "line 2, column 5: '9.30' could be read two ways: as decimal hours, write 9:18; as hours and " +
  'minutes, write 9:30; or # before the line, if it is a heading');
check('a sheet with a fault prints no total', await output(page), '');
const csvState = (page) => page.evaluate(() => [csv.disabled, csv.textContent]);
check('and its CSV cannot be downloaded, saying why', await csvState(page),
  [true, 'Download CSV, once the faults are mended']);
await page.focus('#faults button');
await page.keyboard.press('Enter');
check('choosing the fault by keyboard puts the cursor at its line and column',
  await page.evaluate(() => [document.activeElement.id, sheet.selectionStart, sheet.selectionEnd]),
  ['sheet', 19, 23]);
await shot(page, '3-fault');

await page.fill('#sheet', '2026-12-07 9:00-17:30\n2026-12-08 8:00-12:00\n');
await page.fill('input[name=target-each]', '8:00');
await until(page, () => document.querySelectorAll('#chart rect').length === 2);
check('a bar for each day, as high as its hours', await page.evaluate(() =>
  [...document.querySelectorAll('#chart rect')].map((r) => Math.round(r.getBBox().height))), [150, 71]);
check('the target each day as a line', await page.evaluate(() =>
  Math.round(document.querySelector('#chart line').getBBox().y)), 29);
const texts = (page, selector) => page.evaluate((s) => [...document.querySelectorAll(s)].map((e) => e.textContent), selector);
check('each bar its day, its time above it and in its tooltip, and the target its time, too near the top for the scale',
  await texts(page, '#chart text, #chart title'),
  ['2026-12-07: 8:30', '8:30', '2026-12-07', '2026-12-08: 4:00', '4:00', '2026-12-08', 'target each: 8:00', 'target 8:00']);
check('what the chart shows', await page.textContent('#chart-note'), 'Hours by day, the red line the target of each, 8:00.');
check('a table of the bars for screen readers', await page.textContent('#figures tbody'),
  '2026-12-078:302026-12-084:00');
check('--target-each alone is refused, apart from the lines to mend', await page.evaluate(() =>
  [problems.textContent, problems.checkVisibility(), document.getElementById('faults-title').hidden]),
["shiftsheet: --target-each needs --each or --by, which print the lines it is for; see 'shiftsheet --help'", true, true]);
check('and the CSV waits for it', await csvState(page), [true, 'Download CSV, once the faults are mended']);
await shot(page, '4-chart');

await page.fill('#sheet', '2026-12-07 9:00-17:30 #early\n2026-12-08 8:00-12:00\n2026-12-09 7:00-15:00 #early\n');
await page.selectOption('select[name=by]', 'tag');
await until(page, () => document.getElementById('chart-note').textContent.startsWith('Hours by tag'));
check('grouped by tag, the chart shows the tags', await texts(page, '#chart text'),
  ['16:30', '#early', '4:00', '(no tag)', 'target 8:00', '16:30']);
check('and says so', await page.textContent('#chart-note'), 'Hours by tag, the red line the target of each, 8:00.');
check('the CSV can be downloaded again', await csvState(page), [false, 'Download CSV']);
await shot(page, '4b-chart-by-tag');
await page.fill('#sheet', '2026-12-07 9:00-17:30\n2026-12-08 8:00-12:00\n');

await page.selectOption('select[name=by]', 'day');
const [download] = await Promise.all([page.waitForEvent('download'), page.click('#csv')]);
check('the CSV downloaded is what --format csv prints', fs.readFileSync(await download.path(), 'utf8'),
  'kind,name,minutes,time,exact_minutes,exact_time,balance_minutes,balance,carried_minutes,carried\n' +
  'group,2026-12-07,510,8:30,,,30,0:30,30,0:30\ngroup,2026-12-08,240,4:00,,,-240,-4:00,-210,-3:30\n' +
  'total,,750,12:30,,,,,,\ntarget_each,,480,8:00,,,,,,\n');
check('its name', download.suggestedFilename(), 'shiftsheet.csv');

await page.selectOption('select[name=by]', '');
await page.fill('input[name=target-each]', '');
const notepad = Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from('Mo 8:00\r\nDi 7:30 # caf\u00e9\r\n', 'utf16le')]);
await page.setInputFiles('#files', { name: 'woche.txt', mimeType: 'text/plain', buffer: notepad });
await until(page, (text) => document.getElementById('output').textContent.includes(text), '15:30');
check('a UTF-16 file opened is read as its bytes', await output(page), 'Total time: 15:30\n');
check('and shown as text', await page.inputValue('#sheet'), 'Mo 8:00\nDi 7:30 # caf\u00e9\n');
await shot(page, '5-utf16-file');

await page.setInputFiles('#files', [
  { name: 'a1252.txt', mimeType: 'text/plain', buffer: Buffer.from('Mo 8:00 # caf\xe9\r\nDi 7:30\r\n', 'latin1') },
  { name: 'b.txt', mimeType: 'text/plain', buffer: Buffer.from('Mi 6:00\nDo 9.30\n') }]);
await page.waitForSelector('#faults button');
check('two files are read in order as one sheet, a fault named by its file', await page.textContent('#faults'),
  "b.txt, line 2, column 4: '9.30' could be read two ways: as decimal hours, write 9:18; as hours and " +
  'minutes, write 9:30; or # before the line, if it is a heading');
check('a Windows-1252 file is shown as its text', await page.inputValue('#sheet'), 'Mo 8:00 # caf\u00e9\nDi 7:30\nMi 6:00\nDo 9.30\n');
await page.click('#faults button');
check('its fault is found in the text shown', await page.evaluate(() => [sheet.selectionStart, sheet.selectionEnd]), [34, 38]);
await shot(page, '6-two-files');

await page.fill('#sheet', 'Mon 8:00\nTue 7:45\n');
await until(page, (text) => document.getElementById('output').textContent.includes(text), '15:45');
await page.reload();
await page.waitForSelector('body[data-ready]');
check('after a reload the sheet is still there', await page.inputValue('#sheet'), 'Mon 8:00\nTue 7:45\n');
check('and totalled', await output(page), 'Total time: 15:45\n');
await shot(page, '7-reloaded');

const block = '# day  hours\nMon    9:23-17:35 - 0:30\nTue    10:11am-6:17pm - 40m        # dentist at noon\n' +
  'Wed    8:00-12:00 12:30-17:00\n';
const big = block.repeat(Math.floor(1000000 / block.length));
// As a paste: Playwright's fill types 1 MB far slower than a paste comes.
await page.evaluate((text) => {
  sheet.value = text;
  sheet.dispatchEvent(new Event('input'));
}, big);
await until(page, (text) => document.getElementById('output').textContent.includes(text), '195305:52');
await page.focus('#sheet');
await page.keyboard.press('Control+End');
// The best of three keys, each in a note, so that the total stays: this machine is shared.
const times = [];
for (const key of ['#', ' ', 'x']) {
  const typed = await page.evaluate(() => performance.now());
  await page.keyboard.press(key);
  await until(page, (time) => document.body.dataset.shown > time, typed);
  times.push((await page.getAttribute('body', 'data-shown')) - typed);
}
console.log(`a sheet of ${big.length + 3} bytes updated ${times.map(Math.round).join(', ')} ms after each key`);
check('a sheet of 1 MB updates within 200 ms of the last key', Math.min(...times) < 200, true);
check('its total', await output(page), 'Total time: 195305:52\n');
await page.fill('#sheet', 'Mon 8:00\nTue 7:45\n');

const focused = (page) => page.evaluate(() => [location.hash, document.activeElement.id]);
await page.click('text=Manual');
check('the manual is in the page', await page.isVisible('#manual pre'), true);
await shot(page, '8-manual');
await page.click('text=Close');
await until(page, () => document.activeElement.id === 'manual-link');
check('closed, the focus is back on its link', await focused(page), ['', 'manual-link']);
await page.keyboard.press('Enter');
await until(page, () => location.hash === '#manual');
await page.keyboard.press('Escape');
await until(page, () => document.activeElement.id === 'manual-link');
check('Escape closes it, back on its link too', await focused(page), ['', 'manual-link']);

// Chromium's own: waited for before the focus moves, as Playwright catches a chooser only a
// while after it is asked to.
const chooserShown = page.waitForEvent('filechooser');
await page.focus('#files');
await page.keyboard.press('Enter');
const chooser = await chooserShown;
check('Enter on Open opens the chooser', chooser.isMultiple(), true);

await page.setViewportSize({ width: 360, height: 740 });
check('on a phone 360 pixels wide, nothing runs off the side',
  await page.evaluate(() => document.documentElement.scrollWidth), 360);
check('and the total is shown there too', await output(page), 'Total time: 15:45\n');
await shot(page, '9-phone');
await page.click('text=Manual');
check('there the manual keeps its lines whole, and scrolls sideways', await page.evaluate(() => {
  const pre = document.querySelector('#manual pre');
  return [getComputedStyle(pre).whiteSpace, pre.scrollWidth > pre.clientWidth, document.documentElement.scrollWidth];
}), ['pre', true, 360]);
await shot(page, '9b-phone-manual');
await page.keyboard.press('Escape');

const month = Array.from({ length: 30 }, (_, i) => `2026-11-${String(i + 1).padStart(2, '0')} 8:00-1${6 + (i % 3)}:00\n`).join('');
await page.fill('#sheet', month);
await page.selectOption('select[name=by]', 'day');
await until(page, () => document.querySelectorAll('#chart rect').length === 30);
// Labels turned 40 degrees, 20 pixels apart, stand 13 apart across: more than a line of 11.
const chart = (page) => page.evaluate(() => {
  const xs = [...document.querySelectorAll('#chart .label')].map((t) => t.getCTM().e);
  return [document.querySelectorAll('#chart title').length, xs.length, Math.min(...xs.slice(1).map((x, i) => x - xs[i])) >= 20];
});
check('thirty days on a phone: a bar and tooltip each, a label every third day, 20 pixels apart or more', await chart(page), [30, 10, true]);
await shot(page, '9c-phone-month');
await page.setViewportSize({ width: 1280, height: 800 });
await until(page, () => document.querySelectorAll('#chart .label').length !== 10);
check('on a computer, a label every other day', await chart(page), [30, 15, true]);
await shot(page, '9d-computer-month');

await page.fill('input[name=target]', '40:00');
await page.click('#clear');
check('Clear empties the sheet and the targets, and says so', await page.evaluate(() =>
  [sheet.value, form.target.value, form['target-each'].value, document.getElementById('output').textContent, note.textContent]),
['', '', '', 'Total time: 0:00\n', 'Cleared the sheet and the targets; the other options stay.']);
await shot(page, '10-cleared');

check('no request left the page', requests, []);
await browser.close();
console.log(failed ? `${failed} checks failed` : 'All the page checks passed');
process.exitCode = failed ? 1 : 0;
