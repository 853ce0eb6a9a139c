// A results table's columns the user chooses (a list of check boxes above the table), kept in
// the browser; on a narrow screen a table starts with its few chief columns. A table wider than
// its box scrolls sideways on purpose and says so.
"use strict";

const trafocColumns = (() => {
  const kNarrow = 700;  // CSS px: below this a table starts with its chief columns only
  const stored = (name) => {
    try { return JSON.parse(window.localStorage.getItem(name) ?? "null"); } catch (e) { return null; }
  };
  const store = (name, value) => {
    try { window.localStorage.setItem(name, JSON.stringify(value)); } catch (e) { /* not kept */ }
  };

  // `columns`: [key, text key, ...] of which `chief` are shown on a narrow screen.
  function chooser(target, name, columns, chief, changed) {
    let shown = stored(name);
    if (!Array.isArray(shown))
      shown = window.innerWidth < kNarrow ? chief : columns.map((c) => c[0]);
    function draw() {
      const boxes = columns.map(([key, text]) => {
        const label = document.createElement("label");
        const box = document.createElement("input");
        box.type = "checkbox";
        box.checked = shown.includes(key);
        box.addEventListener("change", () => {
          shown = columns.map((c) => c[0]).filter((k) =>
            k === key ? box.checked : shown.includes(k));
          store(name, shown);
          changed();
        });
        label.append(box, " ", trafocTexts.t(text));
        return label;
      });
      target.querySelector(".column-boxes").replaceChildren(...boxes);
    }
    draw();
    trafocTexts.onChange(draw);
    return { shown: (key) => shown.includes(key) };
  }

  return { chooser };
})();
