// The designer view of the browser page in headless Chromium, against the native program: the
// form's design equals `trafoc calc`, the search's table `trafoc search`, the sweep's rows and
// CSV `trafoc sweep`; design files open and download as `calc --design` reads them; the link
// reopens a design; the form fits a phone's width and 200 % zoom.
//
//   TRAFOC_PAGE=build/web/trafoc.html TRAFOC_BINARY=build/default/trafoc \
//     node --test designer_test.mjs

import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { startChromium } from "./chromium.mjs";
import { decodePng, pixelHash } from "./png.mjs";

const pagePath = path.resolve(process.env.TRAFOC_PAGE ?? "build/web/trafoc.html");
const binary = path.resolve(process.env.TRAFOC_BINARY ?? "build/default/trafoc");
const outputDir = path.dirname(pagePath);
const kGenerous = 60000;  // ms: a deadline for the page, never a pause

let chromium;
let browser;
let scratch;

before(async () => {
  chromium = await startChromium("trafoc-designer-");
  browser = chromium.browser;
  scratch = chromium.scratch;
});

after(async () => {
  await chromium?.close();
});

// The native program's output for the arguments: {status, out, err}.
function native(args, input) {
  const r = spawnSync(binary, args, { input, maxBuffer: 1 << 28 });
  return { status: r.status, out: r.stdout.toString(), err: r.stderr.toString() };
}

// A fresh page (its own browser context) from file://, the designer shown, every request and
// page error counted.
async function openDesigner(fragment = "", viewport = { width: 1400, height: 1000 }) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const requests = [];
  const errors = [];
  const url = pathToFileURL(pagePath).href;
  await page.setRequestInterception(true);
  page.on("request", (request) => {
    if (!request.url().startsWith(url) && !request.url().startsWith("blob:"))
      requests.push(request.url());
    request.continue();
  });
  page.on("pageerror", (error) => errors.push(error.message));
  await page.setViewport(viewport);
  await page.goto(url + fragment);
  await page.waitForFunction(() => document.getElementById("engine-wait").hidden,
                             { timeout: kGenerous });
  await page.click("#tab-designer");
  return { context, page, requests, errors };
}

// A small fixed generator, so that a failing request can be run again.
function generator(seed) {
  let s = seed >>> 0;
  return () => {
    s = (Math.imul(s ^ (s >>> 15), 0x2c1b3c6d) + 0x6d2b79f5) >>> 0;
    return s / 4294967296;
  };
}

// Random entries as an operator types them: a decimal comma now and then, a value out of
// range now and then.
function randomEntries(random) {
  const pick = (list) => list[Math.floor(random() * list.length)];
  const decimals = (value, places) => {
    const text = value.toFixed(places);
    return random() < 0.3 ? text.replace(".", ",") : text;
  };
  const secondaries = [];
  const count = 1 + Math.floor(random() * 3);
  for (let i = 0; i < count; ++i)
    secondaries.push([decimals(3 + random() * 60, pick([0, 1])),
                      decimals(0.05 + random() * (random() < 0.1 ? 40 : 4), pick([1, 2]))]);
  return {
    primary: pick(["220", "230", "120", "380", decimals(20 + random() * 400, 1)]),
    secondaries,
    core: random() < 0.5 ? "auto" : String(1 + Math.floor(random() * 36)),
    flux: decimals(random() < 0.1 ? 1.7 : 0.6 + random() * 1.0, 2),
    density: random() < 0.6 ? "recommended" : decimals(1 + random() * 4.5, 2),
    interleave: pick(["yes", "no"]),
  };
}

// The native arguments of the same entries (a decimal comma written as a point).
function calcArgs(e) {
  const point = (t) => t.replace(",", ".");
  const args = ["calc", "--primary", point(e.primary)];
  for (const [v, a] of e.secondaries) args.push("--secondary", `${point(v)}:${point(a)}`);
  return [...args, "--core", e.core, "--flux", point(e.flux), "--current-density",
          e.density === "recommended" ? e.density : point(e.density),
          "--interleave", e.interleave];
}

