// The designer view's one way into the engine: texts and numbers marshalled into the
// WebAssembly module's memory, a C++ export called, its text answer read back; the command
// line run on arguments (`trafoc calc|search|sweep|tables ...`); the workers that run the long
// commands. Every other part of the view calls the engine through here.
"use strict";

const trafocEngine = (() => {
  const encoder = new TextEncoder(), decoder = new TextDecoder();

  // Calls the export `name` on texts and numbers and gives the text it answers. The exports
  // are called directly: the dialogue may be waiting for a key meanwhile, and these calls
  // never wait.
  function call(name, ...values) {
    const texts = [];
    const args = values.map((value) => {
      if (typeof value === "number") return value;
      const bytes = encoder.encode(value);
      const pointer = Module._malloc(bytes.length + 1);
      Module.HEAPU8.set(bytes, pointer);
      Module.HEAPU8[pointer + bytes.length] = 0;
      texts.push(pointer);
      return pointer;
    });
    try {
      const answer = Module["_" + name](...args);
      const heap = Module.HEAPU8;
      let end = answer;
      while (heap[end] !== 0) ++end;
      return decoder.decode(heap.subarray(answer, end));
    } finally {
      texts.forEach((pointer) => Module._free(pointer));
    }
  }

  // `trafoc ARGS...` with `input` as its standard input and `files` ({name: text}) as the
  // files it may read (own tables): {status, out, err, files}, `files` those it wrote.
  const run = (args, input = "", files = {}) =>
    JSON.parse(call("trafoc_design_command", JSON.stringify(args), input, JSON.stringify(files)));
  // A figure as the program's screens and texts show it (three decimals).
  const shown = (value) => call("trafoc_shown_number", value);

  const firstLine = (text) => text.split("\n").find((line) => line !== "") ?? "";
  // The one line of a command's complaint without the program's name.
  const complaint = (text, command) =>
    firstLine(text).replace(new RegExp("^trafoc( " + command + ")?: "), "");

  // A worker that runs the engine without the dialogue, from the page's one compiled module
  // (trafocModule in page.js); a fresh worker for each job.
  const newWorker = () => trafocModule.startWorker();

  // A command run in a worker, cancellable: `onProgress(done, count)` as it goes, the answer
  // ({status, out, err}, the engine's milliseconds) at its end. A worker is kept started for
  // the next job, so that a job waits only for the engine's start when none is ready.
  let spare = null;
  const timings = { spareReady: false };
  function keepSpare() {
    if (spare) return;
    spare = newWorker();
    timings.spareReady = false;
    spare.onmessage = (message) => {
      if (message.data.kind === "ready") timings.spareReady = true;
    };
  }
  function runInWorker(args, files, { onProgress, onDone, onError }) {
    keepSpare();
    const worker = spare;
    spare = null;
    let ended = false;
    const end = () => {
      if (ended) return false;
      ended = true;
      worker.terminate();
      keepSpare();
      return true;
    };
    worker.onmessage = (message) => {
      const m = message.data;
      if (m.kind === "ready" || ended) return;
      if (m.kind === "progress") {
        onProgress?.(m.done, m.count);
        return;
      }
      if (end()) onDone(m.answer, m.ms);
    };
    worker.onerror = (error) => {
      error.preventDefault?.();
      if (end()) onError(error.message || String(error));
    };
    worker.postMessage({ args, files });
    return { cancel: () => end() };
  }

  return { call, run, shown, firstLine, complaint, runInWorker, keepSpare, timings };
})();
