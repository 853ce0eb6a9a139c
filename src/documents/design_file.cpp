/*
 * Writes a design as a JSON document and reads such a document back into the entries it was made
 * from. designDocument puts the request, the choices and the results together from the small
 * builders above it. readDesignFile checks the size and NUL bytes first, then runs FieldWalk over
 * the text, parses it again into a tree, hands a MAS document to its own reader and gives the rest
 * to Reader. Reader works in a fixed order (request, tables, choices, recorded core), because an
 * automatic core needs the request and the tables, and the recorded core is compared with the
 * tables finally used. The first problem found ends the reading and becomes the one-line message.
 */
#include "documents/design_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <vector>

#include "console/message_text.h"
#include "design/core_choice.h"
#include "documents/mas_document.h"
#include "documents/working_text.h"

namespace trafoc {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// A count (turns, layers, interleaves, a core number, the secondaries) as a JSON integer where it
// is a whole number ("turns": 1799, not 1799.0); anything else as the double it is. Either form
// reads back as the same double.
OrderedJson countValue(double value) {
    // Up to this size a double holds every whole number exactly, so the cast loses nothing.
    // Infinity passes the floor test but not this bound, and NaN fails the floor test, so neither
    // reaches the cast.
    constexpr double kLargestExactWhole = 9007199254740992.0;  // 2^53
    if (std::floor(value) == value && std::fabs(value) <= kLargestExactWhole)
        return static_cast<long long>(value);
    return value;
}

// The winding quantities that count something.
bool isCount(std::string_view name) {
    // Matched by the output name, so a counting quantity renamed in kWindingQuantities has to be
    // renamed here too, or it is written as 1799.0 again.
    return name == "turns" || name == "layers" || name == "interleaveCount";
}

// recordedCore builds this same object from the table and wants each of its members in the file
// with an equal value. A member added or renamed here therefore makes existing files that record a
// core fail that comparison.
OrderedJson coreDocument(int number, const CoreRecord& core) {
    return {{"number", number},
            {"typeCode", std::string(core.typeCode)},
            {"ratedPower", core.ratedPower},
            {"ironSection", core.ironSection},
            {"familyConstant", core.familyConstant},
            {"magneticPathLength", core.magneticPathLength},
            {"meanTurnLength", core.meanTurnLength},
            {"coreMass", core.coreMass},
            {"efficiency", core.efficiency},
            {"buildHeight", core.buildHeight},
            {"layerLength", core.layerLength},
            {"coolingSurface", core.coolingSurface}};
}

OrderedJson windingDocument(int k, const Winding& w) {
    OrderedJson document = {{"winding", k}};
    // The quantity table drives the output through member pointers: a quantity added to
    // kWindingQuantities appears in the file without a change here.
    for (const WindingQuantity& q : kWindingQuantities)
        document[q.name] = isCount(q.name) ? countValue(w.*q.member) : OrderedJson(w.*q.member);
    return document;
}

OrderedJson stateDocument(const DesignState& d) {
    OrderedJson document = OrderedJson::object();
    for (const DesignQuantity& q : kDesignQuantities)
        document[q.name] = std::string_view(q.name) == "coreNumber" ? countValue(d.*q.member)
                                                                    : OrderedJson(d.*q.member);
    return document;
}

// The requested count may be any number, so the loop takes its bound from WindingSet::lastIndex,
// while the count itself is written as requested. Windings count the secondaries from 1 and the
// request stores them from 0, hence k - 1; the index relies on lastIndex() staying within the size
// of request.secondaries.
OrderedJson requestDocument(const DesignRequest& request) {
    OrderedJson secondaries = OrderedJson::array();
    WindingSet counted;
    counted.secondaryCount = request.secondaryCount;
    for (int k = 1; k <= counted.lastIndex(); ++k) {
        const SecondaryRequest& s = request.secondaries[static_cast<std::size_t>(k - 1)];
        secondaries.push_back({{"voltage", s.voltage}, {"current", s.current}});
    }
    OrderedJson document = {{"primaryVoltage", request.primaryVoltage},
                            {"secondaryCount", countValue(request.secondaryCount)},
                            {"secondaries", secondaries}};
    // Recorded only where they are not the dialogue's, so that its designs keep their files.
    if (request.frequency != kMainsFrequency) document["frequency"] = request.frequency;
    if (request.lossNumber != kLossNumber) document["lossNumber"] = request.lossNumber;
    return document;
}

// The core is written as its number, even when it was chosen automatically, so a file read back
// keeps that core and does not search again.
OrderedJson choicesDocument(const DesignChoices& choices, const WorkingConditions& working) {
    OrderedJson document = {{"coreNumber", countValue(choices.coreNumber)},
                            {"fluxDensity", choices.fluxDensity}};
    if (choices.currentDensity) {
        document["currentDensity"] = *choices.currentDensity;
    } else {
        // The word stands for the empty optional, and Reader::choices turns it back into one.
        document["currentDensity"] = "recommended";
    }
    document["interleaved"] = choices.interleaved;
    addWorkingChoices(document, working);
    return document;
}

// A field name from the file as a message shows it: its control bytes as '?', cut after 60
// bytes (the message is one line).
std::string shownKey(const std::string& key) {
    // quotedText does the masking and the cutting; taking off the first and last byte removes its
    // quotes, which relies on each quote being a single byte.
    const std::string quoted = quotedText(key);
    return quoted.substr(1, quoted.size() - 2);
}

// A first pass over the text that knows where in the document each value stands: it refuses a
// key given twice in one object (the parser would keep the last silently) and names the field of
// a number beyond the range of a double (the parser stops there without knowing it).
class FieldWalk : public nlohmann::json_sax<Json> {
  public:
    // Set only for what this pass refuses on its own account. A plain syntax error leaves it
    // empty, and readDesignFile then lets the second parse report the byte.
    std::optional<std::string> problem;

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override {
        // The object may itself be an element of an array, so the enclosing frame has to be
        // advanced before the new frame is pushed; afterwards value() would look at the new frame.
        value();
        frames_.emplace_back().object = true;
        return withinDepth();
    }
    bool key(string_t& name) override {
        Frame& frame = frames_.back();
        // The key is stored before the duplicate check and before its value is read, so path()
        // already names this member, whether the key or its value is at fault.
        frame.key = name;
        if (!frame.keys.insert(name).second) {
            problem = "design file: " + path(false) + ": given twice";
            return false;
        }
        return true;
    }
    bool end_object() override { return end(); }
    bool start_array(std::size_t) override {
        // As for an object, the enclosing array counts this element first. The new frame begins at
        // index -1, so its first element becomes 0.
        value();
        frames_.emplace_back();
        return withinDepth();
    }
    bool end_array() override { return end(); }
    // Returning false ends the pass. Only the number overflow gets a message here: its value
    // callback never ran, so the enclosing array has not counted the element yet and path(true)
    // makes up for it.
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& e) override {
        // 406: a number beyond the range of a double, in the value that comes next.
        if (e.id == 406)
            problem = "design file: " + path(true) +
                      ": not a finite number (beyond the range of a double)";
        return false;
    }

