// The designer view's form: the request's entries (primary voltage, mains frequency, loss
// number, 1 to 7 secondaries, core, flux density, current density, interleaves, own tables),
// the arguments of calc, search and sweep they make, the fields marked with calc's complaint,
// and the entries in the page's address.
"use strict";

const trafocForm = (() => {
  const $ = (id) => document.getElementById(id);
  const t = trafocTexts.t;
  let limits = { mostSecondaries: 7 };
  let onChange = () => {};

  // An entry as the dialogue takes it: blanks around it dropped, a decimal comma read as a point.
  const decimal = (text) => String(text).trim().replace(/,/g, ".");

  // The own tables the form designs with: {name, text} or null for the built-in one.
  const tables = { core: null, wire: null };

  function addSecondaryRow(voltage = "", current = "") {
    const body = $("secondaries").tBodies[0];
    if (body.rows.length >= limits.mostSecondaries) return null;
    const row = body.insertRow();
    row.insertCell();
    const cell = (value) => {
      const input = document.createElement("input");
      input.inputMode = "decimal";
      input.value = value;
      input.addEventListener("input", () => onChange());
      row.insertCell().appendChild(input);
      return input;
    };
    cell(voltage);
    cell(current);
    const remove = document.createElement("button");
    remove.type = "button";
    remove.addEventListener("click", () => {
      if (body.rows.length <= 1) return;
      row.remove();
      relabel();
      onChange();
    });
    row.insertCell().appendChild(remove);
    relabel();
    return row;
  }

  // The rows' numbers and labels, in the page's language.
  function relabel() {
    const rows = [...$("secondaries").tBodies[0].rows];
    rows.forEach((row, i) => {
      row.cells[0].textContent = String(i + 1);
      row.cells[1].firstChild.setAttribute("aria-label", t("voltageN", i + 1));
      row.cells[2].firstChild.setAttribute("aria-label", t("currentN", i + 1));
      const remove = row.cells[3].firstChild;
      remove.textContent = "\u00d7";
      remove.setAttribute("aria-label", t("removeN", i + 1));
      remove.disabled = rows.length <= 1;
    });
    $("add-secondary").disabled = rows.length >= limits.mostSecondaries;
  }

  // The core choices: auto, then each row of the table the form designs with.
  let cores = [];
  function setCores(list) {
    cores = list;
    drawCores();
  }
  function drawCores() {
    const select = $("core");
    const chosen = select.value;
    const options = [new Option(t("coreAuto"), "auto")];
    for (const c of cores)
      options.push(new Option(t("coreRow", c.number, c.typeCode, c.ratedPower), String(c.number)));
    if (chosen && chosen !== "auto" && !cores.some((c) => String(c.number) === chosen))
      options.push(new Option(t("coreFromFile", chosen), chosen));
    select.replaceChildren(...options);
    select.value = chosen || "auto";
  }

  function drawTables() {
    for (const kind of ["core", "wire"]) {
      const table = tables[kind];
      $(kind + "-table-name").textContent = table ? table.name : t("builtIn");
      $(kind + "-table-drop").hidden = table === null;
    }
  }

  // The form's entries as they stand.
  function entries() {
    return {
      primary: $("primary").value,
      frequency: $("frequency").value,
      lossNumber: $("loss-number").value,
      secondaries: [...$("secondaries").tBodies[0].rows].map(
        (row) => [row.cells[1].firstChild.value, row.cells[2].firstChild.value]),
      core: $("core").value,
      flux: $("flux").value,
      density: $("density-kind").value === "recommended" ? "recommended" : $("density").value,
      interleave: $("interleave").value,
      ambient: $("ambient").value,
      thermalClass: $("thermal-class").value,
      maxTemperature: $("max-temperature").value,
      mainsTolerance: $("mains-tolerance").value,
    };
  }

  function setEntries(e) {
    $("primary").value = e.primary;
    $("frequency").value = e.frequency ?? "";
    $("loss-number").value = e.lossNumber ?? "";
    $("secondaries").tBodies[0].replaceChildren();
    for (const [voltage, current] of e.secondaries.slice(0, limits.mostSecondaries))
      addSecondaryRow(voltage, current);
    if (e.secondaries.length === 0) addSecondaryRow();
    const core = $("core");
    if (![...core.options].some((o) => o.value === e.core))
      core.add(new Option(t("coreFromFile", e.core), e.core));
    core.value = e.core;
    $("flux").value = e.flux;
    const recommended = e.density === "recommended";
    $("density-kind").value = recommended ? "recommended" : "value";
    $("density").disabled = recommended;
    $("density").value = recommended ? "" : e.density;
    $("interleave").value = e.interleave === "no" ? "no" : "yes";
    $("ambient").value = e.ambient ?? "";
    $("thermal-class").value = ["A", "E", "B", "F", "H"].includes(e.thermalClass)
                                   ? e.thermalClass : "B";
    $("max-temperature").value = e.maxTemperature ?? "";
    $("mains-tolerance").value = e.mainsTolerance ?? "";
  }

  // The own tables as files the engine reads, and their options.
  function tableFiles() {
    const files = {};
    if (tables.core) files["core-table.csv"] = tables.core.text;
    if (tables.wire) files["wire-table.csv"] = tables.wire.text;
    return files;
  }
  function tableArgs() {
    const args = [];
    if (tables.core) args.push("--core-table", "core-table.csv");
    if (tables.wire) args.push("--wire-table", "wire-table.csv");
    return args;
  }

  // The request's options of calc, search and sweep.
  function requestArgs(e) {
    const args = ["--primary", decimal(e.primary)];
    for (const [voltage, current] of e.secondaries)
      args.push("--secondary", decimal(voltage) + ":" + decimal(current));
    if (decimal(e.frequency ?? "") !== "") args.push("--frequency", decimal(e.frequency));
    if (decimal(e.lossNumber ?? "") !== "") args.push("--loss-number", decimal(e.lossNumber));
    return [...args, ...tableArgs(), ...workingArgs(e)];
  }
  // The working conditions, where given (the engine's defaults otherwise).
  function workingArgs(e) {
    const args = [];
    if (decimal(e.ambient ?? "") !== "") args.push("--ambient", decimal(e.ambient));
    if (decimal(e.maxTemperature ?? "") !== "")
      args.push("--max-temperature", decimal(e.maxTemperature));
    else if (e.thermalClass && e.thermalClass !== "B")
      args.push("--thermal-class", e.thermalClass);
    if (decimal(e.mainsTolerance ?? "") !== "")
      args.push("--mains-tolerance", decimal(e.mainsTolerance));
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
                        "--flux": "flux", "--current-density": "density",
                        "--frequency": "frequency", "--loss-number": "loss-number",
                        "--core-table": "core-table", "--wire-table": "wire-table",
                        "--ambient": "ambient", "--thermal-class": "thermal-class",
                        "--max-temperature": "max-temperature",
                        "--mains-tolerance": "mains-tolerance" };
  const fields = ["primary", "frequency", "loss-number", "secondaries", "core", "flux", "density",
                  "core-table", "wire-table", "ambient", "thermal-class", "max-temperature",
                  "mains-tolerance"];
  const fieldOfOption = (message) => {
    const option = Object.keys(optionField).find((o) => message.startsWith(o + ":") ||
                                                        message.startsWith(o + " "));
    return option ? optionField[option] : null;
  };

  function mark(field, message) {
    for (const name of fields) {
      const marked = name === field;
      $(name + "-note").textContent = marked ? message : "";
      const target = name === "secondaries" ? $("secondaries-set")
                   : name.endsWith("-table") ? $(name + "-file") : $(name);
      if (marked) target.setAttribute("aria-invalid", "true");
      else target.removeAttribute("aria-invalid");
    }
  }

  // The fragment of the page's address that holds the entries (own tables stay in the page).
  function fragmentOf(e) {
    const p = new URLSearchParams();
    p.set("p", e.primary);
    p.set("s", e.secondaries.map(([v, a]) => v + ":" + a).join(";"));
    p.set("c", e.core);
    p.set("b", e.flux);
    p.set("j", e.density);
    p.set("i", e.interleave);
    if (e.frequency) p.set("f", e.frequency);
    if (e.lossNumber) p.set("l", e.lossNumber);
    if (e.ambient) p.set("a", e.ambient);
    if (e.thermalClass && e.thermalClass !== "B") p.set("k", e.thermalClass);
    if (e.maxTemperature) p.set("m", e.maxTemperature);
    if (e.mainsTolerance) p.set("t", e.mainsTolerance);
    return p.toString();
  }
  function entriesOf(fragment) {
    const p = new URLSearchParams(fragment);
    if (!p.has("p")) return null;
    return {
      primary: p.get("p") ?? "", core: p.get("c") ?? "auto", flux: p.get("b") ?? "",
      density: p.get("j") ?? "recommended", interleave: p.get("i") ?? "yes",
      frequency: p.get("f") ?? "", lossNumber: p.get("l") ?? "",
      ambient: p.get("a") ?? "", thermalClass: p.get("k") ?? "B",
      maxTemperature: p.get("m") ?? "", mainsTolerance: p.get("t") ?? "",
      secondaries: (p.get("s") ?? "").split(";").filter((s) => s !== "").map((s) => {
        const colon = s.indexOf(":");
        return colon < 0 ? [s, ""] : [s.slice(0, colon), s.slice(colon + 1)];
      }),
    };
  }

  // The form's entries of a design document's request and choices (each number as the
  // shortest text that reads back as it); its own tables become the form's.
  function entriesOfDocument(d) {
    const choices = d.choices, request = d.request;
    return {
      primary: String(request.primaryVoltage),
      frequency: request.frequency === undefined ? "" : String(request.frequency),
      lossNumber: request.lossNumber === undefined ? "" : String(request.lossNumber),
      secondaries: request.secondaries.map((s) => [String(s.voltage), String(s.current)]),
      core: String(choices.coreNumber),
      flux: String(choices.fluxDensity),
      density: choices.currentDensity === "recommended" ? "recommended"
                                                         : String(choices.currentDensity),
      interleave: choices.interleaved ? "yes" : "no",
      ambient: choices.ambient === undefined ? "" : String(choices.ambient),
      thermalClass: choices.thermalClass ?? "B",
      maxTemperature: choices.maxTemperature === undefined ? "" : String(choices.maxTemperature),
      mainsTolerance: choices.mainsTolerance === undefined ? "" : String(choices.mainsTolerance),
    };
  }
  function setTable(kind, table) {
    tables[kind] = table;
    drawTables();
  }

  function setUp(change) {
    onChange = change;
    for (const id of ["primary", "frequency", "loss-number", "flux", "density", "interleave",
                      "core", "ambient", "thermal-class", "max-temperature", "mains-tolerance"])
      $(id).addEventListener("input", () => onChange());
    $("density-kind").addEventListener("input", () => {
      $("density").disabled = $("density-kind").value === "recommended";
      if (!$("density").disabled) $("density").focus();
      onChange();
    });
    $("add-secondary").addEventListener("click", () => {
      const row = addSecondaryRow();
      if (row) row.cells[1].firstChild.focus();
      onChange();
    });
    $("form").addEventListener("submit", (event) => event.preventDefault());
    addSecondaryRow("12", "1");
    drawTables();
    trafocTexts.onChange(() => { relabel(); drawCores(); drawTables(); });
  }

  return { setUp, entries, setEntries, requestArgs, calcArgs, densityArg, decimal, mark,
           refusalField, fieldOfOption, fragmentOf, entriesOf, entriesOfDocument, setCores,
           setTable, tables, tableFiles, setLimits: (l) => { limits = { ...limits, ...l }; } };
})();
