// The search's worker: the same engine as the page (its script and module built into this
// worker's own script by the page), run without the dialogue. Each message {args} runs
// `trafoc search ...` and answers {kind: "done", answer}; the cores walked are told on the way
// as {kind: "progress", done, count}. The page cancels a search by ending the worker.
"use strict";
self.trafocSearchProgress = (done, count) => postMessage({ kind: "progress", done, count });
const trafocWaiting = [];
let trafocReady = false;
function trafocRun(args) {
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
  postMessage({ kind: "done", answer: JSON.parse(new TextDecoder().decode(heap.subarray(answer, end))) });
}
self.onmessage = (event) => {
  if (trafocReady) trafocRun(event.data.args);
  else trafocWaiting.push(event.data.args);
};
Module.onRuntimeInitialized = () => {
  trafocReady = true;
  while (trafocWaiting.length > 0) trafocRun(trafocWaiting.shift());
};
