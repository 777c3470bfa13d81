#!/usr/bin/env python3
"""Runs the heavy-path benchmarks on 1, 2, 4, 8, 16 and every processor and writes docs/PERFORMANCE.md.

Usage: scripts/performance.py [BUILD_DIR]   (default build/release; build the bench targets first)

Each figure comes from a process of its own, so its peak memory is its own. N processors are had
by running the benchmark under `taskset -c 0-(N-1)`: the game sizes its workers by the processors
it may use.
"""
import json
import os
import platform
import subprocess
import sys
from datetime import date

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/release"))
CUSTOMERS = [100_000, 1_000_000, 10_000_000]
COMPANIES = [1, 4, 8]
PROCESSORS = len(os.sched_getaffinity(0))
THREADS = sorted({n for n in (1, 2, 4, 8, 16) if n <= PROCESSORS} | {PROCESSORS})


def run(program, pattern, threads):
    """The benchmark row of `program` matching `pattern`, on the first `threads` processors."""
    command = [os.path.join(BUILD, "bench", program), f"--benchmark_filter={pattern}", "--benchmark_format=json",
               "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true"]
    first = sorted(os.sched_getaffinity(0))[:threads]
    command = ["taskset", "-c", ",".join(map(str, first))] + command
    result = subprocess.run(command, check=True, capture_output=True, text=True)
    rows = [row for row in json.loads(result.stdout)["benchmarks"] if row.get("aggregate_name") == "median"]
    if not rows:
        sys.exit(f"performance.py: no benchmark matched {pattern} in {program}")
    return rows[0]


