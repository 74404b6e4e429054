/*
 * Converts the running battle and lists of ids between JSON text and plain structs. Decoding
 * parses the text into a document, then a one-use reader copies member after member into a fresh
 * battle and stops at the first failure, leaving one message. The caller gets the battle only if
 * the whole read succeeded. Encoding streams the same member names straight into a buffer without
 * building a document.
 */
#include "game/state/SavedBattle.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "game/state/JsonText.h"

namespace {

// Reads one text into a SavedBattle, keeping the first reason it finds to reject the text.
class Decoder {
  public:
    // Holds only a reference, so the battle must outlive the decoder. A failed read leaves that
    // battle partly filled.
    explicit Decoder(SavedBattle& out) : _out(out) {}
    const std::string& whyNot() const { return _whyNot; }

    // The size limit comes before the parse, so an oversized text costs no parsing. The && chain
    // stops at the first failing reader, so the message names the first fault in the order of this
    // chain, not in the order of the text. Members with unknown names are ignored.
    bool read(std::string_view text) {
        rapidjson::Document doc;
        if (text.size() > jsontext::MAX_TEXT_BYTES)
            return fail("larger than " + std::to_string(jsontext::MAX_TEXT_BYTES) + " bytes");
        if (!jsontext::parse(text, doc)) {
            return fail(std::string("not JSON (") + rapidjson::GetParseError_En(doc.GetParseError()) +
                        " at byte " + std::to_string(doc.GetErrorOffset()) + ")");
        }
        if (!doc.IsObject()) return fail("the file should hold a JSON object");
        return readBallX(doc) && readRequiredInt(doc, "rowIndex", _out.rowIndex) &&
               readRequiredInt(doc, "totalBalls", _out.totalBalls) && readBoard(doc) &&
               readOptionalInt(doc, "id", _out.id) && readOptionalInt(doc, "revived", _out.revived) &&
               readFlags(doc) && readOptionalInt(doc, "startReflectionIndex", _out.startReflectionIndex) &&
               readOptionalInt(doc, "allEliminateCounter", _out.allEliminateCounter) &&
               readOptionalInt(doc, "allEliminateScore", _out.allEliminateScore);
    }

  private:
    bool fail(std::string why) {
        _whyNot = std::move(why);
        return false;
    }
    static std::string quoted(const char* name) { return std::string("\"") + name + "\""; }

    bool readBallX(const rapidjson::Value& root) {
        const rapidjson::Value* v = jsontext::member(root, "ballX");
        if (!v) return fail("\"ballX\": missing");
        if (!v->IsNumber()) return fail("\"ballX\": not a number");
        // Converting a double beyond the float range is undefined behaviour, so it is clamped
        // first: 1e300 becomes FLT_MAX.
        _out.ballX = static_cast<float>(std::clamp(v->GetDouble(), -double{FLT_MAX}, double{FLT_MAX}));
        return true;
    }

    // `where` names the value in the message.
    bool readInt(const rapidjson::Value* v, const std::string& where, int& out) {
        // The pointer is dereferenced unchecked: callers handle an absent member before they call.
        auto n = jsontext::asInt(*v);
        if (!n) return fail(where + ": not a 32-bit integer");
        out = *n;
        return true;
    }

    bool readRequiredInt(const rapidjson::Value& root, const char* name, int& out) {
        const rapidjson::Value* v = jsontext::member(root, name);
        if (!v) return fail(quoted(name) + ": missing");
        return readInt(v, quoted(name), out);
    }

    // Absent is fine; present must be a 32-bit JSON integer.
    bool readOptionalInt(const rapidjson::Value& root, const char* name, std::optional<int>& out) {
        const rapidjson::Value* v = jsontext::member(root, name);
        if (!v) return true;
        // Goes through a local so that the optional stays empty when the value is rejected.
        int n = 0;
        if (!readInt(v, quoted(name), n)) return false;
        out = n;
        return true;
    }

    // "isDeath" is true only for the JSON literal true: any other value reads as alive.
    // "isRevival" counts by its presence, whatever its value.
    bool readFlags(const rapidjson::Value& root) {
        // An absent member leaves the optional empty, which differs from a stored false.
        if (const rapidjson::Value* death = jsontext::member(root, "isDeath")) _out.isDeath = death->IsTrue();
        _out.hasLegacyRevival = jsontext::member(root, "isRevival") != nullptr;
        return true;
    }