  private:
    struct Frame {
        bool object = false;
        long long index = -1;  // the element of an array being read
        std::string key;       // the member of an object being read
        std::set<std::string> keys;
    };
    std::vector<Frame> frames_;

    bool value() {
        // Only an array counts its values. A member of an object is named by its key, and the
        // outermost value has no frame at all.
        if (!frames_.empty() && !frames_.back().object) ++frames_.back().index;
        return true;
    }
    // A design file is a few levels deep: a deeper one is refused before the parser builds it
    // (a file of nothing but '[' would cost it some 170 bytes a level).
    bool withinDepth() {
        // The frame just opened is already in the count, so exactly kMostDesignFileDepth levels
        // pass and the next one is refused.
        if (frames_.size() <= kMostDesignFileDepth) return true;
        problem =
            "design file: nested deeper than " + std::to_string(kMostDesignFileDepth) + " levels";
        return false;
    }
    bool end() {
        // The parser reports an end only for something it has opened, so there is a frame to
        // remove.
        frames_.pop_back();
        return true;
    }
    // The path of the value being read ("request.secondaries[0].voltage"); `pending`: the value
    // that failed had not begun yet.
    std::string path(bool pending) const {
        // Joins the frames from the outermost inwards. Frames with key "request", key
        // "secondaries", index 0 and key "voltage" give "request.secondaries[0].voltage": a dot
        // goes before a key unless it comes first, and none before a bracket.
        std::string text;
        for (const Frame& frame : frames_) {
            if (frame.object) {
                if (!text.empty()) text += '.';
                text += shownKey(frame.key);
            } else {
                // Only the innermost array can have an element that was not counted; the outer
                // ones counted theirs when the inner value began. In [1, 1e999] the index is 0
                // when the second number fails, and the added 1 gives [1].
                const bool last = &frame == &frames_.back();
                // Appended piece by piece: "[" + a temporary string is what GCC 12's -Wrestrict
                // takes for an overlapping copy at -O3.
                text += '[';
                text += std::to_string(frame.index + (pending && last ? 1 : 0));
                text += ']';
            }
        }
        return text.empty() ? "the document" : text;
    }
};

