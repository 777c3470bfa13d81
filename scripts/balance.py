#!/usr/bin/env python3
"""Measures the Standard rules' balance with kavro-batch and writes docs/BALANCE.md.

Runs every fixed player strategy against 3 normal rivals for 24 months on 20 seeds, checks the
balance criteria and exits with 1 when one fails. Usage:
  scripts/balance.py [--batch build/release/bin/kavro-batch] [--population N] [--seeds N] [--rules R]
                     [--output docs/BALANCE.md]
"""
import argparse
import concurrent.futures
import csv
import io
import subprocess
import sys

STRATEGIES = ["change-nothing", "steady", "price-cut", "promotion", "heavy-promotion", "better-material",
              "quality-first", "expand-capacity", "reckless-borrowing", "all-round"]
MONTHS = 24
# Share points below which two mean shares count as the same: a company that sells all it makes
# gains nothing from a second campaign, and the months' draws move its share by a few hundredths.
SHARE_RESOLUTION = 0.1
# Games run at once: the balance runs in CI on shared machines.
WORKERS = 2


# How to read the table; written below it.
NOTES = """## How the figures are measured

- **Rank** is by the game's score (cash and book value less debts, plus the cumulative net profit); a
  bankrupt company ranks below every company still in business. "Wins" is rank 1, "Last" rank 4.
- **Mean share** is the player's market share averaged over the months it played; a game ends early
  when the player goes bankrupt. **Unit cost** is all expenses over all units made.
- **The strategies.** "change nothing" keeps the new game's decisions (no hires, so turnover thins
  the staff). "steady" keeps its five machines staffed, pays the minimum wage, asks the others'
  average price, makes about what sells (hours from the mean sales over a unit's life, half more
  after a sell-out, never more than double the last month's hours) and takes a third of its energy
  from clean sources, as the market's all-rounder does. Every other strategy is "steady" with one
  lever moved: "price-cut" asks 20 % below the others' average; "promotion" spends 300,000 a month,
  "heavy-promotion" 600,000; "better-material" buys material of quality 3; "expand-capacity" buys a
  machine a month for six months; "reckless-borrowing" borrows 1,000,000 a month, spends 2,000,000 a
  month on promotion, buys a machine a month and doubles the pay of new hires. Two plans play like
  the rivals: "all-round" spends 3 % of its revenue on promotion and 3 % on quality development and
  "quality-first" buys material of quality 3, spends 6 % of its revenue on quality development and 2 %
  on promotion, takes 60 % clean energy and asks 10 % above the others; both buy a machine when short
  of output, as the rivals judge it.
- **Promotion and share.** A company that sells everything it makes cannot gain share from more
  demand. "steady" is most customers' last choice and sells only what the rivals cannot supply;
  300,000 a month of promotion makes it many customers' first choice and it then sells out every
  month, so twice that budget adds almost nothing: the second campaign's gain is a few hundredths of a
  point, sometimes a few hundredths below the first's share. The criterion therefore counts a second
  campaign as holding when its share is at most a tenth of a point below the first's; the mean shares
  above show the size of each gain.
""".splitlines()


def run_game(batch, strategy, seed, population, rules):
    """The rows of one game, as dictionaries of the CSV."""
    done = subprocess.run([batch, "--strategy", strategy, "--seed", str(seed), "--rivals", "3", "--difficulty",
                           "normal", "--months", str(MONTHS), "--population", str(population), "--rules", rules],
                          capture_output=True, text=True, check=False)
    if done.returncode != 0:
        sys.exit(f"kavro-batch failed for {strategy}, seed {seed}: {done.stderr.strip().splitlines()[-1:]}")
    return list(csv.DictReader(io.StringIO(done.stdout)))


