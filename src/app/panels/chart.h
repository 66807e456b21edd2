// CChart: the line chart of the current puzzle's solve times on the timing
// screen. One point per solve, oldest on the left, time growing upwards, the
// slowest time of the session on the top edge and zero on the bottom edge.
// The wheel over the chart scrolls it by one solve; Shift with the wheel,
// anywhere, changes the spacing of the points. Hovering a point shows the
// time list tooltip for that solve; a right click asks for its menu.
//
// With trends on (wca statistics), the ao5 and ao12 of every solve in view
// are drawn as two more lines.
//
// CSpinLap owns one chart: it calls Refresh whenever the list of solves may
// have changed, and Update and Render once per frame.
#pragma once

#include <memory>

class QVX;
class qvxResourceManager;
class qvxGUIManager;
class qvxSprite;
class qvxFontX;
class CProfileData;
class CNotchesTooltip;
class CDialogConfirmation;
class CComments;

class CChart {
public:
    // The smallest horizontal distance between two points, in pixels.
    static constexpr float kMinSpacing = 0.1f;
    // A point is hovered when the cursor is closer than this, in pixels.
    static constexpr float kHoverRadius = 5.0f;

    // Loads "res/chart/resources" and ends with Refresh.
    CChart();
    virtual ~CChart();
    CChart(const CChart&) = delete;
    CChart& operator=(const CChart&) = delete;

    // Moves the view to the end of the current puzzle's list: the last solves,
    // as many as fit at the current spacing (21 at the starting one). The
    // spacing keeps its value.
    void Refresh();
    // After the newest solve is deleted: the view stays where the user put
    // it, pulled back only as far as it must so that it never starts past
    // the last full view. A view at the end therefore still ends with the
    // newest solve; one scrolled back is left alone.
    void KeepInRange();
    // Wheel input; nothing while the confirmation or comments dialog is open.
    void Update();
    // Once a frame, after every control and dialog has had the frame's input:
    // the point under the cursor shows its card, and a right click on it
    // asks for the solve's menu (not during a solve, nor under a dialog).
    void AfterInput();
    // The solve whose point the last AfterInput saw right-clicked; -1 for none.
    int RightClicked() const { return m_rightClicked; }
    // Draws the chart and marks the point AfterInput found under the cursor.
    void Render();
    void SetTrends(bool on) { m_trends = on; }
    bool GetTrends() const { return m_trends; }

private:
    // The time a solve is plotted at: +2 solves two seconds higher, a DNF at
    // its recorded time.
    float PlottedTime(int index) const;
    // False for an attempt without a solve time (an inspection that ran
    // out): it has no point on the line.
    bool HasTime(int index) const;
    // Screen row of solve `index`'s point.
    float PointYOf(int index, float scale) const;
    // The ao5 and ao12 lines of the solves in view.
    void RenderTrends(int count, float scale);
    // Height of the top line in seconds.
    float TopScale(int count) const;
    // Screen column of the i-th point from the left edge.
    float PointX(int i) const;
    // Screen row of a time on a chart whose top line is `scale` seconds.
    float PointY(float time, float scale) const;
    // Calls visit(index, x, y) for every point in view, left to right. The
    // walk stops at the end of the list or at the first point right of the
    // area, so only the solves on screen are ever read: a list of any length
    // costs the same per frame.
    template <typename Visit>
    void ForEachPointInView(int count, float scale, Visit visit) const;
    // How many points fit between the left and the right edge at the
    // current spacing: at least one.
    int PointsInView() const;
    // The largest first point that still fills the view: the newest solve
    // then sits at its right end.
    int LastFirstPoint() const;
    bool DialogOpen() const;

    QVX* m_engine;                 // own reference, released in the destructor
    int m_firstPoint = 0;          // index of the solve drawn leftmost
    int m_hovered = -1;            // index of the solve under the cursor this frame; -1: none
    int m_rightClicked = -1;       // index of the solve right-clicked this frame; -1: none
    bool m_trends = false;
    float m_verticalScale = 0.0f;  // pixels: the chart height
    float m_pointSpacing = 0.0f;   // pixels between neighbouring points
    std::unique_ptr<qvxResourceManager> m_resources;
    std::unique_ptr<qvxGUIManager> m_controls;  // no controls of its own; drawn every frame
    // Shared objects; not owned.
    CProfileData* m_data;
    CNotchesTooltip* m_tooltip;
    CDialogConfirmation* m_confirmation;
    CComments* m_comments;
    // Owned by m_resources; null when the pack lacks them.
    qvxSprite* m_dot = nullptr;
    qvxSprite* m_square = nullptr;
    qvxFontX* m_font = nullptr;
    // The chart area in screen pixels, from the layout rectangle "posChart".
    float m_x = 0.0f, m_y = 0.0f, m_width = 0.0f, m_height = 0.0f;
};