// The reader of one document: each check names the field by its path.
class Reader {
  public:
    // Holds the first problem only, and doubles as the sign for readDesignFile to skip the
    // remaining stages.
    std::optional<std::string> error;

    // Returns false in every case, so a check can report and leave in one statement. A later
    // failure does not replace the first message.
    bool fail(const std::string& path, const std::string& what) {
        if (!error) error = "design file: " + path + ": " + what;
        return false;
    }

    // `path` is the prefix with its dot ("request."), or empty at the top level. Null means the
    // field is missing, which is an error only when it is required, so a caller must test the
    // pointer in both cases. The pointer leads into `object` and lasts no longer than the
    // document.
    const Json* field(const Json& object, const std::string& path, const char* name,
                      bool required) {
        const auto it = object.find(name);
        if (it == object.end()) {
            if (required) fail(path + name, "missing");
            return nullptr;
        }
        return &*it;
    }

    // Takes integers and decimals alike. `out` is written before the finiteness check, so it may
    // hold an unusable value when this returns false.
    bool number(const Json& value, const std::string& path, double& out) {
        if (!value.is_number()) return fail(path, "wrong type (expected a number)");
        out = value.get<double>();
        if (!std::isfinite(out)) return fail(path, "not a finite number");
        return true;
    }

    // Refuses members outside `known`, so a misspelt optional field is reported instead of quietly
    // leaving its default in force. Missing members are not noticed here; field() does that.
    bool object(const Json& value, const std::string& path, std::set<std::string> known) {
        if (!value.is_object()) return fail(path, "wrong type (expected an object)");
        for (const auto& item : value.items()) {
            if (known.count(item.key()) == 0)
                return fail(path + "." + shownKey(item.key()), "unknown field");
        }
        return true;
    }

