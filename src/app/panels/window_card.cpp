/*
 * Shows a card describing the solves behind one WCA average, drawn beside the pointer and faded in
 * and out. Show is meant to be called each frame while a value is hovered: it renews the fade and
 * takes the cursor position. It calls Describe only when the window, first solve or sum differ, so
 * the text is built once per value. Describe writes a title and a body listing the window's times,
 * with the trimmed ones in parentheses. Update clears that text once m_fade.Update returns true,
 * and Render draws the card as three slices of one sprite, the middle one stretched to fit the
 * text.
 */
#include "app/panels/window_card.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "engine/core/qvx.h"
#include "helpers/qvxSprite.h"
#include "helpers/qvxxFont/qvxFontX.h"
#include "helpers/text_align.h"
#include "resources/resource_manager.h"
#include "session/human_time.h"
#include "session/profile_data.h"
#include "session/wca_statistics.h"

namespace {

constexpr const char* kScript = "res/tooltip/windowcard.res";
constexpr float kEdge = 20.0f;         // the card's top and bottom pieces, as drawn
constexpr float kBelowCursor = 10.0f;
constexpr float kTitleGap = 6.0f;      // between the title and the body
constexpr int kMostListed = 100;       // longer windows are described, not listed
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr const char* kDatePattern = "%d.%m.%Y %H:%M";

// Wraps the solve's milliseconds in a one-solve time value, so singles read like the averages; a
// +2 solve gets a trailing "+".
std::string SolveText(const Notch& notch) {
    const int64_t ms = WcaSolveMs(notch);
    if (ms < 0) return "DNF";
    WcaValue single;
    single.kind = WcaValue::Kind::Time;
    single.sumMs = ms;
    single.sumCentis = ms / 10;
    single.counted = 1;
    return FormatWcaValue(single) + (notch.flag == FLAG_PLUS2 ? "+" : "");
}

}  // namespace

CWindowCard::CWindowCard()
    : m_engine(Engine_Acquire()), m_resources(std::make_unique<qvxResourceManager>(kScript)) {
    m_card = WidgetSprite(*m_resources, kScript, "sprCard");
    m_titleFont = WidgetFont(*m_resources, kScript, "fntTitle");
    m_timesFont = WidgetFont(*m_resources, kScript, "fntTimes");
    m_text = WidgetLayoutBox(*m_resources, kScript, "posText");
    // The card is sliced only when it is taller than 40 pixels. A 120-pixel card gives a top from
    // 0 to 20, a middle from 20 to 100 and a bottom from 100 to 120. Otherwise m_top stays null
    // and Render draws nothing.
    if (m_card && m_card->GetHeight() > 2 * kEdge) {
        const float width = m_card->GetWidth(), height = m_card->GetHeight();
        m_top = std::make_unique<qvxSprite>(*m_card);
        m_top->SetTextureRect(0.0f, 0.0f, width, kEdge);
        m_middle = std::make_unique<qvxSprite>(*m_card);
        m_middle->SetTextureRect(0.0f, kEdge, width, height - 2 * kEdge);
        m_bottom = std::make_unique<qvxSprite>(*m_card);
        m_bottom->SetTextureRect(0.0f, height - kEdge, width, kEdge);
    }
}

// The slices are copies of a sprite owned by m_resources and are released before it; the engine
// reference is given back last.
CWindowCard::~CWindowCard() {
    m_top.reset();
    m_middle.reset();
    m_bottom.reset();
    m_resources.reset();
    m_engine->Engine_Release();
}

void CWindowCard::Show(int window, const WcaValue& value, const std::string& label) {
    CProfileData* data = CProfileData::Instance();
    if (data->IsSolving() || value.first < 0 || window < 0 || window >= WCA_WINDOW_COUNT) return;
    m_fade.Request();
    // Fading out, the card stays where it was instead of following the pointer away.
    m_engine->Input_GetCursor(&m_cursorX, &m_cursorY);
    // After a fade-out m_title is empty, so the same value is described again on its next hover.
    if (window != m_window || value.first != m_first || value.sumMs != m_sumMs || m_title.empty())
        Describe(window, value, label);
}

