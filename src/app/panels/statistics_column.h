// CStatisticsColumn: the statistics beside the chart, in one of two forms.
// Classic: best, worst, the trimmed averages of 5, 10, 15 and 30 and the
// average, beside labels the background art carries; hovering the best or the
// worst value shows that solve's card. WCA: the figures cubers quote (best
// single, current ao5, ao12 and ao100, best ao5 and ao12, mean), their labels
// written by the program over a panel without the art's labels; hovering a
// value shows what it came from: a single's solve card, an average's card.
// A click on the column asks for the statistics view, and the pointer
// resting on it for a moment says so.
#pragma once

#include <memory>
#include <string>

#include "app/panels/window_card.h"

class QVX;
class qvxFontX;
class qvxSprite;
class CProfileData;
class CNotchesTooltip;
class CTooltip;

class CStatisticsColumn {
public:
    // Rows of either form, drawn 20 pixels apart from y 370.
    static constexpr int kRows = 7;

    // Not owned: the values' font, the labels' font and the panel without
    // labels (both used in the WCA form only); each may be null.
    CStatisticsColumn(qvxFontX* values, qvxFontX* labels, qvxSprite* plainPanel);
    ~CStatisticsColumn();
    CStatisticsColumn(const CStatisticsColumn&) = delete;
    CStatisticsColumn& operator=(const CStatisticsColumn&) = delete;

    void SetWca(bool wca) { m_wca = wca; }
    bool IsWca() const { return m_wca; }

    // Once a frame, before any request of the frame; dt in seconds.
    void BeginFrame(float dt);
    // With the screen's input, while no dialog is open: true when the column
    // was clicked.
    bool Clicked() const;
    // Once a frame, after every control and dialog has had the frame's
    // input (nothing while a dialog is open): the cards of the hovered value.
    void AfterInput(bool dialogOpen);
    void Render();
    // The average's card, drawn with the other cards, above the panels.
    void RenderCards();

    // What row `row` (0 .. kRows - 1) shows.
    std::string Label(int row) const;
    std::string Value(int row) const;
    const CWindowCard& GetWindowCard() const { return *m_windowCard; }
    // Nothing runs without input: the average's card does not fade, and the
    // pointer is not resting on the panel on its way to the hint (the rest
    // is counted in frames).
    bool IsSettled() const;

private:
    // The row under the cursor, -1 for none.
    int HoveredRow() const;
    bool CursorOnPanel() const;

    QVX* m_engine;  // own reference, released in the destructor
    CProfileData* m_data;         // shared; not owned
    CNotchesTooltip* m_solveCard;  // shared; not owned
    CTooltip* m_tooltip;          // shared; not owned
    std::unique_ptr<CWindowCard> m_windowCard;
    qvxFontX* m_values;
    qvxFontX* m_labels;
    qvxSprite* m_plainPanel;
    bool m_wca = false;
    float m_lastX = -1.0f, m_lastY = -1.0f;  // the pointer at the last frame
    float m_restSeconds = 0.0f;              // how long it has rested on the panel
};