    bool request(const Json& value, DesignRequest& out) {
        if (!object(value, "request",
                    {"primaryVoltage", "secondaryCount", "secondaries", "frequency", "lossNumber"}))
            return false;
        // The frequency and the loss number are optional: when one is missing, `out` keeps the
        // value it came with. This matches requestDocument, which leaves them out when they have
        // their usual values.
        if (const Json* frequency = field(value, "request.", "frequency", false)) {
            if (!number(*frequency, "request.frequency", out.frequency)) return false;
            if (!frequencyAccepted(out.frequency))
                return fail("request.frequency", "out of range (16 to 400 Hz)");
        }
        if (const Json* loss = field(value, "request.", "lossNumber", false)) {
            if (!number(*loss, "request.lossNumber", out.lossNumber)) return false;
            if (!lossNumberAccepted(out.lossNumber))
                return fail("request.lossNumber", "out of range (above 0 W/kg)");
        }
        const Json* primary = field(value, "request.", "primaryVoltage", true);
        if (!primary || !number(*primary, "request.primaryVoltage", out.primaryVoltage))
            return false;
        const Json* list = field(value, "request.", "secondaries", true);
        if (!list) return false;
        if (!list->is_array()) return fail("request.secondaries", "wrong type (expected an array)");
        std::size_t k = 0;
        for (const Json& item : *list) {
            const std::string path = "request.secondaries[" + std::to_string(k) + "]";
            if (!object(item, path, {"voltage", "current"})) return false;
            SecondaryRequest s;
            const Json* voltage = field(item, path + ".", "voltage", true);
            if (!voltage || !number(*voltage, path + ".voltage", s.voltage)) return false;
            const Json* current = field(item, path + ".", "current", true);
            if (!current || !number(*current, path + ".current", s.current)) return false;
            // Entries beyond the fixed array are still checked but not stored. The count below
            // comes from the list, so a list that is too long keeps its real length for the
            // evaluation to judge.
            if (k < out.secondaries.size()) out.secondaries[k] = s;
            ++k;
        }
        out.secondaryCount = static_cast<double>(list->size());
        if (const Json* count = field(value, "request.", "secondaryCount", false)) {
            double c = 0;
            // The check compares the whole part with the list. With two secondaries listed, a
            // count of 3 is refused here and 2.5 passes, while 0 or 8 is left to the evaluation.
            if (!number(*count, "request.secondaryCount", c)) return false;
            // A count the design takes (1 to 7) must name as many secondaries as are listed;
            // any other count is refused by its rule.
            if (c >= 1 && c <= kMaxSecondaries &&
                std::floor(c) != static_cast<double>(list->size()))
                return fail(
                    "request.secondaryCount",
                    "out of range (" + std::to_string(list->size()) + " secondaries are listed)");
            out.secondaryCount = c;
        }
        return true;
    }

    // The tables the file records, each replaced by an own table given with it.
    bool tables(const Json& document, const TableSource& given, TableSource& out) {
        // Starts from the tables given with the file; a recorded table is moved in further down
        // only where none was given. It is read and checked first all the same, so a bad recorded
        // table refuses the file even when a given one would replace it.
        out = given;
        struct Recorded {
            const char* name;
            TableKind kind;
            // A reference into `recorded`, so that assigning r.text below fills recorded.coreCsv
            // or recorded.wireCsv.
            std::shared_ptr<const std::string>& text;
        };
        TableSource recorded;
        const Recorded each[] = {{"coreTable", TableKind::Cores, recorded.coreCsv},
                                 {"wireTable", TableKind::Wires, recorded.wireCsv}};
        for (const Recorded& r : each) {
            const Json* table = field(document, "", r.name, false);
            if (!table) continue;
            if (!table->is_string()) return fail(r.name, "wrong type (expected the table as text)");
            r.text = std::make_shared<const std::string>(table->get<std::string>());
            if (auto refused = readTable(*r.text, std::string("design file: ") + r.name, r.kind,
                                         recorded.tables)) {
                // Stored without fail(), because readTable was already handed a name that begins
                // with "design file: ".
                if (!error) error = *refused;
                return false;
            }
        }
        // A recorded table the same as the built-in one is not own: nothing is kept of it.
        if (!given.coresGiven && recorded.tables.ownCores()) {
            // The rows are copied and the text is kept next to them, because designDocument writes
            // coreCsv out again when the design is saved.
            out.tables.setCores({recorded.tables.cores().begin(), recorded.tables.cores().end()});
            out.coreCsv = recorded.coreCsv;
        }
        if (!given.wiresGiven && recorded.tables.ownWires()) {
            out.tables.setWires({recorded.tables.wires().begin(), recorded.tables.wires().end()});
            out.wireCsv = recorded.wireCsv;
        }
        return true;
    }