test("50 random requests: the form's design, text and status equal native calc", async () => {
  const { context, page, requests, errors } = await openDesigner();
  const random = generator(20261220);
  let fits = 0;
  for (let i = 0; i < 50; ++i) {
    const e = randomEntries(random);
    const label = `request ${i}: ${calcArgs(e).join(" ")}`;
    const shown = await page.evaluate((entries) => {
      trafocDesigner.setEntries(entries);
      trafocDesigner.update();
      return {
        json: trafocDesigner.current().json,
        status: document.getElementById("status").textContent,
        summary: document.getElementById("summary").textContent,
        picture: document.querySelector("#window-picture svg") !== null,
        marked: [...document.querySelectorAll("#designer-view [aria-invalid=true]")]
          .map((x) => x.id),
      };
    }, e);
    const json = native([...calcArgs(e), "--format", "json"]);
    const text = native(calcArgs(e));
    assert.equal(shown.json.status, json.status, label);
    assert.equal(shown.json.out, json.out, label);
    if (json.status === 2) {
      // A wrong entry: its field marked with calc's message.
      assert.equal(shown.status, "Not a design: " + json.err.trim().replace(/^trafoc calc: /, ""),
                   label);
      assert.equal(shown.marked.length, 1, label);
      continue;
    }
    const d = JSON.parse(json.out);
    if (d.status === "fits") {
      ++fits;
      assert.equal(shown.summary, text.out, label);
      assert.match(shown.status, /^The design fits: core \d+ /, label);
    } else {
      assert.equal(shown.status, "Refused: " + text.err.trim().replace(/^trafoc calc: /, ""),
                   label);
    }
    assert.equal(shown.picture, d.status === "fits" || d.status === "window-too-small", label);
  }
  assert.ok(fits >= 10, `some of the requests fit (${fits})`);
  assert.deepEqual(requests, []);
  assert.deepEqual(errors, []);
  await context.close();
});

test("typed entries: a decimal comma, a flux out of range marked with its range", async () => {
  const { context, page } = await openDesigner();
  const set = async (selector, text) => {
    await page.click(selector, { clickCount: 3 });
    await page.keyboard.press("Backspace");
    await page.keyboard.type(text);
  };
  await set("#primary", "230");
  await set("#secondaries tbody tr:nth-child(1) td:nth-child(2) input", "12");
  await set("#secondaries tbody tr:nth-child(1) td:nth-child(3) input", "1,5");
  await set("#flux", "1,25");
  const args = ["calc", "--primary", "230", "--secondary", "12:1.5", "--core", "auto",
                "--flux", "1.25", "--current-density", "recommended", "--interleave", "yes"];
  assert.equal(await page.evaluate(() => trafocDesigner.current().json.out),
               native([...args, "--format", "json"]).out);
  await set("#flux", "1,7");
  const refused = native(args.map((a) => (a === "1.25" ? "1.7" : a)));
  assert.equal(await page.$eval("#flux", (x) => x.getAttribute("aria-invalid")), "true");
  const note = await page.$eval("#flux-note", (x) => x.textContent);
  assert.equal(note, refused.err.trim().replace(/^trafoc calc: /, ""));
  assert.match(note, /at most 1\.6 T/);

  // The form's changes timed (the engine's calc, text and picture and the page redrawn), for
  // the README.
  const times = [];
  for (const flux of ["1,2", "1,3", "1,1", "1,25", "1,35", "1,15", "1,05", "1,3", "1,2", "1,1"]) {
    await set("#flux", flux);
    times.push(await page.evaluate(() => new Promise((resolve) => {
      const t = trafocDesigner.timings.formToDesign.at(-1);
      requestAnimationFrame(() => resolve(t));
    })));
  }
  const sorted = [...times].sort((a, b) => a - b);
  fs.writeFileSync(path.join(outputDir, "designer-measurements.json"), JSON.stringify({
    formToDesignMs: times, medianMs: sorted[Math.floor(sorted.length / 2)],
  }, null, 1));
  await context.close();
});

