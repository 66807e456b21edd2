#!/usr/bin/python3
"""Timing truth: how far a recorded solve is from the interval a person gave.

Runs the real program under a private Xvfb and makes solves of known length:
space pressed (inspection), space pressed and released (the solve starts at
the release), then after a measured pause of 0.5 s, 2 s, 10 s or 60 s a key
(the solve stops). Keys go through the X server's XTEST extension, the
way xdotool sends them (see lvbench.KeySender; --sender xdotool uses
xdotool itself). The error of a solve is the time in the profile minus the
interval between the release and the key press as measured by the sender.
The lengths are interleaved so that a drift of the machine's load does not
pose as a dependence on length.

    /usr/bin/python3 bench/timing_truth.py [build-bench] [--per-length 6] [--sender xtest|xdotool]
"""

import time

import lvbench

LENGTHS = (0.5, 2.0, 10.0, 60.0)
KEY = "3X3X3"


def recorded_times(program):
    return [n[1] for n in lvbench.profile_notches(program.app.read("spinlap.profile"), KEY)]


def one_solve(program, seconds, count_before):
    send = program.sender
    send.key("space")                       # scramble -> inspection
    time.sleep(0.3)
    send.send("keydown space")              # inspection -> ready
    time.sleep(0.2)
    released = send.send("keyup space")     # ready -> running, at the frame that sees it
    lvbench.sleep_until(released + seconds)
    pressed = send.send("keydown a")        # running -> done
    time.sleep(0.05)
    send.send("keyup a")
    # The profile is saved after every stop; wait for this solve to be in it.
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        try:
            times = recorded_times(program)
        except (FileNotFoundError, ValueError):
            times = []
        if len(times) > count_before:
            break
        time.sleep(0.05)
    else:
        raise RuntimeError("the solve never reached the profile")
    send.key("space")                       # done -> a new scramble
    time.sleep(0.3)
    return (pressed - released) * 1000.0, times[-1] * 1000.0


def slope(xs, ys):
    mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
    sxx = sum((x - mx) ** 2 for x in xs)
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sxx if sxx else 0.0


def main():
    args = lvbench.parse_args(__doc__, per_length=(int, 6, "solves of each length (default 6)"),
                              sender=(str, "xtest", "xtest (default) or xdotool: how keys are sent"),
                              lengths=(str, ",".join(str(v) for v in LENGTHS), "solve lengths in seconds"))
    lengths = [float(v) for v in args.lengths.split(",")]
    results = {"machine": lvbench.machine(), "sender": args.sender, "solves": []}
    with lvbench.Program(args.build_dir, sender=args.sender) as program:
        program.start()
        program.sender.key("3")  # the 3x3x3, whatever the last run left selected
        time.sleep(0.3)
        count = 0
        for _ in range(args.per_length):
            for seconds in lengths:
                sent_ms, recorded_ms = one_solve(program, seconds, count)
                count += 1
                error = recorded_ms - sent_ms
                results["solves"].append({"length_s": seconds, "sent_ms": round(sent_ms, 3),
                                          "recorded_ms": round(recorded_ms, 3), "error_ms": round(error, 3),
                                          "load": lvbench.load()})
                print(f"{seconds:5.1f} s  sent {sent_ms:10.3f} ms  recorded {recorded_ms:10.3f} ms  "
                      f"error {error:+7.3f} ms", flush=True)
        results["sender_widest_bracket_ms"] = round(program.sender.widest_bracket_ms, 3)
        program.stop()

    errors = [s["error_ms"] for s in results["solves"]]
    within = sum(1 for e in errors if abs(e) <= 20.0) / len(errors)
    rows = []
    per_length = {}
    for seconds in lengths:
        e = [s["error_ms"] for s in results["solves"] if s["length_s"] == seconds]
        per_length[str(seconds)] = {"n": len(e), "mean_ms": round(sum(e) / len(e), 3),
                                    "median_ms": round(lvbench.median(e), 3),
                                    "min_ms": round(min(e), 3), "max_ms": round(max(e), 3)}
        rows.append((f"{seconds} s", len(e), f"{sum(e) / len(e):+.2f}", f"{lvbench.median(e):+.2f}",
                     f"{min(e):+.2f}", f"{max(e):+.2f}"))
    results["per_length"] = per_length
    results["all"] = {"n": len(errors), "mean_ms": round(sum(errors) / len(errors), 3),
                      "median_ms": round(lvbench.median(errors), 3),
                      "share_within_20ms": round(within, 3),
                      "abs_p95_ms": round(lvbench.percentile([abs(e) for e in errors], 95), 3),
                      "slope_ms_per_s": round(slope([s["length_s"] for s in results["solves"]], errors), 4)}
    results["load_at_end"] = lvbench.load()
    print()
    lvbench.print_table(rows, ["length", "n", "mean ms", "median ms", "min ms", "max ms"])
    a = results["all"]
    print(f"all {a['n']} solves: mean {a['mean_ms']:+.2f} ms, |error| p95 {a['abs_p95_ms']:.2f} ms, "
          f"{a['share_within_20ms'] * 100:.0f}% within 20 ms, slope {a['slope_ms_per_s']:+.4f} ms per s of solve; "
          f"sender bracket at most {results['sender_widest_bracket_ms']:.2f} ms; load {results['load_at_end']}")
    lvbench.write_results(args.build_dir, "timing_truth" if args.sender == "xtest" else "timing_truth_" + args.sender,
                          results)


if __name__ == "__main__":
    main()
