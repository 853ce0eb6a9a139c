// Hostile input to the subcommands through the built program: design files of any size from
// any source, field names and file names carrying control characters, and the faults of a
// design file's fields.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "support/run_binary.h"

namespace trafoc {
namespace {

using test::runBinary;
using test::RunningProgram;
using test::RunResult;
using test::TempDir;

// No byte of the text would act on a terminal: no byte below 32 but the line end, no DEL, no
// C1 control in UTF-8.
bool printable(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte < 32 && byte != '\n') || byte == 127) return false;
        if (byte == 0xc2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9f) return false;
        }
    }
    return true;
}

void expectOneLineError(const RunResult& run, int status, const std::string& named) {
    EXPECT_EQ(run.status, status) << run.err;
    EXPECT_EQ(test::splitLines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
    EXPECT_TRUE(printable(run.err)) << run.err;
}

// A design file that is not one: far too long, from a file, a device or a pipe.
class DesignSources : public ::testing::Test {
  protected:
    TempDir dir_;

    // The program's status and standard error for `calc --design source` with standard input
    // `in`, within a generous deadline (-1 when it did not end).
    std::pair<int, std::string> calc(const std::string& source, int in) {
        const std::string errPath = dir_.file("err");
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int out = ::open("/dev/null", O_WRONLY);
        RunningProgram program({"calc", "--design", source}, in, out, err);
        ::close(err);
        ::close(out);
        const int status = program.exitStatus(std::chrono::seconds(60));
        return {status, test::readFile(errPath)};
    }
};

TEST_F(DesignSources, ReadingStopsAtTheLimitWhateverTheSource) {
    // A sparse file of 3 GB and the endless /dev/zero.
    const std::string sparse = dir_.file("sparse.json");
    test::writeFile(sparse, "");
    ASSERT_EQ(::truncate(sparse.c_str(), 3LL << 30), 0);
    for (const std::string& source : {sparse, std::string("/dev/zero")}) {
        SCOPED_TRACE(source);
        const auto [status, err] = calc(source, -1);
        EXPECT_EQ(status, 2) << err;
        EXPECT_NE(err.find("larger than 8 MiB"), std::string::npos) << err;
    }

    // A pipe on standard input that is never closed: 10 MiB, and the writer stays.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    std::thread writer([w = pipeEnds[1]] {
        const std::string block(64 * 1024, ' ');
        for (int i = 0; i < 160; ++i)
            if (::write(w, block.data(), block.size()) < 0) break;
    });
    const auto [status, err] = calc("-", pipeEnds[0]);
    ::close(pipeEnds[0]);
    writer.join();
    ::close(pipeEnds[1]);
    std::signal(SIGPIPE, previous);
    EXPECT_EQ(status, 2) << err;
    EXPECT_NE(err.find("larger than 8 MiB"), std::string::npos) << err;
}

TEST_F(DesignSources, SourcesThatCannotBeReadAreNamedWithTheReason) {
    const int folder = ::open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    const struct {
        std::string source;
        int in;
        std::string named;
    } cases[] = {
        {dir_.path(), -1, "'" + dir_.path().substr(0, 20)},
        {"/proc/self/mem", -1, "'/proc/self/mem': Input/output error"},
        {"-", -1, "from standard input: Bad file descriptor"},
        {"-", folder, "from standard input: Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        const auto [status, err] = calc(c.source, c.in);
        EXPECT_EQ(status, 2) << err;
        EXPECT_EQ(test::splitLines(err).size(), 1u) << err;
        EXPECT_NE(err.find("cannot read the design file"), std::string::npos) << err;
        EXPECT_NE(err.find(c.named), std::string::npos) << err;
    }
    EXPECT_NE(calc(dir_.path(), -1).second.find("Is a directory"), std::string::npos);
    ::close(folder);
}

// A design file with one field changed: `replace` stands for `with` in the worked design.
std::string workedFile(const std::string& replace, const std::string& with) {
    std::string text = R"({"format": "trafoc-design/1",
 "request": {"primaryVoltage": 220, "secondaries": [{"voltage": 12, "current": 1}]},
 "choices": {"coreNumber": 10, "fluxDensity": 1.2, "currentDensity": 3.2}})";
    const std::size_t at = text.find(replace);
    if (at != std::string::npos) text.replace(at, replace.size(), with);
    return text;
}

