// The designer view's result laid out as a design sheet: the status and the warnings at the
// top, the core's choice, the windings as a table with units, the figures in labelled groups
// and the winding window beside them. Every figure is the engine's document's, shown as the
// program shows it (trafoc_shown_number); nothing here computes one.
"use strict";

const trafocSheet = (() => {
  const $ = (id) => document.getElementById(id);
  const t = trafocTexts.t;
  const shown = (value) => trafocEngine.shown(value);
  const element = (tag, text, attributes = {}) => {
    const e = document.createElement(tag);
    if (text !== undefined) e.textContent = text;
    for (const [name, value] of Object.entries(attributes)) e.setAttribute(name, value);
    return e;
  };

  // The figure groups: each figure its text's key, where it stands in the document, its unit.
  const groups = [
    ["groupCore", [
      ["figCoreType", (d) => d.core.typeCode, ""],
      ["figRated", (d) => d.core.ratedPower, "W"],
      ["figFrequency", (d) => d.design.frequency, "Hz"],
      ["figLossNumber", (d) => d.design.lossNumber, "W/kg"],
      ["figFlux", (d) => d.design.fluxDensity, "T"],
      ["figTurnsPerVolt", (d) => d.design.turnsPerVolt, "turnsPerVolt"],
      ["figCoreLoss", (d) => d.design.coreLoss, "W"],
      ["figNoLoad", (d) => d.design.noLoadCurrent, "A"],
      ["figCoreMass", (d) => d.core.coreMass, "kg"],
    ]],
    ["groupCopper", [
      ["figDensity", (d) => d.design.currentDensity, "A/mm2"],
      ["figRecommended", (d) => d.design.recommendedCurrentDensity, "A/mm2"],
      ["figCopperLoss", (d) => d.design.copperLoss, "W"],
      ["figCopperMass", (d) => d.derived?.copperMass, "kg"],
      ["figBuild", (d) => d.design.windingBuild, "mm"],
      ["figAvailable", (d) => d.design.availableBuild, "mm"],
      ["figReserve", (d) => d.design.buildReserve, "%"],
    ]],
    ["groupPower", [
      ["figInput", (d) => d.design.inputPower, "W"],
      ["figTotalLoss", (d) => d.design.totalLoss, "W"],
      ["figEfficiency", (d) => d.design.transformerEfficiency, "%"],
      ["figRise", (d) => d.design.temperatureRise, "K"],
      ["figRegulation", (d) => d.derived?.voltageRegulation, "%"],
    ]],
  ];
  // The design at its working temperature (the "working" block) and at high mains.
  const workingGroups = [
    ["groupWorking", (d) => d.working, [
      ["figWorkingTemperature", "temperature", "C"],
      ["figRiseOverAmbient", "rise", "K"],
      ["figResistanceFactor", "resistanceFactor", ""],
      ["figLimit", "limit", "C"],
      ["figCopperLoss", "copperLoss", "W"],
      ["figTotalLoss", "totalLoss", "W"],
      ["figEfficiency", "efficiency", "%"],
      ["figRegulation", "regulation", "%"],
      ["figWireLength", "wireLength", "m"],
      ["figCopperMass", "copperMass", "kg"],
      ["figMagnetisingInductance", "magnetizingInductance", "H"],
      ["figCoreLossResistance", "coreLossResistance", "ohm"],
    ]],
    ["groupHighMains", (d) => d.working?.highMains, [
      ["figPrimaryVoltage", "primaryVoltage", "V"],
      ["figFlux", "fluxDensity", "T"],
      ["figNoLoad", "noLoadCurrent", "A"],
    ]],
  ];
  // The document's blocks the sheet knows; any other block of figures is shown as it comes.
  const known = new Set(["format", "request", "choices", "status", "core", "windings", "design",
                         "derived", "coreChoice", "coreTable", "wireTable", "warnings", "winding",
                         "message", "working"]);

  const figureText = (value, unit) => {
    if (value === undefined || value === null) return null;
    const number = typeof value === "number" ? shown(value) : String(value);
    const u = unit === "turnsPerVolt" ? t("turnsPerVolt") : unit;
    return u ? `${number} ${u}` : number;
  };

  function figureGroup(title, rows, group = "method") {
    const section = element("section", undefined, { class: "figures", "data-group": group });
    section.appendChild(element("h4", title));
    const table = element("table", undefined, { class: "figure-table" });
    const body = table.createTBody();
    for (const [label, value, key] of rows) {
      if (value === null) continue;
      const tr = body.insertRow();
      if (key) tr.dataset.figure = key;
      tr.appendChild(element("th", label, { scope: "row" }));
      tr.appendChild(element("td", value));
    }
    section.appendChild(table);
    return section;
  }

  // A block of figures the sheet does not know by name (a newer engine's): its numbers under
  // their names, nested blocks flattened.
  function genericGroup(name, block) {
    const rows = [];
    const walk = (prefix, value) => {
      if (value && typeof value === "object" && !Array.isArray(value)) {
        for (const [k, v] of Object.entries(value)) walk(prefix ? `${prefix} ${k}` : k, v);
      } else if (typeof value === "number" || typeof value === "string") {
        rows.push([prefix, typeof value === "number" ? shown(value) : value, null]);
      }
    };
    walk("", block);
    return figureGroup(name === "working" ? t("groupWorking") : name, rows);
  }

  function windingsTable(d) {
    const table = element("table", undefined, { class: "results windings", id: "windings" });
    table.appendChild(element("caption", t("windingsTitle")));
    const head = table.createTHead().insertRow();
    const keys = ["winding", "colU", "colI", "colTurns", "colD", "colNoLoad", "colDc",
                  "colOperating", "colLayers", "colInterleaves", "colInterleaveThickness"];
    for (const key of keys) head.appendChild(element("th", t(key), { scope: "col" }));
    const body = table.createTBody();
    for (const w of d.windings) {
      const tr = body.insertRow();
      const primary = w.winding === 0;
      const name = primary ? t("primaryWinding") : t("secondaryWinding", w.winding);
      const th = element("th", String(w.winding), { scope: "row", title: name });
      th.appendChild(element("span", name, { class: "hidden-text" }));
      tr.appendChild(th);
      for (const value of [shown(w.voltage), shown(w.current), String(w.turns),
                           shown(w.wireDiameter), primary ? "-" : shown(w.noLoadVoltage),
                           shown(w.dcResistance), primary ? "-" : shown(w.operatingResistance),
                           String(w.layers), String(w.interleaveCount),
                           shown(w.interleaveThickness)])
        // Each cell names its column, for the narrow screen's layout of a winding a block.
        tr.appendChild(element("td", value, { "data-label": t(keys[tr.cells.length]) }));
    }
    return table;
  }

  // The core's choice in the page's language: calc's own line in English, the same facts in
  // Czech.
  function coreChoiceLine(choice) {
    if (!choice) return "";
    if (trafocTexts.language() === "en") return choice.text ?? "";
    return t(choice.reason, choice.suggested ?? "", choice.taken ?? "",
             t(choice.suggestedStatus ?? ""));
  }

  // Shows the document `d` (calc's JSON) with its status line, or only the status line of a
  // command line calc refused (`message` its complaint).
  function show({ doc, statusText, statusClass, svg }) {
    const status = $("status");
    status.textContent = statusText;
    status.className = statusClass;
    const warnings = $("warnings");
    warnings.replaceChildren();
    for (const w of doc?.warnings ?? [])
      warnings.appendChild(element("li", typeof w === "string" ? w : (w.text ?? JSON.stringify(w))));
    $("warnings-box").hidden = warnings.children.length === 0;
    const sheet = $("sheet");
    sheet.replaceChildren();
    $("figures-box").replaceChildren();
    $("core-choice").textContent = doc ? coreChoiceLine(doc.coreChoice) : "";
    if (doc && doc.status === "fits") {
      const r = doc.request;
      const heading = element("div", undefined, { class: "sheet-heading" });
      heading.appendChild(element("h3", t("sheetTitle", doc.core.number, doc.core.typeCode,
                                          doc.core.ratedPower)));
      heading.appendChild(element("p", t("sheetMains", r.primaryVoltage, doc.design.frequency,
                                         shown(doc.design.secondaryPower),
                                         t(doc.choices.interleaved ? "withInterleaves"
                                                                   : "withoutInterleaves"))));
      sheet.appendChild(heading);
      sheet.appendChild(element("p", t("tableScrolls"), { class: "scroll-note" }));
      const scroll = element("div", undefined, { class: "table-scroll scrolls" });
      scroll.appendChild(windingsTable(doc));
      sheet.appendChild(scroll);
      const figures = element("div", undefined, { class: "figure-groups", id: "figures" });
      for (const [title, rows] of groups) {
        figures.appendChild(figureGroup(t(title), rows.map(([key, get, unit]) => {
          let value;
          try { value = get(doc); } catch (e) { value = undefined; }
          return [t(key), figureText(value, unit), key];
        })));
      }
      for (const [title, block, rows] of workingGroups) {
        const b = block(doc);
        if (!b) continue;
        const shownRows = rows.map(([key, name, unit]) =>
          [t(key), figureText(b[name], unit), key]);
        if (b.runaway === true) shownRows.unshift([t("figRunaway"), t("yes"), "figRunaway"]);
        // The leakage of each pair of windings, referred to the primary.
        if (title === "groupWorking")
          for (const pair of b.leakage ?? [])
            shownRows.push([t("figLeakage", pair.windings.join("-")),
                            figureText(pair.shortCircuitVoltage, "%"), null]);
        figures.appendChild(figureGroup(t(title), shownRows, title === "groupWorking"
                                                               ? "working" : "highMains"));
      }
      for (const [name, block] of Object.entries(doc))
        if (!known.has(name) && block && typeof block === "object" && !Array.isArray(block))
          figures.appendChild(genericGroup(name, block));
      $("figures-box").appendChild(figures);
    }
    trafocPicture.show($("window-picture"), svg);
    trafocScrollNotes.update();
  }

  return { show, groups };
})();