void CWindowCard::Describe(int window, const WcaValue& value, const std::string& label) {
    m_window = window;
    m_first = value.first;
    m_sumMs = value.sumMs;
    m_title = label + ": " + FormatWcaValue(value);
    m_body.clear();
    const PuzzleSession* session = CProfileData::Instance()->GetSession();
    // If the session does not hold every solve of the window, the body stays empty and only the
    // title shows.
    const int size = kWcaWindowSizes[static_cast<size_t>(window)];
    if (!session || value.first + size > static_cast<int>(session->notches.size())) return;
    const Notch* notches = session->notches.data() + value.first;

    CHumanTime human;
    // Solve numbers are 1-based: a window starting at index 0 with size 5 reads "Solves 1–5".
    m_body = "Solves " + std::to_string(value.first + 1) + "\u2013" + std::to_string(value.first + size) + ", " +
             human.FormatDate(static_cast<std::time_t>(notches[0].date), kDatePattern) + " to " +
             human.FormatDate(static_cast<std::time_t>(notches[size - 1].date), kDatePattern) + "\n";

    const int trimmed = WcaTrimmed(window);
    // Windows of more than 100 solves get one sentence instead of a list of times.
    if (size > kMostListed) {
        m_body += "The " + std::to_string(trimmed) + " best and the " + std::to_string(trimmed) +
                  " worst times are left out.";
        return;
    }
    // The order the average ranks them in: by value, a DNF last, the earlier
    // of equal times first.
    std::vector<int> order(static_cast<size_t>(size));
    std::iota(order.begin(), order.end(), 0);
    // A DNF ranks as INT64_MAX, after every time, and stable_sort keeps equal ranks in solve
    // order.
    auto rank = [notches](int i) {
        const int64_t ms = WcaSolveMs(notches[i]);
        return ms < 0 ? INT64_MAX : ms;
    };
    std::stable_sort(order.begin(), order.end(), [&rank](int a, int b) { return rank(a) < rank(b); });
    std::vector<bool> left(static_cast<size_t>(size), false);
    // Marks the first `trimmed` and last `trimmed` places of the ranking. With trimmed 1 and times
    // 12, DNF, 10, 11, 13, the order is 2, 3, 0, 4, 1, so solves 2 and 1 are bracketed.
    for (int k = 0; k < trimmed; ++k) {
        left[static_cast<size_t>(order[static_cast<size_t>(k)])] = true;
        left[static_cast<size_t>(order[static_cast<size_t>(size - 1 - k)])] = true;
    }
    for (int i = 0; i < size; ++i) {
        const std::string text = SolveText(notches[i]);
        m_body += left[static_cast<size_t>(i)] ? "(" + text + ")" : text;
        if (i + 1 < size) m_body += "   ";
    }
}

void CWindowCard::Update(float dt) {
    // Clearing the text and resetting the remembered window makes Render stop, and the next Show
    // describes the value afresh.
    if (m_fade.Update(dt)) {
        m_title.clear();
        m_body.clear();
        m_window = m_first = -1;
    }
}

void CWindowCard::Render() {
    if (m_title.empty() || !m_top || !m_titleFont || !m_timesFont) return;
    const float titleHeight = m_titleFont->GetBoxHeight(0.0f, 0.0f, m_text.width, ALIGN_LEFT, m_title.c_str());
    const float bodyHeight = m_timesFont->GetBoxHeight(0.0f, 0.0f, m_text.width, ALIGN_LEFT, m_body.c_str());
    const float width = m_top->GetWidth();
    // The height fits the wrapped title and body between top and bottom margins of m_text.y each,
    // and is never less than the two fixed edges (40 pixels).
    const float height = std::max(2 * m_text.y + titleHeight + kTitleGap + bodyHeight, 2 * kEdge);

    float x = m_cursorX, y = m_cursorY;
    x -= width;  // the column sits at the right: the card opens to the left
    y += kBelowCursor;
    // KeepTooltipOnScreen may move the position so the whole card fits.
    KeepTooltipOnScreen(&x, &y, width, height);

    // The fade's alpha goes into the top byte. The slices are tinted white at that alpha, and the
    // fonts keep their own colour but take the alpha.
    const uint32_t alpha = static_cast<uint32_t>(static_cast<int>(GetAlpha())) << 24;
    for (qvxSprite* piece : {m_top.get(), m_middle.get(), m_bottom.get()}) piece->SetColor(alpha | kWhite);
    m_top->RenderStretched(x, y, x + width, y + kEdge);
    m_middle->RenderStretched(x, y + kEdge, x + width, y + height - kEdge);
    m_bottom->RenderStretched(x, y + height - kEdge, x + width, y + height);

    m_titleFont->SetColor(alpha | (m_titleFont->GetColor() & 0xFFFFFF));
    m_titleFont->RenderBox(x + m_text.x, y + m_text.y, m_text.width, titleHeight, ALIGN_LEFT, m_title.c_str());
    m_timesFont->SetColor(alpha | (m_timesFont->GetColor() & 0xFFFFFF));
    m_timesFont->RenderBox(x + m_text.x, y + m_text.y + titleHeight + kTitleGap, m_text.width, bodyHeight, ALIGN_LEFT,
                           m_body.c_str());
}
