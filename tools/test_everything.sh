#!/usr/bin/env bash
# What `make test` runs: every preset's build and tests, then the packages,
# made once for their test and the Windows installer's, and the check that
# they build the same bytes twice; each step whatever became of the ones
# before it, so that one failure never hides another. At the end it names the steps that failed, each with
# the command that runs it again, and fails if any did.
#   tools/test_everything.sh JOBS
set -uo pipefail
cd "$(dirname "$0")/.."

jobs=${1:-$(nproc)}
failed=()

# step NAME RERUN COMMAND...: runs one step; a failure is noted with the
# command that runs that step again.
step() {
  local name=$1 rerun=$2
  shift 2
  echo
  echo "==== $name"
  if "$@"; then
    echo "==== $name: passed"
  else
    echo "==== $name: FAILED"
    failed+=("$name|$rerun")
    return 1
  fi
}

build() { cmake --preset "$1" && cmake --build --preset "$1" -j "$jobs"; }

# All builds first: the native end-to-end tests run the Windows build too.
built=()
for preset in native win32 asan web; do
  step "$preset build" "make build-$preset" build "$preset" && built+=("$preset")
done
for preset in native win32 asan web; do
  if [[ " ${built[*]} " == *" $preset "* ]]; then
    step "$preset tests" "ctest --preset $preset --rerun-failed --output-on-failure" \
      ctest --preset "$preset" -j "$jobs"
  else
    failed+=("$preset tests|not run, as their build failed: ctest --preset $preset")
  fi
done
# The packages are made once, for both of their tests.
if step "packages build" "make package" make --no-print-directory package; then
  step "packages" "make test-package" make --no-print-directory check-package
  step "msi" "make test-msi" make --no-print-directory check-msi
else
  failed+=("packages|not run, as the packages' build failed: make test-package")
  failed+=("msi|not run, as the packages' build failed: make test-msi")
fi
step "reproducible packages" "make test-reproducible" make --no-print-directory test-reproducible

echo
if [ "${#failed[@]}" -eq 0 ]; then
  echo "make test: every step passed"
  exit 0
fi
echo "make test: ${#failed[@]} step(s) failed:"
for entry in "${failed[@]}"; do
  printf '  %-22s %s\n' "${entry%%|*}" "${entry#*|}"
done
exit 1
