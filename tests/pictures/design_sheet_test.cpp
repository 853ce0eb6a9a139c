// The design sheet (calc --format sheet) read back: every figure of the HTML sheet against calc's
// JSON of the same design, the PDF's text against the HTML's figures, and the PDF's words laid
// out inside their pages without running into each other, for the worked design and for designs
// of one to seven secondaries.

#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace trafoc::test {
namespace {

// Runs the program's calc command and reads its design sheets back. The HTML is parsed with
// libxml2; each element with a data-key becomes a Figure whose key is a dotted path into calc's
// JSON, where at() finds the value and expectedText() formats it for comparison. PDFs go through
// pdftotext, either for the boxes of their words or for plain text. The fixture DesignSheet skips
// its tests without the program and gives each a folder of its own. kWorked and randomDesigns()
// supply arguments that go right after "calc".
const std::vector<std::string> kWorked = {"--secondary", "12:1", "--core", "10", "--flux", "1.2"};

struct Figure {
    std::string key;
    std::string unit;  // data-unit, where the sheet shows another unit than the JSON's
    std::string text;
};

std::string textOf(xmlNode* node) {
    // The content holds the text of nested elements too. libxml2 hands over an allocated copy, so
    // it is copied into the string and freed here.
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content != nullptr ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

// A missing attribute and an empty one both give an empty string; collect() relies on this to tell
// figures from other elements.
std::string attribute(xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

// Goes along siblings in the loop and down to children by recursion, so figures come out in
// document order. Elements inside a figure are visited as well, and one with a data-key of its own
// counts separately.
void collect(xmlNode* node, std::vector<Figure>& figures) {
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        if (const std::string key = attribute(node, "data-key"); !key.empty())
            figures.push_back({key, attribute(node, "data-unit"), textOf(node)});
        collect(node->children, figures);
    }
}

// The figures of an HTML sheet (empty when it does not parse).
std::vector<Figure> sheetFigures(const std::string& html) {
    std::vector<Figure> figures;
    htmlDocPtr doc = htmlReadMemory(html.data(), static_cast<int>(html.size()), "sheet.html",
                                    "UTF-8", HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
    if (doc == nullptr) return figures;
    collect(xmlDocGetRootElement(doc), figures);
    xmlFreeDoc(doc);
    return figures;
}

// The JSON value at a dotted key ("windings.1.turns"); null where there is none.
nlohmann::json at(const nlohmann::json& document, const std::string& key) {
    const nlohmann::json* node = &document;
    std::size_t start = 0;
    while (start <= key.size()) {
        // At the last part find() gives npos, which min() turns into the key's length; start then
        // passes that length and ends the loop. For windings.1.turns the parts end at 8, 10 and
        // 16, and start moves through 9 and 11 to 17.
        const std::size_t dot = std::min(key.find('.', start), key.size());
        const std::string part = key.substr(start, dot - start);
        if (node->is_array()) {
            // Array parts are indexes from 0, so windings.1 is the second winding. A part that is
            // not a number makes stoul throw.
            const std::size_t index = std::stoul(part);
            if (index >= node->size()) return nullptr;
            node = &(*node)[index];
        } else if (node->is_object() && node->contains(part)) {
            node = &(*node)[part];
        } else {
            return nullptr;
        }
        start = dot + 1;
    }
    return *node;
}

// The figure as the sheet must show it: as many decimals as it shows, rounded as the screens
// round (halves up), or the shortest form of a core table's figure.
std::string expectedText(const nlohmann::json& value, const Figure& figure) {
    if (value.is_string()) return value.get<std::string>();
    double v = value.get<double>();
    // The sheet's figure is a thousand times the JSON's: 0.25 there is expected as 250 here.
    if (figure.unit == "mH") v *= 1000;
    // The number of decimals is read from the sheet's own text and picks the format below: 0.085
    // has its point at 1 and a length of 5, which makes 3.
    const std::size_t point = figure.text.find('.');
    const int decimals =
        point == std::string::npos ? 0 : static_cast<int>(figure.text.size() - point - 1);
    // printf alone rounds an exact half to the even digit, so 2.0625 would become 2.062. With
    // floor, 2062.5 + 0.5 gives 2063 and so 2.063, the halves-up rounding expected of the sheet.
    if (decimals == 3) v = std::floor(v * 1000 + 0.5) / 1000 + 0.0;
    char text[64];
    // Other counts of decimals fall through to the shortest form, which drops trailing zeros: a
    // sheet showing 4.50 for 4.5 would fail, because 4.5 is expected.
    if (decimals == 3 || decimals == 0) {
        std::snprintf(text, sizeof text, "%.*f", decimals, v);
        return text;
    }
    // A core table's figure, in its shortest form.
    std::snprintf(text, sizeof text, "%.*g", 15, v);
    return text;
}

class DesignSheet : public testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp() keeps the test body from running, so the tests need not check for the
        // program themselves.
        if (binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY not set";
    }

    // Every figure of the HTML sheet equals calc's JSON of the same design; the count of the
    // figures checked.
    std::size_t checkAgainstJson(const std::vector<std::string>& design) {
        std::vector<std::string> json{"calc"}, sheet{"calc"};
        json.insert(json.end(), design.begin(), design.end());
        sheet.insert(sheet.end(), design.begin(), design.end());
        json.insert(json.end(), {"--format", "json"});
        const std::string file = dir_.file("sheet.html");
        sheet.insert(sheet.end(), {"--format", "sheet", "-o", file});
        const RunResult answer = runBinary(json);
        const RunResult written = runBinary(sheet);
        EXPECT_EQ(written.status, 0) << written.err;
        EXPECT_EQ(written.out, "");
        const nlohmann::json document = nlohmann::json::parse(answer.out);
        const std::vector<Figure> figures = sheetFigures(readFile(file));
        for (const Figure& figure : figures) {
            const nlohmann::json value = at(document, figure.key);
            EXPECT_FALSE(value.is_null()) << figure.key << " is not in calc's JSON";
            // A null has no number to convert, and get<double> would throw; the failure is
            // recorded and the next figure is checked.
            if (value.is_null()) continue;
            EXPECT_EQ(figure.text, expectedText(value, figure)) << figure.key;
        }
        // A page without figures passes the loop untouched, so callers have to demand a least
        // count.
        return figures.size();
    }

    // GoogleTest builds a new fixture for each test, so files written here last from step to step
    // within one test.
    TempDir dir_;
};

TEST_F(DesignSheet, TheWorkedDesignShowsCalcsFigures) {
    const std::size_t checked = checkAgainstJson(kWorked);
    // The core, both windings' table, the method, the working temperature, high mains, the
    // circuit model and the leakage: well over a hundred figures.
    EXPECT_GT(checked, 60u);
    // Without -o the HTML goes to standard output, the same document.
    std::vector<std::string> args{"calc"};
    args.insert(args.end(), kWorked.begin(), kWorked.end());
    args.insert(args.end(), {"--format", "sheet"});
    const RunResult run = runBinary(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, readFile(dir_.file("sheet.html")));
}

// Designs of one to seven secondaries that fit, drawn at random (the same ones every run).
std::vector<std::vector<std::string>> randomDesigns(int count) {
    std::mt19937 random(20270102);
    std::vector<std::vector<std::string>> designs;
    // Two hundred attempts bound the search, so fewer designs than asked for may come back.
    for (int attempt = 0; static_cast<int>(designs.size()) < count && attempt < 200; ++attempt) {
        // The count follows the designs accepted so far, not the attempts: a refused draw is
        // repeated with new figures and the same number of secondaries. Asked for seven, the list
        // runs from one secondary to seven.
        const int n = 1 + static_cast<int>(designs.size()) % 7;
        // Primaries of 100 to 399 V and a flux of 1.00 to 1.49. The braces evaluate their elements
        // from left to right, so these two draws keep their order.
        std::vector<std::string> design{
            "--primary", std::to_string(100 + random() % 300), "--flux",
            std::to_string(1.0 + static_cast<double>(random() % 50) / 100.0)};
        for (int k = 0; k < n; ++k) {
            design.push_back("--secondary");
            // Draws 3 to 62 V and 0.1 to 3.0 A, written as volts:amperes.
            design.push_back(std::to_string(3 + random() % 60) + ":" +
                             std::to_string(0.1 + static_cast<double>(random() % 30) / 10.0));
        }
        std::vector<std::string> calc{"calc"};
        calc.insert(calc.end(), design.begin(), design.end());
        if (runBinary(calc).status == 0) designs.push_back(design);
    }
    return designs;
}

TEST_F(DesignSheet, RandomDesignsShowCalcsFigures) {
    for (const auto& design : randomDesigns(7)) {
        SCOPED_TRACE(testing::PrintToString(design));
        EXPECT_GT(checkAgainstJson(design), 40u);
    }
}

struct Word {
    // yMin is the upper edge, as pdftotext measures from the top of the page.
    double xMin, yMin, xMax, yMax;
    std::string text;
};

struct Page {
    double width = 0, height = 0;
    std::vector<Word> words;
};

// The words of a PDF with their boxes, by pdftotext -bbox.
std::vector<Page> pdfWords(const std::string& pdf, const std::string& folder) {
    const std::string out = folder + "/words.html";
    const std::string command = "pdftotext -bbox '" + pdf + "' '" + out + "'";
    std::vector<Page> pages;
    // A failed run gives no pages, which the caller's ASSERT_GE reports.
    if (std::system(command.c_str()) != 0) return pages;
    const std::string html = readFile(out);
    htmlDocPtr doc = htmlReadMemory(html.data(), static_cast<int>(html.size()), "words.html",
                                    "UTF-8", HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
    // A lambda has no name to call itself by, so it is passed in as self. A page is added before
    // its children are visited, so pages.back() is the page its words belong to.
    const auto walk = [&](auto&& self, xmlNode* node) -> void {
        for (; node != nullptr; node = node->next) {
            if (node->type != XML_ELEMENT_NODE) continue;
            const std::string name = reinterpret_cast<const char*>(node->name);
            if (name == "page") {
                pages.push_back({std::stod(attribute(node, "width")),
                                 std::stod(attribute(node, "height")),
                                 {}});
            } else if (name == "word" && !pages.empty()) {
                // pdftotext writes xMin and so on, but libxml2's HTML parser turns attribute names
                // into lower case.
                pages.back().words.push_back({std::stod(attribute(node, "xmin")),
                                              std::stod(attribute(node, "ymin")),
                                              std::stod(attribute(node, "xmax")),
                                              std::stod(attribute(node, "ymax")), textOf(node)});
            }
            self(self, node->children);
        }
    };
    if (doc != nullptr) {
        walk(walk, xmlDocGetRootElement(doc));
        xmlFreeDoc(doc);
    }
    return pages;
}

TEST_F(DesignSheet, PdfWordsStayOnTheirPagesApartFromEachOther) {
    if (std::system("command -v pdftotext >/dev/null") != 0)
        GTEST_SKIP() << "pdftotext (Debian poppler-utils) missing";
    std::vector<std::vector<std::string>> designs = randomDesigns(7);
    designs.insert(designs.begin(), kWorked);
    // One with a warning box.
    designs.push_back(
        {"--primary", "230", "--secondary", "12:5", "--flux", "1.3", "--core", "suggested"});
    for (const char* paper : {"a4", "letter"}) {
        for (const auto& design : designs) {
            for (const char* language : {"en", "cs"}) {
                SCOPED_TRACE(std::string(paper) + " " + language + " " +
                             testing::PrintToString(design));
                std::vector<std::string> args{"calc"};
                args.insert(args.end(), design.begin(), design.end());
                // Each pass writes over the same file; the ASSERT on the status keeps an earlier
                // sheet from being read in place of one that failed.
                const std::string pdf = dir_.file("sheet.pdf");
                args.insert(args.end(), {"--format", "sheet", "--language", language, "--paper",
                                         paper, "-o", pdf});
                const RunResult run = runBinary(args);
                ASSERT_EQ(run.status, 0) << run.err;
                const std::vector<Page> pages = pdfWords(pdf, dir_.path());
                ASSERT_GE(pages.size(), 1u);
                for (std::size_t p = 0; p < pages.size(); ++p) {
                    const Page& page = pages[p];
                    for (std::size_t i = 0; i < page.words.size(); ++i) {
                        const Word& a = page.words[i];
                        EXPECT_TRUE(a.xMin >= 0 && a.yMin >= 0 && a.xMax <= page.width &&
                                    a.yMax <= page.height)
                            << "page " << p + 1 << ": '" << a.text << "' leaves the page";
                        for (std::size_t j = i + 1; j < page.words.size(); ++j) {
                            const Word& b = page.words[j];
                            // Boxes of neighbouring lines may touch; a word over another is
                            // a real overlap of a point or more both ways.
                            const double across =
                                std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
                            const double down = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
                            // A negative value is a gap and a positive one an overlap in points.
                            // Words from x 10 to 50 and 45 to 80 share 5 across; if their lines
                            // share just 1 down, they pass, because both have to exceed 1.
                            EXPECT_FALSE(across > 1 && down > 1)
                                << "page " << p + 1 << ": '" << a.text << "' runs into '" << b.text
                                << "'";
                        }
                    }
                }
            }
        }
    }
}

TEST_F(DesignSheet, PdfHoldsTheFiguresOfTheHtml) {
    if (std::system("command -v pdftotext >/dev/null") != 0)
        GTEST_SKIP() << "pdftotext (Debian poppler-utils) missing";
    std::vector<std::string> args{"calc"};
    args.insert(args.end(), kWorked.begin(), kWorked.end());
    std::vector<std::string> html = args, pdf = args;
    html.insert(html.end(), {"--format", "sheet", "-o", dir_.file("s.html")});
    pdf.insert(pdf.end(), {"--format", "sheet", "-o", dir_.file("s.pdf")});
    ASSERT_EQ(runBinary(html).status, 0);
    ASSERT_EQ(runBinary(pdf).status, 0);
    const std::string command =
        "pdftotext -raw '" + dir_.file("s.pdf") + "' '" + dir_.file("s.txt") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string text = readFile(dir_.file("s.txt"));
    for (const Figure& figure : sheetFigures(readFile(dir_.file("s.html"))))
        EXPECT_NE(text.find(figure.text), std::string::npos) << figure.key << " " << figure.text;
    // kWorked names no primary voltage, so the 220 V here is the program's default.
    for (const char* part : {"Transformer 220 V to 12 V 1 A", "Windings, from the core outward",
                             "Winding window of core 10 (12 005)", "trafoc "})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

TEST_F(DesignSheet, WarningsStandInTheirBox) {
    // 60 W on the core the table suggests: above the limit of class B.
    const std::vector<std::string> hot{"calc",   "--primary", "230",    "--secondary", "12:5",
                                       "--flux", "1.3",       "--core", "suggested"};
    std::vector<std::string> json = hot, sheet = hot;
    json.insert(json.end(), {"--format", "json"});
    sheet.insert(sheet.end(), {"--format", "sheet"});
    const nlohmann::json document = nlohmann::json::parse(runBinary(json).out);
    ASSERT_EQ(document["warnings"].size(), 1u);
    const std::string html = runBinary(sheet).out;
    const std::string box = "<section class=\"warnings\">";
    ASSERT_NE(html.find(box), std::string::npos);
    // The search starts at the box, so the same words earlier in the page do not count.
    EXPECT_NE(html.find(document["warnings"][0].get<std::string>(), html.find(box)),
              std::string::npos);
    // A design within its limit has no box.
    std::vector<std::string> cool = {"calc", "--secondary", "12:1", "--flux",
                                     "1.2",  "--format",    "sheet"};
    EXPECT_EQ(runBinary(cool).out.find(box), std::string::npos);
}

TEST_F(DesignSheet, WithoutTheRenderHelperThePdfIsOneLineNamingThePackage) {
    // The program alone in a folder, with no trafoc-render beside it or in ../libexec/trafoc/.
    const std::string alone = dir_.file("alone");
    std::filesystem::create_directories(alone);
    std::filesystem::copy_file(binaryPath(), alone + "/trafoc");
    // Started through the shell because it is the copy that has to run. Each run empties the err
    // file, so the message of one run has to be read before the next.
    const auto run = [&](const std::string& output) {
        const std::string command = "'" + alone + "/trafoc' calc --secondary 12:1 --flux 1.2 " +
                                    "--format sheet -o '" + output + "' 2>'" + dir_.file("err") +
                                    "' </dev/null >/dev/null";
        const int status = std::system(command.c_str());
        // system() returns a wait status, not an exit code; a shell that did not exit normally
        // gives -1 and cannot pass for an exit of 1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(run(dir_.file("s.pdf")), 1);
    const std::string err = readFile(dir_.file("err"));
    EXPECT_NE(err.find("trafoc calc: trafoc-render (needed for PDF and PNG) is not installed"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("install the package trafoc-desktop"), std::string::npos) << err;
    // The first newline being the last character means one line, with its line end.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_FALSE(std::filesystem::exists(dir_.file("s.pdf")));
    // The HTML sheet needs no helper.
    EXPECT_EQ(run(dir_.file("s.html")), 0) << readFile(dir_.file("err"));
}

TEST_F(DesignSheet, WrongOptionsAreOneLine) {
    const struct {
        std::vector<std::string> more;
        const char* message;
    } cases[] = {
        {{"--format", "sheet", "-o", "x.txt"}, "the name must end in .html or .pdf"},
        {{"--format", "sheet", "-o", "x.pdf", "--language", "de"}, "--language: expected en or cs"},
        {{"--format", "sheet", "-o", "x.pdf", "--paper", "a3"}, "--paper: expected a4 or letter"},
        {{"--format", "sheet", "-o", "x.pdf", "--title", "a\tb"}, "--title: no control characters"},
        {{"--title", "T"}, "--title, --language and --paper are for --format sheet"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"calc"};
        args.insert(args.end(), kWorked.begin(), kWorked.end());
        // The design comes first and is valid on its own, so the refusal is due to the options
        // added here.
        args.insert(args.end(), c.more.begin(), c.more.end());
        const RunResult run = runBinary(args, {}, dir_.path());
        // Exit status 2 stands for wrong options, against 1 for the absent helper and 3 for a
        // design that does not fit.
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
    // A design that does not fit has no sheet, and no file appears.
    std::vector<std::string> args{
        "calc", "--secondary",       "12:1", "--core", "1", "--flux", "1.2", "--format", "sheet",
        "-o",   dir_.file("no.html")};
    const RunResult refused = runBinary(args);
    EXPECT_EQ(refused.status, 3) << refused.err;
    EXPECT_NE(refused.err.find("no design sheet"), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(dir_.file("no.html")));
}

}  // namespace
}  // namespace trafoc::test
