"""Statistics of a prepared session: the program loads a profile with known
times, penalties and ties, and its exported page must show exactly what an
independent calculation gives."""

import os
import random
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
from lapvane import SHORT_NAMES, Lapvane, Scenarios, main, mean_brightness, profile_text, wait_for  # noqa: E402
from session_model import (FLAG_DNF, FLAG_NONE, FLAG_PLUS2, export_file_name, export_page,  # noqa: E402
                           page_statistics, wca_page_statistics)

DAY = 86400
SESSION_START = 1767225600  # 01.01.2026 00:00 UTC: the earliest solve below


def notch(date, time_text, flag=FLAG_NONE, scramble="R U R' U'", comment=""):
    return (date, time_text, flag, scramble, comment)


def long_session(seed, count, dnf_at, plus2_at, first_date):
    """`count` solves of 8 to 25 s with two decimals; DNFs and +2 where
    asked (indexes from the end when negative); one tie for the best and one
    for the worst time."""
    rng = random.Random(seed)
    times = [f"{rng.uniform(8, 25):.2f}" for _ in range(count)]
    times[3] = times[count - 7] = "7.77"     # tied best
    times[5] = times[count - 9] = "26.5"     # tied worst
    flags = [FLAG_NONE] * count
    for i in dnf_at:
        flags[i] = FLAG_DNF
    for i in plus2_at:
        flags[i] = FLAG_PLUS2
    return [notch(first_date + 61 * i, t, f, scramble=f"scramble {i}") for i, (t, f) in enumerate(zip(times, flags))]


SESSION = {
    # Worked examples with their known answers (checked literally below).
    0: [notch(SESSION_START + DAY + i, t) for i, t in enumerate(["10", "11", "12", "13", "14"])],
    2: [notch(SESSION_START + DAY, "10"), notch(SESSION_START + DAY, "11"),
        notch(SESSION_START + DAY, "12", FLAG_DNF), notch(SESSION_START + DAY, "13"),
        notch(SESSION_START + DAY, "14")],
    3: [notch(SESSION_START + DAY, t, f) for t, f in
        [("10", 0), ("11", FLAG_DNF), ("12", 0), ("13", FLAG_DNF), ("14", 0)]],
    5: [notch(SESSION_START + 2 * DAY, "75.5"), notch(SESSION_START + 2 * DAY, "4500", FLAG_PLUS2),
        notch(SESSION_START + 2 * DAY, "12.999")],
    # Whole hundredths whose floats lie just below them; "9.870" as timers
    # that keep milliseconds write it.
    4: [notch(SESSION_START + 2 * DAY + i, t) for i, t in enumerate(["3.8", "4.6", "5.7", "9.87", "9.870"])],
    6: [notch(SESSION_START + 3 * DAY, t, FLAG_DNF) for t in ("20", "21", "22")],
    7: [notch(SESSION_START + 3 * DAY, "12.5", FLAG_PLUS2, comment="a <b>bold</b> & \"quoted\" one")],
    10: [notch(SESSION_START + 3 * DAY, "9.5", FLAG_DNF)],
    # Long sessions: every window filled; one with two DNFs among its last 30
    # (so that average stays unavailable) and one DNF among the last 5, 10
    # and 15; the other with +2 solves tying plain ones.
    1: long_session(11, 34, dnf_at=[6, 31], plus2_at=[2, 10, 20, 33], first_date=SESSION_START + 3600),
    # The earliest solve of the session is this puzzle's first.
    9: long_session(29, 31, dnf_at=[], plus2_at=[0, 1, 15, 29], first_date=SESSION_START),
}


