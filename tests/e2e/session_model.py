"""What the program should show for a session, worked out here on its own from
the documented rules, never from the program's code: the statistics (single
precision like the program), the time and date texts and the exported page.
"""

import struct
import time
from decimal import Decimal

from lapvane import SHORT_NAMES

FLAG_NONE, FLAG_PLUS2, FLAG_DNF = 0, 1, 2
LARGEST_FLOAT = 3.4028234663852886e38
WINDOWS = (5, 10, 15, 30)


def f32(value):
    """`value` (a number or its text) rounded to the nearest single-precision
    float, as the program holds it."""
    return struct.unpack("f", struct.pack("f", float(value)))[0]


def penalised(time_value, flag):
    return f32(time_value + 2.0) if flag == FLAG_PLUS2 else time_value


def statistics(notches):
    """Best, worst, overall average and the averages of 5, 10, 15 and 30 of
    (time, flag) pairs, oldest first; -1 where a value is not available.
    Times are the single-precision values the program holds."""
    result = {"best": -1.0, "worst": -1.0, "average": -1.0, "averages": [-1.0] * 4,
              "bestIndex": -1, "worstIndex": -1}
    n = len(notches)
    if n == 0:
        return result
    if n == 1:
        time_value, flag = notches[0]
        if flag != FLAG_DNF:
            result["best"], result["bestIndex"] = penalised(time_value, flag), 0
        return result

    windows = [{"max": 0.0, "min": LARGEST_FLOAT, "sum": 0.0, "dnfs": 0} for _ in WINDOWS]
    best, worst, total, dnfs = LARGEST_FLOAT, 0.0, 0.0, 0
    for i, (time_value, flag) in enumerate(notches):
        t = penalised(time_value, flag)
        for size, window in zip(WINDOWS, windows):
            # A window takes the last `size` notches until it has seen two DNFs.
            if i >= n - size and window["dnfs"] <= 1:
                if flag == FLAG_DNF:
                    window["dnfs"] += 1
                window["sum"] = f32(window["sum"] + t)
                window["min"] = min(window["min"], t)
                window["max"] = max(window["max"], t)
        if flag == FLAG_DNF:
            dnfs += 1
        else:
            total = f32(total + t)
            if t < best:  # strict: the earliest of equal times keeps the index
                best, result["bestIndex"] = t, i
        if t > worst:
            worst, result["worstIndex"] = t, i

    for k, (size, window) in enumerate(zip(WINDOWS, windows)):
        if size <= n and window["dnfs"] <= 1:
            trimmed = f32(window["sum"] - f32(window["min"] + window["max"]))
            result["averages"][k] = f32(trimmed / (size - 2))
    if dnfs >= n:
        return result
    result["average"] = f32(total / (n - dnfs))
    result["worst"], result["best"] = worst, best
    return result


def shortest_decimal(value):
    """The shortest decimal that reads back as the single-precision float
    `value`: 3.8 for the float 3.7999999523."""
    for digits in range(1, 10):
        text = "%.*g" % (digits, value)
        if f32(text) == value:
            return Decimal(text)
    return Decimal(value)


def format_duration(seconds):
    """A duration as the program shows it: the digits of its shortest decimal,
    truncated, never rounded."""
    if seconds == -1.0:
        return "--:--.--"
    total = int(shortest_decimal(seconds) * 100)  # int() truncates toward zero
    whole_seconds, hundredths = int(total / 100), abs(total) % 100
    minutes = int(whole_seconds / 60)
    whole = whole_seconds - minutes * 60
    if minutes <= 0:
        return "%02d.%02d" % (whole, hundredths)
    return "%02d:%02d.%02d" % (minutes, whole, hundredths)


def format_date(timestamp, pattern="%d.%m.%Y %H:%M"):
    """A calendar time in UTC (the tests run the program with TZ=UTC)."""
    return time.strftime(pattern, time.gmtime(timestamp))


