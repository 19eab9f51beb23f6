#include "Value.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <sstream>

namespace vantle {

namespace {

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

std::int64_t clampToInt64(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9.2233720368547758e18) return kInt64Max;
    if (d <= -9.2233720368547758e18) return kInt64Min;
    return static_cast<std::int64_t>(d);
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

Value::Value(unsigned long i)
    : v_(i > static_cast<unsigned long>(kInt64Max) ? kInt64Max : static_cast<std::int64_t>(i)) {}
Value::Value(unsigned long long i)
    : v_(i > static_cast<unsigned long long>(kInt64Max) ? kInt64Max
                                                        : static_cast<std::int64_t>(i)) {}

std::int64_t parseLenientInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Accumulate negatively so that the most negative value fits.
    std::int64_t result = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int digit = text[i] - '0';
        if (result < (kInt64Min + digit) / 10) return negative ? kInt64Min : kInt64Max;
        result = result * 10 - digit;
    }
    if (negative) return result;
    return result == kInt64Min ? kInt64Max : -result;
}

bool Value::boolValue() const {
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(v_);
    case Type::Integer:
        return std::get<std::int64_t>(v_) != 0;
    case Type::Real:
        return std::get<double>(v_) != 0.0;
    case Type::String: {
        const std::string& s = std::get<std::string>(v_);
        std::size_t i = 0;
        while (i < s.size() && isSpace(s[i]))
            ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        while (i < s.size() && s[i] == '0')
            ++i;
        if (i == s.size()) return false;
        char c = s[i];
        return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
    }
    default:
        return false;
    }
}

std::int64_t Value::integerValue() const {
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(v_) ? 1 : 0;
    case Type::Integer:
        return std::get<std::int64_t>(v_);
    case Type::Real:
        return clampToInt64(std::get<double>(v_));
    case Type::String:
        return parseLenientInteger(std::get<std::string>(v_));
    default:
        return 0;
    }
}

double Value::doubleValue() const {
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(v_) ? 1.0 : 0.0;
    case Type::Integer:
        return static_cast<double>(std::get<std::int64_t>(v_));
    case Type::Real:
        return std::get<double>(v_);
    case Type::String: {
        const std::string& s = std::get<std::string>(v_);
        std::istringstream in(s);
        in.imbue(std::locale::classic());
        double d = 0;
        return (in >> d) ? d : 0.0;
    }
    default:
        return 0.0;
    }
}

std::string Value::stringValue() const {
    const std::string* s = string();
    return s ? *s : std::string();
}

const Value* Value::find(std::string_view key) const {
    const Dictionary* dict = dictionary();
    if (!dict) return nullptr;
    auto it = dict->find(key);
    return it == dict->end() ? nullptr : &it->second;
}

std::string describe(const Value& value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    switch (value.type()) {
    case Value::Type::Null:
        out << "null";
        break;
    case Value::Type::Bool:
        out << (value.boolValue() ? "YES" : "NO");
        break;
    case Value::Type::Integer:
        out << value.integerValue();
        break;
    case Value::Type::Real:
        out << value.doubleValue();
        break;
    case Value::Type::String:
        out << '"' << *value.string() << '"';
        break;
    case Value::Type::Data:
        out << "<" << value.data()->size() << " bytes>";
        break;
    case Value::Type::Date:
        out << "@" << value.date()->secondsSince1970;
        break;
    case Value::Type::Array: {
        out << '(';
        const char* sep = "";
        for (const Value& v : *value.array()) {
            out << sep << describe(v);
            sep = ", ";
        }
        out << ')';
        break;
    }
    case Value::Type::Dictionary: {
        out << '{';
        const char* sep = "";
        for (const auto& [k, v] : *value.dictionary()) {
            out << sep << k << " = " << describe(v);
            sep = "; ";
        }
        out << '}';
        break;
    }
    }
    return out.str();
}

std::ostream& operator<<(std::ostream& out, const Value& value) {
    return out << describe(value);
}

} // namespace vantle
