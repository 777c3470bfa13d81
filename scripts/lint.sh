#!/usr/bin/env bash
# The rules tools hold: every C++ file laid out as .clang-format says and every mutex one the
# thread-safety analysis sees, the checks of .clang-tidy (with that analysis) clean on the
# translation units of the release build, and the page's own linter when it has one.
#
# Usage: scripts/lint.sh [--all]. clang-tidy reads every unit on main; on a branch only the units
# that its changes since main can affect (scripts/lint_units.py), unless --all: the whole tree
# takes over 20 minutes of processor time. Configures the release preset for its
# compile_commands.json and builds nothing; a release build made before lets it pick the units
# by what they include (without one it checks them all).
set -euo pipefail
cd "$(dirname "$0")/.."

# The C++ of the tree: tracked and new files alike, without what is kept as it came (third_party/).
mapfile -t cpp_files < <(git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp' ':!:third_party/')

echo "== clang-format: ${#cpp_files[@]} files"
clang-format-19 --dry-run --Werror "${cpp_files[@]}"

# The standard library's mutex and locks are not annotated, so the analysis would not check what
# one guards: every mutex of the tree is a kavro::Mutex.
mapfile -t unchecked < <(grep -lE 'std::(mutex|shared_mutex|lock_guard|unique_lock|scoped_lock)\b' "${cpp_files[@]}" |
  grep -vx simulation/base/mutex.h || true)
if ((${#unchecked[@]})); then
  echo "use Mutex and Mutex_lock (simulation/base/mutex.h), not the standard library's, in: ${unchecked[*]}" >&2
  exit 1
fi

cmake --preset release >/dev/null
mapfile -t units < <(scripts/lint_units.py build/release "$@")
echo "== clang-tidy: ${#units[@]} units"
if ((${#units[@]})); then
  # run-clang-tidy takes regular expressions on the paths of the compilation database.
  run-clang-tidy-19 -quiet -p build/release -j "$(nproc)" "${units[@]/#/^}" >build/release/clang-tidy.log 2>&1 || {
    grep -E '(error|warning):' -A3 build/release/clang-tidy.log >&2 || cat build/release/clang-tidy.log >&2
    echo "clang-tidy found problems; its whole output is in build/release/clang-tidy.log" >&2
    exit 1
  }
fi

if (cd frontend && npm pkg get scripts.lint | grep -qv '^{}$'); then
  echo "== the page: npm run lint"
  (cd frontend && npm run lint)
fi
