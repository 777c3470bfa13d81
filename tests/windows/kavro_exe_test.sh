#!/usr/bin/env bash
# kavro.exe under wine64 from a folder named "Spiele/Kavro ü Ω", with a stand-in msedge.exe
# registered as Edge: the settings are copied there, Edge gets the app-mode command line and can
# load the page and call the game, a second start opens the same address in Edge, and the server
# ends when the Edge window closes. Usage: kavro_exe_test.sh <folder with kavro.exe and msedge.exe>
# (in the wine prefix WINEPREFIX names, or wine's default one).
set -uo pipefail
export PATH="/usr/lib/wine:$PATH" WINEDEBUG=-all  # Debian's wine64
bin=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/kavro-exe-test.XXXXXX)
game="$work/Spiele/Kavro ü Ω"
edge="$work/Edge/msedge.exe"
log="$work/edge.log"
passed=0 failed=0

check() {  # check <description> <command...>
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "ok: $what"
  else
    failed=$((failed + 1))
    echo "FAILED: $what"
  fi
}

source "$source_dir/tests/wait_for.sh"

windows_path() { local path=$1; echo "Z:${path//\//\\}"; }
visits() { grep -c '^visit: ' "$log" 2>/dev/null || true; }
has_visits() { [[ $(visits) -ge $1 ]]; }
is_gone() { ! kill -0 "$1" 2>/dev/null; }

mkdir -p "$game" "$(dirname "$edge")"
cp "$bin/kavro.exe" "$game/"
cp "$bin/msedge.exe" "$edge"
wine64 reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\App Paths\msedge.exe' /ve /d "$(windows_path "$edge")" /f >/dev/null

export KAVRO_EDGE_LOG=$log
wine64 "$game/kavro.exe" >"$work/first.out" 2>"$work/first.err" &
first=$!
check "Edge is started and loads the game" wait_for 60 has_visits 1

address=$(tr -d '\r' <"$work/first.out" | sed -n 's/^Kavro is served at //p')
command_line=$(grep -m1 '^command: ' "$log")
check "the address is 127.0.0.1 with a token" grep -Eq '^http://127\.0\.0\.1:[0-9]+/\?token=[0-9a-f]{32}$' <<<"$address"
expected="command: $(windows_path "$edge") --app=$address \"--user-data-dir=$(windows_path "$game")\\edge-profile\" --window-size=1440,900 --no-first-run --no-default-browser-check"
check "Edge's command line: app mode, the game's own profile, 1440x900" test "$command_line" = "$expected"
[[ $command_line == "$expected" ]] || printf '  got:      %s\n  expected: %s\n' "$command_line" "$expected"
check "the page loads and a call answers" grep -q '^visit: page 200 call 200 {"result":"Hello Edge, It'"'"'s show time!"}$' "$log"
for file in simulation/config/config.json simulation/config/sim_config.json simulation/defaults/company.json; do
  check "$file is copied byte for byte into the non-ASCII folder" cmp -s "$source_dir/$file" "$game/$file"
done

wine64 "$game/kavro.exe" >"$work/second.out" 2>"$work/second.err"
check "a second start ends at once" test $? = 0
check "a second start opens the running game's address in Edge" wait_for 30 has_visits 2
check "the second Edge gets the same address" test "$(grep -c -- "--app=$address " "$log")" = 2
check "the second start serves nothing itself" test ! -s "$work/second.out"

touch "$log.close"
check "the game ends when the Edge window closes" wait_for 30 is_gone "$first"
wait "$first"
check "it ends with exit status 0" test $? = 0
check "the server is gone" bash -c "! curl -s --max-time 2 '$address' >/dev/null"
check "nothing on standard error" test ! -s "$work/first.err"

rm -rf "$work"
echo "kavro.exe under wine: $passed passed, $failed failed"
((failed == 0))