TEST(HostileInput, FaultsOfADesignFileNameTheirField) {
    const std::pair<std::string, std::string> cases[] = {
        // A number beyond a double's range, wherever it stands.
        {workedFile("220", "1e999"), "request.primaryVoltage: not a finite number"},
        {workedFile("\"current\": 1", "\"current\": -2e400"),
         "request.secondaries[0].current: not a finite number"},
        {workedFile("1.2", "[1, 2, 1e309]"), "choices.fluxDensity[2]: not a finite number"},
        // A key given twice, which the parser would take as the last.
        {workedFile("\"fluxDensity\": 1.2", "\"fluxDensity\": 1.2, \"fluxDensity\": 0.8"),
         "choices.fluxDensity: given twice"},
        {workedFile("{\"format\": \"trafoc-design/1\",",
                    "{\"format\": \"trafoc-design/1\", \"format\": \"trafoc-design/1\","),
         "format: given twice"},
        // A string where a number belongs is the wrong type, whatever the string.
        {workedFile("\"coreNumber\": 10", "\"coreNumber\": \"ten\""),
         "choices.coreNumber: wrong type"},
        {workedFile("\"currentDensity\": 3.2", "\"currentDensity\": \"high\""),
         "choices.currentDensity: wrong type"},
        // A field name with an escape sequence or a line end stays one line of text.
        {workedFile("\"current\": 1", "\"current\": 1, \"\\u001b[2J\\u001b]0;x\\u0007\": 0"),
         "request.secondaries[0].?[2J?]0;x?: unknown field"},
        {workedFile("\"format\"", "\"\\u009b31m\\nformat\""), "'?31m?format': unknown field"},
    };
    TempDir dir;
    for (const auto& [text, named] : cases) {
        SCOPED_TRACE(named);
        test::writeFile(dir.file("design.json"), text);
        expectOneLineError(runBinary({"calc", "--design", dir.file("design.json")}), 2, named);
        expectOneLineError(runBinary({"calc", "--design", "-"}, text), 2, named);
    }
}

// What the JSON parser would take for the end, or build without bound: a NUL byte and what
// follows it is text after the document; nesting far deeper than a design file's is refused
// before anything is built (8 MiB of '[' took 1.4 GB).
TEST(HostileInput, DesignFileEndsWithItsDocumentAndIsAFewLevelsDeep) {
    const std::string worked = workedFile("", "");
    auto nested = [](std::size_t depth) {
        return std::string(depth, '[') + "1.2" + std::string(depth, ']');
    };
    const std::pair<std::string, std::string> cases[] = {
        {worked + std::string(1, '\0') + "anything",
         "design file: not valid JSON (at byte " + std::to_string(worked.size() + 1) + ")"},
        {worked + "\n" + std::string(1, '\0'),
         "design file: not valid JSON (at byte " + std::to_string(worked.size() + 2) + ")"},
        {worked + " trailing", "design file: not valid JSON (at byte"},
        {workedFile("1.2", nested(40)), "design file: nested deeper than 32 levels"},
        {std::string(8 << 20, '['), "design file: nested deeper than 32 levels"},
        {std::string(1 << 20, '[') + std::string(1 << 20, '{'),
         "design file: nested deeper than 32 levels"},
    };
    TempDir dir;
    for (const auto& [text, named] : cases) {
        SCOPED_TRACE(named);
        test::writeFile(dir.file("design.json"), text);
        expectOneLineError(runBinary({"calc", "--design", dir.file("design.json")}), 2, named);
    }
    // Nesting within the limit is read as the field's value (here of the wrong type).
    expectOneLineError(runBinary({"calc", "--design", "-"}, workedFile("1.2", nested(3))), 2,
                       "choices.fluxDensity");
}

