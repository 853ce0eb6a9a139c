// The browser page (build/web/trafoc.html) in headless Chromium, against the native program:
// the same keys give the same screens to the pixel, the same printed report and the same design
// file; the page makes no request and works opened from file://.
//
//   TRAFOC_PAGE=build/web/trafoc.html TRAFOC_BINARY=build/default/trafoc node --test page_test.mjs
//
// Chromium is /usr/bin/chromium (or CHROMIUM); nothing is downloaded.

import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { startChromium } from "./chromium.mjs";
import { decodePng, pixelHash } from "./png.mjs";

const pagePath = path.resolve(process.env.TRAFOC_PAGE ?? "build/web/trafoc.html");
const binary = path.resolve(process.env.TRAFOC_BINARY ?? "build/default/trafoc");
const outputDir = path.dirname(pagePath);

const kNow = "1992-03-05 09:05:07";
const kWorkedDesign = String.raw`\ra1\r12\r1\r10\r1.2\r3.2\r\raa\r\r2\r5`;
const kGenerous = 20000;  // ms: a deadline for the page, never a pause

let chromium;
let browser;
let scratch;

before(async () => {
  chromium = await startChromium("trafoc-web-");
  browser = chromium.browser;
  scratch = chromium.scratch;
});

after(async () => {
  await chromium?.close();
});

// A key script as --keys reads it: \r RETURN, \e Escape, \b Backspace, \\ backslash.
function parseKeys(script) {
  const keys = [];
  for (let i = 0; i < script.length; ++i) {
    if (script[i] !== "\\") { keys.push(script[i]); continue; }
    const next = script[++i];
    keys.push({ r: "Enter", e: "Escape", b: "Backspace", "\\": "\\" }[next]);
    assert.ok(keys.at(-1), `unknown escape \\${next}`);
  }
  return keys;
}

// The native program's screens (each distinct screen the dialogue waited on, as PNG), printer
// stream and design file for the same keys.
function nativeRun(script, name) {
  const dir = path.join(scratch, name);
  fs.mkdirSync(dir, { recursive: true });
  execFileSync(binary, ["--now", kNow, "--printer", path.join(dir, "report.prn"),
                        "--export", path.join(dir, "design.json"), "--dump-format", "png",
                        "--dump", "each", "--dump-dir", dir, "--keys", script],
               { stdio: ["ignore", "ignore", "pipe"] });
  const screens = fs.readdirSync(dir).filter((f) => /^screen-\d+\.png$/.test(f)).sort()
    .map((f) => decodePng(fs.readFileSync(path.join(dir, f))));
  const read = (f) => fs.existsSync(path.join(dir, f)) ? fs.readFileSync(path.join(dir, f)) : null;
  return { dir, screens, report: read("report.prn"), design: read("design.json") };
}

// A fresh page (its own browser context) from file://, the clock fixed at kNow, every request
// and every refused policy counted.
async function openPage(url = pathToFileURL(pagePath).href) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const requests = [];
  await page.setRequestInterception(true);
  page.on("request", (request) => {
    if (request.url() !== url) requests.push(request.url());
    request.continue();
  });
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.evaluateOnNewDocument((now) => {
    window.trafocFixedTime = now;
    window.policyViolations = [];
    document.addEventListener("securitypolicyviolation",
                              (e) => window.policyViolations.push(e.violatedDirective));
  }, kNow.replace(" ", "T"));
  // Room for the graphics screen at twice its size beside the printer panel.
  await page.setViewport({ width: 1800, height: 1040 });
  await page.goto(url);
  await waitIdle(page);
  await page.evaluate(() => trafocPage.holdBlink(true));
  return { context, page, requests, errors };
}

const waitIdle = (page) =>
  page.waitForFunction(() => trafocPage.idle() || trafocPage.isEnded(), { timeout: kGenerous });

