// The page's side of trafoc.html: the canvas, the keys, the beep, the clock, the printer panel
// and the downloads. The dialogue (WebAssembly) calls into trafocPage; nothing here decides
// what a screen holds.
"use strict";

const trafocPage = (() => {
  // The dialogue's key codes are the engine's (setKeyCodes, once it has started): the page
  // names each key ("return", "backspace", "escape", "left", "none" or the character typed)
  // and turns the name into its code when the dialogue takes the key.
  let keyCodeOf = null;
  const codeOfKey = (name) => name.length === 1 ? name.codePointAt(0) : keyCodeOf?.[name] ?? 0;
  const kBlinkHalfPeriodMs = 250;
  const kBeepHz = 800, kBeepMs = 250, kBeepPauseMs = 400, kFlashMs = 100;

  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d", { alpha: false });
  const area = document.getElementById("screen-area");
  const endedLine = document.getElementById("ended");
  const restartButton = document.getElementById("restart");
  const keysField = document.getElementById("keys");
  const pageText = (key, ...values) =>
    typeof trafocTexts === "object" ? trafocTexts.t(key, ...values) : key;

  let shown = null, hidden = null, hiddenImage = null;  // the screen's images, both phases
  let hiddenPhase = false, blinkHeld = false, blinkTimer = null;
  const keys = [];            // [the key's name, time the key was pressed]
  let keyWaiter = null;       // resolves the dialogue's wait for a key
  let beeping = false, ended = false, audio = null;
  let keyTakenAt = null;      // the key the next screen answers
  const timings = { firstScreen: null, keyToScreen: [] };

  function draw() {
    if (shown) context.putImageData(hiddenPhase && hidden && !blinkHeld ? hidden : shown, 0, 0);
  }

  // The screen area's size is kept from the last layout (a ResizeObserver reports it), so that a
  // new screen never makes the browser lay out the page before it is drawn.
  let areaWidth = area.clientWidth, areaHeight = window.innerHeight;

  // The largest whole number of device pixels a screen pixel can take in the screen area, at
  // least one, so that every pixel stays a crisp square (but on a screen too narrow for it).
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const reserve = endedLine.hidden ? 0 : endedLine.offsetHeight + 16;
    const width = areaWidth, height = areaHeight - reserve;
    // A screen narrower than the dialogue's (a phone) shows it scaled down to its width.
    const narrow = width * ratio < canvas.width;
    const scale = narrow ? width * ratio / canvas.width
                         : Math.max(1, Math.floor(Math.min(width * ratio / canvas.width,
                                                           height * ratio / canvas.height)));
    canvas.style.width = (canvas.width * scale / ratio) + "px";
    canvas.style.height = (canvas.height * scale / ratio) + "px";
  }

  function show(shownBytes, hiddenBytes, width, height) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      fit();
    }
    // The images are kept from screen to screen and only refilled.
    const image = (kept, bytes) => {
      const target = kept && kept.width === width && kept.height === height
                         ? kept : new ImageData(width, height);
      target.data.set(bytes);
      return target;
    };
    shown = image(shown, shownBytes);
    hiddenImage = hiddenBytes ? image(hiddenImage, hiddenBytes) : hiddenImage;
    hidden = hiddenBytes ? hiddenImage : null;
    hiddenPhase = false;
    clearInterval(blinkTimer);
    blinkTimer = null;
    if (hidden) {
      blinkTimer = setInterval(() => { hiddenPhase = !hiddenPhase; draw(); }, kBlinkHalfPeriodMs);
    }
    draw();
    const now = performance.now();
    if (timings.firstScreen === null) timings.firstScreen = now;
    if (keyTakenAt !== null) {
      timings.keyToScreen.push(now - keyTakenAt);
      keyTakenAt = null;
    }
  }

  // A typed character's key: itself where the dialogue takes it, else a key that types nothing.
  const characterKey = (character) => {
    const code = character.codePointAt(0);
    return code >= 32 && code < 127 ? character : "none";
  };

  function keyOf(event) {
    // Shortcuts are the browser's; AltGr (reported as Ctrl+Alt on some systems) types.
    const altGraph = event.getModifierState && event.getModifierState("AltGraph");
    if ((event.ctrlKey || event.metaKey || event.altKey) && !altGraph) return null;
    switch (event.key) {
      case "Enter": return "return";
      case "Backspace": return "backspace";
      case "Escape": return "escape";
      case "ArrowLeft": return "left";
    }
    if ([...event.key].length !== 1) return null;  // keys that type nothing
    return characterKey(event.key);
  }

  function takeKey(key, at) {
    if (keyWaiter) {
      const resolve = keyWaiter;
      keyWaiter = null;
      keyTakenAt = at;
      resolve(codeOfKey(key));
    } else {
      keys.push([key, at]);
    }
  }

  // Keys go to the dialogue only while its view is shown; the designer's fields keep theirs.
  const dialogueView = document.getElementById("dialogue-view");
  window.addEventListener("keydown", (event) => {
    if (ended || dialogueView.hidden) return;
    if (event.target !== keysField && event.target.closest &&
        event.target.closest("select, input, #tabs")) return;
    const key = keyOf(event);
    if (key === null) return;
    event.preventDefault();
    takeKey(key, event.timeStamp);
    allowSound();
  });
  // An on-screen keyboard types into the keys' field without telling its keys: what arrives
  // there goes to the dialogue (RETURN and Backspace as the field sees them), and the field is
  // left holding one blank, so that a Backspace always has something to erase.
  keysField.value = " ";
  keysField.addEventListener("input", (event) => {
    if (!ended && !dialogueView.hidden) {
      const type = event.inputType ?? "";
      if (type === "insertLineBreak" || type === "insertParagraph") {
        takeKey("return", event.timeStamp);
      } else if (type.startsWith("delete")) {
        takeKey("backspace", event.timeStamp);
      } else if (event.data) {
        for (const character of event.data) {
          takeKey(character === "\n" ? "return" : characterKey(character), event.timeStamp);
        }
      }
      allowSound();
    }
    keysField.value = " ";
  });
  function allowSound() {
    // A key is the operator's permission for sound; the audio system starts after the key's
    // screen is drawn, as starting it takes a while.
    if (audio === null && window.AudioContext) {
      audio = undefined;
      setTimeout(() => {
        try { audio = new AudioContext(); } catch (e) { audio = false; }
      }, 0);
    } else if (audio && audio.state === "suspended") {
      audio.resume();
    }
  }
  new ResizeObserver((entries) => {
    areaWidth = entries[0].contentRect.width;
    areaHeight = window.innerHeight;
    fit();
  }).observe(area);
  window.addEventListener("resize", () => { areaHeight = window.innerHeight; fit(); });
  // The screen keeps the keyboard: a click anywhere but on a control gives it back.
  document.addEventListener("click", (event) => {
    if (!dialogueView.hidden && !event.target.closest("button, a, pre, select, input, label"))
      focus();
  });
  function focus() {
    keysField.focus({ preventScroll: true });
  }

  function nextKey() {
    if (keys.length > 0) {
      const [key, at] = keys.shift();
      keyTakenAt = at;
      return Promise.resolve(codeOfKey(key));
    }
    return new Promise((resolve) => { keyWaiter = resolve; });
  }

  const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

  // A short tone where the browser allows sound, a flash of the screen otherwise; the dialogue
  // goes on after the same pause either way.
  const beeps = [];  // how each beep was given: "tone" or "flash"
  async function beep() {
    beeping = true;
    beeps.push(audio && audio.state === "running" ? "tone" : "flash");
    if (audio && audio.state === "running") {
      const oscillator = audio.createOscillator();
      const gain = audio.createGain();
      oscillator.type = "sine";
      oscillator.frequency.value = kBeepHz;
      gain.gain.value = 0.1;
      oscillator.connect(gain).connect(audio.destination);
      oscillator.start();
      oscillator.stop(audio.currentTime + kBeepMs / 1000);
    } else {
      canvas.classList.add("flash");
      setTimeout(() => canvas.classList.remove("flash"), kFlashMs);
    }
    await pause(kBeepPauseMs);
    beeping = false;
  }

  // The browser's clock; a test may fix it (window.trafocFixedTime, "YYYY-MM-DDTHH:MM:SS").
  function now() {
    return typeof window.trafocFixedTime === "string" ? new Date(window.trafocFixedTime)
                                                       : new Date();
  }

  // A file the browser saves; the designer view saves its files through it too.
  function saveFile(name, type, data) {
    const url = URL.createObjectURL(new Blob([data], { type }));
    const link = document.createElement("a");
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // A file of the dialogue's panel; the keys stay with the dialogue.
  function download(name, type, data) {
    saveFile(name, type, data);
    focus();
  }

  function button(label, action) {
    const b = document.createElement("button");
    b.type = "button";
    b.textContent = label;
    b.addEventListener("click", action);
    return b;
  }

  const reports = [];
  function addReport(raw, text) {
    const number = reports.length + 1;
    const time = now().toTimeString().slice(0, 8);
    reports.push({ raw, text });
    document.getElementById("no-reports").hidden = true;
    const item = document.createElement("li");
    item.className = "report";
    const title = document.createElement("div");
    title.dataset.number = String(number);
    title.dataset.time = time;
    title.textContent = pageText("report", number, time);
    item.appendChild(title);
    const labelled = (b, key) => { b.dataset.t = key; b.textContent = pageText(key); return b; };
    item.appendChild(labelled(button("", () =>
      download("trafoc-" + number + ".prn", "application/octet-stream", raw)), "downloadPrn"));
    item.appendChild(labelled(button("", () =>
      download("trafoc-" + number + ".txt", "text/plain", text)), "downloadText"));
    item.appendChild(labelled(button("", () => printReport(text)), "print"));
    const page = document.createElement("pre");
    page.textContent = text.split("\f")[0];
    item.appendChild(page);
    document.getElementById("reports").appendChild(item);
  }

  // The report's pages in the print-only part of the page, one sheet each, then the browser's
  // own printing (which also saves as PDF).
  function printReport(text) {
    const target = document.getElementById("print-page");
    target.replaceChildren(...text.split("\f").map((pageText) => {
      const pre = document.createElement("pre");
      pre.textContent = pageText;
      return pre;
    }));
    window.print();
    focus();
  }

  let design = null;
  const designButton = document.getElementById("design-download");
  designButton.addEventListener("click", () =>
    download("trafoc-design.json", "application/json", design));
  function offerDesign(text) {
    design = text;
    document.getElementById("design").hidden = false;
  }

  function endRun() {
    ended = true;
    keys.length = 0;
    keyTakenAt = null;  // the key that ended the run has no screen
    clearInterval(blinkTimer);
    blinkTimer = null;
    endedLine.hidden = false;
    fit();
    restartButton.focus();
    return new Promise((resolve) => {
      restartButton.onclick = () => {
        restartButton.onclick = null;
        ended = false;
        endedLine.hidden = true;
        document.getElementById("failure").hidden = true;
        fit();
        focus();
        resolve();
      };
    });
  }

  // The dialogue's mains and tables (read at the start of each run, as its command line's
  // --frequency, --loss-number, --core-table and --wire-table), kept for this tab.
  const kSettings = "trafoc-dialogue-settings";
  const field = (id) => document.getElementById(id);
  let settings = {};
  try { settings = JSON.parse(window.sessionStorage.getItem(kSettings) ?? "{}") ?? {}; }
  catch (e) { settings = {}; }
  function keepSettings() {
    try { window.sessionStorage.setItem(kSettings, JSON.stringify(settings)); }
    catch (e) { /* kept for this page only */ }
    field("d-frequency").value = settings.frequency ?? "";
    field("d-loss-number").value = settings.lossNumber ?? "";
    field("d-core-table-name").textContent = settings.coreTable?.name ?? "";
    field("d-wire-table-name").textContent = settings.wireTable?.name ?? "";
  }
  keepSettings();
  for (const [id, key] of [["d-frequency", "frequency"], ["d-loss-number", "lossNumber"]])
    field(id).addEventListener("input", () => { settings[key] = field(id).value; keepSettings(); });
  for (const [id, key] of [["d-core-table", "coreTable"], ["d-wire-table", "wireTable"]]) {
    field(id).addEventListener("change", async () => {
      const file = field(id).files[0];
      if (!file) return;
      settings[key] = { name: file.name, text: await file.text() };
      field(id).value = "";
      keepSettings();
    });
  }
  field("d-tables-drop").addEventListener("click", () => {
    delete settings.coreTable;
    delete settings.wireTable;
    keepSettings();
  });
  // The settings as the dialogue reads them: each as the option's text, a table by its name.
  const dialogueSettings = () => ({
    frequency: String(settings.frequency ?? "").trim().replace(/,/g, "."),
    lossNumber: String(settings.lossNumber ?? "").trim().replace(/,/g, "."),
    coreTable: settings.coreTable ?? null, wireTable: settings.wireTable ?? null,
  });
  function setDialogueSettings(given) {
    settings = { ...given };
    keepSettings();
  }

  function fail(message) {
    const line = document.getElementById("failure");
    line.textContent = pageText("failed", message);
    line.hidden = false;
  }

  focus();
  fit();
  // The reports' titles follow the page's language.
  function relabelReports() {
    for (const title of document.querySelectorAll("#reports li > div[data-number]"))
      title.textContent = pageText("report", title.dataset.number, title.dataset.time);
  }

  // The dialogue's language, from the switch in the page (read at the start of each run).
  const languageSwitch = document.getElementById("language");
  const language = () => languageSwitch.value;

  // The key codes of a key script (its characters, \r RETURN, \e Escape, \b Backspace, \\ a
  // backslash); typeKeys queues them as if typed.
  function scriptKeys(script) {
    const escapes = { r: "return", e: "escape", b: "backspace", "\\": "\\" };
    const named = [];
    for (let i = 0; i < script.length; ++i)
      named.push(script[i] === "\\" ? escapes[script[++i]] ?? "none" : characterKey(script[i]));
    return named;
  }
  const keyCodes = (script) => scriptKeys(script).map(codeOfKey);
  function typeKeys(script) {
    for (const key of scriptKeys(script)) takeKey(key, performance.now());
  }

  return {
    show, beep, nextKey, now, addReport, offerDesign, ended: endRun, fail, language, typeKeys,
    keyCodes, saveFile, printReport, focus, relabelReports,
    setKeyCodes: (codes) => { keyCodeOf = codes; },
    dialogueSettings, setDialogueSettings,
    // Settings the dialogue cannot start with: their line, and the settings opened to mend them.
    settingsRefused: (line) => {
      fail(line.replace(/^trafoc: /, ""));
      field("dialogue-settings").open = true;
    },
    // For the page's tests: whether the dialogue waits for a key with none queued, holding
    // the blinking cells shown, and the times measured.
    idle: () => keyWaiter !== null && keys.length === 0 && !beeping,
    isEnded: () => ended,
    holdBlink: (held) => { blinkHeld = held; draw(); },
    timings,
    reports,
    beeps,
    design: () => design,
  };
})();

