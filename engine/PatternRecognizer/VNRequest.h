#pragma once
// One recognition request: the touch points of one word and the two tokens
// before it, as the typing controller hands them to the systems integrator.

#include <utility>
#include <vector>

#include "VNGeometry.h"
#include "VNUnicodeString.h"

struct VNRequest {
    VNRequest(const std::vector<CGPoint>& points, const VNUnicodeString& previous1,
              const VNUnicodeString& previous2, VNUnicodeString text, bool flag)
        : text(std::move(text)), firstPreviousToken(previous1), secondPreviousToken(previous2),
          flag(flag), points(points) {}

    VNUnicodeString text; // the characters as typed for this word
    // The two context tokens before the word, the second the nearer one;
    // empty when there is none.
    VNUnicodeString firstPreviousToken;
    VNUnicodeString secondPreviousToken;
    // Carried for callers; recognition neither fills nor reads them.
    std::vector<VNUnicodeString> reservedList1;
    std::vector<VNUnicodeString> reservedList2;
    bool flag = false;
    std::vector<CGPoint> points; // one per typed character, keyboard coordinates
};
