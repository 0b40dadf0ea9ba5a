// The page: reads the form into the command's arguments, runs them in the
// worker, and shows the answer. The worker runs hamming-codes' own command,
// so the page answers, refuses and writes exactly as the command does.
'use strict';

const formats = {
  code: ['text', 'csv', 'json', 'c', 'verilog', 'systemverilog', 'vhdl'],
  words: ['text', 'csv', 'json', 'c', 'verilog', 'systemverilog', 'vhdl'],
  table: ['csv', 'text', 'markdown'],
  check: ['text', 'json'],
};
const extensions = {
  text: 'txt', csv: 'csv', json: 'json', c: 'h', verilog: 'v',
  systemverilog: 'sv', vhdl: 'vhd', markdown: 'md',
};

const $ = (id) => document.getElementById(id);
const form = $('question');
const workerUrl = URL.createObjectURL(
  new Blob([$('worker-source').textContent], { type: 'text/javascript' }));

let worker = null;
// The run in progress: its resolve and reject.
let pending = null;

function mode() {
  return form.querySelector('input[name=mode]:checked').value;
}

function showMode() {
  const current = mode();
  for (const part of document.querySelectorAll('[data-for]')) {
    part.hidden = !part.dataset.for.split(' ').includes(current);
  }
  const select = $('format');
  const chosen = select.value;
  select.replaceChildren(...formats[current].map((name) => new Option(name, name)));
  if (formats[current].includes(chosen)) select.value = chosen;
  $('effort').disabled = !$('best').checked;
}

// The command's arguments for the form as it stands.
function argumentsOf(format) {
  const value = (id) => $(id).value.trim();
  const args = [];
  const current = mode();
  if (current === 'code') args.push(value('size'), value('distance'));
  if (current === 'words') args.push('--words', value('count'), value('words-distance'));
  if (current === 'table') args.push('--table', value('sizes'), value('distances'));
  if (current === 'check') {
    args.push('--check', '-');
    if (value('required')) args.push('--distance', value('required'));
    if (value('word-size')) args.push('--size', value('word-size'));
    if (value('read')) args.push('--read', value('read'));
  } else {
    if (value('exclude')) args.push('--exclude', value('exclude'));
    if (value('weight')) args.push('--weight', value('weight'));
    if (value('include')) args.push('--include', value('include'));
    if ($('best').checked) args.push('--best', '--effort', value('effort') || '0');
  }
  args.push('--format', format);
  if ((current === 'code' || current === 'words') && value('name')) {
    args.push('--name', value('name'));
  }
  // (The worker joins them with the unit separator, which no field holds.)
  return args.map((arg) => arg.replace(/\x1f/g, ' '));
}

function showProgress(text) {
  const share = /: (\d+)%/.exec(text);
  const bar = $('progress');
  bar.hidden = false;
  if (share) bar.value = Number(share[1]) / 100;
  else bar.removeAttribute('value');
  $('progress-text').textContent = text;
}

function startWorker() {
  worker = new Worker(workerUrl);
  worker.onmessage = (event) => {
    if (event.data.progress !== undefined) {
      showProgress(event.data.progress);
    } else if (event.data.done && pending) {
      const { resolve } = pending;
      pending = null;
      resolve(event.data);
    }
  };
  worker.onerror = (event) => {
    if (!pending) return;
    const { reject } = pending;
    pending = null;
    reject(new Error(event.message || 'the engine failed'));
  };
}

// Runs the command in the worker: { status, out, err }.
function run(args, input) {
  if (!worker) startWorker();
  return new Promise((resolve, reject) => {
    pending = { resolve, reject };
    worker.postMessage({ args, input });
  });
}

// Ends the run at once: the worker goes, a fresh one serves the next run.
function cancel() {
  if (!pending) return;
  worker.terminate();
  worker = null;
  const { reject } = pending;
  pending = null;
  reject(new Error('cancelled'));
}

function busy(running) {
  $('find').disabled = running;
  $('cancel').disabled = !running;
  $('progress').hidden = !running;
  if (running) {
    $('progress').value = 0;
    $('progress-text').textContent = 'working';
  } else {
    $('progress-text').textContent = '';
  }
}

function showError(message) {
  $('error').textContent = message;
  $('error').hidden = false;
}