def millis(row):
    return row["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[row["time_unit"]]


def measure(threads):
    bandwidth = run("market_bench", "BM_CopyBandwidth/", threads)["bytes_per_second"]
    figures = {"bandwidth": bandwidth, "rows": [], "snapshots": [], "side_by_side": side_by_side(threads)}
    for customers in CUSTOMERS:
        draws = millis(run("new_game_bench", f"BM_NormalDrawsFloor/{customers}/{min(threads, 2)}/", threads))
        snapshot = run("month_bench", f"BM_SnapshotAndRestore/{customers}/", threads)
        figures["snapshots"].append({
            "customers": customers, "ms": millis(snapshot),
            "floor": 2 * snapshot["copied_MB"] * (1 << 20) / bandwidth * 1e3, "peak": snapshot["peak_rss_MB"]})
        for companies in COMPANIES:
            new_game = run("new_game_bench", f"BM_NewGame/{customers}/{companies}/", threads)
            month = run("month_bench", f"BM_Month/{customers}/{companies}/", threads)
            print(f"{threads} thread(s), {customers} customers, {companies} companies: "
                  f"new game {millis(new_game):.1f} ms, month {millis(month):.1f} ms", file=sys.stderr)
            figures["rows"].append({
                "customers": customers, "companies": companies,
                "new_game": millis(new_game), "draws": draws, "new_game_peak": new_game["peak_rss_MB"],
                "month": millis(month), "month_floor": month["touched_MB"] * (1 << 20) / bandwidth * 1e3,
                "month_ns": month["ns_per_customer"], "month_peak": month["peak_rss_MB"]})
    return figures


SIDE_BY_SIDE = "BM_Month/1000000/8/"


def side_by_side(copies):
    """Times of `copies` single-worker runs of the 8-company month at 1M, each on a processor of its own,
    all at once: what the machine gives when nothing is shared but its caches and memory."""
    processors = sorted(os.sched_getaffinity(0))[:copies]
    command = [os.path.join(BUILD, "bench", "month_bench"), f"--benchmark_filter={SIDE_BY_SIDE}",
               "--benchmark_format=json", "--benchmark_min_time=2"]
    runs = [subprocess.Popen(["taskset", "-c", str(p)] + command, stdout=subprocess.PIPE, text=True,
                             env={**os.environ, "KAVRO_WORKERS": "1"}) for p in processors]
    return sorted(millis(json.loads(run.communicate()[0])["benchmarks"][0]) for run in runs)


def figure(ms):
    return f"{ms:,.1f}" if ms >= 10 else f"{ms:.2f}"


def with_efficiency(ms, one, threads):
    """A figure beside its efficiency against one thread, T1 / (N * TN)."""
    return f"{figure(ms)} ({one / (threads * ms):.2f})" if threads > 1 else figure(ms)


def scaling_table(measured, threads_list, key):
    """Rows of customers and companies, a column per thread count, each figure with its efficiency."""
    lines = ["| Customers | Companies | " + " | ".join(f"{t} thread{'s' if t > 1 else ''}" for t in threads_list) + " |",
             "|---:|---:|" + "---:|" * len(threads_list)]
    for customers in CUSTOMERS:
        for companies in COMPANIES:
            rows = {t: next(r for r in measured[t]["rows"] if r["customers"] == customers and r["companies"] == companies)
                    for t in threads_list}
            one = rows[1][key]
            lines.append(f"| {customers:,} | {companies} | " +
                         " | ".join(with_efficiency(rows[t][key], one, t) for t in threads_list) + " |")
    return lines


def write(measured):
    threads_list = sorted(measured)
    most = threads_list[-1]
    lines = [
        "# Performance",
        "",
        "How fast the heavy paths are, on 1 to every processor, each beside the least it could cost on this",
        "machine. Generated by `scripts/performance.py` (see *Running the benchmarks*); figures are medians",
        "of three runs. The development machine is a virtual machine whose speed drifts by up to a third",
        "between runs an hour apart; compare figures of one run with each other, not with an older table.",
        "",
        f"Measured {date.today().isoformat()} on {PROCESSORS} processors ({platform.machine()}, "
        f"{platform.system()}, {platform.processor() or 'processor not named'}); copy bandwidth (bytes read "
        "and written per second, every processor given): "
        + ", ".join(f"{measured[t]['bandwidth'] / 1e9:.1f} GB/s on {t}" for t in threads_list) + ".",
        "",
        "## Month",
        "",
        "One month as the service runs it (the snapshot, every company, the market, the reports), in ms,",
        "with the efficiency T1 / (N · TN) beside each figure on N threads: 1.00 is perfect scaling.",
        "",
    ] + scaling_table(measured, threads_list, "month") + [
        "",
        "## New game",
        "",
        "The population drawn and the game made, with the snapshot its first month reuses, in ms, with",
        "the efficiency beside each figure.",
        "",
    ] + scaling_table(measured, threads_list, "new_game") + [
        "",
        f"## Floors on {most} threads",
        "",
        "*New game*: its floor is the normal draws of the customers' preferences alone. *Month*: its",
        "floor is the bytes it must move (the profiles read once, the owned units read and written by the",
        "snapshot's copy and by the market) at the copy bandwidth. Peak: the process's resident memory at",
        "its highest. The floors take the bandwidth of a copy far larger than the caches; a small",
        "population partly stays in them and can beat its floor.",
        "",
        "| Customers | Companies | New game ms | floor | Month ms | floor | ns / customer | Peak MB |",
        "|---:|---:|---:|---:|---:|---:|---:|---:|",
    ]
    for customers in CUSTOMERS:
        for companies in COMPANIES:
            row = next(r for r in measured[most]["rows"] if r["customers"] == customers and r["companies"] == companies)
            lines.append(
                f"| {customers:,} | {companies} | {figure(row['new_game'])} | {figure(row['draws'])} | "
                f"{figure(row['month'])} | {figure(row['month_floor'])} | {row['month_ns'] * 1e9:.1f} | "
                f"{max(row['new_game_peak'], row['month_peak']):,.0f} |")
    lines += [
        "",
        "## Snapshot and restore",
        "",
        "The copy of the game taken before a month (assigned over the one of the month before) and the",
        "restore of a failed or undone month (a swap); its floor is the owned units read and written once.",
        "",
        "| Customers | Threads | Snapshot and restore ms | floor | Peak MB |",
        "|---:|---:|---:|---:|---:|",
    ]
    for customers in CUSTOMERS:
        for threads in threads_list:
            row = next(r for r in measured[threads]["snapshots"] if r["customers"] == customers)
            lines.append(f"| {customers:,} | {threads} | {figure(row['ms'])} | {figure(row['floor'])} | {row['peak']:,.0f} |")
    lines += [
        "",
        "## What the machine gives",
        "",
        "N copies of the 8-company month at 1,000,000 customers on one worker each, run side by side on N",
        "processors, share nothing but the caches and memory: N times one copy's time alone over their mean",
        "is the most any program could gain from N processors on this work. Beside it, the game's own gain:",
        "that copy's time alone over the month on N threads in the table above.",
        "",
        "| Processors | copies side by side, ms (fastest – slowest) | most gain | the game's gain |",
        "|---:|---:|---:|---:|",
    ]
    alone = measured[1]["side_by_side"][0]
    for threads in threads_list:
        times = measured[threads]["side_by_side"]
        game = next(r for r in measured[threads]["rows"] if r["customers"] == 1_000_000 and r["companies"] == 8)["month"]
        lines.append(f"| {threads} | {figure(times[0])} – {figure(times[-1])} | "
                     f"{threads * alone / (sum(times) / len(times)):.1f}x | {alone / game:.1f}x |")
    lines += [
        "",
        "## Running the benchmarks",
        "",
        "```sh",
        "cmake --preset release && cmake --build --preset release",
        "scripts/performance.py                 # this page",
        "build/release/bench/month_bench        # every month benchmark, e.g. --benchmark_filter=BM_FirstMonth",
        "build/release/bench/market_bench       # the market alone, on 1 and 2 workers",
        "KAVRO_WORKERS=4 build/release/bench/month_bench   # any number of workers, whatever the processors",
        "build/release/bench/new_game_bench     # new game, population draws and their floor",
        "build/release/bench/save_bench         # save, load, autosave",
        "```",
        "",
        "Run them on a quiet machine: another busy process on two cores doubles every figure.",
        "`BM_FirstMonth` times the first month after a new game, `BM_MonthUnderRules` the month under the",
        "Standard and the neutral rules, `BM_Market/…/1` and `…/2` the market on one and two workers.",
        "",
    ]
    with open(os.path.join(ROOT, "docs/PERFORMANCE.md"), "w", encoding="utf-8") as out:
        out.write("\n".join(lines))


def main():
    write({threads: measure(threads) for threads in THREADS})


if __name__ == "__main__":
    main()
