// The one Chromium set-up of the browser tests and of `make bench-web`: headless, this machine's
// own Chromium (CHROMIUM, or /usr/bin/chromium; nothing is downloaded), a fresh profile in a
// scratch folder removed at the end, nothing fetched in the background.
//
//   const chromium = await startChromium("trafoc-web-");
//   ... chromium.browser, chromium.scratch ...
//   await chromium.close();

import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

export const chromiumPath = process.env.CHROMIUM ?? "/usr/bin/chromium";

export async function startChromium(prefix) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", `--user-data-dir=${path.join(scratch, "profile")}`];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  let browser;
  try {
    browser = await puppeteer.launch({ executablePath: chromiumPath, headless: true, args,
                                       ignoreDefaultArgs: ["--enable-automation"] });
  } catch (error) {
    fs.rmSync(scratch, { recursive: true, force: true });
    throw error;
  }
  return {
    browser,
    scratch,
    close: async () => {
      await browser.close();
      fs.rmSync(scratch, { recursive: true, force: true });
    },
  };
}
