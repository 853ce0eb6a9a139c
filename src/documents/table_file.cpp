/*
 * Reads core and wire tables from CSV text and writes tables back as CSV, with one list of columns
 * per kind driving both directions. The reader goes line by line: it finds the separator, checks
 * the encoding, splits the values, and uses the header to map each field to a column before the
 * rows become records. Every step returns nothing to go on, or a message with the place, and the
 * first fault ends the reading. The caller's tables are set only after every row has passed, so a
 * refused text leaves them as they were.
 */
#include "documents/table_file.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <vector>

#include "console/decimal_conversion.h"
#include "console/message_text.h"

namespace trafoc {

namespace {

// The longest type code taken [bytes].
constexpr std::size_t kLongestTypeCode = 32;

// Ties a column's name to the record's field. One of the two member pointers is set and the other
// is null, by the table the column belongs to, so code for one kind must use only its own pointer.
struct NumberColumn {
    const char* name;
    double CoreRecord::*core;
    double WireRecord::*wire;
};

// The columns of each table in the order they are written; the core's type code comes first.
constexpr const char* kTypeCode = "typeCode";
// The position in this list is the index kept in order_. The check for ascending rated power looks
// for index 0 to name its column, so ratedPower has to stay first.
constexpr NumberColumn kCoreColumns[] = {
    {"ratedPower", &CoreRecord::ratedPower, nullptr},
    {"ironSection", &CoreRecord::ironSection, nullptr},
    {"familyConstant", &CoreRecord::familyConstant, nullptr},
    {"magneticPathLength", &CoreRecord::magneticPathLength, nullptr},
    {"meanTurnLength", &CoreRecord::meanTurnLength, nullptr},
    {"coreMass", &CoreRecord::coreMass, nullptr},
    {"efficiency", &CoreRecord::efficiency, nullptr},
    {"buildHeight", &CoreRecord::buildHeight, nullptr},
    {"layerLength", &CoreRecord::layerLength, nullptr},
    {"coolingSurface", &CoreRecord::coolingSurface, nullptr},
};
// The names in the file differ from those of the fields: wireDiameter fills bareDiameter. It has
// to stay first, as the check for ascending diameters looks for index 0.
constexpr NumberColumn kWireColumns[] = {
    {"wireDiameter", nullptr, &WireRecord::bareDiameter},
    {"insulatedDiameter", nullptr, &WireRecord::overDiameter},
    {"resistancePerMetre", nullptr, &WireRecord::ohmPerMetre},
};

std::string shortest(double value) {
    char buffer[64];
    const auto result = writeShortest(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The length of the valid UTF-8 sequence at `at`, or 0 when it is none.
std::size_t utf8Length(std::string_view text, std::size_t at) {
    // Plain char may be signed, and a byte above 0x7F would then be negative and pass for ASCII in
    // the test below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // These bounds are for the second byte only, the one that tells overlong forms, surrogates and
    // too large code points apart; the bytes after it may be anything from 0x80 to 0xBF.
    unsigned low = 0x80;
    unsigned high = 0xBF;
    // 0xC0 and 0xC1 could only start overlong forms, so they fall through to the refusal.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong form
        if (lead == 0xED) high = 0x9F;  // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes would be read.
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned c = byte(at + i);
        // For E0 80 AF the second byte 0x80 is below 0xA0, so the result is 0; E2 82 AC stays
        // within the bounds and gives 3.
        if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

bool blank(char c) { return c == ' ' || c == '\t'; }

// The result is a view into the argument and lives no longer than the text behind it.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// The number counts lines of the file from 1, with blank lines and comments included, so that a
// message points to the line an editor shows.
struct Line {
    int number = 0;
    std::vector<std::string> values;
};

// Reads one table, once: the header fills names_, order_ and separator_, and order_ is only ever
// appended to, so a second read with the same object would mix two headers.
class TableReader {
  public:
    TableReader(std::string_view name, TableKind kind) : name_(name), kind_(kind) {}

    std::optional<std::string> read(std::string_view text, DesignTables& tables) {
        if (text.size() > kLargestTableFile) return fail(0, 0, "larger than 1 MiB");
        // A byte order mark left in place would become part of the first column's name and make
        // that column unknown.
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
        std::vector<Line> lines;
        int number = 0;
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            // The last line may lack its line break; then the whole rest is taken, which ends the
            // loop.
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            ++number;
            if (line.ends_with('\r')) line.remove_suffix(1);
            const std::string_view content = trimmed(line);
            // The header tells how the file separates its values.
            if (lines.empty() && !content.empty() && content.front() != '#')
                separator_ = separatorOf(line);
            // Runs once the separator is known, because it counts columns by it, and before
            // comments are skipped, so they have to be UTF-8 as well.
            if (auto error = checkText(number, line)) return error;
            // Comments leave before the split, so an open quote in one does no harm.
            if (content.empty() || content.front() == '#') continue;
            Line parsed;
            parsed.number = number;
            if (auto error = split(number, line, parsed.values)) return error;
            // The header first, so that a fault of a row can name its column.
            if (lines.empty())
                if (auto error = header(parsed)) return error;
            lines.push_back(std::move(parsed));
            // The header and one row more than a table may have are enough to refuse it.
            if (lines.size() > static_cast<std::size_t>(kMostTableRows) + 1)
                return fail(number, 0,
                            "more than " + std::to_string(kMostTableRows) + " rows in the table");
        }
        if (lines.empty()) return fail(number + 1, 0, "no header row (" + columnList() + ")");
        if (lines.size() == 1) return fail(number + 1, 0, "no row after the header");
        return kind_ == TableKind::Cores ? cores(lines, tables) : wires(lines, tables);
    }

  private:
    std::string_view name_;
    TableKind kind_;
    // ',' with decimal points; ';' (as spreadsheets save CSV where the decimal mark is a comma)
    // with decimal commas or points.
    char separator_ = ',';
    // The column of each field of the table, by the order of the header's values: the index in
    // the kind's columns, -1 for the type code.
    std::vector<int> order_;
    std::vector<std::string> names_;  // the header's values

    std::span<const NumberColumn> numberColumns() const {
        if (kind_ == TableKind::Cores) return kCoreColumns;
        return kWireColumns;
    }

    std::string columnList() const {
        std::string list = kind_ == TableKind::Cores ? std::string(kTypeCode) : std::string();
        for (const NumberColumn& c : numberColumns()) {
            if (!list.empty()) list += ", ";
            list += c.name;
        }
        return list;
    }

    std::optional<std::string> fail(int line, int column, const std::string& what) const {
        std::string place = std::string(name_);
        if (line > 0) place += ", line " + std::to_string(line);
        if (column > 0) {
            place += ", column " + std::to_string(column);
            const auto at = static_cast<std::size_t>(column - 1);
            if (at < names_.size()) place += " (" + names_[at] + ")";
        }
        return place + ": " + what;
    }

    // ';' when the header holds one outside quotes, else ','.
    static char separatorOf(std::string_view header) {
        bool quoted = false;
        for (char c : header) {
            // A doubled quote inside a quoted value flips the state twice and so leaves it as it
            // was.
            if (c == '"') quoted = !quoted;
            if (c == ';' && !quoted) return ';';
        }
        return ',';
    }

    // Valid UTF-8 throughout; the column is that of the value holding the first fault.
    std::optional<std::string> checkText(int number, std::string_view line) const {
        int column = 1;
        for (std::size_t i = 0; i < line.size();) {
            const std::size_t length = utf8Length(line, i);
            if (length == 0) return fail(number, column, "not UTF-8 text");
            if (line[i] == separator_) ++column;
            i += length;
        }
        return std::nullopt;
    }

    // Splits one line by the separator, with quoted values where the separator, outer blanks and
    // quotes (doubled) count as text. The line ` "a ""b""" , 2` gives the two values `a "b"` and
    // `2`. The column in a message is the number of values found so far plus one.
    std::optional<std::string> split(int number, std::string_view line,
                                     std::vector<std::string>& values) const {
        std::size_t i = 0;
        while (true) {
            const int column = static_cast<int>(values.size()) + 1;
            while (i < line.size() && blank(line[i])) ++i;
            std::string value;
            if (i < line.size() && line[i] == '"') {
                ++i;
                while (true) {
                    // Lines are cut before they are split, so a quoted value cannot run on into
                    // the next line; it ends here as a fault.
                    if (i >= line.size()) return fail(number, column, "a quote is not closed");
                    if (line[i] == '"') {
                        if (i + 1 < line.size() && line[i + 1] == '"') {
                            value += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    value += line[i++];
                }
                while (i < line.size() && blank(line[i])) ++i;
                if (i < line.size() && line[i] != separator_)
                    return fail(number, column, "text after the closing quote");
            } else {
                // After a trailing separator i equals the line's length, and the search and the
                // substring still work there and give an empty value: "1," has two values, the
                // second empty.
                const std::size_t end = std::min(line.find(separator_, i), line.size());
                value = std::string(trimmed(line.substr(i, end - i)));
                i = end;
            }
            values.push_back(std::move(value));
            if (i >= line.size()) return std::nullopt;
            ++i;  // the separator
        }
    }

    // Lets the columns stand in any order, but wants each of them exactly once. For wires, the
    // header "insulatedDiameter,wireDiameter,resistancePerMetre" makes order_ 1, 0, 2, and the
    // rows are then read through it.
    std::optional<std::string> header(const Line& line) {
        names_ = line.values;
        std::map<std::string, int> known;
        if (kind_ == TableKind::Cores) known[kTypeCode] = -1;
        int index = 0;
        for (const NumberColumn& c : numberColumns()) known[c.name] = index++;
        std::map<std::string, int> seen;
        for (std::size_t i = 0; i < names_.size(); ++i) {
            const int column = static_cast<int>(i) + 1;
            const auto it = known.find(names_[i]);
            if (it == known.end()) {
                names_.resize(i);  // the message names the value itself
                return fail(line.number, column,
                            "unknown column " + quotedText(line.values[i]) + " (the columns are " +
                                columnList() + ")");
            }
            if (!seen.emplace(names_[i], column).second)
                return fail(line.number, column, "the column is named twice");
            order_.push_back(it->second);
        }
        // The map is sorted by name, so of several absent columns the alphabetically first is
        // reported.
        for (const auto& [name, unused] : known)
            if (seen.count(name) == 0) return fail(line.number, 0, "no column " + name);
        return std::nullopt;
    }

    // The values of a row, as many as the header names.
    std::optional<std::string> counted(const Line& line) const {
        // Has to pass before the values of a row are read, since they are then taken by index
        // without a check. An accepted header leaves names_ and order_ equally long.
        const std::size_t want = names_.size();
        if (line.values.size() < want)
            return fail(line.number, static_cast<int>(line.values.size()) + 1, "missing");
        if (line.values.size() > want)
            return fail(line.number, static_cast<int>(want) + 1,
                        "a value beyond the " + std::to_string(want) + " columns of the header");
        return std::nullopt;
    }

    // Converts value i of a row and accepts it only if the whole text is one number from
    // kLeastTableValue to kMostTableValue. The messages quote the text as it stands in the file,
    // not the form with the comma replaced.
    std::optional<std::string> number(const Line& line, std::size_t i, double& out) const {
        const std::string& text = line.values[i];
        const int column = static_cast<int>(i) + 1;
        // In a file separated by ';' one decimal comma stands for the point (never both).
        std::string decimal = text;
        // With ';' as separator, "2,5" is read as 2.5, and "1,234" as 1.234, not as a thousand.
        // "1,2,3" and "1,234.5" keep their commas and are refused as no number.
        if (separator_ == ';' && decimal.find('.') == std::string::npos) {
            const std::size_t comma = decimal.find(',');
            if (comma != std::string::npos && decimal.find(',', comma + 1) == std::string::npos)
                decimal[comma] = '.';
        }
        const char* end = decimal.data() + decimal.size();
        const auto result = readDecimal(decimal.data(), end, out);
        if (text.empty()) return fail(line.number, column, "no value");
        // Out of range is reported only if the number reaches the end of the text; a number with
        // something after it falls to the next test.
        if (result.ec == std::errc::result_out_of_range && result.ptr == end)
            return fail(line.number, column, "beyond the range of a double: " + quotedText(text));
        // A number followed by anything else, such as "0.5mm", stops before the end and is
        // refused.
        if (result.ec != std::errc{} || result.ptr != end)
            return fail(line.number, column, "not a number: " + quotedText(text));
        if (!std::isfinite(out))
            return fail(line.number, column, "not a finite number: " + quotedText(text));
        if (!(out > 0)) return fail(line.number, column, "not above 0: " + quotedText(text));
        // Far beyond any core or wire, a figure would carry the design's figures beyond a
        // double (a window reserve or a current density of inf).
        if (out < kLeastTableValue)
            return fail(line.number, column, "below 0.000001: " + quotedText(text));
        if (out > kMostTableValue)
            return fail(line.number, column, "above 1000000: " + quotedText(text));
        return std::nullopt;
    }

    std::optional<std::string> cores(const std::vector<Line>& lines, DesignTables& tables) const {
        std::vector<CoreRecord> rows;
        std::vector<std::string> codes;  // the texts the rows view until the table keeps them
        // Without this the vector could move its strings as it grows, and short texts live inside
        // the string object itself, so the type codes of earlier rows would point at freed memory.
        // There is one line more than rows, so the space suffices.
        codes.reserve(lines.size());
        std::map<std::string, int> rowOfCode;
        for (std::size_t r = 1; r < lines.size(); ++r) {
            const Line& line = lines[r];
            if (auto error = counted(line)) return error;
            CoreRecord core;
            for (std::size_t i = 0; i < order_.size(); ++i) {
                const int column = static_cast<int>(i) + 1;
                if (order_[i] < 0) {
                    const std::string& code = line.values[i];
                    if (code.empty()) return fail(line.number, column, "no type code");
                    if (code.size() > kLongestTypeCode)
                        return fail(line.number, column,
                                    "longer than " + std::to_string(kLongestTypeCode) + " bytes");
                    // C0 and DEL, and the C1 controls a terminal takes as escapes.
                    for (std::size_t at = 0; at < code.size(); ++at)
                        if (controlLength(code, at) != 0)
                            return fail(line.number, column, "a control character");
                    const int row = static_cast<int>(r);
                    if (const auto [it, fresh] = rowOfCode.emplace(code, row); !fresh)
                        return fail(line.number, column,
                                    quotedText(code) + " is the type code of row " +
                                        std::to_string(it->second) + " already");
                    codes.push_back(code);
                    continue;
                }
                const NumberColumn& c = kCoreColumns[static_cast<std::size_t>(order_[i])];
                if (auto error = number(line, i, core.*c.core)) return error;
                // The efficiency is a fraction: 0.92 passes, 92 is refused.
                if (c.core == &CoreRecord::efficiency && core.efficiency > 1)
                    return fail(line.number, column, "above 1");
            }
            // The header holds the type code exactly once, so each row has added exactly one text
            // and the last is its own.
            core.typeCode = codes.back();
            // Equal rated powers may follow each other; only a drop is refused.
            if (!rows.empty() && core.ratedPower < rows.back().ratedPower) {
                int column = 0;
                // Finds where this file puts the rated power, so that the message can name its
                // column.
                for (std::size_t i = 0; i < order_.size(); ++i)
                    if (order_[i] == 0) column = static_cast<int>(i) + 1;
                return fail(line.number, column,
                            "below the rated power of the row before (" +
                                shortest(rows.back().ratedPower) +
                                " W): cores go by ascending rated power");
            }
            rows.push_back(core);
        }
        // Has to be called while `codes` is alive, as the rows only view its texts and it ends
        // with this method.
        tables.setCores(rows);
        return std::nullopt;
    }

    std::optional<std::string> wires(const std::vector<Line>& lines, DesignTables& tables) const {
        std::vector<WireRecord> rows;
        for (std::size_t r = 1; r < lines.size(); ++r) {
            const Line& line = lines[r];
            if (auto error = counted(line)) return error;
            WireRecord wire;
            for (std::size_t i = 0; i < order_.size(); ++i) {
                // For wires the header knows no type code, so order_ holds no -1 and can serve as
                // an index directly.
                const NumberColumn& c = kWireColumns[static_cast<std::size_t>(order_[i])];
                if (auto error = number(line, i, wire.*c.wire)) return error;
            }
            // Stricter than for cores: a diameter equal to the one before is refused too, so no
            // bare diameter appears twice.
            if (!rows.empty() && !(wire.bareDiameter > rows.back().bareDiameter)) {
                int column = 0;
                for (std::size_t i = 0; i < order_.size(); ++i)
                    if (order_[i] == 0) column = static_cast<int>(i) + 1;
                return fail(line.number, column,
                            "not above the bare diameter of the row before (" +
                                shortest(rows.back().bareDiameter) +
                                " mm): wires go by ascending bare diameter");
            }
            rows.push_back(wire);
        }
        tables.setWires(std::move(rows));
        return std::nullopt;
    }
};

}  // namespace

std::string csvText(std::string_view text) {
    // Quotes whatever the reader would take differently if it stood bare: either separator, since
    // the reader knows both, outer blanks, which it trims, and a leading '#', which would turn the
    // row into a comment. An empty text becomes a pair of quotes.
    const bool plain = !text.empty() && text.find_first_of(",;\"\r\n") == std::string_view::npos &&
                       text.front() != ' ' && text.front() != '\t' && text.front() != '#' &&
                       text.back() != ' ' && text.back() != '\t';
    if (plain) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        // A quote is written twice, as the reader expects: `5" core` becomes `"5"" core"`.
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

bool TableSource::operator==(const TableSource& other) const {
    auto same = [](const std::shared_ptr<const std::string>& a,
                   const std::shared_ptr<const std::string>& b) {
        // Two texts are compared by content, so separate copies of the same file count as equal.
        // If one is absent, the pointers are compared, which holds only when both are absent.
        return a && b ? *a == *b : a == b;
    };
    return tables == other.tables && same(coreCsv, other.coreCsv) && same(wireCsv, other.wireCsv);
}

// Writes the header and rows with commas and in the order of the column lists. The separator is
// found from the header when the text is read back, so header and rows have to use the same one.
std::string tableCsv(const DesignTables& tables, TableKind kind) {
    std::string text;
    if (kind == TableKind::Cores) {
        text = kTypeCode;
        for (const NumberColumn& c : kCoreColumns) text += std::string(",") + c.name;
        text += '\n';
        for (const CoreRecord& core : tables.cores()) {
            text += csvText(core.typeCode);
            for (const NumberColumn& c : kCoreColumns) {
                text += ',';
                text += shortest(core.*c.core);
            }
            text += '\n';
        }
        return text;
    }
    for (const NumberColumn& c : kWireColumns) {
        // An empty text marks the first column, which gets no comma before it.
        if (!text.empty()) text += ',';
        text += c.name;
    }
    text += '\n';
    for (const WireRecord& wire : tables.wires()) {
        // Each row is built on its own, because the test for the first column needs an empty
        // string and `text` already holds the header.
        std::string row;
        for (const NumberColumn& c : kWireColumns) {
            if (!row.empty()) row += ',';
            row += shortest(wire.*c.wire);
        }
        text += row + '\n';
    }
    return text;
}

std::optional<std::string> readTable(std::string_view text, std::string_view name, TableKind kind,
                                     DesignTables& tables) {
    // A fresh reader for each call, as it keeps the state of one header. It holds only a view of
    // the name, which therefore has to last for this call.
    return TableReader(name, kind).read(text, tables);
}

}  // namespace trafoc
