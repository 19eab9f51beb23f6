#include "PropertyList.h"

#include "BinaryPropertyList.h"
#include "FileSystem.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

namespace vantle::plist {

namespace {

constexpr const char* kDomain = "vantle.plist";
// Property-list dates count from 2001-01-01 UTC.
constexpr double kSecondsFrom1970To2001 = 978307200.0;
constexpr std::size_t kMaxDepth = 512;

struct NodeDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, NodeDeleter>;

Error makeError(const std::string& description) {
    return Error{kDomain, 0, description, {}};
}

bool fromNode(plist_t node, Value& out, std::size_t depth) {
    if (depth > kMaxDepth) return false;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        out = Value(b != 0);
        return true;
    }
    case PLIST_UINT: {
        uint64_t u = 0;
        plist_get_uint_val(node, &u);
        // Integers are signed here; the library keeps negative values in
        // the same 64 bits.
        out = Value(static_cast<std::int64_t>(u));
        return true;
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        out = Value(d);
        return true;
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        const char* s = plist_get_string_ptr(node, &length);
        out = Value(std::string(s ? s : "", s ? length : 0));
        return true;
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        Data data;
        if (bytes)
            data.assign(reinterpret_cast<const std::uint8_t*>(bytes),
                        reinterpret_cast<const std::uint8_t*>(bytes) + length);
        out = Value(std::move(data));
        return true;
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        out = Value(Date{kSecondsFrom1970To2001 + sec + usec / 1e6});
        return true;
    }
    case PLIST_ARRAY: {
        Array array;
        uint32_t n = plist_array_get_size(node);
        array.reserve(n);
        for (uint32_t i = 0; i < n; ++i) {
            Value item;
            plist_t child = plist_array_get_item(node, i);
            if (!child || !fromNode(child, item, depth + 1)) return false;
            array.push_back(std::move(item));
        }
        out = Value(std::move(array));
        return true;
    }
    case PLIST_DICT: {
        Dictionary dict;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        if (!it) return false;
        bool ok = true;
        for (;;) {
            char* key = nullptr;
            plist_t child = nullptr;
            plist_dict_next_item(node, it, &key, &child);
            if (!child) {
                std::free(key);
                break;
            }
            Value item;
            if (!key || !fromNode(child, item, depth + 1)) {
                std::free(key);
                ok = false;
                break;
            }
            dict.insert_or_assign(std::string(key), std::move(item));
            std::free(key);
        }
        std::free(it);
        if (!ok) return false;
        out = Value(std::move(dict));
        return true;
    }
    default:
        // Keys, UIDs and anything newer have no place in the system's lists.
        return false;
    }
}

plist_t toNode(const Value& value, std::string& problem) {
    switch (value.type()) {
    case Value::Type::Null:
        problem = "a property list cannot hold null";
        return nullptr;
    case Value::Type::Bool:
        return plist_new_bool(value.boolValue() ? 1 : 0);
    case Value::Type::Integer:
        return plist_new_uint(static_cast<uint64_t>(value.integerValue()));
    case Value::Type::Real: {
        double d = value.doubleValue();
        if (!std::isfinite(d)) {
            problem = "a property list cannot hold an infinite or undefined number";
            return nullptr;
        }
        return plist_new_real(d);
    }
    case Value::Type::String:
        return plist_new_string(xmlSafeText(*value.string()).c_str());
    case Value::Type::Data: {
        const Data& data = *value.data();
        return plist_new_data(reinterpret_cast<const char*>(data.data()), data.size());
    }
    case Value::Type::Date: {
        double since2001 = value.date()->secondsSince1970 - kSecondsFrom1970To2001;
        double whole = std::floor(since2001);
        if (!std::isfinite(whole) || whole < std::numeric_limits<int32_t>::min() ||
            whole > std::numeric_limits<int32_t>::max()) {
            problem = "date out of the range a property list can hold";
            return nullptr;
        }
        auto usec = static_cast<int32_t>(std::lround((since2001 - whole) * 1e6));
        auto sec = static_cast<int32_t>(whole);
        if (usec >= 1000000) usec = 999999;
        return plist_new_date(sec, usec);
    }
    case Value::Type::Array: {
        plist_t array = plist_new_array();
        for (const Value& item : *value.array()) {
            plist_t child = toNode(item, problem);
            if (!child) {
                plist_free(array);
                return nullptr;
            }
            plist_array_append_item(array, child);
        }
        return array;
    }
    case Value::Type::Dictionary: {
        plist_t dict = plist_new_dict();
        for (const auto& [key, item] : *value.dictionary()) {
            plist_t child = toNode(item, problem);
            if (!child) {
                plist_free(dict);
                return nullptr;
            }
            plist_dict_set_item(dict, xmlSafeText(key).c_str(), child);
        }
        return dict;
    }
    }
    problem = "unknown value type";
    return nullptr;
}

