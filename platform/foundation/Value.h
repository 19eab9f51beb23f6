#pragma once
// A property-list value: what the system's settings, shared files and
// notifications carry. Dictionaries keep their keys sorted, so every
// serialisation of the same content is byte for byte the same.

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantle {

class Value;

using Array = std::vector<Value>;
using Dictionary = std::map<std::string, Value, std::less<>>;
using Data = std::vector<std::uint8_t>;

// A moment in time, seconds since 1970-01-01 UTC.
struct Date {
    double secondsSince1970 = 0;
    friend bool operator==(const Date&, const Date&) = default;
};

class Value {
public:
    enum class Type { Null, Bool, Integer, Real, String, Data, Date, Array, Dictionary };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(unsigned i) : v_(static_cast<std::int64_t>(i)) {}
    Value(unsigned long i);
    Value(unsigned long long i);
    Value(double d) : v_(d) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(vantle::Data d) : v_(std::move(d)) {}
    Value(vantle::Date d) : v_(d) {}
    Value(vantle::Array a) : v_(std::move(a)) {}
    Value(vantle::Dictionary d) : v_(std::move(d)) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    bool isNumber() const { return isBool() || isInteger() || isReal(); }
    bool isString() const { return type() == Type::String; }
    bool isData() const { return type() == Type::Data; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }

    // Typed access: null when the value holds another type.
    const std::string* string() const { return std::get_if<std::string>(&v_); }
    const vantle::Data* data() const { return std::get_if<vantle::Data>(&v_); }
    const vantle::Date* date() const { return std::get_if<vantle::Date>(&v_); }
    const vantle::Array* array() const { return std::get_if<vantle::Array>(&v_); }
    vantle::Array* array() { return std::get_if<vantle::Array>(&v_); }
    const vantle::Dictionary* dictionary() const { return std::get_if<vantle::Dictionary>(&v_); }
    vantle::Dictionary* dictionary() { return std::get_if<vantle::Dictionary>(&v_); }

    // Number semantics as settings readers expect them: numbers convert,
    // texts are read leniently ("12abc" is 12, "YES" is true), anything
    // else is NO / 0.
    bool boolValue() const;
    std::int64_t integerValue() const;
    double doubleValue() const;

    // The text, or empty for a value of another type.
    std::string stringValue() const;

    // Dictionary member lookup; null when this is no dictionary or the key is absent.
    const Value* find(std::string_view key) const;

    friend bool operator==(const Value&, const Value&) = default;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, vantle::Data,
                 vantle::Date, vantle::Array, vantle::Dictionary>
        v_;
};

// Parses a decimal integer the lenient way: leading white space, an optional
// sign, then digits up to the first non-digit; 0 when there are none.
// Saturates instead of overflowing.
std::int64_t parseLenientInteger(std::string_view text);

// A short description for logs and test failures (not a serialisation).
std::string describe(const Value& value);
std::ostream& operator<<(std::ostream& out, const Value& value);

} // namespace vantle