// The first lines of a code's text: what it is and how good.
function summaryOf(text) {
  return text.split('\n').filter((line) =>
    /^(largest code|best code|code grown|\d+ words? from|\d+ bits? is the fewest|best known code|shortest length)/.test(line)
    || /^(minimum distance|required distance)/.test(line)).join('\n');
}

// The table as a coloured map: the member count of each cell, darker for
// more, a star where it reaches the best known size.
function drawMap(csv) {
  const rows = csv.trim().split('\n').slice(1).map((line) => line.split(','));
  const sizes = [...new Set(rows.map((r) => Number(r[0])))];
  const distances = [...new Set(rows.map((r) => Number(r[1])))];
  const table = document.createElement('table');
  table.className = 'map';
  const caption = table.createCaption();
  caption.textContent = 'Members by size (rows) and distance (columns); ★ reaches the best known size A(n,d)';
  const head = table.createTHead().insertRow();
  head.appendChild(document.createElement('th')).textContent = 'size';
  for (const d of distances) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = `d=${d}`;
    head.appendChild(th);
  }
  const body = table.createTBody();
  const largest = Math.max(...rows.map((r) => Number(r[2]) || 1));
  for (const size of sizes) {
    const row = body.insertRow();
    const th = document.createElement('th');
    th.scope = 'row';
    th.textContent = size;
    row.appendChild(th);
    for (const d of distances) {
      const r = rows.find((x) => Number(x[0]) === size && Number(x[1]) === d);
      const cell = row.insertCell();
      const count = Number(r[2]);
      if (!Number.isFinite(count)) {
        cell.textContent = r[2];
        continue;
      }
      const upper = Number(r[5]);
      const optimal = r[5] !== '' && count >= upper;
      cell.textContent = `${count}${optimal ? ' ★' : ''}`;
      const shade = Math.log2(count + 1) / Math.log2(largest + 1);
      cell.style.setProperty('--shade', shade.toFixed(3));
      cell.title = `size ${size}, distance ${d}: ${count} members` +
        (r[4] !== '' ? `, best known ${r[4] === r[5] ? r[4] : r[4] + '-' + r[5]}` : '');
    }
  }
  $('map').replaceChildren(table);
  $('map').hidden = false;
}

// Shows what the command said on standard error; true where it gave no
// answer to show (status 1 with output is a check that failed, answered).
function refused(result) {
  if (!result.err) return false;
  showError(result.err.trim());
  if (result.status === 1 && result.out) return false;
  $('answer').hidden = true;
  return true;
}

async function find(event) {
  event.preventDefault();
  $('error').hidden = true;
  $('copied').textContent = '';
  const current = mode();
  const format = $('format').value;
  const input = current === 'check' ? $('list').value : '';
  busy(true);
  try {
    // A table's map reads its CSV; a code's summary reads its text.
    const primary = current === 'table' ? 'csv' : 'text';
    const first = await run(argumentsOf(primary), input);
    if (refused(first)) return;
    // The format asked may be refused where the summary's is not (Verilog
    // of 0 bits).
    const shown = format === primary ? first : await run(argumentsOf(format), input);
    if (shown !== first && refused(shown)) return;
    $('map').hidden = true;
    if (current === 'table') drawMap(first.out);
    $('summary').textContent = current === 'table' ? '' : summaryOf(first.out);
    $('output').textContent = shown.out;
    $('output').dataset.format = format;
    $('answer').hidden = false;
  } catch (failure) {
    showError(failure.message === 'cancelled' ? 'Cancelled.' : `The engine failed: ${failure.message}`);
  } finally {
    busy(false);
  }
}

async function copy() {
  try {
    await navigator.clipboard.writeText($('output').textContent);
    $('copied').textContent = 'Copied.';
  } catch {
    // Without clipboard access (a file page in some browsers): select it.
    const range = document.createRange();
    range.selectNodeContents($('output'));
    getSelection().removeAllRanges();
    getSelection().addRange(range);
    $('copied').textContent = 'Selected: press Ctrl+C to copy.';
  }
}

function download() {
  const format = $('output').dataset.format || 'text';
  const blob = new Blob([$('output').textContent], { type: 'text/plain' });
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = `${$('name').value.trim() || 'code'}.${extensions[format]}`;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

form.addEventListener('change', showMode);
form.addEventListener('submit', find);
$('cancel').addEventListener('click', cancel);
$('copy').addEventListener('click', copy);
$('download').addEventListener('click', download);
document.addEventListener('keydown', (event) => {
  if (event.key === 'Escape') cancel();
});
showMode();