// The pictures (the winding window, the sweep plot): the engine's SVG, shown at a size where
// its smallest label is at least 10 CSS pixels high, or fitted to the width when that leaves
// them readable; on a narrow screen the picture scrolls sideways on purpose and a button fits
// it to the width.
const trafocPicture = (() => {
  const kSmallestLabelPx = 10;
  function show(target, text) {
    const box = target.querySelector(".picture-box");
    box.replaceChildren();
    target.hidden = !text;
    if (!text) return;
    const parsed = new DOMParser().parseFromString(text, "image/svg+xml");
    const svg = parsed.documentElement;
    if (svg.nodeName !== "svg") return;
    svg.setAttribute("aria-hidden", "true");
    const width = Number(svg.getAttribute("width")), height = Number(svg.getAttribute("height"));
    const smallest = Math.min(...[...svg.querySelectorAll("text")]
      .map((x) => Number(x.getAttribute("font-size")) || 12), 12);
    // The narrowest width at which every label stays readable.
    const readable = Math.ceil(width * kSmallestLabelPx / smallest);
    svg.removeAttribute("height");
    svg.setAttribute("width", "100%");
    svg.style.aspectRatio = `${width} / ${height}`;
    box.appendChild(document.importNode(svg, true));
    target.style.setProperty("--readable-width", readable + "px");
    target.dataset.zoom = target.dataset.zoom === "fit" ? "fit" : "readable";
    trafocScrollNotes.update();
  }
  function setUp(target) {
    const button = target.querySelector(".picture-zoom");
    const label = () => {
      button.dataset.t = target.dataset.zoom === "fit" ? "pictureReadable" : "pictureFit";
      button.textContent = trafocTexts.t(button.dataset.t);
    };
    button.addEventListener("click", () => {
      target.dataset.zoom = target.dataset.zoom === "fit" ? "readable" : "fit";
      label();
      trafocScrollNotes.update();
    });
    target.dataset.zoom = "readable";
    label();
  }
  return { show, setUp };
})();

// The notes that say a table or a picture scrolls sideways, shown where it does.
// Measured at the next frame, once the browser lays the page out anyway, so that a change of
// the form costs no layout of its own.
const trafocScrollNotes = (() => {
  let asked = false;
  function measure() {
    asked = false;
    for (const scroller of document.querySelectorAll("#designer-view .scrolls")) {
      const box = scroller.parentElement;
      const note = box.querySelector(":scope > .scroll-note, :scope > figcaption .scroll-note");
      if (note) note.hidden = scroller.scrollWidth <= scroller.clientWidth + 1;
    }
  }
  function update() {
    if (asked) return;
    asked = true;
    requestAnimationFrame(measure);
  }
  window.addEventListener("resize", update);
  return { update, measure };
})();