test("design files: a downloaded one gives the same design natively; a bad one its error; " +
     "the link and the last design reopen it", async () => {
  const fragment = "#p=230&s=12%3A2%3B6%3A0.5&c=16&b=1.2&j=recommended&i=no";
  const { context, page } = await openDesigner(fragment);
  const downloads = path.join(scratch, "downloads");
  fs.mkdirSync(downloads, { recursive: true });
  const session = await browser.target().createCDPSession();
  await session.send("Browser.setDownloadBehavior", {
    behavior: "allow", downloadPath: downloads, browserContextId: context.id });
  await page.click("#download-design");
  const file = path.join(downloads, "trafoc-design.json");
  const text = await waitForFile(file);
  const args = ["calc", "--primary", "230", "--secondary", "12:2", "--secondary", "6:0.5",
                "--core", "16", "--flux", "1.2", "--interleave", "no"];
  assert.equal(text, native([...args, "--format", "json"]).out);
  assert.equal(native(["calc", "--design", file, "--format", "json"]).out, text);

  // Bad files: the same one-line error as calc --design - (the file through the picker).
  const picker = await page.$("#design-file");
  for (const [name, content] of [["truncated.json", text.slice(0, 200)],
                                 ["wrong.json", text.replace('"fluxDensity": 1.2',
                                                             '"fluxDensity": "high"')]]) {
    const bad = path.join(scratch, name);
    fs.writeFileSync(bad, content);
    await picker.uploadFile(bad);
    const expected = native(["calc", "--design", "-"], content).err.trim();
    await page.waitForFunction((e) => document.getElementById("file-error").textContent === e,
                               { timeout: kGenerous }, expected);
  }
  // A good file through the picker fills the form.
  const other = path.join(scratch, "other.json");
  fs.writeFileSync(other, native(["calc", "--primary", "120", "--secondary", "24:1", "--core",
                                  "14", "--flux", "1.3", "--format", "json"]).out);
  await picker.uploadFile(other);
  await page.waitForFunction(() => document.getElementById("primary").value === "120",
                             { timeout: kGenerous });
  assert.equal(await page.$eval("#file-error", (x) => x.textContent), "");
  const link = await page.evaluate(() => location.hash);
  await context.close();

  // The link opens the design in a new page.
  const reopened = await openDesigner(link);
  assert.equal(await reopened.page.evaluate(() => trafocDesigner.current().json.out),
               fs.readFileSync(other, "utf8"));
  // The same page opened without a link offers the last design.
  await reopened.page.goto(pathToFileURL(pagePath).href);
  await reopened.page.waitForFunction(() => document.getElementById("engine-wait").hidden,
                                      { timeout: kGenerous });
  await reopened.page.click("#tab-designer");
  await reopened.page.click("#last-design-open");
  assert.equal(await reopened.page.evaluate(() => trafocDesigner.current().json.out),
               fs.readFileSync(other, "utf8"));
  await reopened.context.close();
});

test("the design's printed report: its bytes and text as the dialogue prints them natively",
     async () => {
  const { context, page } = await openDesigner("#p=230&s=12%3A2&c=16&b=1.2&j=recommended&i=yes");
  const downloads = path.join(scratch, "report-downloads");
  fs.mkdirSync(downloads, { recursive: true });
  const session = await browser.target().createCDPSession();
  await session.send("Browser.setDownloadBehavior", {
    behavior: "allow", downloadPath: downloads, browserContextId: context.id });
  await page.evaluate(() => { window.trafocFixedTime = "1992-03-05T09:05:07"; });
  const design = await page.evaluate(() => trafocDesigner.current().json.out);
  const keys = spawnSync(binary, ["search", "--primary", "230", "--secondary", "12:2", "--cores",
                                  "16-16", "--flux", "1.2:1.2:0.1", "--current-density",
                                  "recommended:5:10", "--format", "json"]);
  const prn = path.join(scratch, "native-report.prn");
  // The native dialogue through the design's keys, then the menu's print and the end.
  const found = JSON.parse(keys.stdout.toString()).designs;
  assert.equal(found.length, 1, keys.stderr.toString());
  assert.equal(found[0].design.core.number, JSON.parse(design).core.number);
  spawnSync(binary, ["--now", "1992-03-05 09:05:07", "--printer", prn, "--keys",
                     found[0].keys + "\\r2\\r5"]);
  await page.click("#report-raw");
  const raw = fs.readFileSync(await waitForPath(path.join(downloads, "trafoc-report.prn")));
  assert.deepEqual(raw, fs.readFileSync(prn));
  await page.click("#report-text");
  assert.equal(await waitForFile(path.join(downloads, "trafoc-report.txt")),
               native(["render-report", prn, "-o", "-", "--format", "text"]).out);
  await context.close();
});

