#!/bin/bash
# Smoke test of the desktop window under Xvfb: title and size, a rendered page, and calls from the page into App and back.
# Usage: desktop_smoke_test.sh <path of kavro>. Exits 77 (skipped) when Xvfb is not installed.
set -euo pipefail

kavro=$1
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: skipped"; exit 77; }

work=$(mktemp -d /tmp/kavro-smoke.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$kavro" "$work/kavro"

# Run inside the page once it has loaded: one Greet round trip, an error round trip, the published
# finance entry groups, a burst of calls at once (answered by the shell's few calling threads, each
# answer to its own call); then, once the page has drawn itself, the mean round trip of a trivial call.
read -r -d '' KAVRO_TEST_SCRIPT <<'JS' || true
const greeting = await main.App.Greet("Ada");
let error = null;
try { await main.App.Greet(); } catch (e) { error = e.message; }
const until = async (ready) => { for (let i = 0; i < 100 && !ready(); i++) await new Promise((r) => setTimeout(r, 50)); };
const names = Array.from({ length: 64 }, (_, i) => "P" + i);
const burst = await Promise.all(names.map((name) => main.App.Greet(name)));
const burst_ok = burst.every((answer, i) => JSON.parse(answer) === `Hello ${names[i]}, It's show time!`);
await until(() => document.getElementById("app")?.childElementCount > 0);
await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
const calls = 500;
const start = performance.now();
for (let i = 0; i < calls; i++) await main.App.Get_simulation_step();
const mean_ms = (performance.now() - start) / calls;
return { greeting, error, other: main.Finance_entry_group.other, burst_ok, mean_ms, calls, since_navigation_ms: performance.now() };
JS
export KAVRO_TEST_SCRIPT

# The part that needs the display; writes what it saw into $work.
cat > "$work/in_display.sh" <<'SH'
set -u
work=$1
"$work/kavro" > "$work/out.txt" 2> "$work/err.txt" &
pid=$!
for _ in $(seq 1 300); do grep -q KAVRO_TEST_SCRIPT "$work/out.txt" && break; sleep 0.1; done
xwininfo -root -tree > "$work/windows.txt"
id=$(xwininfo -root -tree | awk '/"Kavro": \(/ && / 1440x900/ {print $1; exit}')
[ -n "$id" ] && xprop -id "$id" WM_NORMAL_HINTS > "$work/hints.txt"
# The page's first frame can reach the X server well after its script has answered (a cold shader
# cache, a busy machine): look at the screen until the page shows, for up to 30 s.
for _ in $(seq 1 150); do
  import -window root "$work/screen.png"
  colours=$(convert "$work/screen.png" -crop 1440x900+0+0 +repage -unique-colors -format '%w' info:)
  [ "$colours" -ge 16 ] && break
  sleep 0.2
done
kill -TERM "$pid"
wait "$pid"
echo $? > "$work/exit.txt"
SH
xvfb-run -a -s "-screen 0 1920x1080x24" bash "$work/in_display.sh" "$work"

failed=0
check() { # <description> <command...>
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failed=1; fi
}
result=$(grep -m1 'KAVRO_TEST_SCRIPT' "$work/out.txt" || true)
echo "$result"
check 'a window titled "Kavro" of 1440x900' grep -q '"Kavro": (.* 1440x900' "$work/windows.txt"
check 'minimum size 1000x400' grep -q 'minimum size: 1000 by 400' "$work/hints.txt"
check 'Greet("Ada") made the round trip' grep -qF '"greeting":"\"Hello Ada, It'"'"'s show time!\""' <<<"$result"
check 'a wrong call rejects with the error text' grep -qF '"error":"Greet takes 1 argument' <<<"$result"
check 'the finance entry groups are published' grep -qF '"other":16' <<<"$result"
check 'a burst of 64 calls at once is answered, each answer to its call' grep -qF '"burst_ok":true' <<<"$result"
colours=$(convert "$work/screen.png" -crop 1440x900+0+0 +repage -unique-colors -format '%w' info:)
check "the page is drawn ($colours colours)" test "$colours" -ge 16
check 'the window closes on SIGTERM with status 0' test "$(cat "$work/exit.txt")" = 0
if [ $failed -ne 0 ]; then
  echo "--- standard error of kavro:"; cat "$work/err.txt"
fi
exit $failed
