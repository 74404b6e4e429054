#include "game/state/SavedBattle.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "game/state/JsonText.h"

namespace {

// An optional integer member: absent is fine, present must be a 32-bit JSON integer.
bool readOptionalInt(const rapidjson::Value& root, const char* name, std::optional<int>& out) {
    const rapidjson::Value* v = jsontext::member(root, name);
    if (!v) return true;
    auto n = jsontext::asInt(*v);
    if (!n) return false;
    out = *n;
    return true;
}

bool readRequiredInt(const rapidjson::Value& root, const char* name, int& out) {
    const rapidjson::Value* v = jsontext::member(root, name);
    if (!v) return false;
    auto n = jsontext::asInt(*v);
    if (!n) return false;
    out = *n;
    return true;
}

// A cell member: absent reads 0, present must be an integer.
bool readCellInt(const rapidjson::Value& cell, const char* name, int& out) {
    const rapidjson::Value* v = jsontext::member(cell, name);
    if (!v) {
        out = 0;
        return true;
    }
    auto n = jsontext::asInt(*v);
    if (!n) return false;
    out = *n;
    return true;
}

bool readBoard(const rapidjson::Value& root, SavedBattle& out) {
    const rapidjson::Value* board = jsontext::member(root, "boxRowArray");
    if (!board || !board->IsArray() || board->Size() != SavedBattle::ROWS) return false;
    for (rapidjson::SizeType s = 0; s < SavedBattle::ROWS; ++s) {
        const rapidjson::Value& row = (*board)[s];
        if (!row.IsArray() || row.Size() != SavedBattle::COLUMNS) return false;
        for (rapidjson::SizeType c = 0; c < SavedBattle::COLUMNS; ++c) {
            const rapidjson::Value& cell = row[c];
            if (!cell.IsObject()) return false;
            if (!readCellInt(cell, "type", out.boxRowArray[s][c].type)) return false;
            if (!readCellInt(cell, "score", out.boxRowArray[s][c].score)) return false;
        }
    }
    return true;
}

}  // namespace

std::optional<SavedBattle> SavedBattle::decode(std::string_view text) {
    rapidjson::Document doc;
    if (!jsontext::parse(text, doc) || !doc.IsObject()) return std::nullopt;
    SavedBattle out;

    const rapidjson::Value* ballX = jsontext::member(doc, "ballX");
    if (!ballX || !ballX->IsNumber()) return std::nullopt;
    out.ballX = static_cast<float>(std::clamp(ballX->GetDouble(), -double{FLT_MAX}, double{FLT_MAX}));
    if (!readRequiredInt(doc, "rowIndex", out.rowIndex)) return std::nullopt;
    if (!readRequiredInt(doc, "totalBalls", out.totalBalls)) return std::nullopt;
    if (!readBoard(doc, out)) return std::nullopt;

    if (!readOptionalInt(doc, "id", out.id)) return std::nullopt;
    if (!readOptionalInt(doc, "revived", out.revived)) return std::nullopt;
    out.hasLegacyRevival = jsontext::member(doc, "isRevival") != nullptr;
    if (const rapidjson::Value* death = jsontext::member(doc, "isDeath")) {
        if (!death->IsBool()) return std::nullopt;
        out.isDeath = death->GetBool();
    }
    if (!readOptionalInt(doc, "startReflectionIndex", out.startReflectionIndex)) return std::nullopt;
    if (!readOptionalInt(doc, "allEliminateCounter", out.allEliminateCounter)) return std::nullopt;
    if (!readOptionalInt(doc, "allEliminateScore", out.allEliminateScore)) return std::nullopt;
    return out;
}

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

std::optional<std::vector<std::string>> decodeIdList(std::string_view text) {
    rapidjson::Document doc;
    if (!jsontext::parse(text, doc) || !doc.IsArray()) return std::nullopt;
    std::vector<std::string> ids;
    for (const auto& element : doc.GetArray()) {
        if (element.IsString()) ids.emplace_back(element.GetString(), element.GetStringLength());
    }
    return ids;
}

std::string encodeIdList(const std::vector<std::string>& ids) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartArray();
    for (const auto& id : ids) w.String(id.c_str(), static_cast<rapidjson::SizeType>(id.size()));
    w.EndArray();
    return std::string(buffer.GetString(), buffer.GetSize());
}
