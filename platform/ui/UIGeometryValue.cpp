/*
 * Converts rectangles and points to dictionaries of numbers and back. Reading is all or nothing:
 * one missing or non-numeric component gives an empty optional, never a partly filled shape.
 */
#include "UIGeometryValue.h"

namespace vantle {

namespace {
// Integers are accepted beside reals, so a dictionary holding x as 10 rather than 10.0 still
// reads; other kinds, such as strings, count as absent.
std::optional<double> number(const Value& dictionary, std::string_view key) {
    const Value* v = dictionary.find(key);
    if (!v || !(v->isInteger() || v->isReal())) return std::nullopt;
    return v->doubleValue();
}
} // namespace

Value valueWithCGRect(CGRect rect) {
    return Dictionary{{"x", rect.origin.x},
                      {"y", rect.origin.y},
                      {"width", rect.size.width},
                      {"height", rect.size.height}};
}

std::optional<CGRect> CGRectFromValue(const Value& value) {
    auto x = number(value, "x"), y = number(value, "y");
    auto w = number(value, "width"), h = number(value, "height");
    if (!x || !y || !w || !h) return std::nullopt;
    return CGRectMake(*x, *y, *w, *h);
}

Value valueWithCGPoint(CGPoint point) {
    return Dictionary{{"x", point.x}, {"y", point.y}};
}

std::optional<CGPoint> CGPointFromValue(const Value& value) {
    auto x = number(value, "x"), y = number(value, "y");
    if (!x || !y) return std::nullopt;
    return CGPointMake(*x, *y);
}

} // namespace vantle