test("the search in the worker: the table equals native search, sortable, its rows open",
     async () => {
  const { context, page, errors } = await openDesigner(
    "#p=230&s=12%3A2&c=auto&b=1.2&j=recommended&i=yes");
  await page.$eval("#s-cores", (x) => { x.value = "8-20"; });
  await page.$eval("#s-flux", (x) => { x.value = "1,0:1,5:0,05"; });
  await page.$eval("#s-interleave", (x) => { x.value = "either"; });
  await page.$eval("#s-max-rise", (x) => { x.value = "40"; });
  await page.$eval("#s-by", (x) => { x.value = "loss"; });
  await page.click("#search-start");
  await page.waitForFunction(() => !document.getElementById("search-table").hidden,
                             { timeout: kGenerous });
  const expected = native(["search", "--primary", "230", "--secondary", "12:2", "--cores",
                           "8-20", "--flux", "1.0:1.5:0.05", "--current-density",
                           "recommended:5:0.05", "--interleave", "either", "--max-rise", "40",
                           "--by", "loss", "--top", "10", "--format", "json"]);
  assert.equal(expected.status, 0);
  const designs = JSON.parse(expected.out).designs;
  assert.deepEqual(await page.evaluate(() => trafocDesigner.searchRows()), designs);
  assert.equal(await page.$eval("#search-progress", (x) => x.value), 1);
  // The table as native search's text table shows it: core, loss and reserve of each row.
  const nativeText = native(["search", "--primary", "230", "--secondary", "12:2", "--cores",
                             "8-20", "--flux", "1.0:1.5:0.05", "--interleave", "either",
                             "--max-rise", "40", "--by", "loss"]).out;
  const nativeRows = nativeText.split("\n").filter((l) => /^\s+\d+\s+\d+\s+\d\d \d\d\d/.test(l))
    .map((l) => l.trim().split(/\s+/));
  const cells = await page.$$eval("#search-table tbody tr", (rows) =>
    rows.map((r) => [...r.cells].slice(0, 13).map((c) => c.textContent)));
  assert.equal(cells.length, nativeRows.length);
  for (let i = 0; i < cells.length; ++i) {
    // Rank, core, type (two words natively), then the figures.
    const n = nativeRows[i];
    assert.deepEqual(cells[i], [n[0], n[1], `${n[2]} ${n[3]}`, ...n.slice(4)]);
  }
  // Sorted by the rise, highest first (the column clicked twice).
  const riseHeader = "#search-table thead th:nth-child(9) button";
  await page.click(riseHeader);
  await page.click(riseHeader);
  const rises = await page.$$eval("#search-table tbody tr td:nth-child(9)",
                                  (c) => c.map((x) => Number(x.textContent)));
  assert.deepEqual(rises, [...rises].sort((a, b) => b - a));
  assert.deepEqual(rises.length, designs.length);

  // A row opened in the form gives its design there.
  const rank = await page.$eval("#search-table tbody tr", (r) => Number(r.dataset.rank));
  await page.click("#search-table tbody tr:nth-child(1) button");
  assert.equal(await page.evaluate(() => trafocDesigner.current().json.out),
               native(["calc", "--design", "-", "--format", "json"],
                      JSON.stringify(designs[rank - 1].design)).out);

  // A search cancelled: the worker ended, the page answers at once.
  await page.$eval("#s-cores", (x) => { x.value = "1-36"; });
  await page.$eval("#s-flux", (x) => { x.value = "0.5:1.6:0.001"; });
  await page.click("#search-start");
  await page.click("#search-cancel");
  assert.equal(await page.$eval("#search-status", (x) => x.textContent), "Search cancelled.");
  assert.equal(await page.$eval("#search-start", (x) => x.disabled), false);
  assert.deepEqual(errors, []);
  await context.close();
});

