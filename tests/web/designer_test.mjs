// The designer view of the browser page in headless Chromium, against the native program: the
// form's design equals `trafoc calc` (its sheet shows calc's figures digit for digit), the
// search's table `trafoc search`, the sweep's rows and CSV `trafoc sweep`; design files open,
// design and download as `calc --design` reads them (own tables, frequency, loss number);
// the link reopens a design; the page fits 1280 x 800, a phone and 200 % zoom without a text
// cut or overflowing; every text follows the language switch; a phone types into the dialogue.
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

// A fresh page (its own browser context) from file://, the designer shown in the language
// given, every request and page error counted; `mobile`: a phone's touch screen.
async function openDesigner(fragment = "", viewport = { width: 1400, height: 1000 },
                            { language = "en", mobile = false, designer = true } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument((l) => {
    try { localStorage.setItem("trafoc-language", l); } catch (e) { /* a test of storage */ }
  }, language);
  if (mobile) {
    await page.emulate({
      viewport: { ...viewport, isMobile: true, hasTouch: true },
      userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like " +
                 "Gecko) Chrome/130.0 Mobile Safari/537.36" });
  }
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
  if (!mobile) await page.setViewport(viewport);
  await page.goto(url + fragment);
  await page.waitForFunction(() => document.getElementById("engine-wait").hidden,
                             { timeout: kGenerous });
  if (designer) await page.click("#tab-designer");
  return { context, page, requests, errors };
}

// The sheet as the page shows it: each figure's group, label and value, the windings table's
// cells.
const shownSheet = (page) => page.evaluate(() => ({
  figures: [...document.querySelectorAll("#figures tr[data-figure]")]
    .map((tr) => [tr.closest("[data-group]").dataset.group, tr.cells[0].textContent,
                  tr.cells[1].textContent]),
  windings: [...document.querySelectorAll("#windings tbody tr")]
    .map((tr) => [...tr.cells].map((c) => c.firstChild.textContent)),
}));

// calc's text as its figures' lines (label, value with its unit) by part (the method's, at the
// working temperature, at high mains) and the method's three tables of windings (the cells of
// each row).
function nativeSheet(text) {
  const part = (from, to) => {
    const i = text.indexOf(from);
    if (i < 0) return "";
    const j = to ? text.indexOf(to, i) : -1;
    return text.slice(i, j < 0 ? undefined : j);
  };
  const working = text.indexOf("At the working temperature");
  const method = working < 0 ? text : text.slice(0, working);
  const figuresOf = (section) => {
    const figures = new Map();
    for (const line of section.split("\n")) {
      const m = /^(\S.*?\S)\s{2,}(\S.*)$/.exec(line);
      if (m && !line.startsWith("Winding") && !figures.has(m[1])) figures.set(m[1], m[2]);
    }
    return figures;
  };
  const tables = method.split("\n\n").filter((b) => b.startsWith("Winding"))
    .map((b) => b.split("\n").slice(1).filter((l) => /^\s+\d/.test(l))
      .map((l) => l.trim().split(/\s{2,}/)));
  return {
    figures: {
      method: figuresOf(method),
      working: figuresOf(part("At the working temperature", "At high mains") +
                         "\n" + part("Leakage", "To order")),
      highMains: figuresOf(part("At high mains", "Leakage")),
    },
    tables,
  };
}

