#!/usr/bin/env bash
# Times a new game and one month of the shipped configuration (1,000,000 customers) as the page
# runs them, through the calls of kavro-web. Usage: time-month.sh (<runner> <kavro-web> <label>)...
# where <runner> is "-" or a program to start kavro-web with (wine64). Prints one line per program.
set -euo pipefail

decisions='{"Marketing":10000,"Material_quality":1,"Percentage_of_ecological_energy":50,"Working_hours_for_production":8,"Working_hours_for_marketing":8,"Base_pay_for_production":30000,"Base_pay_for_marketing":30000}'

# Seconds a call takes; fails when it does not answer with a result.
timed_call() {  # timed_call <port> <token> <method> <arguments>
  local answer
  answer=$(curl -s --max-time 600 -w '\n%{time_total}' -H "X-Kavro-Token: $2" -H 'Content-Type: application/json' \
    --data "$4" "http://127.0.0.1:$1/call/$3")
  grep -q '^{"result"' <<<"$answer" || { echo "$3 failed: $answer" >&2; return 1; }
  tail -n1 <<<"$answer"
}

time_one() {  # time_one <runner or -> <kavro-web> <label>
  local folder out pid port token=time-month-token
  folder=$(mktemp -d /tmp/kavro-time.XXXXXX)
  cp "$2" "$folder/"
  out="$folder/out"
  if [[ $1 == - ]]; then "$folder/$(basename "$2")" --token "$token" >"$out" 2>/dev/null & else "$1" "$folder/$(basename "$2")" --token "$token" >"$out" 2>/dev/null & fi
  pid=$!
  for _ in $(seq 300); do grep -q 'served at' "$out" 2>/dev/null && break; sleep 0.2; done
  port=$(sed -n 's|^Kavro is served at http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$out")
  [[ -n $port ]] || { echo "$3: kavro-web did not start" >&2; return 1; }
  timed_call "$port" "$token" Initial_app_load '[]' >/dev/null
  local new_game month
  new_game=$(timed_call "$port" "$token" New_simulation '[]')
  timed_call "$port" "$token" Submit_decisions "[0,$decisions]" >/dev/null
  month=$(timed_call "$port" "$token" Trigger_simulation '[true]')
  kill -INT "$pid"
  wait "$pid" || true
  rm -rf "$folder"
  printf '%-8s new game %6.2f s   month %6.2f s\n' "$3" "$new_game" "$month"
}

while (($# >= 3)); do
  time_one "$1" "$2" "$3"
  shift 3
done
