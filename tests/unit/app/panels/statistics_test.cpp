// The statistics column in both forms, the card over an average, and the
// statistics view, with the pack's own scripts and the fake engine.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/panels/statistics_column.h"
#include "app/panels/statistics_view.h"
#include "app/panels/window_card.h"
#include "resources/resource_manager.h"
#include "session/wca_statistics.h"
#include "support/panel_test_support.h"

namespace {

// Row r of the column is at y 370 + 20 r; its values are centred at x 607.
constexpr float kValueX = 607.0f;
float RowY(int row) { return 379.0f + 20.0f * static_cast<float>(row); }

class StatisticsTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        for (const char* script : {"res/resources", "res/tooltip/windowcard.res", "res/tooltip/notchestooltip.res",
                                   "res/tooltip/tooltip.res", "res/statistics/resources"})
            ServePackScript(script);
        // 10.00, 12.00, 11.00, 13.00 and 09.00 with a +2 (11.00).
        for (float t : {10.0f, 12.0f, 11.0f, 13.0f}) AddSolve(t);
        AddSolve(9.0f, FLAG_PLUS2);
        Recalculate();
        resources = std::make_unique<qvxResourceManager>("res/resources");
        column = std::make_unique<CStatisticsColumn>(resources->GetFontX("fntTimerSmall"),
                                                     resources->GetFontX("fntStatLabel"),
                                                     resources->GetSprite("sprStatsPanel"));
    }
    void TearDown() override {
        column.reset();
        view.reset();
        resources.reset();
        PanelTest::TearDown();
    }
    // Frames with the cursor resting at (x, y), as the screen runs them.
    void Rest(float x, float y, int frames = 10) {
        engine.cursorX = x;
        engine.cursorY = y;
        for (int i = 0; i < frames; ++i) {
            CNotchesTooltip::Instance()->Update(0.05f);
            CTooltip::Instance()->Update(0.05f);
            column->BeginFrame(0.05f);
            column->AfterInput(false);
        }
    }

    std::unique_ptr<qvxResourceManager> resources;
    std::unique_ptr<CStatisticsColumn> column;
    std::unique_ptr<CStatisticsView> view;
};

TEST_F(StatisticsTest, TheClassicFormKeepsTheArtsLabelsAndTheWcaFormWritesItsOwn) {
    // The +2 counts as 11.00 everywhere: best 10.00, worst 13.00, the
    // average of 5 and the ao5 (12 + 11 + 11) / 3, the mean 57 / 5.
    const char* const classic[] = {"10.00", "13.00", "11.33", "--:--.--", "--:--.--", "--:--.--", "11.40"};
    const char* const wca[][2] = {{"Best", "10.00"}, {"ao5", "11.33"},       {"ao12", "--:--.--"},
                                  {"ao100", "--:--.--"}, {"Best ao5", "11.33"}, {"Best ao12", "--:--.--"},
                                  {"Mean", "11.40"}};
    for (int row = 0; row < CStatisticsColumn::kRows; ++row) {
        EXPECT_EQ(column->Label(row), "") << row;
        EXPECT_EQ(column->Value(row), classic[row]) << row;
    }
    engine.ClearDrawn();
    column->Render();
    EXPECT_TRUE(QuadsOf("res/images/stats_panel.png").empty()) << "the classic column draws on the art as it is";

    column->SetWca(true);
    for (int row = 0; row < CStatisticsColumn::kRows; ++row) {
        EXPECT_EQ(column->Label(row), wca[row][0]) << row;
        EXPECT_EQ(column->Value(row), wca[row][1]) << row;
    }
    engine.ClearDrawn();
    column->Render();
    const std::vector<DrawnQuad> panel = QuadsOf("res/images/stats_panel.png");
    ASSERT_EQ(panel.size(), 1u);
    EXPECT_FLOAT_EQ(panel[0].centerX, 464.0f + 186.0f / 2);
}