    // The core row the file records (written by the program with a design) against that row of
    // the tables it is made with.
    bool recordedCore(const Json& document, const DesignTables& tables) {
        // The row is optional, so a file without it passes. When present, it guards against a core
        // number that means a different core in another table.
        const Json* core = field(document, "", "core", false);
        if (!core) return true;
        if (!core->is_object()) return fail("core", "wrong type (expected an object)");
        const Json* number = field(*core, "core.", "number", true);
        if (!number) return false;
        if (!number->is_number_integer() && !number->is_number_float())
            return fail("core.number", "wrong type (expected a number)");
        const double row = number->get<double>();
        // Rows count from 1 and must be whole; the cast to int below depends on this check.
        if (!(row >= 1 && row <= tables.coreCount() && row == std::floor(row)))
            return fail("core.number", "out of range (the core table it is made with has " +
                                           std::to_string(tables.coreCount()) +
                                           " rows); the file was made with another table");
        const int r = static_cast<int>(row);
        // Going through text turns the ordered object into the same JSON type as the file's. The
        // library prints a double so that it reads back as the same value, which is what lets the
        // comparison below be exact.
        const Json expected = Json::parse(coreDocument(r, tables.core(r)).dump());
        // The loop goes over the expected members, so a missing or differing one is refused, while
        // an extra member in the file is passed over.
        for (const auto& item : expected.items()) {
            const auto it = core->find(item.key());
            if (it == core->end() || *it != item.value())
                return fail("core." + item.key(), "differs from row " + std::to_string(r) +
                                                      " of the core table it is made with (there " +
                                                      item.value().dump() +
                                                      "); the file was made with another table");
        }
        return true;
    }

    // The working conditions among the choices; each one missing keeps its default.
    bool working(const Json& value, WorkingConditions& out) {
        // Cleared first, so that a field missing from the file gets its default and not what the
        // caller's object held before.
        out = {};
        if (const Json* ambient = field(value, "choices.", "ambient", false)) {
            if (!number(*ambient, "choices.ambient", out.ambient)) return false;
            if (!ambientAccepted(out.ambient))
                return fail("choices.ambient", "out of range (" + ambientRangeText() + ")");
        }
        const Json* named = field(value, "choices.", "thermalClass", false);
        const Json* limit = field(value, "choices.", "maxTemperature", false);
        // Both fields set the same limit. Taking one silently would hide the other, so the pair is
        // refused before either is read.
        if (named && limit)
            return fail("choices.maxTemperature", "given with choices.thermalClass; give one");
        if (named) {
            // A value that is not a string becomes the same empty result as an unknown class name,
            // and both get the message listing the classes.
            const auto c =
                named->is_string() ? thermalClassNamed(named->get<std::string>()) : std::nullopt;
            if (!c) return fail("choices.thermalClass", "out of range (" + classNamesText() + ")");
            out.limit = {TemperatureLimit::Kind::Class, *c, 0};
        }
        if (limit) {
            if (limit->is_string() && limit->get<std::string>() == "none") {
                out.limit.kind = TemperatureLimit::Kind::None;
            } else if (limit->is_string()) {
                return fail("choices.maxTemperature", "wrong type (expected a number or \"none\")");
            } else {
                // A number is the remaining case: number() refuses a boolean, null, array or
                // object by its type.
                out.limit.kind = TemperatureLimit::Kind::Temperature;
                if (!number(*limit, "choices.maxTemperature", out.limit.temperature)) return false;
            }
        }
        if (const Json* tolerance = field(value, "choices.", "mainsTolerance", false)) {
            if (!number(*tolerance, "choices.mainsTolerance", out.mainsTolerance)) return false;
            if (!mainsToleranceAccepted(out.mainsTolerance))
                return fail("choices.mainsTolerance",
                            "out of range (" + mainsToleranceRangeText() + ")");
        }
        return true;
    }

