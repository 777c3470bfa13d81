#!/usr/bin/env bash
# The Debian package as a player gets it: unpacked into a temporary root (dpkg -x), its kavro-web
# started from there with a home of its own plays a month over HTTP, keeps its data in
# $XDG_DATA_HOME/kavro because /usr/bin cannot be written, and the root is removed again.
# Usage: package_test.sh <kavro_*.deb>. As root the programs run as nobody, since root may write
# anywhere.
set -uo pipefail
package=$(realpath "$1")
work=$(mktemp -d /tmp/kavro-package-test.XXXXXX)
root="$work/root"
home="$work/home"
data="$home/data/kavro"
server=
passed=0 failed=0

cleanup() {
  [[ -n $server ]] && kill "$server" 2>/dev/null
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

check() {  # check <description> <command...>
  local what=$1
  shift
  if "$@" >/dev/null; then
    passed=$((passed + 1))
    echo "ok: $what"
  else
    failed=$((failed + 1))
    echo "FAILED: $what"
  fi
}

source "$(dirname "$0")/../wait_for.sh"

as_player=()
if [[ $(id -u) == 0 ]]; then
  as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chmod 755 "$work"
fi
mkdir -p "$root" "$home"
chmod 777 "$home"
player=(env "HOME=$home" "XDG_DATA_HOME=$home/data" "${as_player[@]}")  # execs, so $! is the program

check "the package unpacks" dpkg -x "$package" "$root"
chmod -R a-w "$root/usr/bin"
for program in kavro kavro-web kavro-batch; do
  check "$program is in /usr/bin" test -x "$root/usr/bin/$program"
  check "$program finds every library it needs" bash -c "! ldd '$root/usr/bin/$program' | grep -q 'not found'"
done
check "the menu entry starts kavro with its icon" grep -qx 'Exec=kavro' "$root/usr/share/applications/kavro.desktop"
check "the icon is where the menu looks for it" test -s "$root/usr/share/icons/hicolor/scalable/apps/kavro.svg"
depends=$(dpkg-deb -f "$package" Depends)
for library in libwebkit2gtk-4.1-0 libgtk-3-0 libzstd1 libxxhash0; do
  check "the package depends on $library" grep -q "\b$library\b" <<<"$depends"
done

token='package-test-token-0123'
"${player[@]}" "$root/usr/bin/kavro-web" --port 0 --token "$token" >"$work/web.out" 2>"$work/trace.txt" &  # the month's trace goes to standard error
server=$!
served() { grep -q '^Kavro is served at ' "$work/web.out"; }
check "kavro-web prints its address" wait_for 30 served
port=$(sed -n 's|^Kavro is served at http://127\.0\.0\.1:\([0-9]*\)/.*|\1|p' "$work/web.out")

call() {  # call <method> <arguments as JSON>: prints the answer's result as JSON, fails on an error
  curl -sS --max-time 60 -X POST -H "X-Kavro-Token: $token" -H 'Content-Type: application/json' \
    --data "$2" "http://127.0.0.1:$port/call/$1" |
    python3 -c 'import json, sys; answer = json.load(sys.stdin); print(json.dumps(answer["result"])) if "result" in answer else sys.exit("error: " + answer["error"])'
}

check "the settings are copied into \$XDG_DATA_HOME/kavro" test -s "$data/simulation/config/sim_config.json"
check "nothing is written beside the programs" test "$(ls "$root/usr/bin")" = "$(printf 'kavro\nkavro-batch\nkavro-web')"
check "the game loads its settings" call Initial_app_load '[]'
check "a game starts from the setup" call Start_game '[{"Company_name":"Packaged","Rivals":1,"Difficulty":"normal","Length":12,"Seed":7}]'
before=$(call Get_simulation_step '[]')
decisions=$(call Get_working_decisions '[0]')
check "the month's decisions are submitted" call Submit_decisions "[0,$decisions]"
check "the month runs" call Trigger_simulation '[true]'
check "one month has passed" test "$(call Get_simulation_step '[]')" = "$((before + 1))"
check "the month's report has figures" bash -c "[[ \$1 == *'\"Net_Profit\":'* ]]" _ "$(call Get_financial_report "[0,$((before + 1))]")"
autosaved() { compgen -G "$data/saves/*.kavsave" >/dev/null; }
check "the month is autosaved in \$XDG_DATA_HOME/kavro/saves" wait_for 60 autosaved

kill -TERM "$server"
wait "$server"
check "kavro-web ends with status 0 when asked to stop" test $? = 0
server=
check "kavro-batch plays a month from the package" \
  "${player[@]}" "$root/usr/bin/kavro-batch" --strategy steady --months 1 --population 20000 --output "$home/game.csv"

cleanup
check "the unpacked package is removed" test ! -e "$work"
trap - EXIT
echo "the Debian package: $passed passed, $failed failed"
((failed == 0))