TEST_F(StatisticsTest, HoveringAValueShowsWhatItCameFrom) {
    // Classic: the best and the worst value are solves.
    Rest(kValueX, RowY(0));
    EXPECT_EQ(CNotchesTooltip::Instance()->GetIndex(), 0);
    Rest(kValueX, RowY(1));
    EXPECT_EQ(CNotchesTooltip::Instance()->GetIndex(), 3);
    Rest(kValueX, RowY(2), 40);  // an average of the classic form has no card
    EXPECT_EQ(CNotchesTooltip::Instance()->GetIndex(), -1);
    EXPECT_EQ(column->GetWindowCard().GetTitle(), "");

    column->SetWca(true);
    Rest(kValueX, RowY(0), 40);
    EXPECT_EQ(CNotchesTooltip::Instance()->GetIndex(), 0);  // the best single's solve
    Rest(kValueX, RowY(1), 40);
    EXPECT_EQ(CNotchesTooltip::Instance()->GetIndex(), -1);
    EXPECT_EQ(column->GetWindowCard().GetTitle(), "ao5: 11.33");
    EXPECT_EQ(CTooltip::Instance()->GetText(), "") << "no hint while a card shows";

    // Resting on the panel away from the values: after a moment, how to see
    // everything.
    Rest(500.0f, 500.0f, 4);
    EXPECT_EQ(CTooltip::Instance()->GetText(), "") << "only once the pointer rests";
    Rest(500.0f, 500.0f, 20);
    EXPECT_EQ(CTooltip::Instance()->GetText(), "All statistics: click, or T");
}

TEST_F(StatisticsTest, TheAverageCardListsTheTimesWithTheTrimmedInParentheses) {
    CWindowCard card;
    const WcaValue ao5 = CProfileData::Instance()->GetWca().Summary().current[WCA_AO5];
    ASSERT_TRUE(ao5.IsTime());
    card.Show(WCA_AO5, ao5, "ao5");
    EXPECT_EQ(card.GetTitle(), "ao5: 11.33");
    const std::string& body = card.GetBody();
    EXPECT_NE(body.find("Solves 1\u20135, "), std::string::npos) << body;
    EXPECT_NE(body.find("(10.00)   12.00   11.00   (13.00)   11.00+"), std::string::npos) << body;

    // A thousand solves are described, not listed.
    for (int i = 0; i < 1000; ++i) AddSolve(10.0f + static_cast<float>(i % 7));
    Recalculate();
    const WcaValue ao1000 = CProfileData::Instance()->GetWca().Summary().best[WCA_AO1000];
    ASSERT_TRUE(ao1000.IsTime());
    card.Show(WCA_AO1000, ao1000, "Best ao1000");
    EXPECT_NE(card.GetBody().find("The 50 best and the 50 worst times are left out."), std::string::npos)
        << card.GetBody();
    EXPECT_LT(card.GetBody().size(), 200u);
}

TEST_F(StatisticsTest, TheViewShowsEveryWindowTheTimesSpreadAndTheTrends) {
    // Twelve more solves, two of them DNF next to each other.
    for (int i = 0; i < 12; ++i) AddSolve(20.0f + static_cast<float>(i), i == 6 || i == 7 ? FLAG_DNF : FLAG_NONE);
    Recalculate();
    view = std::make_unique<CStatisticsView>();
    view->Open("3x3x3");
    ASSERT_TRUE(view->IsOpen());
    const WcaSummary& summary = CProfileData::Instance()->GetWca().Summary();
    const std::vector<CStatisticsView::Row>& rows = view->GetRows();
    ASSERT_EQ(rows.size(), 11u);
    const char* const labels[] = {"single", "mo3", "ao5", "ao12", "ao50", "ao100", "ao1000",
                                  "Mean", "Deviation", "Solves", "DNF"};
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].label, labels[i]);
    EXPECT_EQ(rows[0].current, "31.00");
    EXPECT_EQ(rows[0].best, "10.00");
    EXPECT_EQ(rows[3].current, FormatWcaValue(summary.current[WCA_AO12]));
    EXPECT_EQ(rows[3].current, "DNF");  // two DNFs in twelve
    EXPECT_EQ(rows[4].current, "--:--.--");
    EXPECT_EQ(rows[9].current, "17");
    EXPECT_EQ(rows[10].current, "2");

    // Every time that is not DNF is in a bar.
    int barred = 0;
    for (int count : view->GetHistogram().bins) barred += count;
    EXPECT_EQ(barred, 15);
    EXPECT_EQ(view->GetHistogram().dnfs, 2);

    // The DNFs are solves 12 and 13 (index 11 and 12). ao5 is a line from
    // index 4 to 11, DNF while a window holds both, then a lone dot at 16;
    // ao12 is a lone dot at 11, DNF after it. Each legend has a line too.
    engine.ClearDrawn();
    view->Render();
    const size_t legend = 1;
    EXPECT_EQ(LinesOf(CStatisticsView::kAo5Colour).size(), 7u + legend);
    EXPECT_EQ(LinesOf(CStatisticsView::kAo12Colour).size(), 0u + legend);
}

}  // namespace