    // The order matters. The working conditions are read first and the core number is set
    // provisionally; the flux, the current density and the interleaving must all be in `out`
    // before takeFittingCore runs at the end, because it tries the cores with exactly those
    // choices. The request must already have been read and the tables settled.
    bool choices(const Json& value, const DesignRequest& request, const DesignTables& tables,
                 DesignChoices& out, WorkingConditions& conditions, bool& givenAuto) {
        if (!object(value, "choices",
                    {"coreNumber", "fluxDensity", "currentDensity", "interleaved", "ambient",
                     "thermalClass", "maxTemperature", "mainsTolerance"}))
            return false;
        if (!working(value, conditions)) return false;
        const Json* core = field(value, "choices.", "coreNumber", true);
        if (!core) return false;
        const bool autoCore = core->is_string() && core->get<std::string>() == "auto";
        // Kept apart from the number, since after the search `out` holds only the core taken and
        // no longer shows that it was chosen automatically.
        givenAuto = autoCore;
        if (autoCore || (core->is_string() && core->get<std::string>() == "suggested")) {
            // For "suggested" this is the final core, for "auto" only a provisional one that the
            // search below replaces. It is 0 when no core is rated for the secondary power.
            out.coreNumber = markedCore(request, tables);
        } else if (core->is_string()) {
            return fail("choices.coreNumber",
                        "wrong type (expected a number, \"auto\" or \"suggested\")");
        } else if (!number(*core, "choices.coreNumber", out.coreNumber)) {
            return false;
        }
        const Json* flux = field(value, "choices.", "fluxDensity", true);
        if (!flux || !number(*flux, "choices.fluxDensity", out.fluxDensity)) return false;
        // Emptied first, so that a missing field and the word "recommended" mean the same.
        out.currentDensity.reset();
        if (const Json* density = field(value, "choices.", "currentDensity", false)) {
            if (density->is_string() && density->get<std::string>() == "recommended") {
                // the recommended one
            } else if (density->is_string()) {
                return fail("choices.currentDensity",
                            "wrong type (expected a number or \"recommended\")");
            } else {
                double j = 0;
                if (!number(*density, "choices.currentDensity", j)) return false;
                out.currentDensity = j;
            }
        }
        // A file that does not mention interleaving gets an interleaved design.
        out.interleaved = true;
        if (const Json* interleaved = field(value, "choices.", "interleaved", false)) {
            if (!interleaved->is_boolean())
                return fail("choices.interleaved", "wrong type (expected true or false)");
            out.interleaved = interleaved->get<bool>();
        }
        // "auto": the suggested core, else the next larger one that fits these choices (within
        // the temperature limit where a core does).
        if (autoCore)
            out.coreNumber =
                takeFittingCore(request, out, tables, withinTemperatureLimit(conditions)).taken;
        return true;
    }
};

}  // namespace

CoreAcceptance withinTemperatureLimit(const WorkingConditions& conditions) {
    const std::optional<double> limit = conditions.limit.degrees();
    // Without a limit there is no temperature to check, and a default-made CoreAcceptance is
    // returned in place of a predicate.
    if (!limit) return {};
    // The limit and the ambient are captured by value, so the predicate can outlive `conditions`.
    // The temperature is worked out at this ambient; the mains tolerance plays no part in it.
    return [limit, ambient = conditions.ambient](const Evaluation& e) {
        return !aboveLimit(workingTemperature(e.design, ambient), limit);
    };
}

// Members are written in the order they are set here. The format, request, choices and status
// appear for every outcome, and the full results only for a design that fits, so a reader should
// look at the status first.
OrderedJson designDocument(const DesignEntries& entries, const Evaluation& evaluation) {
    OrderedJson document = {{"format", std::string(kDesignFormat)},
                            {"request", requestDocument(entries.request)},
                            {"choices", choicesDocument(entries.choices, entries.working)},
                            {"status", std::string(refusalName(evaluation.refusal))}};
    const DesignState& d = evaluation.design;
    // Each refusal adds the one figure that explains it: the winding concerned, the share of the
    // window missing, or the current density recommended instead.
    switch (evaluation.refusal) {
        case Refusal::TurnsOutOfRange:
        case Refusal::Overload:
        case Refusal::Unevaluable:
            document["winding"] = evaluation.winding;
            break;
        case Refusal::WindowTooSmall:
            document["missingShare"] = evaluation.missingShare;
            break;
        case Refusal::CurrentDensity:
        case Refusal::CurrentDensityRangeEmpty:
            document["recommendedCurrentDensity"] = d.recommendedCurrentDensity;
            break;
        default:
            break;
    }
    // The core is recorded only when the evaluation filled in a core and the entered number leads
    // to a row. A request refused before that point gets no `core` member.
    const int row = coreRowForEntry(d.coreNumber, evaluation.tables->coreCount());
    if (!d.chosenCore.typeCode.empty() && row > 0)
        document["core"] = coreDocument(row, d.chosenCore);
    if (evaluation.fits()) {
        OrderedJson windings = OrderedJson::array();
        // Winding 0 is included, so the list has one entry more than the last index.
        for (int k = 0; k <= evaluation.windings.lastIndex(); ++k)
            windings.push_back(windingDocument(k, evaluation.windings[k]));
        document["windings"] = windings;
        document["design"] = stateDocument(d);
        document["derived"] = {{"copperMass", evaluation.copperMass},
                               {"voltageRegulation", evaluation.voltageRegulation}};
        const WorkingFigures working = computeWorkingFigures(evaluation, entries.working);
        document["working"] = workingDocument(working);
        document["warnings"] = workingWarnings(working);
    }
    // The table goes into the file as its full text, so that a design made with an own table can
    // be read back without that table being given again.
    if (entries.tables.coreCsv) document["coreTable"] = *entries.tables.coreCsv;
    if (entries.tables.wireCsv) document["wireTable"] = *entries.tables.wireCsv;
    return document;
}