    bool readBoard(const rapidjson::Value& root) {
        const rapidjson::Value* board = jsontext::member(root, "boxRowArray");
        if (!board) return fail("\"boxRowArray\": missing");
        // The array test must come first, since Size() may be called only on an array. With the
        // exact count checked here and for each row, the indexing below stays in bounds on both
        // sides.
        if (!board->IsArray() || board->Size() != SavedBattle::ROWS)
            return fail("\"boxRowArray\": not an array of " + std::to_string(SavedBattle::ROWS) + " rows");
        for (rapidjson::SizeType s = 0; s < SavedBattle::ROWS; ++s) {
            const rapidjson::Value& row = (*board)[s];
            // Rows and cells count from 0 in messages, as in: "boxRowArray" row 2, cell 5, "type":
            // not a 32-bit integer.
            const std::string where = "\"boxRowArray\" row " + std::to_string(s);
            if (!row.IsArray() || row.Size() != SavedBattle::COLUMNS)
                return fail(where + ": not an array of " + std::to_string(SavedBattle::COLUMNS) + " cells");
            for (rapidjson::SizeType c = 0; c < SavedBattle::COLUMNS; ++c) {
                if (!readCell(row[c], where + ", cell " + std::to_string(c), _out.boxRowArray[s][c]))
                    return false;
            }
        }
        return true;
    }

    // A cell's members read 0 when absent and must be integers when present.
    bool readCell(const rapidjson::Value& cell, const std::string& where, SavedCell& out) {
        if (!cell.IsObject()) return fail(where + ": not an object");
        // Both members take the same path: the field is zeroed first, then overwritten if the
        // member is present, so {"type":3} gives type 3 and score 0.
        for (auto [name, field] : {std::pair<const char*, int*>{"type", &out.type}, {"score", &out.score}}) {
            *field = 0;
            const rapidjson::Value* v = jsontext::member(cell, name);
            if (v && !readInt(v, where + ", " + quoted(name), *field)) return false;
        }
        return true;
    }

    SavedBattle& _out;
    std::string _whyNot;
};

}  // namespace

// On success whyNot is left untouched, so the returned optional, not the message, tells whether
// decoding worked.
std::optional<SavedBattle> SavedBattle::decode(std::string_view text, std::string* whyNot) {
    SavedBattle out;
    Decoder decoder(out);
    if (decoder.read(text)) return out;
    if (whyNot) *whyNot = decoder.whyNot();
    return std::nullopt;
}

// hasLegacyRevival has no member here, so a revive is written only through revived.
std::string SavedBattle::encode() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("id");
    w.Int(id.value_or(0));
    w.Key("isDeath");
    w.Bool(isDeath.value_or(false));
    w.Key("revived");
    w.Int(revived.value_or(0));
    w.Key("allEliminateCounter");
    w.Int(allEliminateCounter.value_or(0));
    w.Key("allEliminateScore");
    w.Int(allEliminateScore.value_or(0));
    w.Key("startReflectionIndex");
    w.Int(startReflectionIndex.value_or(0));
    // Widening a float to double is exact, so the number reads back as the same float.
    w.Key("ballX");
    // JSON has no NaN or infinity; such an x would make the file unreadable.
    w.Double(std::isfinite(ballX) ? static_cast<double>(ballX) : 0.0);
    w.Key("rowIndex");
    w.Int(rowIndex);
    w.Key("totalBalls");
    w.Int(totalBalls);
    w.Key("boxRowArray");
    w.StartArray();
    for (const auto& row : boxRowArray) {
        w.StartArray();
        for (const auto& cell : row) {
            w.StartObject();
            w.Key("type");
            w.Int(cell.type);
            w.Key("score");
            w.Int(cell.score);
            w.EndObject();
        }
        w.EndArray();
    }
    w.EndArray();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// An empty array gives an empty list, which differs from nothing. Order and duplicates are kept:
// ["1",2,"1"] gives "1" and "1".
std::optional<std::vector<std::string>> decodeIdList(std::string_view text) {
    rapidjson::Document doc;
    if (!jsontext::parse(text, doc) || !doc.IsArray()) return std::nullopt;
    std::vector<std::string> ids;
    for (const auto& element : doc.GetArray()) {
        // Passing the length keeps an id whole even if it contains a zero character.
        if (element.IsString()) ids.emplace_back(element.GetString(), element.GetStringLength());
    }
    return ids;
}

std::string encodeIdList(const std::vector<std::string>& ids) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartArray();
    // The explicit length matches the decoder, so such ids survive a round trip.
    for (const auto& id : ids) w.String(id.c_str(), static_cast<rapidjson::SizeType>(id.size()));
    w.EndArray();
    return std::string(buffer.GetString(), buffer.GetSize());
}