test("a search row opened in the dialogue: its keys typed there give its results screen",
     async () => {
  const { context, page } = await openDesigner("#p=230&s=12%3A2&c=auto&b=1.2&j=recommended&i=yes");
  await page.$eval("#s-cores", (x) => { x.value = "14-16"; });
  await page.$eval("#s-flux", (x) => { x.value = "1.1:1.3:0.1"; });
  await page.click("#search-start");
  await page.waitForFunction(() => !document.getElementById("search-table").hidden,
                             { timeout: kGenerous });
  const row = await page.evaluate(() => trafocDesigner.searchRows()[0]);
  // In English: the switch's language is the dialogue's from its start, the keys its own.
  const keys = await page.evaluate((d) => trafocDesigner.dialogueKeys(d, "en"), row.design);
  assert.notEqual(keys, row.keys);
  await page.select("#language", "en");
  await Promise.all([page.waitForNavigation(),
                     page.click("#search-table tbody tr:nth-child(1) td:last-child button:nth-child(2)")]);
  await page.waitForFunction(() => typeof trafocPage !== "undefined" && trafocPage.idle(),
                             { timeout: kGenerous });
  assert.equal(await page.$eval("#dialogue-view", (x) => x.hidden), false);
  assert.equal(await page.evaluate(() => location.hash), "", "no keys in the address");
  // The design the dialogue offers for download is the row's, as native --export gives it.
  const exported = path.join(scratch, "exported.json");
  spawnSync(binary, ["--export", exported, "--keys", row.keys]);
  const design = fs.readFileSync(exported, "utf8");
  assert.equal(await page.evaluate(() => trafocPage.design()), design);
  // The results screen as the native English dialogue draws it for the same keys.
  const dumps = path.join(scratch, "dialogue-dumps");
  fs.mkdirSync(dumps, { recursive: true });
  spawnSync(binary, ["--language", "en", "--dump-format", "png", "--dump-dir", dumps,
                     "--keys", keys]);
  const last = fs.readdirSync(dumps).filter((f) => f.endsWith(".png")).sort().at(-1);
  assert.equal(await canvasHash(page), pixelHash(decodePng(fs.readFileSync(path.join(dumps, last)))));
  // Carried back into the form: the same design there.
  await page.click("#design-to-form");
  assert.equal(await page.$eval("#designer-view", (x) => x.hidden), false);
  assert.equal(await page.evaluate(() => trafocDesigner.current().json.out),
               native(["calc", "--design", exported, "--format", "json"]).out);
  await context.close();
});

test("the sweep: its rows and CSV equal native sweep, its plot drawn", async () => {
  const { context, page } = await openDesigner("#p=230&s=12%3A2&c=16&b=1.2&j=recommended&i=yes");
  await page.$eval("#w-range", (x) => { x.value = "0.9:1.6:0.1"; });
  await page.click("#sweep-form button[type=submit]");
  await page.waitForFunction(() => !document.getElementById("sweep-table").hidden,
                             { timeout: kGenerous });
  const args = ["sweep", "--primary", "230", "--secondary", "12:2", "--core", "16", "--vary",
                "flux", "0.9:1.6:0.1", "--interleave", "yes", "--current-density",
                "recommended"];
  const json = JSON.parse(native([...args, "--format", "json"]).out);
  const rows = await page.$$eval("#sweep-table tbody tr",
                                 (r) => r.map((x) => [...x.cells].map((c) => c.textContent)));
  assert.equal(rows.length, json.designs.length);
  rows.forEach((row, i) => {
    assert.equal(Number(row[0]), json.designs[i].choices.fluxDensity);
    assert.equal(row[1], json.designs[i].status);
  });
  assert.ok(await page.$("#sweep-plot svg"));
  const downloads = path.join(scratch, "sweep-downloads");
  fs.mkdirSync(downloads, { recursive: true });
  const session = await browser.target().createCDPSession();
  await session.send("Browser.setDownloadBehavior", {
    behavior: "allow", downloadPath: downloads, browserContextId: context.id });
  await page.click("#sweep-csv");
  assert.equal(await waitForFile(path.join(downloads, "trafoc-sweep.csv")), native(args).out);
  await context.close();
});

