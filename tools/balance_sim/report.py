#!/usr/bin/python3
"""The balancing report: one HTML file with the plots of one run of balance_sim, or of two runs side by
side (two configurations, or two bots).

    tools/balance_sim/report.py RUN_DIR [OTHER_RUN_DIR] -o report.html [--label NAME ...] [--dpi N]

A run folder holds games.csv, deals.csv and run.json as balance_sim writes them. The plots are made
with matplotlib and embedded in the HTML file as PNG, so the report is a single file.
"""

import argparse
import base64
import csv
import html
import io
import json
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

COLOURS = ["#3b6fb6", "#d9822b"]


class Run:
    def __init__(self, folder, label):
        self.folder = folder
        try:
            with open(os.path.join(folder, "run.json"), encoding="utf-8") as f:
                self.settings = json.load(f)
            with open(os.path.join(folder, "games.csv"), newline="", encoding="utf-8") as f:
                self.games = list(csv.DictReader(f))
            with open(os.path.join(folder, "deals.csv"), newline="", encoding="utf-8") as f:
                self.deals = list(csv.DictReader(f))
        except (OSError, ValueError) as e:
            raise SystemExit(f"report.py: {folder}: {e}")
        if not self.games:
            raise SystemExit(f"report.py: {folder}: no games")
        self.label = label or f"{os.path.basename(os.path.normpath(folder))} ({self.settings['bot']})"

    def column(self, name, kind=float):
        return [kind(g[name]) for g in self.games]


def mean(values):
    return sum(values) / len(values) if values else 0.0


