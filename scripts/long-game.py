#!/usr/bin/env python3
"""Times a long game with kavro-batch: does a month late in the game cost what one early does?

Plays one open-ended game (7 normal rivals, 100,000 customers by default) for 240 months under the
shipped Standard rules without their credit limit, so that no company leaves and the debts of a
company losing money grow month after month; times every month from kavro-batch's progress lines and
reads its resident memory as each month ends.
Prints the months 12, 60, 120 and 240 and exits with 1 when month 240 (the processor time of months
231 to 240) takes more than 1.2 times month 12 (months 3 to 12), or the memory after it exceeds 1.5
times that after month 12. Usage:
  scripts/long-game.py [--batch build/release/bin/kavro-batch] [--months N] [--rivals N]
                       [--population N] [--strategy NAME] [--seed N]
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

TIME_FACTOR = 1.2
MEMORY_FACTOR = 1.5
# Months averaged on each side: the processor time is counted in ticks of 10 ms.
WINDOW = 10


def cpu_seconds(pid):
    # utime and stime, the 14th and 15th fields, after the command name in parentheses.
    with open(f"/proc/{pid}/stat", encoding="ascii") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def resident_kib(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def rules_without_credit_limit(folder):
    shipped = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "simulation", "defaults", "rules.json")
    with open(shipped, encoding="utf-8") as file:
        rules = json.load(file)
    rules["Credit_limit"] = 0
    path = os.path.join(folder, "rules.json")
    with open(path, "w", encoding="utf-8") as file:
        json.dump(rules, file)
    return path


def play(args, rules):
    command = [args.batch, "--strategy", args.strategy, "--rivals", str(args.rivals), "--months", str(args.months),
               "--population", str(args.population), "--seed", str(args.seed), "--rules", rules,
               "--output", os.devnull]
    game = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    months = []  # (seconds the month took, processor seconds it took, resident KiB when it ended)
    last = time.perf_counter()
    last_cpu = 0.0
    for line in game.stderr:
        if " done" not in line:
            continue
        now = time.perf_counter()
        cpu = cpu_seconds(game.pid)
        months.append((now - last, cpu - last_cpu, resident_kib(game.pid)))
        last, last_cpu = now, cpu
    if game.wait() != 0:
        sys.exit(f"kavro-batch failed with {game.returncode}")
    return months


def mean(values):
    return sum(values) / len(values)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--batch", default="build/release/bin/kavro-batch")
    parser.add_argument("--months", type=int, default=240)
    parser.add_argument("--rivals", type=int, default=7)
    parser.add_argument("--population", type=int, default=100000)
    parser.add_argument("--strategy", default="steady")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        months = play(args, rules_without_credit_limit(folder))
    if len(months) < args.months:
        sys.exit(f"the game ended after {len(months)} of {args.months} months")

    print(f"{args.months} months, {args.rivals} rivals, {args.population} customers, strategy {args.strategy}")
    print(f"| Month | Month time | Processor time (mean of {WINDOW} months to it) | RSS |")
    print("|---|---|---|---|")
    for month in (12, 60, 120, 240):
        if month <= len(months):
            seconds, _, kib = months[month - 1]
            cpu = mean([c for _, c, _ in months[month - WINDOW:month]])
            print(f"| {month} | {seconds * 1000:.0f} ms | {cpu * 1000:.0f} ms | {kib / 1024:.1f} MB |")
    early = months[12 - WINDOW:12]
    late = months[args.months - WINDOW:args.months]
    # The processor time of the game, not the time on the clock, which the machine's other work moves.
    time_ratio = mean([c for _, c, _ in late]) / mean([c for _, c, _ in early])
    wall_ratio = mean([s for s, _, _ in late]) / mean([s for s, _, _ in early])
    memory_ratio = late[-1][2] / early[-1][2]
    print(f"month {args.months} / month 12 (means of {WINDOW} months): processor time {time_ratio:.2f}x "
          f"(at most {TIME_FACTOR}; on the clock {wall_ratio:.2f}x), memory {memory_ratio:.2f}x (at most {MEMORY_FACTOR})")
    return 0 if time_ratio <= TIME_FACTOR and memory_ratio <= MEMORY_FACTOR else 1


if __name__ == "__main__":
    sys.exit(main())
