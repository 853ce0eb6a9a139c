// The designer view's printed report: the report the dialogue prints for the shown design (the
// dialogue run without a screen through the design's keys and the menu's print), in the page's
// language, downloaded as the printer's bytes or as text, or printed through the browser.
"use strict";

const trafocReport = (() => {
  const $ = (id) => document.getElementById(id);
  const engine = trafocEngine;

  // The dialogue's keys of a design file's text, in the language named ("" when it does not fit).
  const keysOf = (designText, language) =>
    engine.call("trafoc_dialogue_keys", designText, language);

  function report(designText) {
    const language = trafocTexts.language();
    const keys = keysOf(designText, language) + "\\r2\\r5";
    const answer = JSON.parse(engine.call("trafoc_design_report",
                                          JSON.stringify(trafocPage.keyCodes(keys)), language));
    $("report-error").textContent = answer.error ?? "";
    return answer.error ? null : answer;
  }

  function setUp(currentDesign) {
    const withReport = (use) => () => {
      const text = currentDesign();
      const r = text ? report(text) : null;
      if (r) use(r);
    };
    $("report-raw").addEventListener("click", withReport((r) =>
      trafocFiles.download("trafoc-report.prn", "application/octet-stream", new Uint8Array(r.raw))));
    $("report-text").addEventListener("click", withReport((r) =>
      trafocFiles.download("trafoc-report.txt", "text/plain", r.text)));
    $("report-print").addEventListener("click", withReport((r) => trafocPage.printReport(r.text)));
  }

  return { setUp, keysOf };
})();