// A type code with a C1 control (U+009B is a terminal's one-byte CSI) is refused as the C0
// controls are; a folder given as a table says why it cannot be read.
TEST(HostileInput, OwnTablesWithC1ControlsOrFoldersAreRefusedInOneLine) {
    TempDir dir;
    const std::string header =
        "typeCode,ratedPower,ironSection,familyConstant,magneticPathLength,meanTurnLength,"
        "coreMass,efficiency,buildHeight,layerLength,coolingSurface\n";
    for (const char* code : {"A\xc2\x9b"
                             "31m",
                             "\xc2\x85", "A\x1b[2J"}) {
        SCOPED_TRACE(code);
        test::writeFile(dir.file("cores.csv"),
                        header + code + ",14,4,4.5,16,12.6,0.5,0.7,9,30,77\n");
        for (const char* command : {"calc", "search"}) {
            expectOneLineError(
                runBinary({command, "--secondary", "12:1", "--core-table", dir.file("cores.csv")}),
                2, "line 2, column 1 (typeCode): a control character");
        }
    }
    for (const char* option : {"--core-table", "--wire-table"})
        expectOneLineError(
            runBinary({"calc", "--secondary", "12:1", "--flux", "1.2", option, dir.path()}), 2,
            std::string(option) + ": cannot read '" + dir.path() + "': Is a directory");
}

// A table whose figures would carry a design beyond a double (a window reserve or a current
// density of inf, told as a fit) is refused naming the row and the column.
TEST(HostileInput, TableFiguresThatMakeADesignNonFiniteAreRefusedWithTheRow) {
    TempDir dir;
    const std::string header =
        "typeCode,ratedPower,ironSection,familyConstant,magneticPathLength,meanTurnLength,"
        "coreMass,efficiency,buildHeight,layerLength,coolingSurface\n";
    const struct {
        std::string row;
        std::string named;
    } cases[] = {
        {"26 001,84,4.5,20,25.2,14.6,0.85,0.84,1.7976931348623157e308,65,148",
         "line 2, column 9 (buildHeight): above 1000000: '1.7976931348623157e308'"},
        {"26 001,84,4.5,20,25.2,4.9e-324,0.85,0.84,22,65,148",
         "line 2, column 6 (meanTurnLength): below 0.000001: '4.9e-324'"},
        {"26 001,1e7,4.5,20,25.2,14.6,0.85,0.84,22,65,148",
         "line 2, column 2 (ratedPower): above 1000000: '1e7'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        test::writeFile(dir.file("cores.csv"), header + c.row + "\n");
        for (const char* format : {"text", "json", "svg"})
            expectOneLineError(
                runBinary({"calc", "--secondary", "12:1", "--flux", "1.2", "--core-table",
                           dir.file("cores.csv"), "--format", format}),
                2, c.named);
    }
    test::writeFile(dir.file("wires.csv"),
                    "wireDiameter,insulatedDiameter,resistancePerMetre\n0.5,0.55,1e-9\n");
    expectOneLineError(runBinary({"calc", "--secondary", "12:1", "--flux", "1.2", "--wire-table",
                                  dir.file("wires.csv")}),
                       2, "line 2, column 3 (resistancePerMetre): below 0.000001: '1e-9'");
}

TEST(HostileInput, FileNamesWithControlCharactersAreShownAsText) {
    TempDir dir;
    const std::string name = dir.file("\x1b[2J\x1b]0;owned\x07\n.prn");
    const std::vector<std::vector<std::string>> cases = {
        {"render-report", name, "-o", dir.file("out.txt")},
        {"calc", "--design", name},
        {"--keys", "", "--dump-format", "png", "--dump-dir", name + "/x"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.front());
        const RunResult run = runBinary(args);
        EXPECT_NE(run.status, 0);
        EXPECT_EQ(test::splitLines(run.err).size(), 1u) << run.err;
        EXPECT_TRUE(printable(run.err)) << run.err;
        EXPECT_NE(run.err.find("?[2J?]0;owned??.prn"), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace trafoc