// The engine's one loader, shared by the dialogue, the designer and the search's worker. The
// WebAssembly module is in the page itself, gzip-compressed and as base64: nothing is fetched.
// It is decoded, inflated (the browser's own DecompressionStream) and compiled once; the
// dialogue's engine is instantiated from that compiled module, and each worker is handed it.
const trafocModule = (() => {
  let compiled = null;

  function compressedBytes() {
    const text = atob(document.getElementById("module").textContent.trim());
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  }

  // The module compiled while it is inflated.
  function compile() {
    if (!compiled) {
      const inflated = () => new Blob([compressedBytes()]).stream()
        .pipeThrough(new DecompressionStream("gzip"));
      const wasm = () => new Response(inflated(), { headers: { "Content-Type": "application/wasm" } });
      compiled = WebAssembly.compileStreaming(wasm())
        .catch(() => wasm().arrayBuffer().then((bytes) => WebAssembly.compile(bytes)));
    }
    return compiled;
  }

  // emscripten's hook for instantiating the module (Module.instantiateWasm).
  function instantiate(imports, receive, failed) {
    compile().then((module) => WebAssembly.instantiate(module, imports)
      .then((instance) => receive(instance, module)))
      .catch(failed);
    return {};
  }

  // The worker's script: the engine's generated script (the page's own script element) after
  // the worker's part, the engine instantiated from the module the page posts first.
  const kWorkerPrelude = `"use strict";
const trafocModuleArrived = new Promise((resolve) => {
  self.addEventListener("message", function first(event) {
    if (!(event.data && event.data.trafocModule instanceof WebAssembly.Module)) return;
    event.stopImmediatePropagation();
    self.removeEventListener("message", first);
    resolve(event.data.trafocModule);
  });
});
var Module = {
  noInitialRun: true,
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  instantiateWasm: (imports, receive) => {
    trafocModuleArrived.then((module) => WebAssembly.instantiate(module, imports))
      .then((instance) => receive(instance));
    return {};
  },
};
`;
  let workerUrl = null;
  function startWorker() {
    workerUrl = workerUrl ?? URL.createObjectURL(new Blob(
      [kWorkerPrelude, document.getElementById("worker-script").textContent, "\n",
       document.getElementById("engine").textContent], { type: "text/javascript" }));
    const worker = new Worker(workerUrl);
    compile().then((module) => worker.postMessage({ trafocModule: module }));
    return worker;
  }

  return { compile, instantiate, startWorker };
})();
// The module is inflated and compiled while the rest of the page's scripts are read.
trafocModule.compile();

var Module = {
  instantiateWasm: (imports, receive) =>
    trafocModule.instantiate(imports, receive, (error) => trafocPage.fail("stopped: " + error)),
  // The dialogue starts first (main runs right after this, up to its first wait for a key, the
  // title screen drawn); the designer sets itself up in the next task.
  onRuntimeInitialized: () => window.trafocDesigner && window.trafocDesigner.engineReady(),
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  onAbort: (what) => trafocPage.fail("stopped: " + what),
};
