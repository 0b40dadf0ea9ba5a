// Times the web page's search against the command's, alternately: the page
// in Debian's chromium (the time from Find to the answer, inside the page),
// the command as a whole process on one thread of the baseline path, which
// is what the page runs. Needs tests/web's puppeteer-core (npm ci there).
//
//   node bench/page_bench.mjs PAGE_DIR HAMMING_CODES [SIZE DISTANCE [RUNS]]
import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';
import { pathToFileURL, fileURLToPath } from 'node:url';

const [pageDir, command, size = '16', distance = '5', runs = '5'] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '../tests/web/package.json'));
const puppeteer = (await import(require.resolve('puppeteer-core'))).default;

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args: ['--no-sandbox'],
});
const page = await browser.newPage();
await page.goto(pathToFileURL(path.join(pageDir, 'index.html')).href);
await page.waitForFunction(() => document.body.dataset.ready === 'true', { timeout: 60000 });
await page.$eval('#size', (field, value) => { field.value = value; }, size);
await page.$eval('#distance', (field, value) => { field.value = value; }, distance);

async function pageSeconds() {
  const start = Date.now();
  await page.click('#find');
  await page.waitForFunction(() => !document.getElementById('find').disabled, { timeout: 600000 });
  return (Date.now() - start) / 1000;
}
function commandSeconds() {
  const start = process.hrtime.bigint();
  spawnSync(command, [size, distance], {
    env: { ...process.env, HAMMING_ISA: 'baseline', HAMMING_THREADS: '1' },
  });
  return Number(process.hrtime.bigint() - start) / 1e9;
}

await pageSeconds();  // the first run also compiles the module
const pairs = [];
for (let run = 0; run < Number(runs); run += 1) {
  pairs.push([await pageSeconds(), commandSeconds()]);
}
await browser.close();
const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
const pageMedian = median(pairs.map((p) => p[0]));
const commandMedian = median(pairs.map((p) => p[1]));
const ratio = median(pairs.map((p) => p[0] / p[1]));
console.log(`size ${size}, distance ${distance}, ${runs} pairs: page ${pageMedian.toFixed(3)} s, ` +
  `command (baseline, 1 thread) ${commandMedian.toFixed(3)} s, page/command ${ratio.toFixed(2)}x (medians)`);
