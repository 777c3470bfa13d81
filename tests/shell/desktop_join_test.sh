#!/bin/bash
# The desktop window joins a game that kavro-web hosts, as a player does: "Join game" with the host's
# link takes the window to the host's page, which joins over HTTP like any browser's; the game's own
# calls stay with the window's own page. Under Xvfb, on 127.0.0.1.
# Usage: desktop_join_test.sh <path of kavro> <path of kavro-web>. Exits 77 (skipped) without Xvfb.
set -euo pipefail

kavro=$1
kavro_web=$2
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: skipped"; exit 77; }

work=$(mktemp -d /tmp/kavro-join.XXXXXX)
web_pid=
cleanup() {
  [ -n "$web_pid" ] && kill "$web_pid" 2>/dev/null && wait "$web_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/web" "$work/desktop"
cp "$kavro_web" "$work/web/kavro-web"
cp "$kavro" "$work/desktop/kavro"

# The host: kavro-web hosting a game for this computer's players.
token=desktop-join-test-token-42
"$work/web/kavro-web" --port 0 --token "$token" > "$work/web.txt" 2>&1 &
web_pid=$!
for _ in $(seq 1 300); do grep -q 'served at' "$work/web.txt" && break; sleep 0.1; done
port=$(grep -o '127\.0\.0\.1:[0-9]*' "$work/web.txt" | head -1 | cut -d: -f2)
call() { # <path> <JSON arguments> [header]
  curl -s -X POST "http://127.0.0.1:$port$1" -H 'Content-Type: application/json' ${3:+-H "$3"} -d "$2"
}
call /call/Initial_app_load '[]' "X-Kavro-Token: $token" > /dev/null
hosting=$(call /call/Host_game '[{"Setup":{"Company_name":"Host Works","Rivals":0,"Difficulty":"normal","Length":12,"Seed":5},"Name":"Hana","Human_seats":2,"Turn_timer_seconds":0,"Address":"127.0.0.1","Port":0}]' "X-Kavro-Token: $token")
link=$(grep -o '"Link":"[^"]*"' <<<"$hosting" | cut -d'"' -f4)
host_seat=$(grep -o '"Seat_token":"[^"]*"' <<<"$hosting" | cut -d'"' -f4)
[ -n "$link" ] || { echo "FAILED: kavro-web did not host: $hosting"; exit 1; }

# Run in every page the window loads: in its own page, "Join game" with the host's link; in the
# host's page, the player's name and company, Join, and what that page may reach.
read -r -d '' script <<'JS' || true
if (location.protocol === 'app:') {
  await until(() => button('Join game'));
  button('Join game').click();
  await until(() => document.querySelector('.join_panel input[name=address]'));
  type('.join_panel input[name=address]', 'JOIN_LINK');
  // The answer goes out before the page is left.
  setTimeout(() => document.querySelector('.join_panel button.join').click(), 100);
  return { page: 'own', bridge: typeof window.main?.App };
}
await until(() => document.querySelector('.join_panel input[name=player_name]'));
type('.join_panel input[name=player_name]', 'Dee');
type('.join_panel input[name=company_name]', 'Dee Co');
document.querySelector('.join_panel button.join').click();
const joined = await until(() => document.querySelector('.lobby'));
let bridge = 'not offered';
if (window.webkit?.messageHandlers?.kavro) {
  try {
    await window.webkit.messageHandlers.kavro.postMessage({ method: 'Greet', args: ['Ada'] });
    bridge = 'answered';
  } catch (error) {
    bridge = error.message;
  }
}
return { page: location.host, main: typeof window.main, joined, bridge };
JS
KAVRO_TEST_SCRIPT="$(cat "$(dirname "$0")/desktop_page_helpers.js")"$'\n'"${script//JOIN_LINK/$link}"
export KAVRO_TEST_SCRIPT

cat > "$work/in_display.sh" <<'SH'
set -u
work=$1
"$work/desktop/kavro" > "$work/out.txt" 2> "$work/err.txt" &
pid=$!
for _ in $(seq 1 600); do grep -q '"joined"' "$work/out.txt" && break; sleep 0.1; done
kill -TERM "$pid"
wait "$pid"
SH
xvfb-run -a -s "-screen 0 1920x1080x24" bash "$work/in_display.sh" "$work" || true

failed=0
check() { # <description> <command...>
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failed=1; fi
}
own=$(grep 'KAVRO_TEST_SCRIPT result: ' "$work/out.txt" | grep -m1 -F '"page":"own"' || true)
joined=$(grep -m1 'KAVRO_TEST_SCRIPT result: .*"joined"' "$work/out.txt" || true)
echo "$own"
echo "$joined"
check "the window's own page has the game's calls" grep -qF '"bridge":"object"' <<<"$own"
check "Join game took the window to the host's page" grep -qF "\"page\":\"127.0.0.1:$port\"" <<<"$joined"
check "the host's page joined, into the lobby" grep -qF '"joined":true' <<<"$joined"
check "the host's page is not given the window's calls" grep -qF '"main":"undefined"' <<<"$joined"
check "nor answered when it asks for them" grep -qE '"bridge":"(not offered|the game.s calls are open to its own page only)"' <<<"$joined"
lobby=$(call /seat/Get_lobby '[]' "X-Kavro-Seat: $host_seat")
check "the host sees the player's seat" grep -qF '"Company_name":"Dee Co"' <<<"$lobby"
if [ $failed -ne 0 ]; then
  echo "--- standard error of kavro:"; cat "$work/err.txt"
  echo "--- lobby: $lobby"
fi
exit $failed
