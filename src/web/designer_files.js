// The designer view's files: design files opened (picker or drop) and designed exactly as
// `calc --design` designs them, own core and wire tables given to the form, and the downloads.
// The size limits are the engine's own.
"use strict";

const trafocFiles = (() => {
  const $ = (id) => document.getElementById(id);
  const t = trafocTexts.t;
  const engine = trafocEngine;
  let limits = { largestDesignFile: 8 << 20, largestTableFile: 1 << 20 };
  let opened = null;     // the design file the view shows exactly: {name, text}
  let onOpened = () => {};

  const download = (name, type, data) => trafocPage.saveFile(name, type, data);

  // What of a design file the form cannot carry: a secondary count other than the number of
  // its secondaries (the engine takes the count as given).
  function notCarried(d) {
    const count = d.request.secondaryCount;
    if (count !== undefined && count !== d.request.secondaries.length)
      return t("secondaryCountOdd", count, d.request.secondaries.length);
    return null;
  }

  // A design file's text opened as calc --design reads it: its one-line error, or the view
  // showing that design (the form filled with its entries, its own tables, frequency and
  // loss number the form's).
  function openDesignText(text, name = "trafoc-design.json") {
    const answer = engine.run(["calc", "--design", "-", "--format", "json"], text);
    if (answer.status === 2) {
      $("file-error").textContent = engine.firstLine(answer.err);
      return false;
    }
    $("file-error").textContent = "";
    const d = JSON.parse(answer.out);
    trafocForm.setEntries(trafocForm.entriesOfDocument(d));
    trafocForm.setTable("core", d.coreTable ? { name: t("tableFromFile"), text: d.coreTable }
                                            : null);
    trafocForm.setTable("wire", d.wireTable ? { name: t("tableFromFile"), text: d.wireTable }
                                            : null);
    opened = { name, text, cannot: notCarried(d) };
    onOpened();
    return true;
  }

  async function openFile(file) {
    if (!file) return;
    if (file.size > limits.largestDesignFile) {
      $("file-error").textContent = "trafoc calc: " +
        t("tooLarge", file.name, limits.largestDesignFile);
      return;
    }
    openDesignText(await file.text(), file.name);
  }

  async function openTable(kind, file) {
    if (!file) return;
    if (file.size > limits.largestTableFile) {
      $(kind + "-table-note").textContent = t("tableTooLarge", file.name, limits.largestTableFile);
      return;
    }
    trafocForm.setTable(kind, { name: file.name, text: await file.text() });
    $(kind + "-table-file").value = "";
    forget();
    onOpened();
  }

  // The engine's own text of a design document (as calc --format json writes it).
  const designFileText = (d) => engine.run(["calc", "--design", "-", "--format", "json"],
                                           JSON.stringify(d)).out;

  // The form changed: the view designs from the form from now on.
  function forget() { opened = null; }

  function setUp(changed) {
    onOpened = changed;
    // The picker emptied after each file, so that the same file may be opened again.
    $("design-file").addEventListener("change", async (event) => {
      await openFile(event.target.files[0]);
      event.target.value = "";
    });
    for (const kind of ["core", "wire"]) {
      $(kind + "-table-file").addEventListener("change",
                                               (event) => openTable(kind, event.target.files[0]));
      $(kind + "-table-drop").addEventListener("click", () => {
        trafocForm.setTable(kind, null);
        forget();
        onOpened();
      });
    }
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
  }

  return { setUp, openDesignText, designFileText, download, forget, opened: () => opened,
           setLimits: (l) => { limits = { ...limits, ...l }; } };
})();
