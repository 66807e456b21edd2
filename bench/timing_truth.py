#!/usr/bin/python3
"""Timing truth: how far a recorded solve is from the interval a person gave.

Runs the real program under a private Xvfb and makes solves of known length:
space pressed (inspection), space pressed and released (the solve starts at
the release), then after a measured pause a key stops the solve. Two ways of
stopping are interleaved, solve by solve:

- "60 ms taps": the stopping key is held 60 ms, as a person taps;
- "instant taps": pressed and released back to back, as the fastest finger
  or a loaded machine delivers them.

Keys go through the X server's XTEST extension, the way xdotool sends them
(see lvbench.KeySender; --sender xdotool uses xdotool itself). The error of a
solve is the time in the profile minus the interval between the release and
the key press as measured by the sender. A stop that the program did not see
(no new solve in the profile within 2 s) is counted as missed and ended with a
second, held key; its time is left out of the error figures. The lengths are
interleaved so that a drift of the machine's load does not pose as a
dependence on length.

    /usr/bin/python3 bench/timing_truth.py [build-bench] [--per-length 4] [--sender xtest|xdotool]
        [--lengths 0.5,1,2,4,8,60] [--styles tap60,instant]
"""

import time

import lvbench

LENGTHS = (0.5, 1.0, 2.0, 4.0, 8.0, 60.0)
STYLES = {"tap60": ("60 ms taps", 0.06), "instant": ("instant taps", 0.0)}
KEY = "3X3X3"


def recorded_times(program):
    return [n[1] for n in lvbench.profile_notches(program.app.read("spinlap.profile"), KEY)]


def wait_recorded(program, count_before, timeout):
    """The profile's times once it holds more than count_before solves, else None."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            times = recorded_times(program)
        except (FileNotFoundError, ValueError):
            times = []
        if len(times) > count_before:
            return times
        time.sleep(0.05)
    return None


def one_solve(program, seconds, hold, count_before):
    """One solve; returns (sent ms, recorded ms or None when the stop was missed)."""
    send = program.sender
    # The keys around the measured interval are held 250 ms, so that a program
    # that loses quick taps still gets into and out of every solve.
    send.key("space", hold=0.25)            # scramble -> inspection
    time.sleep(0.3)
    send.send("keydown space")              # inspection -> ready
    time.sleep(0.2)
    released = send.send("keyup space")     # ready -> running
    bracket = send.last_bracket_ms
    lvbench.sleep_until(released + seconds)
    pressed = send.send("keydown a")        # running -> done
    bracket = max(bracket, send.last_bracket_ms)
    if hold > 0:
        lvbench.sleep_until(pressed + hold)
    send.send("keyup a")
    # The profile is saved after every stop; wait for this solve to be in it.
    times = wait_recorded(program, count_before, 2.0)
    recorded = times[-1] * 1000.0 if times else None
    # A missed stop: end the solve for real with a long press (a frame can
    # take 100 ms on a loaded machine, and a program that loses quick taps
    # would lose a short one too).
    for _ in range(3):
        if times is not None:
            break
        send.key("b", hold=0.5)
        times = wait_recorded(program, count_before, 3.0)
    if times is None:
        # Not even started (a loaded machine can stall the program for a
        # second): "s" gives a new scramble whatever the state.
        send.key("s", hold=0.5)
    send.key("space", hold=0.25)            # done -> a new scramble
    time.sleep(0.3)
    return (pressed - released) * 1000.0, recorded, times is not None, bracket


def slope(xs, ys):
    mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
    sxx = sum((x - mx) ** 2 for x in xs)
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sxx if sxx else 0.0


def summary(solves):
    """Figures of one series: the recorded solves' errors and the missed stops."""
    seen = [s for s in solves if s["error_ms"] is not None]
    errors = [s["error_ms"] for s in seen]
    out = {"sent": len(solves), "recorded": len(seen)}
    if errors:
        out.update({"mean_ms": round(sum(errors) / len(errors), 3),
                    "median_ms": round(lvbench.median(errors), 3),
                    "min_ms": round(min(errors), 3), "max_ms": round(max(errors), 3),
                    "abs_p95_ms": round(lvbench.percentile([abs(e) for e in errors], 95), 3),
                    "abs_max_ms": round(max(abs(e) for e in errors), 3),
                    "share_within_20ms": round(sum(1 for e in errors if abs(e) <= 20.0) / len(errors), 3),
                    "slope_ms_per_s": round(slope([s["length_s"] for s in seen], errors), 4)})
    return out


