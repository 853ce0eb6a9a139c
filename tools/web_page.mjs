// Build step of the browser page: writes one self-contained trafoc.html from the page's
// template, its own script, the script emscripten generated and the WebAssembly module (put in
// gzip-compressed, as base64, and inflated and compiled by the page's loader, so that it fetches
// nothing), and the page's policy allowing exactly those scripts and its style. Written under
// a temporary name and renamed, so that no half-written page is left.
//
//   node web_page.mjs TEMPLATE PAGE_SCRIPT GENERATED_SCRIPT MODULE.wasm VERSION DESIGNER_HTML
//        DESIGNER_STYLE DESIGNER_SCRIPT[,DESIGNER_SCRIPT...] WORKER_SCRIPT OUTPUT

import crypto from "node:crypto";
import fs from "node:fs";
import zlib from "node:zlib";

const [template, front, generated, wasm, version, designerHtml, designerStyle, designer, worker,
       output] = process.argv.slice(2);
if (!output) {
  console.error("usage: node web_page.mjs TEMPLATE PAGE_SCRIPT GENERATED_SCRIPT MODULE VERSION " +
                "DESIGNER_HTML DESIGNER_STYLE DESIGNER_SCRIPT WORKER_SCRIPT OUTPUT");
  process.exit(2);
}
const parts = {
  "@TRAFOC_FRONT@": fs.readFileSync(front, "utf8"),
  "@TRAFOC_SCRIPT@": fs.readFileSync(generated, "utf8"),
  "@TRAFOC_MODULE@": zlib.gzipSync(fs.readFileSync(wasm), { level: 9 }).toString("base64"),
  "@TRAFOC_VERSION@": version,
  "@TRAFOC_DESIGNER_HTML@": fs.readFileSync(designerHtml, "utf8"),
  "@TRAFOC_DESIGNER_STYLE@": fs.readFileSync(designerStyle, "utf8"),
  // The designer view's parts, in the order given (a comma-separated list), as one script.
  "@TRAFOC_DESIGNER@": designer.split(",").map((f) => fs.readFileSync(f, "utf8")).join("\n"),
  "@TRAFOC_WORKER@": fs.readFileSync(worker, "utf8"),
};
for (const [name, text] of Object.entries(parts)) {
  if (/<\/script/i.test(text)) {
    console.error(`web_page.mjs: ${name} holds "</script", which would end its script element`);
    process.exit(1);
  }
}
let page = fs.readFileSync(template, "utf8");
for (const [name, text] of Object.entries(parts)) {
  if (!page.includes(name)) {
    console.error(`web_page.mjs: the template has no ${name}`);
    process.exit(1);
  }
  page = page.split(name).join(text);
}
// The page's policy allows exactly its own script and style elements, by their hashes (the
// elements that run, with no type; an id is allowed).
const hashes = (tag) => [...page.matchAll(new RegExp(`<${tag}(?: id="[\\w-]+")?>([\\s\\S]*?)</${tag}>`, "g"))]
  .map((m) => `'sha256-${crypto.createHash("sha256").update(m[1], "utf8").digest("base64")}'`)
  .join(" ");
const policyParts = [["@TRAFOC_SCRIPT_HASHES@", "script"], ["@TRAFOC_STYLE_HASHES@", "style"]];
for (const [name, tag] of policyParts) {
  if (!page.includes(name)) {
    console.error(`web_page.mjs: the template has no ${name}`);
    process.exit(1);
  }
  page = page.split(name).join(hashes(tag));
}
fs.writeFileSync(output + ".part", page);
fs.renameSync(output + ".part", output);
