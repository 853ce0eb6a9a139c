// The designer view of trafoc.html: a form whose every change runs `trafoc calc` in the engine
// (the same command line and documents as the program's, compiled to WebAssembly), the search in
// a worker, the sweep, design files and the link of the page. Nothing here computes a figure:
// the engine's own texts and documents are shown; the script only lays them out.
"use strict";

const trafocDesigner = (() => {
  const $ = (id) => document.getElementById(id);
  const kMostSecondaries = 7;
  const kCoreCount = 36;
  const kLastDesign = "trafoc-last-design";
  const kLanguage = "trafoc-language";

  let ready = false;
  let current = null;       // the last calc: {args, json: {status, out, err}, document}
  let searchRows = [];      // the search's designs, as its document lists them
  let searchSort = { column: "rank", down: false };
  let worker = null;
  let sweepArgs = null;
  const timings = { formToDesign: [] };

  // ---- the engine -------------------------------------------------------------------------

  // Calls an engine function on texts and numbers and gives the text it answers. The engine's
  // exports are called directly: the dialogue may be waiting for a key meanwhile, and these
  // calls never wait.
  const encoder = new TextEncoder(), decoder = new TextDecoder();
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
  const run = (args, input = "") =>
    JSON.parse(call("trafoc_design_command", JSON.stringify(args), input));
  const shown = (value) => call("trafoc_shown_number", value);
  const firstLine = (text) => text.split("\n").find((line) => line !== "") ?? "";
  // The one line of a command's complaint without the program's name.
  const complaint = (text, command) =>
    firstLine(text).replace(new RegExp("^trafoc( " + command + ")?: "), "");

  // ---- storage that may be refused (a page from file://, private windows) -----------------

  function stored(name) {
    try { return window.localStorage.getItem(name); } catch (e) { return null; }
  }
  function store(name, value) {
    try { window.localStorage.setItem(name, value); } catch (e) { /* not kept */ }
  }

  // ---- the form ---------------------------------------------------------------------------

  // An entry as the dialogue takes it: blanks around it dropped, a decimal comma read as a point.
  const decimal = (text) => String(text).trim().replace(/,/g, ".");

  function addSecondaryRow(voltage = "", current = "") {
    const body = $("secondaries").tBodies[0];
    if (body.rows.length >= kMostSecondaries) return null;
    const row = body.insertRow();
    const number = row.insertCell();
    const cell = (value, label) => {
      const input = document.createElement("input");
      input.inputMode = "decimal";
      input.value = value;
      input.setAttribute("aria-label", label);
      input.addEventListener("input", update);
      row.insertCell().appendChild(input);
      return input;
    };
    cell(voltage, "voltage [V]");
    cell(current, "current [A]");
    const remove = document.createElement("button");
    remove.type = "button";
    remove.textContent = "Remove";
    remove.addEventListener("click", () => {
      if (body.rows.length <= 1) return;
      row.remove();
      renumber();
      update();
    });
    row.insertCell().appendChild(remove);
    renumber();
    return row;
  }

  function renumber() {
    const rows = [...$("secondaries").tBodies[0].rows];
    rows.forEach((row, i) => {
      row.cells[0].textContent = String(i + 1);
      row.cells[1].firstChild.setAttribute("aria-label", `Secondary ${i + 1} voltage [V]`);
      row.cells[2].firstChild.setAttribute("aria-label", `Secondary ${i + 1} current [A]`);
      row.cells[3].firstChild.setAttribute("aria-label", `Remove secondary ${i + 1}`);
      row.cells[3].firstChild.disabled = rows.length <= 1;
    });
    $("add-secondary").disabled = rows.length >= kMostSecondaries;
  }

  // The form's entries as they stand.
  function entries() {
    return {
      primary: $("primary").value,
      secondaries: [...$("secondaries").tBodies[0].rows].map(
        (row) => [row.cells[1].firstChild.value, row.cells[2].firstChild.value]),
      core: $("core").value,
      flux: $("flux").value,
      density: $("density-kind").value === "recommended" ? "recommended" : $("density").value,
      interleave: $("interleave").value,
    };
  }

  function setEntries(e) {
    $("primary").value = e.primary;
    $("secondaries").tBodies[0].replaceChildren();
    for (const [voltage, current] of e.secondaries.slice(0, kMostSecondaries))
      addSecondaryRow(voltage, current);
    if (e.secondaries.length === 0) addSecondaryRow();
    const core = $("core");
    if (![...core.options].some((o) => o.value === e.core)) {
      core.add(new Option(`${e.core} (from the file)`, e.core));
    }
    core.value = e.core;
    $("flux").value = e.flux;
    const recommended = e.density === "recommended";
    $("density-kind").value = recommended ? "recommended" : "value";
    $("density").disabled = recommended;
    $("density").value = recommended ? "" : e.density;
    $("interleave").value = e.interleave === "no" ? "no" : "yes";
  }

  // The request's options of calc, search and sweep.
  function requestArgs(e) {
    const args = ["--primary", decimal(e.primary)];
    for (const [voltage, current] of e.secondaries)
      args.push("--secondary", decimal(voltage) + ":" + decimal(current));
    return args;
  }
  const densityArg = (e) => e.density === "recommended" ? "recommended" : decimal(e.density);

  function calcArgs(e) {
    return ["calc", ...requestArgs(e), "--core", e.core, "--flux", decimal(e.flux),
            "--current-density", densityArg(e), "--interleave", e.interleave];
  }

  // The field each refusal and each option names.
  const refusalField = {
    "primary-voltage": "primary", "secondary-count": "secondaries", "secondary-values":
    "secondaries", "power-too-large": "secondaries", "power-zero": "secondaries",
    "overload": "secondaries", "core-number": "core", "flux-density": "flux",
    "turns-out-of-range": "flux", "primary-without-turns": "flux",
    "current-density-range-empty": "density", "current-density": "density",
  };
  const optionField = { "--primary": "primary", "--secondary": "secondaries", "--core": "core",
                        "--flux": "flux", "--current-density": "density" };
  const fields = ["primary", "secondaries", "core", "flux", "density"];

  function mark(field, message) {
    for (const name of fields) {
      const marked = name === field;
      $(name + "-note").textContent = marked ? message : "";
      const target = name === "secondaries" ? $("secondaries-set") : $(name);
      if (marked) target.setAttribute("aria-invalid", "true");
      else target.removeAttribute("aria-invalid");
    }
  }

  // The fragment of the page's address that holds the entries.
  function fragmentOf(e) {
    const p = new URLSearchParams();
    p.set("p", e.primary);
    p.set("s", e.secondaries.map(([v, a]) => v + ":" + a).join(";"));
    p.set("c", e.core);
    p.set("b", e.flux);
    p.set("j", e.density);
    p.set("i", e.interleave);
    return p.toString();
  }
  function entriesOf(fragment) {
    const p = new URLSearchParams(fragment);
    if (!p.has("p")) return null;
    return {
      primary: p.get("p") ?? "", core: p.get("c") ?? "auto", flux: p.get("b") ?? "",
      density: p.get("j") ?? "recommended", interleave: p.get("i") ?? "yes",
      secondaries: (p.get("s") ?? "").split(";").filter((s) => s !== "").map((s) => {
        const colon = s.indexOf(":");
        return colon < 0 ? [s, ""] : [s.slice(0, colon), s.slice(colon + 1)];
      }),
    };
  }

  // `quiet`: the page's own first design, not kept as the link or the last design.
  function update(quiet = false) {
    if (!ready) return;
    const started = performance.now();
    const e = entries();
    const args = calcArgs(e);
    const json = run([...args, "--format", "json"]);
    const status = $("status");
    let doc = null;
    $("summary").textContent = "";
    if (json.status === 2) {
      const message = complaint(json.err, "calc");
      const option = Object.keys(optionField).find((o) => message.startsWith(o + ":"));
      mark(option ? optionField[option] : null, message);
      status.textContent = "Not a design: " + message;
      status.className = "refused";
    } else {
      doc = JSON.parse(json.out);
      const text = run([...args, "--format", "text"]);
      if (doc.status === "fits") {
        mark(null, "");
        status.textContent = `The design fits: core ${doc.core.number} ` +
          `(${doc.core.typeCode}), window reserve ${shown(doc.design.buildReserve)} %.`;
        status.className = "fits";
        $("summary").textContent = text.out;
      } else {
        const message = complaint(text.err, "calc");
        mark(refusalField[doc.status] ?? null, message);
        status.textContent = "Refused: " + message;
        status.className = "refused";
      }
    }
    const picture = $("window-picture");
    picture.replaceChildren();
    if (doc && (doc.status === "fits" || doc.status === "window-too-small")) {
      const svg = run([...args, "--format", "svg"]);
      if (svg.status !== 2) showSvg(picture, svg.out);
    }
    current = { args, json, document: doc };
    $("download-design").disabled = doc === null;
    $("open-in-dialogue").disabled = !doc || doc.status !== "fits";
    for (const id of ["report-raw", "report-text", "report-print"])
      $(id).disabled = !doc || doc.status !== "fits";
    if (quiet !== true) {
      const fragment = fragmentOf(e);
      history.replaceState(null, "", "#" + fragment);
      store(kLastDesign, fragment);
    }
    timings.formToDesign.push(performance.now() - started);
  }

  function showSvg(target, text) {
    const parsed = new DOMParser().parseFromString(text, "image/svg+xml");
    const svg = parsed.documentElement;
    if (svg.nodeName !== "svg") return;
    svg.setAttribute("aria-hidden", "true");
    target.replaceChildren(document.importNode(svg, true));
  }

  // ---- files ------------------------------------------------------------------------------

  const download = (name, type, data) => trafocPage.saveFile(name, type, data);

  // The form's entries of a design document's request and choices (each number as the
  // shortest text that reads back as it).
  function entriesOfDocument(d) {
    const choices = d.choices;
    return {
      primary: String(d.request.primaryVoltage),
      secondaries: d.request.secondaries.map((s) => [String(s.voltage), String(s.current)]),
      core: String(choices.coreNumber),
      flux: String(choices.fluxDensity),
      density: choices.currentDensity === "recommended" ? "recommended"
                                                         : String(choices.currentDensity),
      interleave: choices.interleaved ? "yes" : "no",
    };
  }

  // A design file's text opened as calc --design reads it: its one-line error, or the form
  // filled with its entries.
  function openDesignText(text) {
    const answer = run(["calc", "--design", "-", "--format", "json"], text);
    if (answer.status === 2) {
      $("file-error").textContent = firstLine(answer.err);
      return false;
    }
    $("file-error").textContent = "";
    setEntries(entriesOfDocument(JSON.parse(answer.out)));
    update();
    return true;
  }

  async function openFile(file) {
    if (!file) return;
    if (file.size > 1 << 20) {
      $("file-error").textContent = `trafoc calc: ${file.name}: larger than 1 MB, not a design file`;
      return;
    }
    openDesignText(await file.text());
  }

  // The engine's own text of a design document (as calc --format json writes it).
  const designFileText = (d) => run(["calc", "--design", "-", "--format", "json"],
                                    JSON.stringify(d)).out;

  // ---- the views --------------------------------------------------------------------------

  function showView(name) {
    const designer = name === "designer";
    $("designer-view").hidden = !designer;
    $("dialogue-view").hidden = designer;
    for (const [tab, on] of [["tab-designer", designer], ["tab-dialogue", !designer]]) {
      $(tab).setAttribute("aria-selected", String(on));
      $(tab).tabIndex = on ? 0 : -1;
    }
    if (!designer) trafocPage.focus();
    else if (ready) keepSpare();
  }

  // The dialogue started again (the page opened anew) with the keys typed and the language set.
  // The keys go across in this tab's session storage, never in the address: a link cannot type
  // keys into the dialogue.
  const kDialogueKeys = "trafoc-dialogue-keys";
  function openInDialogue(keys) {
    try {
      window.sessionStorage.setItem(kDialogueKeys, keys);
    } catch (e) {
      return;
    }
    store(kLanguage, $("language").value);
    history.replaceState(null, "", location.pathname + location.search);
    location.reload();
  }
  function takeDialogueKeys() {
    try {
      const keys = window.sessionStorage.getItem(kDialogueKeys);
      window.sessionStorage.removeItem(kDialogueKeys);
      return keys;
    } catch (e) {
      return null;
    }
  }

  // ---- search -----------------------------------------------------------------------------

  const searchColumns = [
    ["rank", "Rank", (r) => r.rank],
    ["core", "Core", (r) => r.design.choices.coreNumber],
    ["type", "Type", (r) => r.design.core.typeCode],
    ["flux", "Flux [T]", (r) => r.design.design.fluxDensity],
    ["density", "J [A/mm2]", (r) => r.design.design.currentDensity],
    ["interleaved", "Interl.", (r) => r.design.choices.interleaved ? "yes" : "no"],
    ["loss", "Loss [W]", (r) => r.design.design.totalLoss],
    ["efficiency", "Eff. [%]", (r) => r.design.design.transformerEfficiency],
    ["rise", "Rise [K]", (r) => r.design.design.temperatureRise],
    ["reserve", "Reserve [%]", (r) => r.design.design.buildReserve],
    ["regulation", "Regul. [%]", (r) => r.design.derived.voltageRegulation],
    ["coreMass", "Core [kg]", (r) => r.coreMass],
    ["copper", "Copper [kg]", (r) => r.design.derived.copperMass],
  ];

  function searchArgs() {
    const e = entries();
    const args = ["search", ...requestArgs(e), "--cores", $("s-cores").value.trim(),
                  "--flux", decimal($("s-flux").value), "--current-density",
                  decimal($("s-density").value), "--interleave", $("s-interleave").value];
    for (const [id, option] of [["s-max-rise", "--max-rise"],
                                ["s-min-efficiency", "--min-efficiency"],
                                ["s-min-reserve", "--min-reserve"],
                                ["s-max-regulation", "--max-regulation"]]) {
      const value = decimal($(id).value);
      if (value !== "") args.push(option, value);
    }
    args.push("--by", $("s-by").value, "--top", $("s-top").value.trim(), "--format", "json");
    return args;
  }

  // A worker is kept started (its engine compiled) for the next search.
  let spare = null;
  const newWorker = () => trafocModule.startWorker();
  function keepSpare() {
    if (spare) return;
    spare = newWorker();
    timings.spareReady = false;
    spare.onmessage = (message) => {
      if (message.data.kind === "ready") timings.spareReady = true;
    };
  }

  function startSearch(event) {
    event.preventDefault();
    cancelSearch();
    const args = searchArgs();
    const started = performance.now();
    keepSpare();
    worker = spare;
    spare = null;
    $("search-start").disabled = true;
    $("search-cancel").disabled = false;
    $("search-progress").value = 0;
    $("search-status").textContent = "Searching...";
    worker.onmessage = (message) => {
      const m = message.data;
      if (m.kind === "ready") return;
      if (m.kind === "progress") {
        $("search-progress").value = m.done / m.count;
        return;
      }
      timings.lastSearch = performance.now() - started;
      timings.lastSearchInEngine = m.ms;
      finishSearch();
      showSearch(m.answer);
    };
    worker.onerror = (error) => {
      finishSearch();
      $("search-status").textContent = "The search failed: " + error.message;
    };
    worker.postMessage({ args });
  }

  function finishSearch() {
    if (worker) worker.terminate();
    worker = null;
    keepSpare();
    $("search-start").disabled = false;
    $("search-cancel").disabled = true;
  }

  function cancelSearch() {
    if (!worker) return;
    finishSearch();
    $("search-progress").value = 0;
    $("search-status").textContent = "Search cancelled.";
  }

  function showSearch(answer) {
    const table = $("search-table");
    searchRows = [];
    if (answer.status === 2) {
      $("search-status").textContent = complaint(answer.err, "search");
      table.hidden = true;
      return;
    }
    const d = JSON.parse(answer.out);
    searchRows = d.designs;
    $("search-progress").value = 1;
    $("search-status").textContent = d.met === 0
      ? `Evaluated ${d.evaluated} designs; none meets the constraints (most excluded by ` +
        `${d.mostExcludedBy}).`
      : `Evaluated ${d.evaluated} designs; ${d.met} meet the constraints; the best ` +
        `${d.designs.length} by ${d.by}:`;
    searchSort = { column: "rank", down: false };
    drawSearchTable();
  }

  function drawSearchTable() {
    const table = $("search-table");
    table.className = "results";
    table.hidden = searchRows.length === 0;
    const head = document.createElement("tr");
    for (const [key, label] of searchColumns) {
      const th = document.createElement("th");
      th.scope = "col";
      const b = document.createElement("button");
      b.type = "button";
      b.textContent = label + (searchSort.column === key ? (searchSort.down ? " \u25bc" : " \u25b2") : "");
      th.setAttribute("aria-sort", searchSort.column === key
        ? (searchSort.down ? "descending" : "ascending") : "none");
      b.addEventListener("click", () => {
        searchSort = { column: key, down: searchSort.column === key && !searchSort.down };
        drawSearchTable();
        table.querySelector(`th:nth-child(${searchColumns.findIndex((c) => c[0] === key) + 1}) button`).focus();
      });
      th.appendChild(b);
      head.appendChild(th);
    }
    const actions = document.createElement("th");
    actions.scope = "col";
    actions.textContent = "Open";
    head.appendChild(actions);
    table.tHead.replaceChildren(head);
    const value = searchColumns.find((c) => c[0] === searchSort.column)[2];
    const rows = [...searchRows].sort((a, b) => {
      const x = value(a), y = value(b);
      const order = x < y ? -1 : x > y ? 1 : a.rank - b.rank;
      return searchSort.down ? -order : order;
    });
    table.tBodies[0].replaceChildren(...rows.map((r) => {
      const tr = document.createElement("tr");
      tr.dataset.rank = String(r.rank);
      for (const [key, , get] of searchColumns) {
        const td = document.createElement("td");
        const v = get(r);
        td.textContent = typeof v === "number" && !["rank", "core"].includes(key) ? shown(v)
                                                                                  : String(v);
        tr.appendChild(td);
      }
      const td = document.createElement("td");
      const button = (label, action) => {
        const b = document.createElement("button");
        b.type = "button";
        b.textContent = label;
        b.setAttribute("aria-label", `${label}: rank ${r.rank}`);
        b.addEventListener("click", action);
        td.appendChild(b);
      };
      button("form", () => {
        setEntries(entriesOfDocument(r.design));
        update();
        $("primary").focus();
      });
      // The row's keys, in the language of the dialogue it opens in.
      button("dialogue", () => openInDialogue(
        call("trafoc_dialogue_keys", designFileText(r.design), $("language").value)));
      button("file", () => download(`trafoc-design-${r.rank}.json`, "application/json",
                                    designFileText(r.design)));
      tr.appendChild(td);
      return tr;
    }));
  }

  // ---- sweep ------------------------------------------------------------------------------

  function runSweep(event) {
    event.preventDefault();
    const e = entries();
    const vary = $("w-vary").value;
    const args = ["sweep", ...requestArgs(e), "--core", e.core, "--vary", vary,
                  decimal($("w-range").value), "--interleave", e.interleave];
    if (vary === "flux") args.push("--current-density", densityArg(e));
    else args.push("--flux", decimal(e.flux));
    const json = run([...args, "--format", "json"]);
    const table = $("sweep-table");
    $("sweep-plot").replaceChildren();
    if (json.status === 2) {
      $("sweep-status").textContent = complaint(json.err, "sweep");
      table.hidden = true;
      $("sweep-csv").disabled = true;
      sweepArgs = null;
      return;
    }
    sweepArgs = args;
    $("sweep-csv").disabled = false;
    const d = JSON.parse(json.out);
    $("sweep-status").textContent = json.status === 0 ? `${d.designs.length} designs.`
      : complaint(json.err, "sweep");
    showSvg($("sweep-plot"), run([...args, "--format", "svg"]).out);
    const flux = d.vary === "fluxDensity";
    const columns = [
      [flux ? "Flux [T]" : "J [A/mm2]",
       (x) => flux ? x.choices.fluxDensity : x.choices.currentDensity],
      ["Status", (x) => x.status],
      ["Eff. [%]", (x) => x.design?.transformerEfficiency],
      ["Rise [K]", (x) => x.design?.temperatureRise],
      ["Core loss [W]", (x) => x.design?.coreLoss],
      ["Copper loss [W]", (x) => x.design?.copperLoss],
      ["Reserve [%]", (x) => x.design?.buildReserve],
    ];
    table.className = "results";
    const head = document.createElement("tr");
    for (const [label] of columns) {
      const th = document.createElement("th");
      th.scope = "col";
      th.textContent = label;
      head.appendChild(th);
    }
    table.tHead.replaceChildren(head);
    table.tBodies[0].replaceChildren(...d.designs.map((x) => {
      const tr = document.createElement("tr");
      columns.forEach(([, get], i) => {
        const td = document.createElement("td");
        const v = x.status === "fits" || i < 2 ? get(x) : undefined;
        td.textContent = typeof v === "number" ? (i === 0 ? String(v) : shown(v)) : (v ?? "");
        tr.appendChild(td);
      });
      return tr;
    }));
    table.hidden = false;
  }

  // ---- start ------------------------------------------------------------------------------

  function fillCores() {
    const select = $("core");
    for (let n = 1; n <= kCoreCount; ++n) {
      const answer = run(["calc", "--primary", "220", "--secondary", "10:1", "--flux", "1",
                          "--core", String(n), "--format", "json"]);
      const core = answer.status === 2 ? null : JSON.parse(answer.out).core;
      select.add(new Option(core ? `${n}: ${core.typeCode}, rated ${core.ratedPower} W`
                                 : String(n), String(n)));
    }
  }

  function engineReady() {
    ready = true;
    $("engine-wait").hidden = true;
    fillCores();
    const fragment = entriesOf(location.hash.slice(1));
    if (fragment) {
      setEntries(fragment);
      showView("designer");
    } else {
      const last = entriesOf(stored(kLastDesign) ?? "");
      if (last) {
        $("last-design").hidden = false;
        $("last-design-open").onclick = () => {
          setEntries(last);
          $("last-design").hidden = true;
          update();
        };
      }
    }
    update(!fragment);
    if (!$("designer-view").hidden) keepSpare();
  }

  // Set up before the engine starts: the language the dialogue reads at its start, and the keys
  // a design opened in the dialogue brought along.
  (function setUp() {
    const language = stored(kLanguage) ?? "cs";
    $("language").value = ["cs", "en"].includes(language) ? language : "cs";
    const keys = takeDialogueKeys();
    if (keys) trafocPage.typeKeys(keys);
    $("language").addEventListener("change", () => {
      store(kLanguage, $("language").value);
      $("language-note").hidden = false;
    });
    addSecondaryRow("12", "1");
    for (const id of ["primary", "flux", "density", "interleave", "core"])
      $(id).addEventListener("input", update);
    $("density-kind").addEventListener("input", () => {
      $("density").disabled = $("density-kind").value === "recommended";
      if (!$("density").disabled) $("density").focus();
      update();
    });
    $("add-secondary").addEventListener("click", () => {
      const row = addSecondaryRow();
      if (row) row.cells[1].firstChild.focus();
      update();
    });
    $("form").addEventListener("submit", (event) => event.preventDefault());
    $("download-design").addEventListener("click", () => {
      if (current?.document) download("trafoc-design.json", "application/json", current.json.out);
    });
    // The report the dialogue prints for the design (the menu's print), in its language.
    const report = () => {
      if (!current?.document || current.document.status !== "fits") return null;
      const keys = call("trafoc_dialogue_keys", current.json.out, $("language").value) +
                   "\\r2\\r5";
      const answer = JSON.parse(call("trafoc_design_report",
                                     JSON.stringify(trafocPage.keyCodes(keys)),
                                     $("language").value));
      $("report-error").textContent = answer.error ?? "";
      return answer.error ? null : answer;
    };
    $("report-raw").addEventListener("click", () => {
      const r = report();
      if (r) download("trafoc-report.prn", "application/octet-stream", new Uint8Array(r.raw));
    });
    $("report-text").addEventListener("click", () => {
      const r = report();
      if (r) download("trafoc-report.txt", "text/plain", r.text);
    });
    $("report-print").addEventListener("click", () => {
      const r = report();
      if (r) trafocPage.printReport(r.text);
    });
    $("open-in-dialogue").addEventListener("click", () => {
      if (!current?.document) return;
      const keys = call("trafoc_dialogue_keys", current.json.out, $("language").value);
      if (keys) openInDialogue(keys);
    });
    // The dialogue's design carried into the form.
    $("design-to-form").addEventListener("click", () => {
      const text = trafocPage.design();
      if (!text || !ready) return;
      openDesignText(text);
      showView("designer");
      $("primary").focus();
    });
    $("design-file").addEventListener("change", (event) => openFile(event.target.files[0]));
    const zone = $("designer-view");
    zone.addEventListener("dragover", (event) => {
      event.preventDefault();
      $("drop-zone").classList.add("over");
    });
    zone.addEventListener("dragleave", () => $("drop-zone").classList.remove("over"));
    zone.addEventListener("drop", (event) => {
      event.preventDefault();
      $("drop-zone").classList.remove("over");
      openFile(event.dataTransfer.files[0]);
    });
    $("search-form").addEventListener("submit", startSearch);
    $("search-cancel").addEventListener("click", cancelSearch);
    $("sweep-form").addEventListener("submit", runSweep);
    $("sweep-csv").addEventListener("click", () => {
      if (sweepArgs) download("trafoc-sweep.csv", "text/csv", run([...sweepArgs, "--format", "csv"]).out);
    });
    // The tabs: a click or the arrow keys between them.
    const tabs = [["tab-dialogue", "dialogue"], ["tab-designer", "designer"]];
    for (const [id, view] of tabs) {
      $(id).addEventListener("click", () => showView(view));
      $(id).addEventListener("keydown", (event) => {
        if (event.key !== "ArrowLeft" && event.key !== "ArrowRight") return;
        event.preventDefault();
        const other = tabs.find(([t]) => t !== id);
        showView(other[1]);
        $(other[0]).focus();
      });
    }
    if (new URLSearchParams(location.hash.slice(1)).has("p")) showView("designer");
    else showView("dialogue");
  })();

  return { engineReady, update, entries, setEntries, openDesignText, showView, timings,
           dialogueKeys: (design, language) =>
             call("trafoc_dialogue_keys", designFileText(design), language),
           current: () => current, searchRows: () => searchRows };
})();
window.trafocDesigner = trafocDesigner;
