// The page's texts in its two languages (Czech without diacritics, as the dialogue writes it,
// and English): every label, button and line of both views. An element names its text by
// data-t (its text), data-t-aria (its aria-label) or data-t-title (its title); a script asks
// for a text by trafocTexts.t(key, ...values), where {0}, {1}, ... stand for the values.
// The language switch sets the page's language at once; the dialogue on the canvas takes it
// from its next start.
"use strict";

const trafocTexts = (() => {
  const kLanguage = "trafoc-language";
  const table = {
    cs: {
      views: "Pohledy", tabDialogue: "Dialog", tabDesigner: "Navrh", language: "Jazyk",
      languageCs: "cesky", languageEn: "anglicky",
      languageNote: "(dialog na obrazovce prejde na novy jazyk pri pristim spusteni)",
      ended: "Program skoncil.", restart: "Spustit znovu", printer: "Tiskarna",
      designDownload: "Stahnout navrh (JSON)", designToForm: "Otevrit ve formulari (Navrh)",
      noReports: "Vytistene zpravy se objevi zde.", report: "Zprava {0} ({1})",
      downloadPrn: "Stahnout .prn", downloadText: "Stahnout text", print: "Vytisknout",
      keysInput: "Klavesy dialogu", failed: "trafoc: {0}",
      engineWait: "Spoustim vypocet...",
      requestTitle: "Zadani", primary: "Napeti primaru [V]", frequency: "Kmitocet site [Hz]",
      lossNumber: "Ztratove cislo [W/kg]", lossNumberDefault: "z tabulky (2,8)",
      secondaries: "Sekundary (1 az 7)", number: "c.", voltage: "Napeti [V]",
      current: "Proud [A]", remove: "Odebrat", removeN: "Odebrat sekundar {0}",
      voltageN: "Sekundar {0}: napeti [V]", currentN: "Sekundar {0}: proud [A]",
      addSecondary: "Pridat sekundar", core: "Jadro",
      coreAuto: "auto", coreAutoNote: "auto: jadro, ktere tabulka navrhuje pro vykon, jinak nejblizsi vetsi, ktere vyhovuje",
      coreRow: "{0}: {1}, {2} W", coreFromFile: "{0} (ze souboru)",
      flux: "Indukce [T]", densityKind: "Proudova hustota", densityRecommended: "doporucena",
      densityValue: "zadana [A/mm2]", density: "Proudova hustota [A/mm2]",
      interleave: "Prokladat vrstvy", yes: "ano", no: "ne",
      tablesTitle: "Vlastni tabulky", coreTable: "Tabulka jader (CSV)",
      wireTable: "Tabulka vodicu (CSV)", builtIn: "vestavena", dropTable: "Zrusit",
      tableGiven: "{0}: {1}", tableFromFile: "ze souboru navrhu",
      filesTitle: "Soubory navrhu", openDesign: "Otevrit soubor navrhu",
      dropZone: "nebo sem soubor navrhu pretahnete",
      lastDesign: "Posledni navrh na tomto pocitaci:", lastDesignOpen: "otevrit",
      tooLarge: "{0}: vetsi nez {1} bajtu, neni to soubor navrhu",
      tableTooLarge: "{0}: vetsi nez {1} bajtu, neni to tabulka",
      fileKept: "Navrh je presne ten ze souboru {0}; zmena formulare navrhne z formulare.",
      fileCannot: "Formular neunese {0}: zobrazeny navrh je ten ze souboru, zmena formulare jej zahodi.",
      secondaryCountOdd: "pocet sekundaru {0} (souboru) pri {1} radcich",
      resultTitle: "Vysledek", downloadDesign: "Stahnout soubor navrhu",
      openInDialogue: "Otevrit v dialogu", printedReport: "Tistena zprava:",
      reportRaw: "Stahnout .prn", reportText: "Stahnout text", reportPrint: "Vytisknout",
      statusFits: "Navrh vyhovuje: jadro {0} ({1}), rezerva okna {2} %.",
      refused: "Odmitnuto: {0}", refusedBy: "Odmitnuto ({0}): {1}", notDesign: "Neni to navrh: {0}", warnings: "Upozorneni",
      sheetTitle: "Transformator na C-jadru {0} (typ {1}, jmenovity vykon {2} W)",
      sheetMains: "Primar {0} V / {1} Hz, vykon sekundaru {2} W, {3}",
      withInterleaves: "s prokladanim", withoutInterleaves: "bez prokladani",
      coreChoice: "Volba jadra",
      "suggested-fits": "Jadro {0}: to, ktere tabulka pro vykon sekundaru navrhuje; vyhovuje.",
      "larger-fits": "Jadro {1}: tabulka navrhuje jadro {0}, ale to nevyhovuje ({2}); " +
                     "jadro {1} je nejblizsi vetsi, ktere vyhovuje.",
      "none-fits": "Tabulka navrhuje jadro {0}; zadne jadro od {0} vyse nevyhovuje.",
      "not-tried": "Tabulka navrhuje jadro {0}; zadani je odmitnuto drive, nez se zkousi jadra.",
      "none-suggested": "Zadne jadro tabulky nema jmenovity vykon pro vykon sekundaru.",
      windingsTitle: "Vinuti", winding: "Vinuti", primaryWinding: "primar",
      secondaryWinding: "sekundar {0}",
      colU: "U [V]", colI: "I [A]", colTurns: "n [z]", colD: "d [mm]", colLayers: "Vrstvy",
      colInterleaves: "Prolozky", colInterleaveThickness: "Prolozka [mm]",
      colNoLoad: "U naprazdno [V]", colDc: "R ss [ohm]", colOperating: "R provozni [ohm]",
      groupCore: "Jadro a magnet. obvod", groupCopper: "Med a okno", groupPower: "Vykon a ztraty",
      groupOther: "Dalsi udaje", groupWorking: "Za provozu",
      figFrequency: "Kmitocet", figCoreType: "Typ jadra C", figRated: "Jmenovity vykon",
      figLossNumber: "Ztratove cislo", figFlux: "Indukce", figDensity: "Proudova hustota",
      figTurnsPerVolt: "Zavitu na volt", figCoreLoss: "Ztraty v zeleze",
      figCopperLoss: "Ztraty ve vinuti", figEfficiency: "Ucinnost",
      figRise: "Otepleni", figNoLoad: "Proud naprazdno", figInput: "Prikon (odhad)",
      figReserve: "Rezerva okna", figInputByLoss: "Prikon ze ztrat",
      figRecommended: "Doporucena hustota", figTotalLoss: "Celkove ztraty",
      figRegulation: "Ubytek napeti", figCopperMass: "Hmotnost medi", figCoreMass: "Hmotnost jadra",
      figBuild: "Vyska vinuti", figAvailable: "Vyuzitelna vyska okna",
      turnsPerVolt: "z/V", calcText: "Text, jak jej pise trafoc calc",
      pictureTitle: "Okno vinuti", pictureFit: "Na sirku", pictureReadable: "Citelne",
      pictureScrolls: "Obrazek se posouva do strany.",
      pictureNote: "Popisy obrazku jsou anglicke, jako v obrazcich programu.",
      searchTitle: "Hledani", searchIntro: "Zadani vyse pres rozsah jader a mrizky indukce a proudove hustoty.",
      sCores: "Jadra", sFlux: "Indukce [T]", sDensity: "Proudova hustota [A/mm2]",
      sInterleave: "Prokladani", either: "obe", sMaxRise: "Nejvyssi otepleni [K]",
      sMinEfficiency: "Nejmensi ucinnost [%]", sMinReserve: "Nejmensi rezerva [%]",
      sMaxRegulation: "Nejvyssi ubytek [%]", sBy: "Nejlepsi podle", sTop: "Kolik",
      byCore: "jadra", byLoss: "ztrat", byRise: "otepleni", byEfficiency: "ucinnosti",
      byCopper: "medi", byMass: "hmotnosti",
      searchStart: "Hledat", cancel: "Zrusit", searchProgress: "Prubeh hledani",
      searching: "Hledam...", searchCancelled: "Hledani zruseno.",
      searchFailed: "Hledani selhalo: {0}",
      searchNone: "Vyhodnoceno {0} navrhu; zadny nesplnuje podminky (nejvic vyradilo {1}).",
      searchDone: "Vyhodnoceno {0} navrhu; {1} splnuje podminky; nejlepsich {2} podle {3}:",
      columns: "Sloupce", tableScrolls: "Tabulka se posouva do strany.",
      textScrolls: "Text se posouva do strany.",
      colRank: "Poradi", colCore: "Jadro", colType: "Typ", colFlux: "B [T]",
      colDensity: "J [A/mm2]", colInterleaved: "Prokl.", colLoss: "Ztraty [W]",
      colEfficiency: "Ucinnost [%]", colRise: "Otepleni [K]", colReserve: "Rezerva [%]",
      colRegulation: "Ubytek [%]", colCoreMass: "Jadro [kg]", colCopper: "Med [kg]",
      colOpen: "Otevrit", openForm: "formular", openDialogue: "dialog", openFile: "soubor",
      openRank: "{0}: poradi {1}", colStatus: "Stav", colCoreLoss: "Ztraty v zeleze [W]",
      colCopperLoss: "Ztraty ve vinuti [W]",
      sweepTitle: "Prubeh", sweepIntro: "Navrh vyse s jednou menenou velicinou.",
      wVary: "Menit", varyFlux: "indukci", varyDensity: "proudovou hustotu", wRange: "Rozsah",
      sweepStart: "Spocitat", sweepCsv: "Stahnout CSV", sweepProgress: "Prubeh vypoctu",
      sweeping: "Pocitam...", sweepCancelled: "Vypocet zrusen.",
      sweepDone: "{0} navrhu.", sweepShown: "{0} navrhu; tabulka ukazuje prvnich {1} (CSV ma vsechny).",
      sweepFailed: "Vypocet selhal: {0}", sweepPlot: "Graf prubehu", windowPicture: "Okno vinuti",
      design: "Navrh",
      // The engine's names of its outcomes and of the search's constraints.
      "fits": "vyhovuje", "secondary-count": "pocet sekundaru",
      "primary-voltage": "napeti primaru", "secondary-values": "hodnoty sekundaru",
      "power-too-large": "prilis velky vykon", "power-zero": "nulovy vykon",
      "core-number": "cislo jadra", "flux-density": "indukce",
      "turns-out-of-range": "pocet zavitu mimo rozsah", "primary-without-turns": "primar bez zavitu",
      "current-density-range-empty": "prazdny rozsah proudove hustoty",
      "current-density": "proudova hustota", "overload": "pretizeni",
      "window-too-small": "male okno", "maxRise": "nejvyssi otepleni",
      "minEfficiency": "nejmensi ucinnost", "minReserve": "nejmensi rezerva",
      "maxRegulation": "nejvyssi ubytek",
    },
    en: {
      views: "Views", tabDialogue: "Dialogue", tabDesigner: "Designer", language: "Language",
      languageCs: "Czech", languageEn: "English",
      languageNote: "(the dialogue on the screen takes the new language at its next start)",
      ended: "The program has ended.", restart: "Start again", printer: "Printer",
      designDownload: "Download the design (JSON)", designToForm: "Open in the form (Designer)",
      noReports: "Printed reports appear here.", report: "Report {0} ({1})",
      downloadPrn: "Download .prn", downloadText: "Download text", print: "Print",
      keysInput: "The dialogue's keys", failed: "trafoc: {0}",
      engineWait: "Starting the engine...",
      requestTitle: "Design", primary: "Primary voltage [V]", frequency: "Mains frequency [Hz]",
      lossNumber: "Loss number [W/kg]", lossNumberDefault: "the table's (2.8)",
      secondaries: "Secondaries (1 to 7)", number: "#", voltage: "Voltage [V]",
      current: "Current [A]", remove: "Remove", removeN: "Remove secondary {0}",
      voltageN: "Secondary {0} voltage [V]", currentN: "Secondary {0} current [A]",
      addSecondary: "Add a secondary", core: "Core",
      coreAuto: "auto", coreAutoNote: "auto: the core the table suggests for the power, else the next larger core that fits",
      coreRow: "{0}: {1}, {2} W", coreFromFile: "{0} (from the file)",
      flux: "Flux density [T]", densityKind: "Current density", densityRecommended: "recommended",
      densityValue: "a value [A/mm2]", density: "Current density [A/mm2]",
      interleave: "Interleave sheets between the layers", yes: "yes", no: "no",
      tablesTitle: "Own tables", coreTable: "Core table (CSV)", wireTable: "Wire table (CSV)",
      builtIn: "built-in", dropTable: "Drop", tableGiven: "{0}: {1}",
      tableFromFile: "from the design file",
      filesTitle: "Design files", openDesign: "Open a design file",
      dropZone: "or drop a design file here",
      lastDesign: "Last design on this computer:", lastDesignOpen: "open it",
      tooLarge: "{0}: larger than {1} bytes, not a design file",
      tableTooLarge: "{0}: larger than {1} bytes, not a table",
      fileKept: "The design is exactly the one of {0}; a change of the form designs from the form.",
      fileCannot: "The form cannot carry {0}: the design shown is the file's; a change of the " +
                  "form drops it.",
      secondaryCountOdd: "the file's secondary count {0} with {1} rows",
      resultTitle: "Result", downloadDesign: "Download the design file",
      openInDialogue: "Open in the dialogue", printedReport: "The printed report:",
      reportRaw: "Download .prn", reportText: "Download text", reportPrint: "Print",
      statusFits: "The design fits: core {0} ({1}), window reserve {2} %.",
      refused: "Refused: {0}", refusedBy: "Refused ({0}): {1}", notDesign: "Not a design: {0}", warnings: "Warnings",
      sheetTitle: "Transformer on C-core {0} (type {1}, rated {2} W)",
      sheetMains: "Primary {0} V / {1} Hz, secondary power {2} W, {3}",
      withInterleaves: "with interleaves", withoutInterleaves: "without interleaves",
      coreChoice: "Choice of the core",

      windingsTitle: "Windings", winding: "Winding", primaryWinding: "primary",
      secondaryWinding: "secondary {0}",
      colU: "U [V]", colI: "I [A]", colTurns: "n [turns]", colD: "d [mm]", colLayers: "Layers",
      colInterleaves: "Interleaves", colInterleaveThickness: "Interleave [mm]",
      colNoLoad: "No-load voltage [V]", colDc: "DC resistance [ohm]",
      colOperating: "Operating resistance [ohm]",
      groupCore: "Core and magnetics", groupCopper: "Copper and window",
      groupPower: "Power and losses", groupOther: "Further figures", groupWorking: "In operation",
      figFrequency: "Frequency", figCoreType: "Core type C", figRated: "Rated power",
      figLossNumber: "Loss number", figFlux: "Flux density", figDensity: "Current density",
      figTurnsPerVolt: "Turns per volt", figCoreLoss: "Core loss", figCopperLoss: "Copper loss",
      figEfficiency: "Efficiency", figRise: "Temperature rise", figNoLoad: "No-load current",
      figInput: "Input power (est.)", figReserve: "Window reserve",
      figInputByLoss: "Input power by losses", figRecommended: "Recommended density",
      figTotalLoss: "Total loss", figRegulation: "Voltage regulation",
      figCopperMass: "Copper mass", figCoreMass: "Core mass", figBuild: "Winding build",
      figAvailable: "Usable window height",
      turnsPerVolt: "turns/V", calcText: "The text trafoc calc writes",
      pictureTitle: "The winding window", pictureFit: "Fit the width",
      pictureReadable: "Readable size", pictureScrolls: "The picture scrolls sideways.",
      pictureNote: "",
      searchTitle: "Search", searchIntro: "The request above over a range of cores and grids of flux and current densities.",
      sCores: "Cores", sFlux: "Flux density [T]", sDensity: "Current density [A/mm2]",
      sInterleave: "Interleaves", either: "either", sMaxRise: "Largest rise [K]",
      sMinEfficiency: "Least efficiency [%]", sMinReserve: "Least reserve [%]",
      sMaxRegulation: "Largest regulation [%]", sBy: "Best by", sTop: "How many",
      byCore: "core", byLoss: "loss", byRise: "rise", byEfficiency: "efficiency",
      byCopper: "copper", byMass: "mass",
      searchStart: "Search", cancel: "Cancel", searchProgress: "Search progress",
      searching: "Searching...", searchCancelled: "Search cancelled.",
      searchFailed: "The search failed: {0}",
      searchNone: "Evaluated {0} designs; none meets the constraints (most excluded by {1}).",
      searchDone: "Evaluated {0} designs; {1} meet the constraints; the best {2} by {3}:",
      columns: "Columns", tableScrolls: "The table scrolls sideways.",
      textScrolls: "The text scrolls sideways.",
      colRank: "Rank", colCore: "Core", colType: "Type", colFlux: "Flux [T]",
      colDensity: "J [A/mm2]", colInterleaved: "Interl.", colLoss: "Loss [W]",
      colEfficiency: "Eff. [%]", colRise: "Rise [K]", colReserve: "Reserve [%]",
      colRegulation: "Regul. [%]", colCoreMass: "Core [kg]", colCopper: "Copper [kg]",
      colOpen: "Open", openForm: "form", openDialogue: "dialogue", openFile: "file",
      openRank: "{0}: rank {1}", colStatus: "Status", colCoreLoss: "Core loss [W]",
      colCopperLoss: "Copper loss [W]",
      sweepTitle: "Sweep", sweepIntro: "The design above with one quantity varied.",
      wVary: "Vary", varyFlux: "flux density", varyDensity: "current density", wRange: "Range",
      sweepStart: "Sweep", sweepCsv: "Download CSV", sweepProgress: "Sweep progress",
      sweeping: "Sweeping...", sweepCancelled: "Sweep cancelled.",
      sweepDone: "{0} designs.", sweepShown: "{0} designs; the table shows the first {1} (the CSV has all).",
      sweepFailed: "The sweep failed: {0}", sweepPlot: "The sweep plot",
      windowPicture: "The winding window", design: "The design",
    },
  };

  function stored() {
    try { return window.localStorage.getItem(kLanguage); } catch (e) { return null; }
  }
  let language = ["cs", "en"].includes(stored()) ? stored() : "cs";
  const listeners = [];

  function t(key, ...values) {
    const text = table[language][key] ?? table.en[key] ?? key;
    return text.replace(/\{(\d)\}/g, (_, i) => String(values[Number(i)] ?? ""));
  }

  // Every element of the page that names its text, in the language set.
  function apply(root = document) {
    document.documentElement.lang = language;
    for (const e of root.querySelectorAll("[data-t]")) e.textContent = t(e.dataset.t);
    for (const e of root.querySelectorAll("[data-t-aria]"))
      e.setAttribute("aria-label", t(e.dataset.tAria));
    for (const e of root.querySelectorAll("[data-t-title]")) e.title = t(e.dataset.tTitle);
  }

  function set(name) {
    if (!table[name] || name === language) return;
    language = name;
    try { window.localStorage.setItem(kLanguage, name); } catch (e) { /* not kept */ }
    apply();
    for (const listener of listeners) listener(name);
  }

  return { t, apply, set, language: () => language, onChange: (f) => listeners.push(f),
           table };
})();
window.trafocTexts = trafocTexts;