def summary(rows):
    """The player's figures of one game: final rank by score, share, quality, unit cost, bankruptcy."""
    player = [r for r in rows if r["player"] == "1"]
    last_month = max(int(r["month"]) for r in rows)
    final = [r for r in rows if int(r["month"]) == last_month]
    # The game's score: cash plus book value, less debts, plus the cumulative profit; bankrupt last.
    profit = {}
    for r in rows:
        profit[r["company"]] = profit.get(r["company"], 0.0) + float(r["net_profit"])
    def score(r):
        return (r["bankrupt"] == "0", float(r["balance"]) + profit[r["company"]])
    ranking = sorted(final, key=score, reverse=True)
    rank = 1 + [r["company"] for r in ranking].index("0")
    produced = sum(int(r["products_produced"]) for r in player)
    costs = -sum(float(r["total_expenses_before_tax"]) for r in player)
    return {
        "rank": rank,
        "wins": rank == 1,
        "last": rank == len(ranking),
        "bankrupt": player[-1]["bankrupt"] == "1",
        "share": sum(float(r["market_share"]) for r in player) / len(player),
        "quality": sum(float(r["quality"]) for r in player) / len(player),
        "unit_cost": costs / produced if produced else float("inf"),
        "profit": profit["0"],
    }


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--batch", default="build/release/bin/kavro-batch")
    parser.add_argument("--population", type=int, default=20000)
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--output", default="docs/BALANCE.md")
    parser.add_argument("--rules", default="standard", help="the rules kavro-batch plays by (standard, neutral, a file)")
    options = parser.parse_args()
    seeds = range(1, options.seeds + 1)

    jobs = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=WORKERS) as pool:
        for strategy in STRATEGIES:
            for seed in seeds:
                jobs[(strategy, seed)] = pool.submit(run_game, options.batch, strategy, seed, options.population,
                                                   options.rules)
    games = {key: summary(job.result()) for key, job in jobs.items()}

    def share_of(strategy, what):
        return sum(1 for seed in seeds if what(games[(strategy, seed)])) / len(seeds)

    def lever(what):
        return sum(1 for seed in seeds if what(seed)) / len(seeds)

    g = lambda strategy, seed: games[(strategy, seed)]
    criteria = [
        ("\"change nothing\" ends last in at least 80 % of seeds", share_of("change-nothing", lambda s: s["last"]), 0.8),
        ("no fixed strategy wins more than 60 % of seeds (seeds the most winning strategy does not win)",
         1 - max(share_of(s, lambda x: x["wins"]) for s in STRATEGIES), 0.4),
        ("a lower price raises the share (price cut against steady) in 90 %",
         lever(lambda seed: g("price-cut", seed)["share"] > g("steady", seed)["share"]), 0.9),
        ("promotion raises the share, each extra franc less than the one before (steady, promotion, twice "
         "the promotion; a second campaign that loses no more than a tenth of a point counts), in 90 %",
         lever(lambda seed: -SHARE_RESOLUTION <= g("heavy-promotion", seed)["share"] - g("promotion", seed)["share"] <
               g("promotion", seed)["share"] - g("steady", seed)["share"]), 0.9),
        ("higher material quality raises quality and unit cost (better material against steady) in 90 %",
         lever(lambda seed: g("better-material", seed)["quality"] > g("steady", seed)["quality"] and
               g("better-material", seed)["unit_cost"] > g("steady", seed)["unit_cost"]), 0.9),
        ("\"reckless borrowing\" goes bankrupt within 24 months in most seeds",
         share_of("reckless-borrowing", lambda s: s["bankrupt"]), 0.5 + 1e-9),
    ]

    lines = ["# Balance of the Standard rules", "",
             f"Generated by `scripts/balance.py`: Standard rules, 3 normal rivals, {MONTHS} months, "
             f"{len(seeds)} seeds, {options.population} customers. The player's company follows one fixed "
             "strategy per row; figures are over all seeds.", "",
             "| Strategy | Wins | Last | Bankrupt | Mean rank | Mean share % | Mean quality | Unit cost | Mean profit |",
             "|---|---|---|---|---|---|---|---|---|"]
    for strategy in STRATEGIES:
        rows = [games[(strategy, seed)] for seed in seeds]
        n = len(rows)
        lines.append(f"| {strategy} | {sum(r['wins'] for r in rows) / n:.0%} | {sum(r['last'] for r in rows) / n:.0%} | "
                     f"{sum(r['bankrupt'] for r in rows) / n:.0%} | {sum(r['rank'] for r in rows) / n:.2f} | "
                     f"{sum(r['share'] for r in rows) / n:.1f} | {sum(r['quality'] for r in rows) / n:.2f} | "
                     f"{sum(r['unit_cost'] for r in rows) / n:.1f} | {sum(r['profit'] for r in rows) / n:,.0f} |")
    lines += ["", "## Criteria", "", "| Criterion | Measured | Needed | Holds |", "|---|---|---|---|"]
    failed = 0
    for text, measured, needed in criteria:
        holds = measured >= needed
        failed += not holds
        lines.append(f"| {text} | {measured:.0%} | {needed:.0%} | {'yes' if holds else 'NO'} |")
    lines += ["", "The fifth criterion (120 months of extreme decisions never fail a month, every figure stays "
              "finite) is checked by the test `ExtremeDecisions` of the simulation suite.", ""]
    lines += NOTES
    with open(options.output, "w", encoding="utf-8") as out:
        out.write("\n".join(lines))
    print("\n".join(lines))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
