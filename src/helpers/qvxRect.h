// qvxRect: an axis-aligned rectangle for bounding boxes and hit tests.
#pragma once

class qvxRect {
public:
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;

    qvxRect() = default;  // clean: no point added yet
    qvxRect(float left, float top, float right, float bottom)
        : x1(left), y1(top), x2(right), y2(bottom), m_clean(false) {}

    void Clear() { m_clean = true; }
    bool IsClean() const { return m_clean; }
    void Set(float left, float top, float right, float bottom);
    // The first point after Clear sets the box to that point; later points widen it.
    void Encapsulate(float x, float y);
    // Half-open: the left and top edges are inside, the right and bottom ones are not.
    bool TestPoint(float x, float y) const;
    // Overlap of the interiors: rectangles that only touch do not intersect.
    bool Intersect(const qvxRect& other) const;

private:
    bool m_clean = true;
};
