// The designer view's search: `trafoc search` on the form's request in a worker, with its
// progress by core and a cancel; the designs it lists as a table to sort and choose columns
// of, each row opened in the form, in the dialogue or as a design file.
"use strict";

const trafocSearch = (() => {
  const $ = (id) => document.getElementById(id);
  const t = trafocTexts.t;
  const engine = trafocEngine;
  let rows = [];            // the search's designs, as its document lists them
  let sort = { column: "rank", down: false };
  let job = null;
  let answerShown = null;   // the last answer, redrawn in another language
  const timings = {};
  let hooks = {};

  const columns = [
    ["rank", "colRank", (r) => r.rank],
    ["core", "colCore", (r) => r.design.choices.coreNumber],
    ["type", "colType", (r) => r.design.core.typeCode],
    ["flux", "colFlux", (r) => r.design.design.fluxDensity],
    ["density", "colDensity", (r) => r.design.design.currentDensity],
    ["interleaved", "colInterleaved", (r) => r.design.choices.interleaved ? t("yes") : t("no")],
    ["loss", "colLoss", (r) => r.design.design.totalLoss],
    ["efficiency", "colEfficiency", (r) => r.design.design.transformerEfficiency],
    ["rise", "colRise", (r) => r.design.design.temperatureRise],
    ["reserve", "colReserve", (r) => r.design.design.buildReserve],
    ["regulation", "colRegulation", (r) => r.design.derived.voltageRegulation],
    ["coreMass", "colCoreMass", (r) => r.coreMass],
    ["copper", "colCopper", (r) => r.design.derived.copperMass],
  ];
  let chosen = null;

  function args() {
    const form = trafocForm, e = form.entries();
    const a = ["search", ...form.requestArgs(e), "--cores", $("s-cores").value.trim(),
               "--flux", form.decimal($("s-flux").value), "--current-density",
               form.decimal($("s-density").value), "--interleave", $("s-interleave").value];
    for (const [id, option] of [["s-max-rise", "--max-rise"],
                                ["s-min-efficiency", "--min-efficiency"],
                                ["s-min-reserve", "--min-reserve"],
                                ["s-max-regulation", "--max-regulation"]]) {
      const value = form.decimal($(id).value);
      if (value !== "") a.push(option, value);
    }
    a.push("--by", $("s-by").value, "--top", $("s-top").value.trim(), "--format", "json");
    return a;
  }

  function start(event) {
    event.preventDefault();
    cancel(false);
    const started = performance.now();
    $("search-start").disabled = true;
    $("search-cancel").disabled = false;
    $("search-progress").value = 0;
    $("search-status").textContent = t("searching");
    job = engine.runInWorker(args(), trafocForm.tableFiles(), {
      onProgress: (done, count) => { $("search-progress").value = done / count; },
      onDone: (answer, ms) => {
        timings.lastSearch = performance.now() - started;
        timings.lastSearchInEngine = ms;
        finish();
        show(answer);
      },
      onError: (message) => {
        finish();
        $("search-status").textContent = t("searchFailed", message);
      },
    });
  }

  function finish() {
    job = null;
    $("search-start").disabled = false;
    $("search-cancel").disabled = true;
  }

  function cancel(tell = true) {
    if (!job) return;
    job.cancel();
    finish();
    $("search-progress").value = 0;
    if (tell) $("search-status").textContent = t("searchCancelled");
  }

  function statusOf(answer) {
    if (answer.status === 2) return engine.complaint(answer.err, "search");
    const d = JSON.parse(answer.out);
    const by = { core: "byCore", loss: "byLoss", rise: "byRise", efficiency: "byEfficiency",
                 copper: "byCopper", mass: "byMass" }[d.by];
    return d.met === 0 ? t("searchNone", d.evaluated, t(d.mostExcludedBy))
                       : t("searchDone", d.evaluated, d.met, d.designs.length,
                           by ? t(by) : d.by);
  }

  function show(answer) {
    answerShown = answer;
    rows = [];
    $("search-status").textContent = statusOf(answer);
    if (answer.status === 2) {
      $("search-results").hidden = true;
      return;
    }
    rows = JSON.parse(answer.out).designs;
    $("search-progress").value = 1;
    sort = { column: "rank", down: false };
    draw();
  }

  function draw() {
    const table = $("search-table");
    $("search-results").hidden = rows.length === 0;
    const visible = columns.filter(([key]) => chosen.shown(key));
    const head = document.createElement("tr");
    for (const [key, label] of visible) {
      const th = document.createElement("th");
      th.scope = "col";
      th.dataset.column = key;
      const b = document.createElement("button");
      b.type = "button";
      b.textContent = t(label) + (sort.column === key ? (sort.down ? " \u25bc" : " \u25b2") : "");
      th.setAttribute("aria-sort", sort.column === key
        ? (sort.down ? "descending" : "ascending") : "none");
      b.addEventListener("click", () => {
        sort = { column: key, down: sort.column === key && !sort.down };
        draw();
        table.querySelector(`th[data-column=${key}] button`).focus();
      });
      th.appendChild(b);
      head.appendChild(th);
    }
    const actions = document.createElement("th");
    actions.scope = "col";
    actions.textContent = t("colOpen");
    head.appendChild(actions);
    table.tHead.replaceChildren(head);
    const value = columns.find((c) => c[0] === sort.column)[2];
    const sorted = [...rows].sort((a, b) => {
      const x = value(a), y = value(b);
      const order = x < y ? -1 : x > y ? 1 : a.rank - b.rank;
      return sort.down ? -order : order;
    });
    table.tBodies[0].replaceChildren(...sorted.map((r) => {
      const tr = document.createElement("tr");
      tr.dataset.rank = String(r.rank);
      for (const [key, , get] of visible) {
        const td = document.createElement("td");
        td.dataset.column = key;
        const v = get(r);
        td.textContent = typeof v === "number" && !["rank", "core"].includes(key)
                             ? engine.shown(v) : String(v);
        tr.appendChild(td);
      }
      const td = document.createElement("td");
      td.className = "open";
      const button = (label, action) => {
        const b = document.createElement("button");
        b.type = "button";
        b.textContent = t(label);
        b.setAttribute("aria-label", t("openRank", t(label), r.rank));
        b.addEventListener("click", action);
        td.appendChild(b);
      };
      button("openForm", () => hooks.openInForm(r.design));
      button("openDialogue", () => hooks.openInDialogue(r.design));
      button("openFile", () => trafocFiles.download(`trafoc-design-${r.rank}.json`,
                                                    "application/json",
                                                    trafocFiles.designFileText(r.design)));
      tr.appendChild(td);
      return tr;
    }));
    trafocScrollNotes.update();
  }

  function setUp(h) {
    hooks = h;
    chosen = trafocColumns.chooser($("search-columns"), "trafoc-search-columns", columns,
                                   ["rank", "core", "type", "loss", "reserve"],
                                   () => { if (rows.length) draw(); });
    $("search-form").addEventListener("submit", start);
    $("search-cancel").addEventListener("click", () => cancel());
    trafocTexts.onChange(() => {
      if (answerShown) $("search-status").textContent = statusOf(answerShown);
      if (rows.length) draw();
    });
  }

  return { setUp, rows: () => rows, timings };
})();
