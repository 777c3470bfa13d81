#!/bin/bash
# The desktop window hosts a game: "Host game" shows the page of a server the window starts for it,
# whose host panel opens the lobby; a second player joins over HTTP, as from any browser. Under
# Xvfb, on 127.0.0.1. Usage: desktop_host_test.sh <path of kavro>. Exits 77 (skipped) without Xvfb.
set -euo pipefail

kavro=$1
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: skipped"; exit 77; }

work=$(mktemp -d /tmp/kavro-host.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$kavro" "$work/kavro"

# Run in every page the window loads: in its own page, "Host game"; in the page it is taken to, the
# host panel, Open lobby, and a second player joining with the lobby's code.
read -r -d '' script <<'JS' || true
if (location.protocol === 'app:') {
  await until(() => button('Host game'));
  // The answer goes out before the page is left.
  setTimeout(() => button('Host game').click(), 100);
  return { page: 'own' };
}
await until(() => document.querySelector('.host_panel input[name=host_name]'));
type('.host_panel input[name=host_name]', 'Hana');
type('.host_panel input[name=company_name]', 'Hana Works');
button('Open lobby').click();
await until(() => document.querySelector('.lobby .join_link')?.value);
const link = document.querySelector('.lobby .join_link').value;
const code = new URL(link).searchParams.get('join');
const joined = await fetch(new URL('/seat/Join_game', link), {
  method: 'POST',
  headers: { 'Content-Type': 'application/json' },
  body: JSON.stringify([code, 'Dee', 'Dee Co']),
}).then((answer) => answer.json());
await until(() => document.querySelectorAll('.lobby .seat').length === 2);
return { page: location.host, link, player: joined.result?.Seat?.Company_name ?? joined.error, seats: document.querySelectorAll('.lobby .seat').length };
JS
KAVRO_TEST_SCRIPT="$(cat "$(dirname "$0")/desktop_page_helpers.js")"$'\n'"$script"
export KAVRO_TEST_SCRIPT

cat > "$work/in_display.sh" <<'SH'
set -u
work=$1
"$work/kavro" > "$work/out.txt" 2> "$work/err.txt" &
pid=$!
for _ in $(seq 1 600); do grep -q '"seats"' "$work/out.txt" && break; sleep 0.1; done
# The lobby's link is served by the window's process while the game is hosted.
link=$(grep -o '"link":"[^"]*"' "$work/out.txt" | head -1 | cut -d'"' -f4)
[ -n "$link" ] && curl -s -o /dev/null -w '%{http_code}' "$link" > "$work/link_status.txt"
kill -TERM "$pid"
wait "$pid"
echo $? > "$work/exit.txt"
SH
xvfb-run -a -s "-screen 0 1920x1080x24" bash "$work/in_display.sh" "$work" || true

failed=0
check() { # <description> <command...>
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failed=1; fi
}
hosted=$(grep 'KAVRO_TEST_SCRIPT result: ' "$work/out.txt" | grep -m1 -F '"seats"' || true)
echo "$hosted"
check "Host game took the window to a page served on 127.0.0.1" grep -qE '"page":"127\.0\.0\.1:[0-9]+"' <<<"$hosted"
check "its host panel opened a lobby with a join link" grep -qE '"link":"http://[0-9.]+:[0-9]+/\?join=[A-Z2-9]{6}"' <<<"$hosted"
check "a second player joined with the lobby's code" grep -qF '"player":"Dee Co"' <<<"$hosted"
check "the lobby shows both seats" grep -qF '"seats":2' <<<"$hosted"
check "the window's process serves the link" test "$(cat "$work/link_status.txt" 2>/dev/null)" = 200
check 'the window closes on SIGTERM with status 0' test "$(cat "$work/exit.txt")" = 0
if [ $failed -ne 0 ]; then
  echo "--- standard error of kavro:"; cat "$work/err.txt"
fi
exit $failed