def median(values):
    s = sorted(values)
    n = len(s)
    if n == 0:
        return 0.0
    return s[n // 2] if n % 2 else (s[n // 2 - 1] + s[n // 2]) / 2


def share(values):
    return mean([1.0 if v else 0.0 for v in values])


def png(fig, dpi):
    buf = io.BytesIO()
    fig.tight_layout()
    fig.savefig(buf, format="png", dpi=dpi)
    plt.close(fig)
    return base64.b64encode(buf.getvalue()).decode("ascii")


def histogram(runs, name, title, xlabel, dpi, threshold=None, threshold_label=None):
    fig, ax = plt.subplots(figsize=(6.4, 3.4))
    top = max(max(r.column(name)) for r in runs)
    bins = 30
    for i, r in enumerate(runs):
        ax.hist(r.column(name), bins=bins, range=(0, top if top > 0 else 1), histtype="step", linewidth=1.6,
                color=COLOURS[i], label=r.label, weights=[100.0 / len(r.games)] * len(r.games))
    if threshold is not None:
        ax.axvline(threshold, color="grey", linestyle="--", linewidth=1)
        ax.text(threshold, ax.get_ylim()[1] * 0.92, " " + threshold_label, color="grey", fontsize=8)
    ax.set_title(title)
    ax.set_xlabel(xlabel)
    ax.set_ylabel("% of games")
    ax.legend(fontsize=8)
    return png(fig, dpi)


def clears_per_drop(runs, dpi):
    fig, ax = plt.subplots(figsize=(6.4, 3.2))
    names = ["drops_clear0", "drops_clear1", "drops_clear2", "drops_clear3", "drops_clear4plus"]
    ticks = ["0", "1", "2", "3", "4+"]
    width = 0.8 / len(runs)
    for i, r in enumerate(runs):
        totals = [sum(r.column(n)) for n in names]
        drops = sum(totals) or 1
        xs = [k + (i - (len(runs) - 1) / 2) * width for k in range(len(names))]
        ax.bar(xs, [100.0 * t / drops for t in totals], width=width, color=COLOURS[i], label=r.label)
    ax.set_xticks(range(len(names)), ticks)
    ax.set_xlabel("lines cleared by one drop")
    ax.set_ylabel("% of drops")
    ax.set_title("Clears per drop")
    ax.legend(fontsize=8)
    return png(fig, dpi)


def deals_by_difficulty(runs, dpi, bins=24):
    fig, (left, right) = plt.subplots(1, 2, figsize=(9.6, 3.4))
    top = max(max(int(d["difficult_score"]) for d in r.deals) for r in runs) + 1
    step = max(1, -(-top // bins))
    for i, r in enumerate(runs):
        dealt = [0] * bins
        easier = [0] * bins
        for d in r.deals:
            if d["deal"] == "0" or d["kind"] == "revival":
                continue
            k = min(int(d["difficult_score"]) // step, bins - 1)
            dealt[k] += 1
            easier[k] += d["kind"] == "easier"
        xs = [k for k in range(bins) if dealt[k] >= 20]
        left.plot([(k + 0.5) * step for k in xs], [100.0 * easier[k] / dealt[k] for k in xs], marker=".",
                  color=COLOURS[i], label=r.label)
        kinds = ["normal", "easier", "revival"]
        counts = [sum(1 for d in r.deals if d["kind"] == k) for k in kinds]
        rescued = sum(1 for d in r.deals if d["rescued"] == "1")
        width = 0.8 / len(runs)
        xs2 = [k + (i - (len(runs) - 1) / 2) * width for k in range(4)]
        right.bar(xs2, [c / len(r.games) for c in counts] + [rescued / len(r.games)], width=width, color=COLOURS[i])
    left.set_title("Easier deals by difficulty score")
    left.set_xlabel("the game's difficulty score when the tray empties")
    left.set_ylabel("% of those deals that were easier")
    left.set_ylim(-5, 105)
    left.legend(fontsize=8)
    right.set_xticks(range(4), ["normal", "easier", "revival", "rescued\n(normal)"])
    right.set_ylabel("deals per game")
    right.set_title("Deals per game")
    return png(fig, dpi)


def revival_thresholds(runs, dpi):
    fig, ax = plt.subplots(figsize=(6.4, 3.2))
    width = 0.8 / len(runs)
    for i, r in enumerate(runs):
        score = r.column("reached_score", int)
        time = r.column("reached_time", int)
        both = [a and b for a, b in zip(score, time)]
        xs = [k + (i - (len(runs) - 1) / 2) * width for k in range(3)]
        ax.bar(xs, [100 * share(score), 100 * share(time), 100 * share(both)], width=width, color=COLOURS[i],
               label=r.label)
    ax.set_xticks(range(3), ["score", "game time", "both (revival offered)"])
    ax.set_ylabel("% of games at their first loss")
    ax.set_ylim(0, 105)
    ax.set_title("Revival thresholds reached")
    ax.legend(fontsize=8)
    return png(fig, dpi)


def cash(runs, dpi):
    fig, (left, right) = plt.subplots(1, 2, figsize=(9.6, 3.4))
    for i, r in enumerate(runs):
        hours, total = [0.0], [0.0]
        for g in r.games:
            hours.append(hours[-1] + float(g["wall_seconds"]) / 3600)
            total.append(total[-1] + float(g["cash_fen"]) / 100)
        left.plot(hours, total, color=COLOURS[i], label=f"{r.label}: {cash_per_hour(r):.2f} yuan / h")
        kinds = [sum(r.column(k)) for k in ("online_cash_fen", "start_cash_fen", "revival_cash_fen")]
        play_hours = hours[-1] or 1
        width = 0.8 / len(runs)
        xs = [k + (i - (len(runs) - 1) / 2) * width for k in range(3)]
        right.bar(xs, [k / 100 / play_hours for k in kinds], width=width, color=COLOURS[i])
    left.set_title("Cash over play time")
    left.set_xlabel("hours of play (games one after another)")
    left.set_ylabel("yuan earned")
    left.legend(fontsize=8)
    right.set_xticks(range(3), ["online\nenvelopes", "start-of-game\nenvelopes", "revivals"])
    right.set_ylabel("yuan per hour of play")
    right.set_title("Cash per hour by source")
    return png(fig, dpi)


def first_hour_cash(r):
    played, cash = 0.0, 0.0
    for g in r.games:
        if played >= 3600:
            break
        played += float(g["wall_seconds"])
        cash += float(g["cash_fen"]) / 100
    return cash


def cash_per_hour(r):
    hours = sum(r.column("wall_seconds")) / 3600
    return sum(r.column("cash_fen")) / 100 / hours if hours > 0 else 0.0


def summary(runs):
    rows = [
        ("games", lambda r: f"{len(r.games)}"),
        ("bot", lambda r: r.settings["bot"]),
        ("configuration", lambda r: r.settings["config"]),
        ("difficulty cycle (Score)", lambda r: f"{r.settings['cycle']}"),
        ("revival thresholds", lambda r: f"{r.settings['relive_score']} points, {r.settings['relive_game_time']} s"),
        ("seconds per drop / per video", lambda r: f"{r.settings['seconds_per_drop']} / {r.settings['seconds_per_video']}"),
        ("drops per game: median (mean)", lambda r: f"{median(r.column('drops')):.0f} ({mean(r.column('drops')):.1f})"),
        ("minutes per game: median", lambda r: f"{median(r.column('game_seconds')) / 60:.1f}"),
        ("score: median (mean)", lambda r: f"{median(r.column('score')):.0f} ({mean(r.column('score')):.0f})"),
        ("score: 90th percentile", lambda r: f"{sorted(r.column('score'))[int(0.9 * (len(r.games) - 1))]:.0f}"),
        ("lines per drop", lambda r: f"{sum(r.column('lines')) / max(sum(r.column('drops')), 1):.3f}"),
        ("drops that clear something", lambda r: f"{100 * (1 - sum(r.column('drops_clear0')) / max(sum(r.column('drops')), 1)):.1f} %"),
        ("deals after the opening that were easier", lambda r: f"{100 * easier_share(r):.1f} %"),
        ("normal deals rescued", lambda r: f"{100 * rescue_share(r):.2f} %"),
        ("games with a rescue", lambda r: f"{100 * share(r.column('rescues')):.1f} %"),
        ("games reaching the score threshold", lambda r: f"{100 * share(r.column('reached_score', int)):.1f} %"),
        ("games reaching the time threshold", lambda r: f"{100 * share(r.column('reached_time', int)):.1f} %"),
        ("games offered a revival", lambda r: f"{100 * share(r.column('revived', int)):.1f} %"),
        ("games stopped at the drop limit", lambda r: f"{100 * share(r.column('capped', int)):.1f} %"),
        ("cash per hour of play", lambda r: f"{cash_per_hour(r):.2f} yuan"),
        ("cash in the first hour of play", lambda r: f"{first_hour_cash(r):.2f} yuan"),
        ("cash per game: mean", lambda r: f"{mean(r.column('cash_fen')) / 100:.2f} yuan"),
    ]
    head = "".join(f"<th>{html.escape(r.label)}</th>" for r in runs)
    body = "".join(
        f"<tr><td>{html.escape(name)}</td>" + "".join(f"<td>{html.escape(f(r))}</td>" for r in runs) + "</tr>"
        for name, f in rows)
    return f"<table><tr><th></th>{head}</tr>{body}</table>"


def easier_share(r):
    later = [d for d in r.deals if d["deal"] != "0" and d["kind"] != "revival"]
    return share([d["kind"] == "easier" for d in later])


def rescue_share(r):
    normal = [d for d in r.deals if d["kind"] == "normal"]
    return share([d["rescued"] == "1" for d in normal])


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("runs", nargs="+", help="one or two run folders of balance_sim")
    parser.add_argument("-o", "--output", required=True, help="the HTML file to write")
    parser.add_argument("--label", action="append", default=[], help="a name for each run, in order")
    parser.add_argument("--title", default="Balancing report")
    parser.add_argument("--dpi", type=int, default=72)
    args = parser.parse_args(argv)
    if len(args.runs) > 2:
        parser.error("at most two runs")
    labels = args.label + [None] * (len(args.runs) - len(args.label))
    runs = [Run(folder, label) for folder, label in zip(args.runs, labels)]

    first = runs[0].settings
    plots = [
        ("Game length", histogram(runs, "drops", "Game length", "drops per game", args.dpi)),
        ("Score", histogram(runs, "score", "Score per game", "score", args.dpi, first["relive_score"],
                            f"revival score {first['relive_score']}")),
        ("Clears per drop", clears_per_drop(runs, args.dpi)),
        ("Easier deals and rescues", deals_by_difficulty(runs, args.dpi)),
        ("Revival thresholds", revival_thresholds(runs, args.dpi)),
        ("Cash", cash(runs, args.dpi)),
    ]
    figures = "".join(
        f"<h2>{html.escape(name)}</h2><img alt=\"{html.escape(name)}\" src=\"data:image/png;base64,{data}\">"
        for name, data in plots)
    page = f"""<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>{html.escape(args.title)}</title>
<style>
body {{ font-family: sans-serif; max-width: 1000px; margin: 2em auto; color: #222; }}
table {{ border-collapse: collapse; }} td, th {{ border: 1px solid #ccc; padding: 3px 8px; text-align: left; }}
img {{ max-width: 100%; }}
</style></head><body>
<h1>{html.escape(args.title)}</h1>
<p>Made by tools/balance_sim/report.py from the tables of balance_sim. Game time is drops × seconds per
drop; cash assumes the player takes every envelope and every revival offered (see the README's
Balancing section for the model).</p>
{summary(runs)}
{figures}
</body></html>
"""
    with open(args.output, "w", encoding="utf-8") as f:
        f.write(page)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
