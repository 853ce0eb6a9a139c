// The designer view's sweep: `trafoc sweep` of the form's design with the flux density or the
// current density varied, run in a worker (cancellable, with its progress, within the command
// line's own bound on the number of designs), its plot, its rows as a table to choose columns
// of, and its CSV.
"use strict";

const trafocSweep = (() => {
  const $ = (id) => document.getElementById(id);
  const t = trafocTexts.t;
  const engine = trafocEngine;
  const kMostRowsShown = 2000;  // the table's rows; the CSV and the plot hold every design
  let sweepArgs = null, sweepFiles = {};
  let job = null;
  let shownDoc = null;
  let chosen = null;

  // The table's columns and the CSV's column each shows (the CSV of `sweep` is the table: one
  // design a row, compact for the longest range the command line allows).
  const columns = [
    ["value", "colFlux", null], ["status", "colStatus", "status"],
    ["efficiency", "colEfficiency", "transformerEfficiency"], ["rise", "colRise", "temperatureRise"],
    ["working", "colWorking", "workingTemperature"], ["coreLoss", "colCoreLoss", "coreLoss"],
    ["copperLoss", "colCopperLoss", "copperLoss"], ["reserve", "colReserve", "buildReserve"],
  ];

  function argsOf() {
    const form = trafocForm, e = form.entries();
    const vary = $("w-vary").value;
    const a = ["sweep", ...form.requestArgs(e), "--core", e.core, "--vary", vary,
               form.decimal($("w-range").value), "--interleave", e.interleave];
    if (vary === "flux") a.push("--current-density", form.densityArg(e));
    else a.push("--flux", form.decimal(e.flux));
    return a;
  }

  function busy(on) {
    $("sweep-start").disabled = on;
    $("sweep-cancel").disabled = !on;
    $("sweep-csv").disabled = on || sweepArgs === null;
    if (on) $("sweep-progress").removeAttribute("value");
  }

  // One command of the sweep in a worker; `then` gets its answer.
  function inWorker(args, then) {
    job = engine.runInWorker(args, sweepFiles, {
      onProgress: (done, count) => { $("sweep-progress").value = done / count; },
      onDone: (answer) => { job = null; then(answer); },
      onError: (message) => {
        job = null;
        busy(false);
        $("sweep-progress").value = 0;
        $("sweep-status").textContent = t("sweepFailed", message);
      },
    });
  }

  function start(event) {
    event.preventDefault();
    cancel(false);
    const args = argsOf();
    sweepArgs = null;
    sweepFiles = trafocForm.tableFiles();
    busy(true);
    $("sweep-status").textContent = t("sweeping");
    inWorker(args, (csv) => {
      if (csv.status === 2) {
        busy(false);
        $("sweep-progress").value = 0;
        $("sweep-status").textContent = engine.complaint(csv.err, "sweep");
        $("sweep-results").hidden = true;
        trafocPicture.show($("sweep-plot"), null);
        return;
      }
      sweepArgs = args;
      const lines = csv.out.split("\n").filter((line) => line !== "");
      const header = lines.shift().split(",");
      shownDoc = { csv: csv.out, header, rows: lines, status: csv.status, err: csv.err };
      drawTable();
      inWorker([...args, "--format", "svg"], (svg) => {
        busy(false);
        $("sweep-progress").value = 1;
        trafocPicture.show($("sweep-plot"), svg.status === 2 ? null : svg.out);
      });
    });
  }

  function statusText() {
    const { rows, status, err } = shownDoc;
    // The core --core auto took, as sweep says it (in its English; the plot's title names the
    // core in either language).
    const said = err && trafocTexts.language() === "en" ? " " + engine.complaint(err, "sweep")
                                                         : "";
    if (status !== 0) return engine.complaint(err, "sweep");
    return (rows.length > kMostRowsShown ? t("sweepShown", rows.length, kMostRowsShown)
                                         : t("sweepDone", rows.length)) + said;
  }

  function drawTable() {
    if (!shownDoc) return;
    const { header, rows } = shownDoc;
    $("sweep-status").textContent = statusText();
    const flux = header[0] === "fluxDensity";
    const table = $("sweep-table");
    // The columns the CSV has (by its header's names), of those chosen.
    const visible = columns.filter(([key, , name]) =>
      chosen.shown(key) && (name === null || header.includes(name)))
      .map(([key, label, name]) => [key, label, name === null ? 0 : header.indexOf(name)]);
    const head = document.createElement("tr");
    for (const [key, label] of visible) {
      const th = document.createElement("th");
      th.scope = "col";
      th.dataset.column = key;
      th.textContent = key === "value" ? t(flux ? "colFlux" : "colDensity") : t(label);
      head.appendChild(th);
    }
    table.tHead.replaceChildren(head);
    table.tBodies[0].replaceChildren(...rows.slice(0, kMostRowsShown).map((line) => {
      const cells = line.split(",");
      const tr = document.createElement("tr");
      for (const [key, , column] of visible) {
        const td = document.createElement("td");
        td.dataset.column = key;
        const v = cells[column] ?? "";
        td.textContent = key === "status" ? t(v)
                       : key === "value" || v === "" ? v : engine.shown(Number(v));
        tr.appendChild(td);
      }
      return tr;
    }));
    $("sweep-results").hidden = false;
    trafocScrollNotes.update();
  }

  function cancel(tell = true) {
    if (!job) return;
    job.cancel();
    job = null;
    busy(false);
    $("sweep-progress").value = 0;
    if (tell) $("sweep-status").textContent = t("sweepCancelled");
  }

  function setUp() {
    chosen = trafocColumns.chooser($("sweep-columns"), "trafoc-sweep-columns", columns,
                                   ["value", "status", "efficiency", "reserve"], drawTable);
    $("sweep-form").addEventListener("submit", start);
    $("sweep-cancel").addEventListener("click", () => cancel());
    $("sweep-csv").addEventListener("click", () => {
      if (shownDoc) trafocFiles.download("trafoc-sweep.csv", "text/csv", shownDoc.csv);
    });
    trafocTexts.onChange(drawTable);
  }

  return { setUp };
})();
