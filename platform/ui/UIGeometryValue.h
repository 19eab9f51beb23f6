#pragma once
// Geometry carried in property-list values (a notification's userInfo): a
// rectangle as {"x", "y", "width", "height"}, a point as {"x", "y"}.

#include <Value.h>
#include <VNGeometry.h>

#include <optional>

namespace vantle {

Value valueWithCGRect(CGRect rect);
std::optional<CGRect> CGRectFromValue(const Value& value);
Value valueWithCGPoint(CGPoint point);
std::optional<CGPoint> CGPointFromValue(const Value& value);

} // namespace vantle