bool isXmlChar(char32_t c) {
    if (c == 0x9 || c == 0xA || c == 0xD) return true;
    if (c < 0x20) return false;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    if (c == 0xFFFE || c == 0xFFFF) return false;
    return c <= 0x10FFFF;
}

} // namespace

std::string xmlSafeText(std::string_view text) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        unsigned char b = s[i];
        char32_t c = 0;
        std::size_t len = 0;
        if (b < 0x80) {
            c = b;
            len = 1;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            len = 4;
        }
        bool ok = len > 0 && i + len <= n;
        for (std::size_t k = 1; ok && k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                c = (c << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms are malformed too.
        if (ok && ((len == 2 && c < 0x80) || (len == 3 && c < 0x800) || (len == 4 && c < 0x10000)))
            ok = false;
        if (ok && isXmlChar(c)) {
            out.append(text.substr(i, len));
            i += len;
        } else {
            out.append(kReplacement);
            i += ok ? len : 1;
        }
    }
    return out;
}

std::optional<Value> parse(std::string_view bytes, Error* error) {
    auto fail = [&](const std::string& what) -> std::optional<Value> {
        if (error) *error = makeError(what);
        return std::nullopt;
    };
    if (bytes.empty()) return fail("empty property list");
    if (bytes.size() > std::numeric_limits<uint32_t>::max()) return fail("property list too large");
    // Binary lists go through a reader of our own: the library's binary
    // parser aborts the process on some malformed files.
    if (looksBinary(bytes)) return parseBinary(bytes, error);
    plist_t root = nullptr;
    auto length = static_cast<uint32_t>(bytes.size());
    plist_from_xml(bytes.data(), length, &root);
    Node holder(root);
    if (!root) return fail("not a property list");
    Value value;
    if (!fromNode(root, value, 0))
        return fail("property list holds an unsupported or too deeply nested element");
    return value;
}

std::optional<std::string> toXml(const Value& value, Error* error) {
    std::string problem;
    Node root(toNode(value, problem));
    if (!root) {
        if (error) *error = makeError(problem);
        return std::nullopt;
    }
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    if (!xml) {
        if (error) *error = makeError("property list could not be serialised");
        return std::nullopt;
    }
    std::string out(xml, length);
    plist_to_xml_free(xml);
    return out;
}

std::optional<Value> readFile(const std::filesystem::path& path, Error* error) {
    std::optional<std::string> bytes = fs::readFile(path, error);
    if (!bytes) return std::nullopt;
    Error parseError;
    std::optional<Value> value = parse(*bytes, &parseError);
    if (!value && error) {
        *error = parseError;
        error->failureReason = path.string();
    }
    return value;
}

MaybeError writeFile(const Value& value, const std::filesystem::path& path, bool atomically) {
    Error error;
    std::optional<std::string> xml = toXml(value, &error);
    if (!xml) return error;
    return fs::writeFile(path, *xml, atomically);
}

} // namespace vantle::plist