// The canvas as the screen shows it now: its size and a hash of its RGB pixels.
const canvasHash = (page) => page.evaluate(() => {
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

const canvasPixels = (page) => page.evaluate(() => {
  const canvas = document.getElementById("screen");
  const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
  return Array.from(data.filter((_, i) => (i & 3) !== 3));
});

// Types the keys into the page one by one; after each, once the dialogue waits again, the
// canvas is read. Returns the distinct screens in order (a screen the same as the one before
// is not counted again, as the native dump does).
async function typeInto(page, keys) {
  const screens = [await canvasHash(page)];
  for (const key of keys) {
    if (key.length === 1) await page.keyboard.type(key); else await page.keyboard.press(key);
    await waitIdle(page);
    const hash = await canvasHash(page);
    if (hash !== screens.at(-1)) screens.push(hash);
  }
  return screens;
}

function expectSameScreens(browserScreens, native, label) {
  const expected = native.screens.map((s) => pixelHash(s));
  for (let i = 0; i < Math.max(expected.length, browserScreens.length); ++i) {
    if (browserScreens[i] !== expected[i]) {
      assert.fail(`${label}: screen ${i + 1} differs from the native screen-${String(i + 1)
        .padStart(3, "0")}.png (${browserScreens.length} screens in the page, ` +
        `${expected.length} native)`);
    }
  }
}

test("the worked design: every screen, the report and the design file equal the native ones",
     async () => {
  const native = nativeRun(kWorkedDesign, "worked");
  assert.ok(native.screens.length >= 6, "the native run shows the dialogue's screens");
  const { context, page, requests, errors } = await openPage();
  const screens = await typeInto(page, parseKeys(kWorkedDesign));
  // The page at the program's end, the report in the panel, for the README.
  await page.screenshot({ path: path.join(outputDir, "screenshot.png") });
  expectSameScreens(screens, native, "worked design");

  // The printed report: its bytes as the native printer file, its text as the native text
  // rendering of those bytes.
  const reports = await page.evaluate(() =>
    trafocPage.reports.map((r) => ({ raw: Array.from(r.raw), text: r.text })));
  assert.equal(reports.length, 1);
  assert.deepEqual(Buffer.from(reports[0].raw), native.report);
  const nativeText = execFileSync(binary, ["render-report", path.join(native.dir, "report.prn"),
                                           "-o", "-", "--format", "text"]).toString();
  assert.equal(reports[0].text, nativeText);

  // The downloads as files: the design file, the report's bytes and its text.
  const downloads = path.join(scratch, "downloads");
  fs.mkdirSync(downloads, { recursive: true });
  const session = await browser.target().createCDPSession();
  await session.send("Browser.setDownloadBehavior", {
    behavior: "allow", downloadPath: downloads, browserContextId: context.id });
  await page.click("#design-download");
  assert.equal((await waitForFile(path.join(downloads, "trafoc-design.json"))).toString(),
               native.design.toString());
  const buttons = await page.$$("#reports li button");
  await buttons[0].click();
  assert.deepEqual(await waitForFile(path.join(downloads, "trafoc-1.prn")), native.report);
  await buttons[1].click();
  assert.equal((await waitForFile(path.join(downloads, "trafoc-1.txt"))).toString(), nativeText);

  // Menu choice 5 ended the program: the line with the button, which starts it again at the
  // title screen.
  assert.equal(await page.evaluate(() => trafocPage.isEnded()), true);
  assert.equal(await page.$eval("#ended", (e) => e.hidden), false);
  await page.click("#restart");
  await page.waitForFunction(() => trafocPage.idle(), { timeout: kGenerous });
  assert.equal(await canvasHash(page), pixelHash(native.screens[0]));

  const timings = await page.evaluate(() => trafocPage.timings);
  fs.writeFileSync(path.join(outputDir, "measurements.json"), JSON.stringify({
    firstScreenMs: timings.firstScreen,
    keyToScreenMs: timings.keyToScreen,
    pageBytes: fs.statSync(pagePath).size,
  }, null, 1));
  assert.deepEqual(requests, [], "no request left the page");
  assert.deepEqual(await page.evaluate(() => window.policyViolations), []);
  assert.deepEqual(errors, []);
  await context.close();
});

async function waitForFile(file) {
  const deadline = Date.now() + kGenerous;
  while (!fs.existsSync(file) && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
  assert.ok(fs.existsSync(file), `${path.basename(file)} was downloaded`);
  return fs.readFileSync(file);
}

// Five designs of random secondaries, densities and interleaving, each on a core a row or two
// above the smallest one rated for its power, the same keys to both.
const kRatedPowers = [0.6, 0.8, 1.2, 2, 2.6, 3.3, 5.5, 7, 11, 14, 14, 20, 21, 26, 32, 45, 50, 65,
                      84, 96, 110, 150, 170, 220, 290, 290, 350, 450, 450, 700, 720, 1100, 1400,
                      1400, 2200, 2600];
function randomDesignKeys(seed) {
  let state = seed;
  const random = () => {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    return state / 2 ** 32;
  };
  const pick = (list) => list[Math.floor(random() * list.length)];
  const count = 1 + Math.floor(random() * 3);
  let keys = String.raw`\ra${count}\r`;
  let power = 0;
  for (let k = 0; k < count; ++k) {
    const voltage = pick([3, 6, 9, 12, 15, 24, 30, 48]);
    const current = pick([0.1, 0.5, 1, 1.5, 2, 3]);
    power += voltage * current;
    keys += String.raw`${voltage}\r${current}\r`;
  }
  const smallest = kRatedPowers.findIndex((rated) => rated >= power) + 1;
  const core = Math.min(kRatedPowers.length, smallest + 1 + Math.floor(random() * 2));
  keys += String.raw`${core}\r${pick([1, 1.1, 1.2, 1.3])}\r${pick([4, 4.5, 5])}\r\r`;
  keys += pick(["a", "n"]) + String.raw`a\r\r`;
  return keys;
}

test("five random designs give the native screens", async () => {
  for (let seed = 1; seed <= 5; ++seed) {
    const script = randomDesignKeys(seed * 7919);
    const native = nativeRun(script, `random-${seed}`);
    // The keys lead through the results to the menu.
    const lastScreen = execFileSync(binary, ["--now", kNow, "--printer", "/dev/null",
                                             "--keys", script]).toString();
    assert.match(lastScreen, /M {2}E {2}N {2}U/, `keys ${script} end at the menu`);
    const { context, page, requests } = await openPage();
    const screens = await typeInto(page, parseKeys(script));
    expectSameScreens(screens, native, `keys ${script}`);
    assert.deepEqual(requests, []);
    await context.close();
  }
});

test("a copy of the page opened from any folder works", async () => {
  const copy = path.join(scratch, "e-mailed", "trafoc kopie.html");
  fs.mkdirSync(path.dirname(copy), { recursive: true });
  fs.copyFileSync(pagePath, copy);
  const native = nativeRun("", "title");
  const { context, page, requests } = await openPage(pathToFileURL(copy).href);
  assert.equal(await canvasHash(page), pixelHash(native.screens[0]));
  assert.deepEqual(await canvasPixels(page), Array.from(native.screens[0].rgb));
  assert.deepEqual(requests, []);
  await context.close();
});

test("the core table's marked core blinks on the canvas, one phase the native screen", async () => {
  const script = String.raw`\ra1\r12\r1\r`;
  const native = nativeRun(script, "blink");
  const { context, page } = await openPage();
  await typeInto(page, parseKeys(script));
  const shown = pixelHash(native.screens.at(-1));
  assert.equal(await canvasHash(page), shown);
  await page.evaluate(() => trafocPage.holdBlink(false));
  // The hidden phase comes, then the shown one again (waited for, not timed).
  let other = null;
  const deadline = Date.now() + kGenerous;
  while (Date.now() < deadline) {
    const now = await canvasHash(page);
    if (now !== shown) { other = now; break; }
  }
  assert.ok(other, "the blinking cells were hidden at some moment");
  let back = false;
  while (Date.now() < deadline && !back) back = (await canvasHash(page)) === shown;
  assert.ok(back, "the blinking cells showed again");
  await context.close();
});

test("a report printed from the page lays out its pages as the paper: one sheet each, 80 columns",
     async () => {
  // Two reports in one run: the menu's print twice.
  const script = String.raw`\ra1\r12\r1\r10\r1.2\r3.2\r\raa\r\r2\r2\r`;
  const native = nativeRun(script, "print");
  const { context, page } = await openPage();
  await typeInto(page, parseKeys(script));
  const text = await page.evaluate(() => trafocPage.reports[1].text);
  // The browser's print dialogue is not opened here; its print layout is what page.pdf() uses.
  await page.evaluate(() => { window.print = () => { window.printAsked = true; }; });
  const buttons = await page.$$("#reports li:nth-child(2) button");
  await buttons[2].click();
  assert.equal(await page.evaluate(() => window.printAsked), true);
  const pdfFile = path.join(native.dir, "printed.pdf");
  fs.writeFileSync(pdfFile, await page.pdf({ preferCSSPageSize: true }));
  if (process.env.KEEP_PDF) fs.copyFileSync(pdfFile, process.env.KEEP_PDF);
  const pages = text.split("\f");
  const info = execFileSync("pdfinfo", [pdfFile]).toString();
  assert.match(info, new RegExp(`Pages:\\s+${pages.length}\\b`));
  assert.match(info, /Page size:.*\(A4\)/);
  // Each printed line as the report's line (pdftotext keeps the columns with -layout; blanks
  // between words may differ, so words are compared line by line).
  const printed = execFileSync("pdftotext", ["-layout", pdfFile, "-"]).toString().split("\f");
  const words = (t) => t.split("\n").map((l) => l.trim().split(/\s+/).join(" "))
    .filter((l) => l !== "");
  for (let i = 0; i < pages.length; ++i) assert.deepEqual(words(printed[i]), words(pages[i]));
  await context.close();
});

test("a refused count beeps once; Backspace, the left key and Escape edit as natively",
     async () => {
  const script = String.raw`\ra9\r1\r157\b\b2\r1.5\e0.5\r`;
  const native = nativeRun(script, "beep");
  const { context, page } = await openPage();
  // The left key erases as Backspace does (a key script has no left key): the second
  // Backspace is typed as the left key.
  const keys = parseKeys(script);
  keys[keys.lastIndexOf("Backspace")] = "ArrowLeft";
  const screens = await typeInto(page, keys);
  expectSameScreens(screens, native, `keys ${script}`);
  const beeps = await page.evaluate(() => trafocPage.beeps);
  assert.equal(beeps.length, 1);
  assert.ok(["tone", "flash"].includes(beeps[0]));
  await context.close();
});
