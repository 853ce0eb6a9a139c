// The search's worker: the same engine as the page (its script and module built into this
// worker's own script by the page), run without the dialogue. Each message {args} runs
// `trafoc search ...` and answers {kind: "done", answer}; the cores walked are told on the way
// as {kind: "progress", done, count}; {kind: "ready"} tells that the engine has started. The
// page cancels a search by ending the worker.
"use strict";
self.trafocSearchProgress = (done, count) => postMessage({ kind: "progress", done, count });
const trafocWaiting = [];
let trafocReady = false;
function trafocRun(args, warming = false) {
  const started = performance.now();
  const bytes = new TextEncoder().encode(JSON.stringify(args));
  const text = Module._malloc(bytes.length + 1);
  Module.HEAPU8.set(bytes, text);
  Module.HEAPU8[text + bytes.length] = 0;
  const none = Module._malloc(1);
  Module.HEAPU8[none] = 0;
  const answer = Module._trafoc_design_command(text, none);
  Module._free(text);
  Module._free(none);
  const heap = Module.HEAPU8;
  let end = answer;
  while (heap[end] !== 0) ++end;
  if (warming) return;
  postMessage({ kind: "done", answer: JSON.parse(new TextDecoder().decode(heap.subarray(answer, end))),
                ms: performance.now() - started });
}
self.onmessage = (event) => {
  if (trafocReady) trafocRun(event.data.args);
  else trafocWaiting.push(event.data.args);
};
Module.onRuntimeInitialized = () => {
  // A small search first, so that the engine's code is compiled and warm for the first real one.
  trafocRun(["search", "--primary", "230", "--secondary", "12:2", "--cores", "8-12",
             "--format", "json"], true);
  trafocReady = true;
  postMessage({ kind: "ready" });
  while (trafocWaiting.length > 0) trafocRun(trafocWaiting.shift());
};