class Statistics(Scenarios):
    def scenario_exported_statistics_match_an_independent_calculation(self):
        with Lapvane(self.build_dir) as app:
            app.write("spinlap.profile", profile_text(SESSION))
            app.start()
            name, page = app.export()
            assert app.stop() == 0

            # The session started with its earliest solve, not with this run.
            assert name == export_file_name(SESSION_START) == "session-2026.01.01-0000.html", name
            assert f"Session saved to: {app.data_file(name)}\n" in app.stdout, app.stdout
            expected = export_page(SESSION_START, SESSION)
            if page != expected:
                got, want = page_statistics(page), page_statistics(expected)
                for puzzle in want:
                    assert got.get(puzzle) == want[puzzle], (puzzle, got.get(puzzle), want[puzzle])
                assert page == expected, (page, expected)

            # The worked examples, with the values a person computes by hand.
            stats = page_statistics(page)
            assert set(stats) == {SHORT_NAMES[i] for i in SESSION}, stats.keys()
            assert stats["2x2x2"] == {"Best time": "10.00", "Worst time": "14.00", "Average overall": "12.00",
                                      "Average 5": "12.00", "Average 10": "--:--.--", "Average 15": "--:--.--",
                                      "Average 30": "--:--.--"}, stats["2x2x2"]
            # A DNF with 12 s recorded counts as 12 in the average of 5 and
            # is left out of the overall average and the best time.
            assert stats["4x4x4"]["Average 5"] == "12.00" and stats["4x4x4"]["Average overall"] == "12.00"
            assert stats["5x5x5"]["Average 5"] == "--:--.--"  # two DNFs
            assert stats["Pyraminx"]["Best time"] == "14.50"  # 12.5 with +2
            assert all(value == "--:--.--" for value in stats["Square-1"].values()), stats["Square-1"]
            assert all(value == "--:--.--" for value in stats["Mega"].values()), stats["Mega"]
            # Minutes, no hours; digits are cut, never rounded up.
            assert stats["7x7x7"]["Worst time"] == "75:02.00" and stats["7x7x7"]["Best time"] == "12.99"
            assert "<td>01:15.50</td>" in page and "<td>75:00.00</td><td>+2</td>" in page
            assert "a &lt;b&gt;bold&lt;/b&gt; &amp; &quot;quoted&quot; one" in page
            # A time shows the digits it was recorded with, not one hundredth
            # less because its float lies just below them.
            six = page[page.index("<h3 align=center>6x6x6</h3>"):page.index("<h3 align=center>7x7x7</h3>")]
            shown = re.findall(r"<td>(\d\d\.\d\d)</td>", six)
            assert shown == ["03.80", "04.60", "05.70", "09.87", "09.87"], six
            assert stats["6x6x6"]["Best time"] == "03.80" and stats["6x6x6"]["Worst time"] == "09.87"

    def scenario_a_page_exported_with_wca_statistics_lists_what_the_rules_give(self):
        # Every puzzle of the session, and a long one where ao50 and ao100
        # fill, with DNFs up to and past what ao100 leaves out.
        session = dict(SESSION)
        session[8] = long_session(41, 130, dnf_at=[3, 40, 60, 70, 80, 90, 100, 110], plus2_at=[5, 50, 129],
                                  first_date=SESSION_START + 7200)
        with Lapvane(self.build_dir) as app:
            app.write("spinlap.profile", profile_text(session))
            app.write("spinlap.ini", "[general]\nstatistics = wca\n")
            app.start()
            _, page = app.export()
            assert app.stop() == 0
        got = page_statistics(page)
        for index, notches in session.items():
            want = wca_page_statistics(notches)
            assert got[SHORT_NAMES[index]] == want, (SHORT_NAMES[index], got[SHORT_NAMES[index]], want)
        # The worked example: 10 to 14 s, the ao5 without 10 and 14.
        assert got["2x2x2"]["Current ao5"] == "12.00" and got["2x2x2"]["Best single"] == "10.00"
        assert got["Master Pyramorphinx"]["Current ao100"] == "DNF"  # seven DNFs in it, five left out

    def scenario_the_statistics_view_opens_with_t_or_a_click_and_closes_with_escape(self):
        with Lapvane(self.build_dir) as app:
            app.write("spinlap.profile", profile_text(SESSION))
            app.write("spinlap.ini", "[general]\nlast_puzzle_type = 1\nstatistics = wca\n")
            app.start()
            app.point(420, 300)
            baseline = app.window_image()
            # The view covers the screen but for a band at the top, which its
            # dimmer darkens.
            band = (0, 0, 800, 28)

            def wait_view(shown):
                wait_for(lambda: (mean_brightness(app.window_image(), band) < 0.6 * mean_brightness(baseline, band))
                         == shown, timeout=10, what="the view to " + ("open" if shown else "close"))
            app.key("t")
            wait_view(True)
            app.key("Escape")
            wait_view(False)
            # A click on the statistics column opens it too.
            app.click(520, 500)
            wait_view(True)
            app.key("t")
            wait_view(False)
            assert app.stop() == 0


if __name__ == "__main__":
    main(Statistics)
