# wait_for <seconds> <command...>: polls until the command succeeds, or fails once `seconds` have
# passed. Sourced by the shell tests that start a program and wait for what it should do.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}
