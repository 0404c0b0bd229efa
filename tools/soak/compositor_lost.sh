#!/usr/bin/env bash
# The Wayland compositor ended under the drawing program, again and again:
# killed, and asked to end, under sway and under weston. Each run is one case
# of the end-to-end test CompositorLost, which passes where the program said
# in one line that it lost its display and ended with status 1; any other end
# (another status, a signal such as a crash's, more lines) fails it.
#
#   tools/soak/compositor_lost.sh [--runs N] [--build DIR]
#
# Prints, for each case, the runs, how many ended in one line with status 1,
# and the other outcomes as the test described them. Exits 1 if any run
# ended otherwise.
set -euo pipefail

runs=50
build=build/native
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    *) echo "compositor_lost: unknown option $1" >&2; exit 2 ;;
  esac
done

if [ ! -x "$build/tests/e2e/e2e_tests" ]; then
  echo "compositor_lost: no $build/tests/e2e/e2e_tests; build the native preset first" >&2
  exit 2
fi
tests="$(cd "$build/tests/e2e" && pwd)/e2e_tests"
logs=$(mktemp -d "${TMPDIR:-/tmp}/quorandel-compositor-lost-XXXXXX")
trap 'rm -rf "$logs"' EXIT

status=0
for case in sway_killed sway_asked_to_end weston_killed weston_asked_to_end; do
  log="$logs/$case.log"
  # The test's logs go to e2e-logs in the working directory: the temporary one.
  (cd "$logs" && "$tests" --gtest_filter="Native/CompositorLost.*/$case" \
    --gtest_repeat="$runs" >"$log" 2>&1) || true
  passed=$(grep -c '^\[       OK \]' "$log" || true)
  failed=$(grep -c '^\[  FAILED  \] Native/' "$log" || true)
  echo "$case: $((passed + failed)) runs, $passed one line and status 1, $failed other"
  if [ "$failed" -gt 0 ] || [ "$passed" -ne "$runs" ]; then
    status=1
    grep -A2 'Value of: end\|Expected\|still running' "$log" | sed 's/^/    /' | head -40
  fi
done
exit $status