def escape_html(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;"))


def export_file_name(session_start):
    return "session-" + format_date(session_start, "%Y.%m.%d-%H%M") + ".html"


def export_page(session_start, notches_by_puzzle):
    """The whole exported page. `notches_by_puzzle` maps a catalogue index to
    (date, time, flag, scramble, comment) tuples as the profile holds them."""
    start = format_date(session_start)
    out = ["<html><head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
           f"<title>Session {start}</title>\n</head>\n<body>\n\t<h2>Session started at {start}</h2>\n"]
    for index in range(len(SHORT_NAMES)):
        notches = notches_by_puzzle.get(index, [])
        if not notches:
            continue
        stats = statistics([(f32(n[1]), n[2]) for n in notches])
        out.append(f"<hr align=center>\n<h3 align=center>{SHORT_NAMES[index]}</h3>\n<p align=center>"
                   "\t<table border=1 cellspacing=0 cellpadding=3 width=95%>\n\t\t<tr><td colspan=6>")
        lines = [("Best time", stats["best"]), ("Worst time", stats["worst"]),
                 ("Average overall", stats["average"])]
        lines += [(f"Average {size}", value) for size, value in zip(WINDOWS, stats["averages"])]
        for label, value in lines:
            out.append(f"{label}:<b> {format_duration(value)}</b><br>\n")
        out.append("</td></tr>\n\t\t<tr><td><b>\u2116</b></td><td><b>DATE</b></td><td><b>TIME</b></td>"
                   "<td><b>FLAG</b></td><td><b>SCRAMBLE</b></td><td><b>COMMENTS</b></td></tr>\n")
        for number, (date, time_value, flag, scramble, comment) in enumerate(notches, 1):
            flag_text = {FLAG_NONE: "&nbsp;", FLAG_PLUS2: "+2", FLAG_DNF: "DNF"}.get(flag, "")
            out.append(f"\t\t<tr><td>{number}</td><td>{format_date(date)}</td>"
                       f"<td>{format_duration(f32(time_value))}</td><td>{flag_text}</td>"
                       f"<td>{escape_html(scramble)}</td>"
                       f"<td>{escape_html(comment) if comment else '&nbsp;'}</td></tr>\n")
        out.append("\t</table></p>\n\n")
    out.append("</body>\n</html>\n")
    return "".join(out)


def page_statistics(page):
    """The seven statistic values of each puzzle section of an exported page:
    {short name: {label: text}}."""
    import re
    sections = {}
    for match in re.finditer(r"<h3 align=center>(.*?)</h3>(.*?)</td></tr>", page, re.S):
        values = dict(re.findall(r"([A-Za-z0-9 ]+):<b> (.*?)</b><br>", match.group(2)))
        sections[match.group(1)] = values
    return sections


# ---- statistics by the WCA's rules, as the screen and the page show them

WCA_WINDOWS = (("single", 1), ("mo3", 3), ("ao5", 5), ("ao12", 12), ("ao50", 50), ("ao100", 100),
               ("ao1000", 1000))


def wca_value_ms(time_value, flag):
    """A solve's milliseconds, the +2 included; None for a DNF. `time_value`
    is the single-precision float the program holds, rounded half away from
    zero to the millisecond."""
    if flag == FLAG_DNF:
        return None
    scaled = Decimal(time_value) * 1000
    ms = int(scaled.to_integral_value(rounding="ROUND_HALF_UP"))
    return ms + (2000 if flag == FLAG_PLUS2 else 0)


def format_centis(centis):
    minutes, rest = divmod(centis, 6000)
    if minutes == 0:
        return "%02d.%02d" % (rest // 100, rest % 100)
    return "%02d:%02d.%02d" % (minutes, rest // 100, rest % 100)


def wca_window(values, size):
    """None (too few), "DNF", or (sum of ms, shown text) of one window: each
    value truncated to hundredths, their mean rounded half up."""
    if len(values) < size:
        return None
    trim = -(-size // 20) if size >= 5 else 0
    dnfs = sum(1 for v in values if v is None)
    if dnfs > trim:
        return "DNF"
    kept = sorted(v for v in values if v is not None)
    kept = kept[trim:len(kept) - (trim - dnfs)]
    centis = sum(v // 10 for v in kept)
    return (sum(kept), format_centis((2 * centis + len(kept)) // (2 * len(kept))))


def wca_page_statistics(notches):
    """The statistic lines of a puzzle's head in a page exported with wca
    statistics: {label: text}. `notches` as the profile holds them."""
    values = [wca_value_ms(f32(n[1]), n[2]) for n in notches]
    timed = [v for v in values if v is not None]
    lines = {"Solves": str(len(values)), "DNF": str(len(values) - len(timed))}
    if timed:
        centis = sum(v // 10 for v in timed)
        lines["Mean"] = format_centis((2 * centis + len(timed)) // (2 * len(timed)))
    else:
        lines["Mean"] = "--:--.--"
    if len(timed) >= 2:
        mean = Decimal(sum(timed)) / len(timed)
        variance = sum((Decimal(v) - mean) ** 2 for v in timed) / (len(timed) - 1)
        lines["Deviation"] = format_duration(f32(float(variance.sqrt()) / 1000))
    else:
        lines["Deviation"] = "--:--.--"
    for prefix in ("Best", "Current"):
        for key, size in WCA_WINDOWS:
            if prefix == "Current" and size == 1:
                continue
            windows = [wca_window(values[i:i + size], size) for i in range(len(values) - size + 1)]
            if not windows:
                if size == 1:
                    lines["Best single"] = "--:--.--"
                continue
            if prefix == "Current":
                chosen = windows[-1]
            else:
                times = [w for w in windows if w != "DNF"]
                chosen = min(times, key=lambda w: w[0]) if times else "DNF"
            lines[f"{prefix} {key}"] = chosen if chosen == "DNF" else chosen[1]
    return lines
