// The designer's worker: the same engine as the page (its script and module built into this
// worker's own script by the page), run without the dialogue, for the commands that take long
// (search, sweep). Each message {args, files} runs `trafoc ARGS...` with `files` ({name: text})
// as the files it may read and answers {kind: "done", answer, ms}; a search tells the cores
// walked and a sweep the designs evaluated on the way as {kind: "progress", done, count};
// {kind: "ready"} tells that the engine has started. The page cancels a job by ending the
// worker.
"use strict";
self.trafocSearchProgress = (done, count) => postMessage({ kind: "progress", done, count });
const trafocWaiting = [];
let trafocReady = false;
function trafocText(text) {
  const bytes = new TextEncoder().encode(text);
  const pointer = Module._malloc(bytes.length + 1);
  Module.HEAPU8.set(bytes, pointer);
  Module.HEAPU8[pointer + bytes.length] = 0;
  return pointer;
}
function trafocRun({ args, files = {} }, warming = false) {
  const started = performance.now();
  const pointers = [trafocText(JSON.stringify(args)), trafocText(""),
                    trafocText(JSON.stringify(files))];
  const answer = Module._trafoc_design_command(...pointers);
  pointers.forEach((pointer) => Module._free(pointer));
  const heap = Module.HEAPU8;
  let end = answer;
  while (heap[end] !== 0) ++end;
  if (warming) return;
  postMessage({ kind: "done", answer: JSON.parse(new TextDecoder().decode(heap.subarray(answer, end))),
                ms: performance.now() - started });
}
self.onmessage = (event) => {
  if (trafocReady) trafocRun(event.data);
  else trafocWaiting.push(event.data);
};
Module.onRuntimeInitialized = () => {
  // A small search first, so that the engine's code is compiled and warm for the first real one.
  trafocRun({ args: ["search", "--primary", "230", "--secondary", "12:2", "--cores", "8-12",
                     "--format", "json"] }, true);
  trafocReady = true;
  postMessage({ kind: "ready" });
  while (trafocWaiting.length > 0) trafocRun(trafocWaiting.shift());
};
