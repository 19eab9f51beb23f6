/*
 * Builds, combines and applies transforms as plain values. Concatenation applies its first
 * argument first, and the translate and scale helpers rely on that to put their step ahead of the
 * given transform.
 */
#pragma once
// A 2-D affine transform of points: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
// Views and layers take it about their anchor point.

#include <VNGeometry.h>

#include <cmath>

struct CGAffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    friend bool operator==(const CGAffineTransform&, const CGAffineTransform&) = default;
};

inline constexpr CGAffineTransform CGAffineTransformIdentity{};

inline CGAffineTransform CGAffineTransformMakeTranslation(double tx, double ty) {
    return {1, 0, 0, 1, tx, ty};
}
inline CGAffineTransform CGAffineTransformMakeScale(double sx, double sy) {
    return {sx, 0, 0, sy, 0, 0};
}
inline CGAffineTransform CGAffineTransformMakeRotation(double angle) {
    return {std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0};
}
// The comparison is exact: a computed rotation by a full turn is not the identity, since the sine
// of a rounded 2π is not quite zero.
inline bool CGAffineTransformIsIdentity(const CGAffineTransform& t) {
    return t == CGAffineTransformIdentity;
}
// t1 then t2.
inline CGAffineTransform CGAffineTransformConcat(const CGAffineTransform& t1,
                                                 const CGAffineTransform& t2) {
    return {t1.a * t2.a + t1.b * t2.c,          t1.a * t2.b + t1.b * t2.d,
            t1.c * t2.a + t1.d * t2.c,          t1.c * t2.b + t1.d * t2.d,
            t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}
inline CGAffineTransform CGAffineTransformTranslate(const CGAffineTransform& t, double tx,
                                                    double ty) {
    // The new step acts on a point before t does: with t scaling by 2, translating by (10, 0)
    // takes (1, 0) to (11, 0) and then to (22, 0).
    return CGAffineTransformConcat(CGAffineTransformMakeTranslation(tx, ty), t);
}
inline CGAffineTransform CGAffineTransformScale(const CGAffineTransform& t, double sx,
                                                double sy) {
    return CGAffineTransformConcat(CGAffineTransformMakeScale(sx, sy), t);
}
inline CGPoint CGPointApplyAffineTransform(CGPoint p, const CGAffineTransform& t) {
    return {t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}
// The smallest rectangle holding the transformed corners.
inline CGRect CGRectApplyAffineTransform(const CGRect& r, const CGAffineTransform& t) {
    // All four corners are needed, since a rotation can make any of them the extreme. A quarter
    // turn of a 10 by 20 rectangle at the origin gives x from -20 to 0 and y from 0 to 10, so 20
    // by 10 at (-20, 0), up to rounding.
    const CGPoint corners[] = {
        CGPointApplyAffineTransform({r.minX(), r.minY()}, t),
        CGPointApplyAffineTransform({r.maxX(), r.minY()}, t),
        CGPointApplyAffineTransform({r.minX(), r.maxY()}, t),
        CGPointApplyAffineTransform({r.maxX(), r.maxY()}, t)};
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const CGPoint& p : corners) {
        minX = std::fmin(minX, p.x);
        maxX = std::fmax(maxX, p.x);
        minY = std::fmin(minY, p.y);
        maxY = std::fmax(maxY, p.y);
    }
    return CGRectMake(minX, minY, maxX - minX, maxY - minY);
}
