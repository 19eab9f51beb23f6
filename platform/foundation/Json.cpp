#include "Json.h"

#include <json/json.h>

#include <limits>
#include <memory>
#include <sstream>

namespace vantle::json {

namespace {

Value fromJson(const Json::Value& j) {
    switch (j.type()) {
    case Json::nullValue:
        return Value();
    case Json::booleanValue:
        return Value(j.asBool());
    case Json::intValue:
        return Value(static_cast<std::int64_t>(j.asInt64()));
    case Json::uintValue:
        return Value(static_cast<std::uint64_t>(j.asUInt64()));
    case Json::realValue:
        return Value(j.asDouble());
    case Json::stringValue:
        return Value(j.asString());
    case Json::arrayValue: {
        Array array;
        array.reserve(j.size());
        for (const Json::Value& item : j)
            array.push_back(fromJson(item));
        return Value(std::move(array));
    }
    case Json::objectValue: {
        Dictionary dict;
        for (auto it = j.begin(); it != j.end(); ++it)
            dict.insert_or_assign(it.name(), fromJson(*it));
        return Value(std::move(dict));
    }
    }
    return Value();
}

std::string base64(const Data& data) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < data.size(); i += 3) {
        std::uint32_t chunk = static_cast<std::uint32_t>(data[i]) << 16;
        if (i + 1 < data.size()) chunk |= static_cast<std::uint32_t>(data[i + 1]) << 8;
        if (i + 2 < data.size()) chunk |= data[i + 2];
        out += kAlphabet[(chunk >> 18) & 63];
        out += kAlphabet[(chunk >> 12) & 63];
        out += i + 1 < data.size() ? kAlphabet[(chunk >> 6) & 63] : '=';
        out += i + 2 < data.size() ? kAlphabet[chunk & 63] : '=';
    }
    return out;
}

Json::Value toJson(const Value& v) {
    switch (v.type()) {
    case Value::Type::Null:
        return Json::Value(Json::nullValue);
    case Value::Type::Bool:
        return Json::Value(v.boolValue());
    case Value::Type::Integer:
        return Json::Value(static_cast<Json::Int64>(v.integerValue()));
    case Value::Type::Real:
        return Json::Value(v.doubleValue());
    case Value::Type::String:
        return Json::Value(*v.string());
    case Value::Type::Data:
        return Json::Value(base64(*v.data()));
    case Value::Type::Date:
        return Json::Value(v.date()->secondsSince1970);
    case Value::Type::Array: {
        Json::Value array(Json::arrayValue);
        for (const Value& item : *v.array())
            array.append(toJson(item));
        return array;
    }
    case Value::Type::Dictionary: {
        Json::Value object(Json::objectValue);
        for (const auto& [key, item] : *v.dictionary())
            object[key] = toJson(item);
        return object;
    }
    }
    return Json::Value();
}

} // namespace

std::optional<Value> parse(std::string_view text, Error* error) {
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    // Plain JSON: any value at the top, a repeated key keeps its last value.
    builder["strictRoot"] = false;
    builder["rejectDupKeys"] = false;
    builder["stackLimit"] = 64;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string problem;
    bool parsed = false;
    try {
        parsed = reader->parse(text.data(), text.data() + text.size(), &root, &problem);
    } catch (const std::exception& e) {
        // The reader throws instead of failing when nesting exceeds its limit.
        problem = e.what();
    }
    if (!parsed) {
        if (error) *error = Error{"vantle.json", 0, "not valid JSON", problem};
        return std::nullopt;
    }
    return fromJson(root);
}

std::string serialize(const Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, toJson(value));
}

} // namespace vantle::json