test("the form at 360 px and at 200 % zoom: no horizontal scrolling; the keyboard reaches it",
     async () => {
  for (const [name, viewport] of [
    ["phone", { width: 360, height: 740, deviceScaleFactor: 2 }],
    // 200 % zoom of a 1280 px window: the layout of a 640 px one at twice the pixels.
    ["zoom", { width: 640, height: 400, deviceScaleFactor: 2 }]]) {
    const { context, page } = await openDesigner(
      "#p=230&s=12%3A2%3B6%3A0.5&c=auto&b=1.2&j=recommended&i=yes", viewport);
    const widths = await page.evaluate(() => ({
      page: document.documentElement.scrollWidth, view: document.documentElement.clientWidth,
      form: document.getElementById("request").scrollWidth,
      formBox: document.getElementById("request").clientWidth,
    }));
    assert.ok(widths.page <= widths.view, `${name}: the page is ${widths.page} px wide in ` +
              `${widths.view} px`);
    assert.ok(widths.form <= widths.formBox, `${name}: the form scrolls`);
    await page.screenshot({ path: path.join(outputDir, `designer-${name}.png`) });
    await context.close();
  }
  // Without a mouse: the tab, then Tab to the primary voltage, typing changes the design.
  const { context, page } = await openDesigner();
  await page.focus("#tab-dialogue");
  await page.keyboard.press("ArrowRight");
  assert.equal(await page.$eval("#designer-view", (x) => x.hidden), false);
  let reached = false;
  for (let i = 0; i < 20 && !reached; ++i) {
    await page.keyboard.press("Tab");
    reached = await page.evaluate(() => document.activeElement.id === "primary");
  }
  assert.ok(reached, "Tab reaches the primary voltage");
  await page.keyboard.press("End");
  for (let i = 0; i < 3; ++i) await page.keyboard.press("Backspace");
  await page.keyboard.type("x");
  assert.equal(await page.evaluate(() => trafocDesigner.entries().primary), "x");
  assert.equal(await page.$eval("#status", (x) => x.textContent),
               "Not a design: --primary: not a finite number: 'x'");
  assert.equal(await page.$eval("#primary", (x) => x.getAttribute("aria-invalid")), "true");
  const unlabelled = await page.$$eval("#designer-view input, #designer-view select", (list) =>
    list.filter((x) => !x.labels?.length && !x.getAttribute("aria-label")).map((x) => x.id));
  assert.deepEqual(unlabelled, []);
  await context.close();
});

test("the default search in the worker, timed against the native program", async () => {
  const request = ["--primary", "230", "--secondary", "12:2"];
  const started = process.hrtime.bigint();
  const expected = native(["search", ...request, "--format", "json"]);
  const nativeMs = Number(process.hrtime.bigint() - started) / 1e6;
  const { context, page } = await openDesigner("#p=230&s=12%3A2&c=auto&b=1.2&j=recommended&i=yes");
  // The page keeps a worker started for the next search; the search is timed once it is.
  await page.waitForFunction(() => trafocDesigner.timings.spareReady, { timeout: kGenerous });
  await page.click("#search-start");
  await page.waitForFunction(() => !document.getElementById("search-table").hidden,
                             { timeout: kGenerous });
  assert.deepEqual(await page.evaluate(() => trafocDesigner.searchRows()),
                   JSON.parse(expected.out).designs);
  const workerMs = await page.evaluate(() => trafocDesigner.timings.lastSearch);
  const engineMs = await page.evaluate(() => trafocDesigner.timings.lastSearchInEngine);
  const file = path.join(outputDir, "designer-measurements.json");
  const kept = fs.existsSync(file) ? JSON.parse(fs.readFileSync(file, "utf8")) : {};
  fs.writeFileSync(file, JSON.stringify({ ...kept, defaultSearch: { nativeMs, workerMs, engineMs } },
                                        null, 1));
  await context.close();
});

// The canvas's size and a hash of its RGB pixels, as png.mjs hashes a native screen.
const canvasHash = (page) => page.evaluate(() => {
  trafocPage.holdBlink(true);
  const canvas = document.getElementById("screen");
  const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
  let a = 0x811c9dc5, b = 0x01000193;
  for (let i = 0; i < data.length; ++i) {
    if ((i & 3) === 3) continue;
    a = Math.imul(a ^ data[i], 0x01000193) >>> 0;
    b = Math.imul(b ^ data[i] ^ (i & 0xff), 0x5bd1e995) >>> 0;
  }
  return `${canvas.width}x${canvas.height}:${a.toString(16)}:${b.toString(16)}`;
});

async function waitForPath(file) {
  const deadline = Date.now() + kGenerous;
  while (!fs.existsSync(file) && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
  assert.ok(fs.existsSync(file), `${path.basename(file)} was downloaded`);
  return file;
}

const waitForFile = async (file) => fs.readFileSync(await waitForPath(file), "utf8");