def main():
    args = lvbench.parse_args(__doc__, per_length=(int, 4, "solves of each length and style (default 4)"),
                              sender=(str, "xtest", "xtest (default) or xdotool: how keys are sent"),
                              lengths=(str, ",".join(str(v) for v in LENGTHS), "solve lengths in seconds"),
                              styles=(str, ",".join(STYLES), "ways of stopping: tap60, instant"))
    lengths = [float(v) for v in args.lengths.split(",")]
    styles = [s for s in args.styles.split(",") if s]
    for style in styles:
        if style not in STYLES:
            raise SystemExit(f"unknown style {style!r}")
    results = {"machine": lvbench.machine(), "sender": args.sender, "solves": []}
    with lvbench.Program(args.build_dir, sender=args.sender) as program:
        program.start()
        program.sender.key("3")  # the 3x3x3, whatever the last run left selected
        time.sleep(0.3)
        count = 0
        for _ in range(args.per_length):
            for seconds in lengths:
                for style in styles:
                    sent_ms, recorded_ms, added, bracket = one_solve(program, seconds, STYLES[style][1], count)
                    count += 1 if added else 0
                    error = None if recorded_ms is None else recorded_ms - sent_ms
                    results["solves"].append({"style": style, "length_s": seconds, "sent_ms": round(sent_ms, 3),
                                              "recorded_ms": None if recorded_ms is None else round(recorded_ms, 3),
                                              "error_ms": None if error is None else round(error, 3),
                                              "sender_bracket_ms": round(bracket, 3), "load": lvbench.load()})
                    shown = "stop MISSED" if error is None else f"recorded {recorded_ms:10.3f} ms  error {error:+7.3f} ms"
                    print(f"{STYLES[style][0]:>12}  {seconds:5.1f} s  sent {sent_ms:10.3f} ms  {shown}"
                          f"  (sender bracket {bracket:.2f} ms)", flush=True)
        results["sender_widest_bracket_ms"] = round(program.sender.widest_bracket_ms, 3)
        program.stop()

    results["load_at_end"] = lvbench.load()
    results["series"] = {}
    # On a loaded machine the sender itself can be held up between sending a
    # key and reading the clock; its bracket says by how much at most. The
    # "sure" figures keep the solves whose two brackets were under 1 ms.
    results["series_sure"] = {style: summary([s for s in results["solves"] if s["style"] == style
                                              and s["sender_bracket_ms"] < 1.0]) for style in styles}
    rows = []
    for style in styles:
        solves = [s for s in results["solves"] if s["style"] == style]
        series = summary(solves)
        series["per_length"] = {str(seconds): summary([s for s in solves if s["length_s"] == seconds])
                                for seconds in lengths}
        results["series"][style] = series
        for seconds in lengths:
            f = series["per_length"][str(seconds)]
            if "mean_ms" in f:
                rows.append((STYLES[style][0], f"{seconds} s", f"{f['recorded']}/{f['sent']}", f"{f['mean_ms']:+.2f}",
                             f"{f['median_ms']:+.2f}", f"{f['min_ms']:+.2f}", f"{f['max_ms']:+.2f}"))
            else:
                rows.append((STYLES[style][0], f"{seconds} s", f"0/{f['sent']}", "", "", "", ""))
    print()
    lvbench.print_table(rows, ["stop", "length", "recorded", "mean ms", "median ms", "min ms", "max ms"])
    for style in styles:
        a = results["series"][style]
        if "mean_ms" not in a:
            print(f"{STYLES[style][0]}: no stop seen of {a['sent']}")
            continue
        print(f"{STYLES[style][0]}: {a['recorded']} of {a['sent']} stops seen; mean {a['mean_ms']:+.2f} ms, "
              f"|error| p95 {a['abs_p95_ms']:.2f} ms, max {a['abs_max_ms']:.2f} ms, "
              f"{a['share_within_20ms'] * 100:.0f}% within 20 ms, slope {a['slope_ms_per_s']:+.4f} ms per s")
    for style in styles:
        a = results["series_sure"][style]
        if "mean_ms" in a:
            print(f"{STYLES[style][0]}, sender brackets under 1 ms: {a['recorded']} of {a['sent']} seen; "
                  f"mean {a['mean_ms']:+.2f} ms, |error| p95 {a['abs_p95_ms']:.2f} ms, max {a['abs_max_ms']:.2f} ms")
    print(f"sender bracket at most {results['sender_widest_bracket_ms']:.2f} ms; "
          f"load {results['machine']['load_at_start']} at start, {results['load_at_end']} at end")
    lvbench.write_results(args.build_dir, "timing_truth" if args.sender == "xtest" else "timing_truth_" + args.sender,
                          results)


if __name__ == "__main__":
    main()