Read<DesignEntries> readDesignFile(std::string_view text, const TableSource& given) {
    // Checked before anything else, so that no pass over the text has more than this to work
    // through.
    if (text.size() > kLargestDesignFile) return std::string("design file: larger than 8 MiB");
    // The parser would take a NUL byte for the end of the text and what follows for nothing:
    // text after the document is refused wherever it begins.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        return "design file: not valid JSON (at byte " + std::to_string(nul + 1) + ")";
    FieldWalk walk;
    // Both conditions are needed. The walk also fails on a plain syntax error, but then has no
    // message, and the parse below fails at the same text and supplies the byte.
    if (!Json::sax_parse(text.begin(), text.end(), &walk) && walk.problem) return *walk.problem;
    Json document;
    try {
        // By now the walk has refused repeated keys and excessive depth, so the tree cannot have
        // dropped a repeated member.
        document = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        return "design file: not valid JSON (at byte " + std::to_string(e.byte) + ")";
    } catch (const Json::exception&) {
        return std::string("design file: not valid JSON");
    }
    // A MAS document (of trafoc's or from another magnetics tool) in place of a design file.
    if (isMasDocument(document)) return readMasDocument(document, given);
    // Reached only by documents that are not MAS; the list of known fields below would refuse the
    // fields of another format.
    Reader reader;
    DesignEntries entries;
    // Every member designDocument writes must be in this set, or the program would refuse its own
    // files. Being listed does not mean being read: only the format, request, choices, core and
    // the two tables are used below, so editing a stored result changes nothing in the entries.
    const std::set<std::string> known = {"format",
                                         "request",
                                         "choices",
                                         "status",
                                         "winding",
                                         "missingShare",
                                         "recommendedCurrentDensity",
                                         "core",
                                         "windings",
                                         "design",
                                         "derived",
                                         "working",
                                         "warnings",
                                         "coreTable",
                                         "wireTable",
                                         "coreChoice"};
    if (!document.is_object()) return std::string("design file: wrong type (expected an object)");
    for (const auto& item : document.items()) {
        if (known.count(item.key()) == 0)
            return "design file: " + quotedText(item.key()) + ": unknown field";
    }
    const Json* format = reader.field(document, "", "format", true);
    // A missing format has already been reported by field(), so only a wrong one is handled here.
    if (format && !(format->is_string() && format->get<std::string>() == kDesignFormat))
        reader.fail("format", "out of range (expected \"" + std::string(kDesignFormat) + "\")");
    if (!reader.error) {
        if (const Json* request = reader.field(document, "", "request", true))
            reader.request(*request, entries.request);
    }
    // The tables come before the choices, because "auto" and "suggested" look up their core in
    // them.
    if (!reader.error) reader.tables(document, given, entries.tables);
    if (!reader.error) {
        if (const Json* choices = reader.field(document, "", "choices", true))
            reader.choices(*choices, entries.request, entries.tables.tables, entries.choices,
                           entries.working, entries.autoCore);
    }
    // Last of the stages, because the comparison needs the tables as they finally stand: a given
    // table that differs in the recorded row is noticed here.
    if (!reader.error) reader.recordedCore(document, entries.tables.tables);
    if (reader.error) return *reader.error;
    return entries;
}

// Indented by two spaces and ended with a newline, with the members in the order designDocument
// set them.
std::string designFileText(const OrderedJson& document) { return document.dump(2) + "\n"; }

}  // namespace trafoc