// The sheet's figures and windings equal calc's text to the digit.
function assertSheetIsCalcs(sheet, text, label) {
  const native = nativeSheet(text);
  let compared = 0;
  for (const [group, name, value] of sheet.figures) {
    const figures = native.figures[group];
    if (!figures.has(name)) continue;
    const expected = figures.get(name);
    // The no-load current's text adds it in mA in brackets, the resistance factor what it is.
    assert.ok(expected === value || expected.startsWith(value + " ("),
              `${label}: ${group} ${name} is ${value}, calc says ${expected}`);
    if (group === "method") ++compared;
  }
  assert.ok(compared >= 14, `${label}: ${compared} figures found in calc's text`);
  const [sizes, resistances, layers] = native.tables;
  assert.equal(sheet.windings.length, sizes.length, label);
  sheet.windings.forEach((row, i) => {
    assert.deepEqual(row.slice(0, 5), sizes[i], `${label}: winding ${i}`);
    assert.deepEqual([row[0], ...row.slice(5, 8)], resistances[i], `${label}: winding ${i}`);
    assert.deepEqual([row[0], row[8], row[9] + " x"], layers[i].slice(0, 3),
                     `${label}: winding ${i}`);
    const thickness = /(\d+\.\d+) mm$/.exec(layers[i][3]);
    if (thickness) assert.equal(Number(row[10]), Number(thickness[1]), `${label}: winding ${i}`);
  });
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
      assertSheetIsCalcs(await shownSheet(page), text.out, label);
      // calc's own text, on asking, and its line of the core's choice.
      assert.equal(await page.evaluate(() => trafocDesigner.calcText()), text.out, label);
      if (d.coreChoice)
        assert.equal(await page.$eval("#core-choice", (x) => x.textContent), d.coreChoice.text);
      assert.match(shown.status, /^The design fits: core \d+ /, label);
    } else {
      // calc's line "refused (rule): why" as "Refused (rule): why".
      const line = text.err.trim().replace(/^trafoc calc: /, "");
      assert.equal(shown.status, line.startsWith("refused (") ? line.replace(/^refused/, "Refused")
                                                             : "Refused: " + line, label);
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
  // The transformer as a SPICE model and a MAS document, as calc writes them, and its design
  // sheet in the page's language.
  const language = await page.evaluate(() => trafocTexts.language());
  for (const [button, name, format, more] of [
    ["#download-spice", "trafoc-design.cir", "spice", []],
    ["#download-mas", "trafoc-design-mas.json", "mas", []],
    ["#download-sheet", "trafoc-design-sheet.html", "sheet", ["--language", language]]]) {
    await page.click(button);
    assert.equal(await waitForFile(path.join(downloads, name)),
                 native([...args, "--format", format, ...more]).out, format);
  }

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
  // The page is in English: so is the dialogue that prints the report.
  const englishKeys = await page.evaluate((d) => trafocDesigner.dialogueKeys(d, "en"),
                                          found[0].design);
  spawnSync(binary, ["--now", "1992-03-05 09:05:07", "--printer", prn, "--language", "en",
                     "--keys", englishKeys + "\\r2\\r5"]);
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
  await page.waitForFunction(() => !document.getElementById("search-results").hidden,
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

  // Columns chosen: the loss and the core mass left out, the rest as they were; the choice kept
  // for the next visit.
  await page.click("#search-columns summary");
  for (const label of ["Loss [W]", "Core [kg]"]) {
    const [box] = await page.$$(`xpath/.//*[@id="search-columns"]//label[contains(., "${label}")]/input`);
    await box.click();
  }
  const headings = await page.$$eval("#search-table thead th", (h) =>
    h.map((x) => x.dataset.column ?? "open"));
  assert.deepEqual(headings, ["rank", "core", "type", "flux", "density", "interleaved",
                              "efficiency", "rise", "reserve", "regulation", "copper", "open"]);
  assert.equal(await page.$$eval("#search-table tbody tr:first-child td", (c) => c.length), 12);
  assert.deepEqual(await page.evaluate(() =>
    JSON.parse(localStorage.getItem("trafoc-search-columns")).length), 11);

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
  await page.waitForFunction(() => !document.getElementById("search-results").hidden,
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
  await page.waitForFunction(() => !document.getElementById("sweep-results").hidden &&
                             document.querySelector("#sweep-plot svg") !== null,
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

// Every element whose content is wider than its box, but for those that scroll sideways on
// purpose (and say so: class "scrolls"), and the pictures' labels lower than 10 CSS px.
const layoutFaults = (page) => page.evaluate(() => {
  trafocScrollNotes.measure();
  const faults = [];
  const visible = (e) => e.getClientRects().length > 0 &&
                         getComputedStyle(e).visibility !== "hidden";
  for (const e of document.querySelectorAll("body *")) {
    if (!visible(e) || e.closest(".scrolls, svg, .hidden-text, #keys, #print-page")) continue;
    if (["OPTION", "SCRIPT", "STYLE"].includes(e.tagName)) continue;
    if (e.scrollWidth > e.clientWidth + 1 && e.clientWidth > 0)
      faults.push(`${e.tagName}#${e.id}.${e.className}: ${e.scrollWidth} in ${e.clientWidth}`);
  }
  const page = document.documentElement;
  if (page.scrollWidth > page.clientWidth)
    faults.push(`the page: ${page.scrollWidth} in ${page.clientWidth}`);
  for (const scroller of document.querySelectorAll(".scrolls")) {
    if (!visible(scroller) || scroller.scrollWidth <= scroller.clientWidth + 1) continue;
    const note = scroller.parentElement
      .querySelector(":scope > .scroll-note, :scope > figcaption .scroll-note");
    if (!note || !visible(note))
      faults.push(`${scroller.parentElement.id}: scrolls without saying so`);
  }
  const labels = [...document.querySelectorAll(".picture svg text")].filter(visible)
    .map((x) => x.getBoundingClientRect().height);
  const small = labels.filter((h) => h < 10);
  if (small.length > 0)
    faults.push(`${small.length} of ${labels.length} picture labels lower than 10 px ` +
                `(${Math.min(...small).toFixed(1)} px)`);
  return { faults, labels: labels.length, lowest: Math.min(...labels) };
});

test("1280 x 800, a phone (360 x 740, touch) and 200 % zoom: no text cut or overflowing, " +
     "the pictures' labels at least 10 px", async () => {
  const measured = {};
  for (const [name, viewport, mobile] of [
    ["wide", { width: 1280, height: 800 }, false],
    ["phone", { width: 360, height: 740, deviceScaleFactor: 2 }, true],
    // 200 % zoom of a 1280 px window: the layout of a 640 px one at twice the pixels.
    ["zoom", { width: 640, height: 400, deviceScaleFactor: 2 }, false]]) {
    for (const language of ["cs", "en"]) {
      const { context, page, errors } = await openDesigner(
        "#p=230&s=12%3A2%3B6%3A0.5&c=auto&b=1.2&j=recommended&i=yes", viewport,
        { language, mobile });
      // A search and a sweep shown, so that their tables and the plot are laid out too.
      await page.$eval("#s-cores", (x) => { x.value = "14-18"; });
      await page.$eval("#s-flux", (x) => { x.value = "1.1:1.3:0.1"; });
      await page.click("#search-start");
      await page.waitForFunction(() => !document.getElementById("search-results").hidden,
                                 { timeout: kGenerous });
      await page.click("#sweep-start");
      await page.waitForFunction(() => document.querySelector("#sweep-plot svg") !== null,
                                 { timeout: kGenerous });
      const label = `${name} (${language})`;
      const layout = await layoutFaults(page);
      assert.deepEqual(layout.faults, [], label);
      assert.ok(layout.labels > 20, `${label}: the pictures' labels are there`);
      measured[label] = { lowestLabelPx: layout.lowest };
      if (language === "en") {
        await page.screenshot({ path: path.join(outputDir, `designer-${name}.png`),
                                fullPage: true });
        await (await page.$("#result")).screenshot({
          path: path.join(outputDir, `designer-${name}-result.png`) });
      }
      // The dialogue's view too: the canvas within the width.
      await page.click("#tab-dialogue");
      const dialogue = await layoutFaults(page);
      assert.deepEqual(dialogue.faults, [], `${label}, the dialogue`);
      const canvas = await page.$eval("#screen", (c) => c.getBoundingClientRect().width);
      assert.ok(canvas <= viewport.width, `${label}: the screen is ${canvas} px wide`);
      if (language === "en")
        await page.screenshot({ path: path.join(outputDir, `dialogue-${name}.png`) });
      assert.deepEqual(errors, []);
      await context.close();
    }
  }
  const file = path.join(outputDir, "designer-measurements.json");
  const kept = fs.existsSync(file) ? JSON.parse(fs.readFileSync(file, "utf8")) : {};
  fs.writeFileSync(file, JSON.stringify({ ...kept, layout: measured }, null, 1));
});

// Every word a text of the page has in one language and not in the other.
function wordsOnlyIn(table, language, other) {
  const words = (texts) => new Set(Object.values(texts).join(" ").toLowerCase()
    .split(/[^a-z]+/).filter((w) => w.length > 2));
  const mine = words(table[language]);
  return [...words(table[other])].filter((w) => !mine.has(w));
}

test("the page whole in one language: no word of the other in either view", async () => {
  for (const [language, other] of [["cs", "en"], ["en", "cs"]]) {
    const { context, page } = await openDesigner(
      "#p=230&s=12%3A2&c=auto&b=1.2&j=recommended&i=yes", { width: 1280, height: 800 },
      { language });
    await page.$eval("#s-cores", (x) => { x.value = "14-16"; });
    await page.click("#search-start");
    await page.waitForFunction(() => !document.getElementById("search-results").hidden,
                               { timeout: kGenerous });
    await page.click("#sweep-start");
    await page.waitForFunction(() => !document.getElementById("sweep-results").hidden,
                               { timeout: kGenerous });
    const table = await page.evaluate(() => trafocTexts.table);
    const foreign = new Set(wordsOnlyIn(table, language, other));
    assert.ok(foreign.size > 100, `${foreign.size} words only in ${other}`);
    // Every text node and label of both views, the pictures (the engine's drawings) and calc's
    // own lines aside.
    const texts = await page.evaluate(() => {
      const found = [];
      const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
      for (let n = walker.nextNode(); n; n = walker.nextNode()) {
        const e = n.parentElement;
        if (e.closest("script, style, svg, #calc-text-body, #core-choice, #print-page")) continue;
        found.push(n.textContent);
      }
      for (const e of document.querySelectorAll("[aria-label], [title], [placeholder]"))
        found.push(e.getAttribute("aria-label") ?? "", e.title ?? "");
      return found;
    });
    const seen = texts.join(" ").toLowerCase().split(/[^a-z]+/).filter((w) => foreign.has(w));
    assert.deepEqual([...new Set(seen)], [], `${language}: words of ${other}`);
    assert.equal(await page.evaluate(() => document.documentElement.lang), language);
    // The switch changes the page at once.
    await page.select("#language", other);
    assert.equal(await page.$eval("#tab-designer", (x) => x.textContent),
                 table[other].tabDesigner);
    assert.equal(await page.$eval("#result-title", (x) => x.textContent),
                 table[other].resultTitle);
    await context.close();
  }
});

test("on a phone: the dialogue on the screen's width, its keys from the on-screen keyboard",
     async () => {
  // In Czech, as the native dialogue starts.
  const { context, page, errors } = await openDesigner("", { width: 360, height: 740 },
                                                       { mobile: true, designer: false,
                                                         language: "cs" });
  await page.waitForFunction(() => trafocPage.idle(), { timeout: kGenerous });
  const canvas = await page.$eval("#screen", (c) => c.getBoundingClientRect().width);
  assert.ok(canvas > 300 && canvas <= 360, `the screen is ${canvas} px wide`);
  // A tap on the screen focuses the keys' field (the phone's keyboard comes up for it); the
  // keyboard's characters arrive as text put into the field, not as key presses (its RETURN
  // is a key press, as a phone's keyboard sends it).
  await page.tap("#screen");
  assert.equal(await page.evaluate(() => document.activeElement.id), "keys");
  const script = String.raw`\ra1\r12\r`;
  for (const key of ["\n", "a", "1", "\n", "1", "3", "\b", "2", "\n"]) {
    if (key === "\n") await page.keyboard.press("Enter");
    else if (key === "\b") await page.evaluate(() => {
      // The keyboard's Backspace erases the field's blank.
      const field = document.getElementById("keys");
      field.value = "";
      field.dispatchEvent(new InputEvent("input", { inputType: "deleteContentBackward" }));
    });
    else await page.keyboard.sendCharacter(key);
    await page.waitForFunction(() => trafocPage.idle(), { timeout: kGenerous });
  }
  const dumps = path.join(scratch, "phone-dumps");
  fs.mkdirSync(dumps, { recursive: true });
  spawnSync(binary, ["--dump-format", "png", "--dump-dir", dumps, "--keys", script]);
  const last = fs.readdirSync(dumps).filter((f) => f.endsWith(".png")).sort().at(-1);
  await page.screenshot({ path: path.join(outputDir, "dialogue-phone-typed.png") });
  assert.equal(await canvasHash(page),
               pixelHash(decodePng(fs.readFileSync(path.join(dumps, last)))));
  assert.deepEqual(errors, []);
  await context.close();
});

test("the dialogue with the panel's mains and core table: the native dialogue's screen and " +
     "design file for --frequency 60 --loss-number 3.1 --core-table", async () => {
  const shelf = path.join(scratch, "dialogue-shelf.csv");
  fs.writeFileSync(shelf, "typeCode,ratedPower,ironSection,familyConstant,magneticPathLength," +
    "meanTurnLength,coreMass,efficiency,buildHeight,layerLength,coolingSurface\n" +
    "A-1,14,4,4.5,16,12.6,0.5,0.7,9,30,77\nA-2,30,6,4.5,20,14,1,0.8,12,40,120\n");
  const options = ["--frequency", "60", "--loss-number", "3.1", "--core-table", shelf];
  const found = JSON.parse(native(["search", "--secondary", "12:1", ...options,
                                   "--format", "json"]).out).designs;
  assert.ok(found.length > 0);
  const keys = found[0].keys;
  const { context, page, errors } = await openDesigner("", { width: 1400, height: 1000 },
                                                       { designer: false, language: "cs" });
  await page.click("#dialogue-settings summary");
  await page.type("#d-frequency", "60");
  await page.type("#d-loss-number", "3,1");
  await (await page.$("#d-core-table")).uploadFile(shelf);
  await page.waitForFunction(() => document.getElementById("d-core-table-name").textContent !== "",
                             { timeout: kGenerous });
  // From the next start: the page opened anew keeps them for the tab.
  await page.reload();
  await page.waitForFunction(() => typeof trafocPage !== "undefined" && trafocPage.idle(),
                             { timeout: kGenerous });
  await page.evaluate((k) => trafocPage.typeKeys(k), keys);
  await page.waitForFunction(() => trafocPage.idle() && trafocPage.design() !== null,
                             { timeout: kGenerous });
  const exported = path.join(scratch, "dialogue-own.json");
  const dumps = path.join(scratch, "dialogue-own-dumps");
  fs.mkdirSync(dumps, { recursive: true });
  spawnSync(binary, [...options, "--export", exported, "--dump-format", "png", "--dump-dir",
                     dumps, "--keys", keys]);
  const design = await page.evaluate(() => trafocPage.design());
  assert.equal(design.replace(/"coreTable": "[^"]*"/, ""),
               fs.readFileSync(exported, "utf8").replace(/"coreTable": "[^"]*"/, ""));
  assert.equal(JSON.parse(design).coreTable, fs.readFileSync(shelf, "utf8"));
  assert.equal(JSON.parse(design).design.frequency, 60);
  const last = fs.readdirSync(dumps).filter((f) => f.endsWith(".png")).sort().at(-1);
  assert.equal(await canvasHash(page),
               pixelHash(decodePng(fs.readFileSync(path.join(dumps, last)))));
  // A setting the dialogue cannot start with: the command line's line for it.
  await page.click("#dialogue-settings summary");
  assert.equal(await page.$eval("#d-frequency", (x) => x.value), "60", "kept for the tab");
  await page.click("#d-frequency", { clickCount: 3 });
  await page.keyboard.type("500");
  await page.reload();
  const refused = native(["--frequency", "500", "--keys", ""]).err.trim()
    .replace(/^trafoc: /, "");
  await page.waitForFunction((e) => document.getElementById("failure").textContent.endsWith(e),
                             { timeout: kGenerous }, refused);
  assert.deepEqual(errors, []);
  await context.close();
});

test("the form's frequency, loss number and own tables design as calc with the same options",
     async () => {
  const { context, page } = await openDesigner("#p=120&s=24%3A1&c=auto&b=1.2&j=recommended&i=yes");
  const shelf = path.join(scratch, "shelf.csv");
  fs.writeFileSync(shelf, "# my shelf\r\ncoreMass,typeCode,ratedPower,ironSection," +
    "familyConstant,magneticPathLength,meanTurnLength,efficiency,buildHeight,layerLength," +
    "coolingSurface\r\n0.5,\"A-1\",14,4,4.5,16,12.6,0.7,9,30,77\r\n" +
    "1.0,A-2,30,6,4.5,20,14,0.8,12,40,120\r\n");
  const set = async (selector, text) => {
    await page.click(selector, { clickCount: 3 });
    await page.keyboard.press("Backspace");
    await page.keyboard.type(text);
  };
  await set("#frequency", "60");
  await set("#loss-number", "3,1");
  const args = ["calc", "--primary", "120", "--secondary", "24:1", "--frequency", "60",
                "--loss-number", "3.1"];
  const tail = ["--core", "auto", "--flux", "1.2", "--current-density", "recommended",
                "--interleave", "yes", "--format", "json"];
  assert.equal(await page.evaluate(() => trafocDesigner.current().json.out),
               native([...args, ...tail]).out);
  // The working conditions: a limit the design runs above is calc's warning at the top.
  await set("#ambient", "40");
  await set("#max-temperature", "50");
  const hot = native([...args, "--ambient", "40", "--max-temperature", "50", ...tail]);
  assert.equal(await page.evaluate(() => trafocDesigner.current().json.out), hot.out);
  const warnings = JSON.parse(hot.out).warnings;
  assert.ok(warnings.length > 0, "the design runs above 50 C");
  assert.deepEqual(await page.$$eval("#warnings li", (l) => l.map((x) => x.textContent)),
                   warnings);
  assertSheetIsCalcs(await shownSheet(page), native([...args, "--ambient", "40",
                                                     "--max-temperature", "50",
                                                     ...tail.slice(0, -2)]).out, "hot");
  await set("#ambient", "");
  await set("#max-temperature", "");
  await (await page.$("#core-table-file")).uploadFile(shelf);
  await page.waitForFunction(() => document.getElementById("core").options.length === 3,
                             { timeout: kGenerous });
  assert.deepEqual(await page.$$eval("#core option", (o) => o.map((x) => x.textContent)),
                   ["auto", "1: A-1, 14 W", "2: A-2, 30 W"]);
  const own = native([...args, "--core-table", shelf, ...tail]);
  assert.equal(own.status, 0, own.err);
  assert.equal(await page.evaluate(() => trafocDesigner.current().json.out), own.out);
  assertSheetIsCalcs(await shownSheet(page),
                     native([...args, "--core-table", shelf, ...tail.slice(0, -2)]).out, "own");
  // A bad table: calc's line at the table's field.
  const bad = path.join(scratch, "bad.csv");
  fs.writeFileSync(bad, "typeCode,ratedPower\nA,1\n");
  await (await page.$("#core-table-file")).uploadFile(bad);
  const refused = native([...args, "--core-table", bad, ...tail]).err.trim()
    .replace(/^trafoc calc: /, "").replace(bad, "core-table.csv");
  await page.waitForFunction((e) => document.getElementById("core-table-note").textContent === e,
                             { timeout: kGenerous }, refused);
  await context.close();
});

test("a design file designs as calc --design designs it: own tables, 60 Hz, its loss number, " +
     "a fractional secondary count; the page's limit is calc's", async () => {
  const { context, page } = await openDesigner();
  const picker = await page.$("#design-file");
  const corpus = path.resolve(path.dirname(new URL(import.meta.url).pathname),
                              "../../fuzz/design_file_corpus/own-core-table-60-hz.json");
  const odd = path.join(scratch, "odd-count.json");
  const worked = JSON.parse(native(["calc", "--primary", "230", "--secondary", "12:2", "--core",
                                    "16", "--flux", "1.2", "--format", "json"]).out);
  worked.request.secondaryCount = 1.9;
  fs.writeFileSync(odd, JSON.stringify(worked));
  for (const file of [corpus, odd]) {
    await picker.uploadFile(file);
    const expected = native(["calc", "--design", file, "--format", "json"]);
    assert.equal(expected.status, 0, expected.err);
    await page.waitForFunction((e) => trafocDesigner.current()?.json.out === e,
                               { timeout: kGenerous }, expected.out);
    assertSheetIsCalcs(await shownSheet(page), native(["calc", "--design", file]).out, file);
    // What the form cannot carry is said in one line.
    const note = await page.$eval("#file-note", (x) => x.textContent);
    if (file === odd) assert.match(note, /^The form cannot carry the file's secondary count 1\.9/);
    else assert.match(note, /^The design is exactly the one of /);
  }
  // The own table came along: a change of the form designs on it, at 60 Hz.
  await picker.uploadFile(corpus);
  await page.waitForFunction(() => document.getElementById("core").options.length === 3,
                             { timeout: kGenerous });
  await page.click("#flux", { clickCount: 3 });
  await page.keyboard.type("1.25");
  const doc = JSON.parse(await page.evaluate(() => trafocDesigner.current().json.out));
  assert.equal(doc.design.frequency, 60);
  assert.equal(doc.design.fluxDensity, 1.25);
  assert.equal(doc.core.typeCode, "A-1");
  // A file over calc's limit is refused by its size before it is read; one under it is read.
  const limits = await page.evaluate(() => JSON.parse(trafocEngine.call("trafoc_page_limits")));
  assert.equal(limits.largestDesignFile, 8 << 20);
  const big = path.join(scratch, "big.json");
  fs.writeFileSync(big, JSON.stringify(worked) + " ".repeat(2 << 20));
  await picker.uploadFile(big);
  const expectedBig = native(["calc", "--design", big, "--format", "json"]);
  assert.equal(expectedBig.status, 0, "a 2 MB file is a design file for calc");
  await page.waitForFunction((e) => trafocDesigner.current()?.json.out === e,
                             { timeout: kGenerous }, expectedBig.out);
  await context.close();
});

test("the sweep in a worker: the command line's cap, its progress, a cancel that answers at once",
     async () => {
  const { context, page, errors } = await openDesigner(
    "#p=230&s=12%3A2&c=16&b=1.2&j=recommended&i=yes");
  const args = ["sweep", "--primary", "230", "--secondary", "12:2", "--core", "16", "--vary",
                "flux", "0.5:1.6:0.0000001", "--interleave", "yes", "--current-density",
                "recommended", "--format", "json"];
  await page.$eval("#w-range", (x) => { x.value = "0.5:1.6:0.0000001"; });
  await page.click("#sweep-start");
  const refused = native(args).err.trim().replace(/^trafoc sweep: /, "");
  await page.waitForFunction((e) => document.getElementById("sweep-status").textContent === e,
                             { timeout: kGenerous }, refused);
  // 400,000 designs: the page stays answering, the progress moves, the cancel ends it.
  await page.$eval("#w-range", (x) => { x.value = "0.8:1.6:0.000002"; });
  await page.click("#sweep-start");
  await page.waitForFunction(() => document.getElementById("sweep-progress").value > 0,
                             { timeout: kGenerous });
  const started = Date.now();
  assert.equal(await page.evaluate(() => 1 + 1), 2);
  assert.ok(Date.now() - started < 1000, "the page answers while the sweep runs");
  await page.click("#sweep-cancel");
  assert.equal(await page.$eval("#sweep-status", (x) => x.textContent), "Sweep cancelled.");
  assert.equal(await page.$eval("#sweep-start", (x) => x.disabled), false);
  assert.deepEqual(errors, []);
  await context.close();
});

test("without a mouse: the tabs by the arrow keys, Tab to the form; every field labelled",
     async () => {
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
  await page.waitForFunction(() => !document.getElementById("search-results").hidden,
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
