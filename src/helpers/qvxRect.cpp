/*
 * Implements the rectangle's updates and tests. A clean rectangle takes the next Encapsulate point
 * as its whole extent, and both Set and any added point mark it as in use.
 */
#include "helpers/qvxRect.h"

#include <cmath>

void qvxRect::Set(float left, float top, float right, float bottom) {
    x1 = left;
    y1 = top;
    x2 = right;
    y2 = bottom;
    m_clean = false;
}

void qvxRect::Encapsulate(float x, float y) {
    if (m_clean) {
        x1 = x2 = x;
        y1 = y2 = y;
        m_clean = false;
        return;
    }
    // Each bound widens on its own: adding (1, 5) and then (3, 2) gives x from 1 to 3 and y from 2
    // to 5.
    if (x < x1) x1 = x;
    if (x > x2) x2 = x;
    if (y < y1) y1 = y;
    if (y > y2) y2 = y;
}

bool qvxRect::TestPoint(float x, float y) const {
    return x >= x1 && x < x2 && y >= y1 && y < y2;
}

bool qvxRect::Intersect(const qvxRect& o) const {
    // Twice the distance of the centres against the sum of the sizes.
    return std::fabs(x1 + x2 - o.x1 - o.x2) < (x2 - x1) + (o.x2 - o.x1) &&
           std::fabs(y1 + y2 - o.y1 - o.y2) < (y2 - y1) + (o.y2 - o.y1);
}
