// The browser page's figures, as `make bench` gives the native ones: the page's size, the first
// dialogue screen from file://, the slowest of 50 form changes and the designer's search in its
// (warm) worker against the same search as a native process. Headless Chromium through the
// browser tests' one set-up; each figure the best (and the median) of several runs, so that a
// busy machine shows in the spread and not in the best.
//
//   node bench/web_bench.mjs PAGE NATIVE_TRAFOC [RUNS]      (make bench-web builds and runs it)

import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { startChromium } from "../tests/web/chromium.mjs";

const [pageArg, nativeArg, runsArg] = process.argv.slice(2);
if (!pageArg || !nativeArg) {
  console.error("usage: node bench/web_bench.mjs PAGE NATIVE_TRAFOC [RUNS]");
  process.exit(2);
}
const pagePath = path.resolve(pageArg);
const native = path.resolve(nativeArg);
const runs = Math.max(3, Number(runsArg ?? 7));
const kDeadline = 60000;  // ms: a deadline for the page, never a pause
const kFormChanges = 50;
const kSearch = ["--primary", "230", "--secondary", "12:2"];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const best = (values) => Math.min(...values);
const ms = (value) => value.toFixed(1).padStart(7) + " ms";

async function fresh(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1400, height: 1000 });
  return { context, page };
}

// From navigation to the first screen drawn (the page's own clock, performance.now()).
async function firstScreen(browser) {
  const { context, page } = await fresh(browser);
  await page.goto(pathToFileURL(pagePath).href);
  await page.waitForFunction(() => trafocPage.timings.firstScreen !== null, { timeout: kDeadline });
  const at = await page.evaluate(() => trafocPage.timings.firstScreen);
  await context.close();
  return at;
}

// The designer with its engine started and its spare worker warm.
async function designer(browser) {
  const { context, page } = await fresh(browser);
  await page.goto(pathToFileURL(pagePath).href + "#p=230&s=12%3A2&c=auto&b=1.2&j=recommended&i=yes");
  await page.waitForFunction(() => document.getElementById("engine-wait").hidden,
                             { timeout: kDeadline });
  await page.click("#tab-designer");
  return { context, page };
}

// kFormChanges changes of the flux density, each from the entry to the design redrawn (the
// designer's own timing); the slowest and the median of them.
async function formChanges(browser) {
  const { context, page } = await designer(browser);
  const times = [];
  for (let i = 0; i < kFormChanges; ++i) {
    const flux = (1.05 + (i * 7 % 50) / 100).toFixed(2).replace(".", ",");
    times.push(await page.evaluate((value) => new Promise((resolve) => {
      const field = document.getElementById("flux");
      field.value = value;
      field.dispatchEvent(new Event("input", { bubbles: true }));
      const t = trafocDesigner.timings.formToDesign.at(-1);
      requestAnimationFrame(() => resolve(t));
    }), flux));
  }
  await context.close();
  return times;
}

// The default search in the designer's warm worker, from the click to the table, `count` times.
async function workerSearches(browser, count) {
  const { context, page } = await designer(browser);
  const times = [], inEngine = [];
  for (let i = 0; i < count; ++i) {
    await page.waitForFunction(() => trafocDesigner.timings.spareReady, { timeout: kDeadline });
    await page.evaluate(() => { document.getElementById("search-table").hidden = true; });
    await page.click("#search-start");
    await page.waitForFunction(() => !document.getElementById("search-table").hidden,
                               { timeout: kDeadline });
    times.push(await page.evaluate(() => trafocDesigner.timings.lastSearch));
    inEngine.push(await page.evaluate(() => trafocDesigner.timings.lastSearchInEngine));
  }
  await context.close();
  return { times, inEngine };
}

// The same search as a whole native process.
function nativeSearch() {
  const started = process.hrtime.bigint();
  const r = spawnSync(native, ["search", ...kSearch, "--format", "json"], { stdio: "ignore" });
  if (r.status !== 0) throw new Error(`${native} search failed (${r.status})`);
  return Number(process.hrtime.bigint() - started) / 1e6;
}

const chromium = await startChromium("trafoc-bench-web-");
try {
  const bytes = fs.statSync(pagePath).size;
  const screens = [];
  for (let i = 0; i < runs; ++i) screens.push(await firstScreen(chromium.browser));
  const changes = [];
  for (let i = 0; i < 3; ++i) changes.push(await formChanges(chromium.browser));
  const slowest = changes.map((times) => Math.max(...times));
  const { times: worker, inEngine } = await workerSearches(chromium.browser, runs);
  const natives = [];
  for (let i = 0; i < runs; ++i) natives.push(nativeSearch());
  const [load] = os.loadavg();
  console.log(`page ${pagePath} (load average ${load.toFixed(1)}, ${runs} runs)`);
  console.log(`  size                          ${bytes.toLocaleString("en")} bytes`);
  console.log(`  first screen from file://     best ${ms(best(screens))}, median ${ms(median(screens))}`);
  console.log(`  form change, slowest of ${kFormChanges}    best ${ms(best(slowest))}, median ${ms(median(slowest))}` +
              ` (median change ${ms(median(changes.flat()))})`);
  console.log(`  search ${kSearch.join(" ")}:`);
  console.log(`    in the warm worker          best ${ms(best(worker))}, median ${ms(median(worker))}`);
  console.log(`      of it the engine's call     best ${ms(best(inEngine))}, median ${ms(median(inEngine))}`);
  console.log(`    native process              best ${ms(best(natives))}, median ${ms(median(natives))}`);
  console.log(`    worker / native             best ${(best(worker) / best(natives)).toFixed(2)},` +
              ` median ${(median(worker) / median(natives)).toFixed(2)}`);
} finally {
  await chromium.close();
}
