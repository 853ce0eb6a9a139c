// The designer view of trafoc.html: a form whose every change runs `trafoc calc` once in the
// engine (the same command line and documents as the program's, compiled to WebAssembly) and
// shows its design as a sheet; the search and the sweep in workers, design and table files, the
// printed report, the link of the page and the two views. Nothing here computes a figure: the
// engine's own documents are shown; the script only lays them out. The parts: texts, engine,
// form, sheet, files, report, columns, search, sweep; this file puts them together.
"use strict";

const trafocDesigner = (() => {
  const $ = (id) => document.getElementById(id);
  const t = trafocTexts.t;
  const engine = trafocEngine, form = trafocForm, files = trafocFiles;
  const kLastDesign = "trafoc-last-design";
  const kPictureName = "trafoc-window.svg";

  let ready = false;
  let current = null;       // the last calc: {args, json: {status, out, err}, document}
  // The times measured, for the page's tests.
  const timings = {
    formToDesign: [],
    get spareReady() { return trafocEngine.timings.spareReady; },
    get lastSearch() { return trafocSearch.timings.lastSearch; },
    get lastSearchInEngine() { return trafocSearch.timings.lastSearchInEngine; },
  };

  function stored(name) {
    try { return window.localStorage.getItem(name); } catch (e) { return null; }
  }
  function store(name, value) {
    try { window.localStorage.setItem(name, value); } catch (e) { /* not kept */ }
  }

  // The design shown: the opened design file's exactly while the form is unchanged, else the
  // form's. One run of calc: its JSON, with the winding window drawn into a file the page keeps;
  // a refused design asks calc's text for the line that says why.
  function design() {
    const file = files.opened();
    const args = file ? ["calc", "--design", "-"] : form.calcArgs(form.entries());
    const input = file ? file.text : "", given = file ? {} : form.tableFiles();
    const json = engine.run([...args, "--format", "json", "--picture", kPictureName], input,
                            given);
    let refusal = null;
    if (json.status !== 2 && JSON.parse(json.out).status !== "fits")
      refusal = engine.complaint(engine.run([...args, "--format", "text"], input, given).err,
                                 "calc");
    return { args, input, json, refusal };
  }

  function statusOf(json, doc) {
    if (json.status === 2) {
      const message = engine.complaint(json.err, "calc");
      return { field: form.fieldOfOption(message), message,
               text: t("notDesign", message), className: "refused" };
    }
    if (doc.status === "fits")
      return { field: null, message: "", className: "fits",
               text: t("statusFits", doc.core.number, doc.core.typeCode,
                       engine.shown(doc.design.buildReserve)) };
    // calc's line "refused (rule): why", its rule named in the page's language.
    const message = current.refusal;
    const rule = /^refused \(([^)]*)\): (.*)$/s.exec(message);
    return { field: form.refusalField[doc.status] ?? null, message,
             text: rule ? t("refusedBy", t(rule[1]), rule[2]) : t("refused", message),
             className: "refused" };
  }

  // `quiet`: the page's own first design, not kept as the link or the last design.
  function update(quiet = false) {
    if (!ready) return;
    const started = performance.now();
    const { args, input, json, refusal } = design();
    const doc = json.status === 2 ? null : JSON.parse(json.out);
    current = { args, input, json, refusal, document: doc };
    render();
    // The link and the last design hold the form's entries; a design they cannot carry (own
    // tables, a design file's odd secondary count) leaves the page without a link.
    if (quiet !== true) {
      const carried = !files.opened()?.cannot && !form.tables.core && !form.tables.wire;
      if (carried) {
        const fragment = form.fragmentOf(form.entries());
        history.replaceState(null, "", "#" + fragment);
        store(kLastDesign, fragment);
      } else {
        history.replaceState(null, "", location.pathname + location.search);
      }
    }
    timings.formToDesign.push(performance.now() - started);
  }

  // The shown design drawn again (after a change of the language too).
  function render() {
    if (!current) return;
    const { json, document: doc } = current;
    const status = statusOf(json, doc);
    form.mark(status.field, status.message);
    const file = files.opened();
    $("file-note").textContent = !file ? ""
      : file.cannot ? t("fileCannot", file.cannot) : t("fileKept", file.name);
    const picture = doc && (doc.status === "fits" || doc.status === "window-too-small")
                        ? json.files?.[kPictureName] ?? null : null;
    trafocSheet.show({ doc, statusText: status.text, statusClass: status.className,
                       svg: picture });
    const fits = doc?.status === "fits";
    $("download-design").disabled = doc === null;
    for (const id of ["open-in-dialogue", "report-raw", "report-text", "report-print",
                      "download-spice", "download-mas", "download-sheet"])
      $(id).disabled = !fits;
    $("circuit-error").textContent = "";
    const text = $("calc-text");
    text.open = false;
    $("calc-text-body").textContent = "";
  }

  // Another of calc's formats of the shown design, made when it is asked for.
  const inFormat = (format, more = []) =>
    engine.run([...current.args, "--format", format, ...more], current.input,
               files.opened() ? {} : form.tableFiles());
  function calcText() {
    if (!current) return "";
    const answer = inFormat("text");
    return answer.status === 0 ? answer.out : answer.err;
  }
  // The transformer as a SPICE subcircuit, a MAS document or its design sheet (HTML, in the
  // page's language, for the browser to print), downloaded; calc's line where it has none.
  function downloadCircuit(format, name, type, more = []) {
    if (current?.document?.status !== "fits") return;
    const answer = inFormat(format, more);
    $("circuit-error").textContent = answer.status === 0 ? "" : engine.complaint(answer.err, "calc");
    if (answer.status === 0) files.download(name, type, answer.out);
  }

  function changed() {
    files.forget();
    update();
  }

  // ---- the views --------------------------------------------------------------------------

  function showView(name) {
    const designer = name === "designer";
    $("designer-view").hidden = !designer;
    $("dialogue-view").hidden = designer;
    trafocScrollNotes.update();
    for (const [tab, on] of [["tab-designer", designer], ["tab-dialogue", !designer]]) {
      $(tab).setAttribute("aria-selected", String(on));
      $(tab).tabIndex = on ? 0 : -1;
    }
    if (!designer) trafocPage.focus();
    else if (ready) engine.keepSpare();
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
    // The dialogue designs on the form's mains and tables, as the design did.
    const e = form.entries();
    trafocPage.setDialogueSettings({ frequency: e.frequency, lossNumber: e.lossNumber,
                                     coreTable: form.tables.core, wireTable: form.tables.wire });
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
  const dialogueKeys = (design, language) =>
    trafocReport.keysOf(files.designFileText(design), language);

  // ---- start ------------------------------------------------------------------------------

  // The engine's limits and the rows of the core table (`trafoc tables cores`, or the form's
  // own core table).
  function readLimits() {
    let limits = {};
    try {
      limits = JSON.parse(engine.call("trafoc_page_limits"));
    } catch (e) { /* an engine without them: the parts keep their own */ }
    form.setLimits(limits);
    files.setLimits(limits);
    if (limits.keys) trafocPage.setKeyCodes(limits.keys);
    return limits;
  }
  function fillCores() {
    const ownTable = form.tables.core ? ["--core-table", "core-table.csv"] : [];
    const answer = engine.run(["tables", "cores", ...ownTable], "", form.tableFiles());
    const cores = [];
    if (answer.status === 0) {
      const lines = answer.out.split("\n").filter((l) => l !== "" && !l.startsWith("#"));
      const head = (lines.shift() ?? "").split(",");
      const type = head.indexOf("typeCode"), rated = head.indexOf("ratedPower");
      lines.forEach((line, i) => {
        const cells = line.split(",");
        cores.push({ number: i + 1, typeCode: cells[type], ratedPower: cells[rated] });
      });
    }
    form.setCores(cores);
  }

  function engineReady() {
    ready = true;
    $("engine-wait").hidden = true;
    readLimits();
    fillCores();
    const fragment = form.entriesOf(location.hash.slice(1));
    if (fragment) {
      form.setEntries(fragment);
      showView("designer");
    } else {
      const last = form.entriesOf(stored(kLastDesign) ?? "");
      if (last) {
        $("last-design").hidden = false;
        $("last-design-open").onclick = () => {
          form.setEntries(last);
          $("last-design").hidden = true;
          changed();
        };
      }
    }
    update(!fragment);
    if (!$("designer-view").hidden) engine.keepSpare();
  }

  // Set up before the engine starts: the language, the keys a design opened in the dialogue
  // brought along, the parts' controls.
  (function setUp() {
    const language = $("language");
    language.value = trafocTexts.language();
    trafocTexts.apply();
    language.addEventListener("change", () => {
      trafocTexts.set(language.value);
      $("language-note").hidden = false;
    });
    trafocTexts.onChange(render);
    trafocTexts.onChange(() => trafocPage.relabelReports());
    const keys = takeDialogueKeys();
    if (keys) trafocPage.typeKeys(keys);
    form.setUp(changed);
    files.setUp(() => { fillCoresIfReady(); update(); });
    trafocPicture.setUp($("window-picture"));
    trafocPicture.setUp($("sweep-plot"));
    trafocReport.setUp(() => current?.document?.status === "fits" ? current.json.out : null);
    trafocSearch.setUp({
      openInForm: (d) => {
        files.openDesignText(JSON.stringify(d), t("design"));
        $("primary").focus();
      },
      openInDialogue: (d) => openInDialogue(dialogueKeys(d, trafocTexts.language())),
    });
    trafocSweep.setUp();
    $("download-design").addEventListener("click", () => {
      if (current?.document) files.download("trafoc-design.json", "application/json",
                                            current.json.out);
    });
    $("download-spice").addEventListener("click", () =>
      downloadCircuit("spice", "trafoc-design.cir", "text/plain"));
    $("download-sheet").addEventListener("click", () =>
      downloadCircuit("sheet", "trafoc-design-sheet.html", "text/html",
                      ["--language", trafocTexts.language()]));
    $("download-mas").addEventListener("click", () =>
      downloadCircuit("mas", "trafoc-design-mas.json", "application/json"));
    $("open-in-dialogue").addEventListener("click", () => {
      if (!current?.document) return;
      const keys = trafocReport.keysOf(current.json.out, trafocTexts.language());
      if (keys) openInDialogue(keys);
    });
    $("calc-text").addEventListener("toggle", () => {
      if ($("calc-text").open && $("calc-text-body").textContent === "")
        $("calc-text-body").textContent = calcText();
    });
    // The dialogue's design carried into the form.
    $("design-to-form").addEventListener("click", () => {
      const text = trafocPage.design();
      if (!text || !ready) return;
      files.openDesignText(text);
      showView("designer");
      $("primary").focus();
    });
    // The tabs: a click or the arrow keys between them.
    const tabs = [["tab-dialogue", "dialogue"], ["tab-designer", "designer"]];
    for (const [id, view] of tabs) {
      $(id).addEventListener("click", () => showView(view));
      $(id).addEventListener("keydown", (event) => {
        if (event.key !== "ArrowLeft" && event.key !== "ArrowRight") return;
        event.preventDefault();
        const other = tabs.find(([tab]) => tab !== id);
        showView(other[1]);
        $(other[0]).focus();
      });
    }
    if (new URLSearchParams(location.hash.slice(1)).has("p")) showView("designer");
    else showView("dialogue");
    for (const details of document.querySelectorAll("#designer-view details"))
      details.addEventListener("toggle", trafocScrollNotes.update);
  })();

  function fillCoresIfReady() { if (ready) fillCores(); }

  return {
    engineReady, update, showView, timings, dialogueKeys,
    entries: form.entries,
    setEntries: (e) => { files.forget(); form.setEntries(e); },
    openDesignText: (text) => files.openDesignText(text),
    current: () => current, searchRows: trafocSearch.rows, calcText,
  };
})();
window.trafocDesigner = trafocDesigner;
