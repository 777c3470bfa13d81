#!/bin/bash
# The desktop window under Xvfb plays one month from its page: Singleplayer and Start, the Finances window on
# "Income & Loss", Ready, and the refreshed figures; prints the time from the click to the desktop and
# from Ready to the refreshed windows. Usage: desktop_month_test.sh <path of kavro> [folder for screenshots].
# Exits 77 (skipped) when Xvfb is not installed.
set -euo pipefail

kavro=$1
shots=${2:-}
format_js=$(cd "$(dirname "$0")/../.." && pwd)/frontend/src/lib/format.js
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: skipped"; exit 77; }

work=$(mktemp -d /tmp/kavro-month.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$kavro" "$work/kavro"

# Runs in the page once it has loaded. Every wait polls with a deadline; the result names what it saw.
read -r -d '' KAVRO_TEST_SCRIPT <<'JS' || true
const until = async (what, ready, ms = 30000) => {
  const end = performance.now() + ms;
  while (!ready()) {
    if (performance.now() > end) throw new Error("timed out waiting for " + what);
    await new Promise((r) => requestAnimationFrame(r));
  }
};
const text = (selector) => document.querySelector(selector)?.textContent.trim() ?? null;
const button = (label) => [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === label);
await until("the main menu", () => button("Singleplayer"));
// The service's own share of the two timings: a new game, and a month run on a copy (the forecast).
const call = async (method, ...args) => JSON.parse(await main.App[method](...args) ?? "null");
let started = performance.now();
await call("New_simulation");
const service_new_game_ms = performance.now() - started;

// Singleplayer opens the setup panel; the game starts from its settings as they stand.
button("Singleplayer").click();
await until("the setup panel", () => document.querySelector(".setup_panel button.start:not([disabled])"));
const clicked = performance.now();
document.querySelector(".setup_panel button.start").click();
await until("the desktop", () => document.querySelector(".game_interface") && /CHF/.test(text(".top-bar .balance") ?? ""));
const new_game_ms = performance.now() - clicked;
const before = { balance: text(".top-bar .balance"), date: text(".top-bar .date"), month: text(".top-bar .month_label") };

[...document.querySelectorAll(".sidebar_button")].find((b) => b.textContent.trim() === "Finances").click();
await until("the Finances window", () => document.querySelector('.window[aria-label="Finances"] .sidebar_button'));
[...document.querySelectorAll('.window[aria-label="Finances"] .sidebar_button')].find((b) => b.textContent.trim() === "Income & Loss").click();
await until("the empty statement", () => /No month has run yet/.test(text(".statement_pane") ?? ""));

const ready = performance.now();
document.querySelector(".top-bar button.ready").click();
await until("the refreshed windows", () =>
  text(".top-bar .date") === "February, year 1" && !document.querySelector(".top-bar button.ready").disabled &&
  document.querySelector(".statement_pane tr.line") && text(".period") === "Income & Loss statement Month 1 (January, year 1)");
const month_ms = performance.now() - ready;

const balance = await call("Get_bank_balance", 0);
const report = await call("Get_financial_report", 0, 0);
started = performance.now();
await call("Forecast_month", 0, await call("Get_working_decisions", 0));
const service_month_ms = performance.now() - started;
const net_income = [...document.querySelectorAll(".statement_pane tr.line")].find((row) => row.querySelector(".name").textContent === "Net Income")?.querySelector(".value").textContent;
return {
  before, new_game_ms, month_ms, service_new_game_ms, service_month_ms,
  after: { balance: text(".top-bar .balance"), date: text(".top-bar .date"), month: text(".top-bar .month_label") },
  step: await call("Get_simulation_step"), service_balance: balance, net_profit: report.Net_Profit, net_income,
};
JS
export KAVRO_TEST_SCRIPT

# The part that needs the display; writes what it saw into $work.
cat > "$work/in_display.sh" <<'SH'
set -u
work=$1
"$work/kavro" > "$work/out.txt" 2> "$work/err.txt" &
pid=$!
for _ in $(seq 1 1200); do grep -q 'KAVRO_TEST_SCRIPT \(result\|error\)' "$work/out.txt" && break; sleep 0.1; done
import -window root "$work/screen.png"
kill -TERM "$pid"
wait "$pid"
echo $? > "$work/exit.txt"
SH
xvfb-run -a -s "-screen 0 1920x1080x24" bash "$work/in_display.sh" "$work"
[ -n "$shots" ] && convert "$work/screen.png" -crop 1440x900+0+0 +repage "$shots/desktop_after_month.png"

failed=0
matches() { [[ $1 =~ $2 ]]; }  # <text> <extended regular expression>
check() { # <description> <command...>
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failed=1; fi
}
result=$(grep -m1 'KAVRO_TEST_SCRIPT' "$work/out.txt" || true)
echo "$result"
json=${result#*result: }
field() { node -e 'const r = JSON.parse(process.argv[1]); console.log(eval("r." + process.argv[2]))' "$json" "$1"; }
check 'the script ran to its end' grep -q 'KAVRO_TEST_SCRIPT result' <<<"$result"
if [ $failed -eq 0 ]; then
  # The game's length follows the month's number ("Month 1 of 24") unless it is open-ended.
  check 'a new game shows January, year 1 and Month 1' matches "$(field before.date) / $(field before.month)" '^January, year 1 / Month 1( of [0-9]+)?$'
  check 'the month ran: step 0' test "$(field step)" = 0
  check 'the top bar then shows February, year 1 and Month 2' matches "$(field after.date) / $(field after.month)" '^February, year 1 / Month 2( of [0-9]+)?$'
  money=$(node --input-type=module -e "import { format_money } from '$format_js'; console.log('Balance: ' + format_money(Number(process.argv[1]), 0))" "$(field service_balance)")
  check "the top bar's balance is the service's ($money)" test "$(field after.balance)" = "$money"
  profit=$(node --input-type=module -e "import { format_money } from '$format_js'; console.log(format_money(Number(process.argv[1]), 0, true))" "$(field net_profit)")
  check "Income & Loss shows the month's net income ($profit)" test "$(field net_income)" = "$profit"
  echo "timing: click to desktop $(field new_game_ms) ms (New_simulation alone $(field service_new_game_ms) ms);" \
    "Ready to refreshed windows $(field month_ms) ms (a month on a copy alone $(field service_month_ms) ms)"
fi
check 'the window closes on SIGTERM with status 0' test "$(cat "$work/exit.txt")" = 0
if [ $failed -ne 0 ]; then
  echo "--- standard error of kavro:"; tail -50 "$work/err.txt"
fi
exit $failed
