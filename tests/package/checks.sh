# The package tests' checks, sourced by each: `check NAME COMMAND...` runs
# one check and counts it, showing its output only when it fails;
# `end_of_checks` says the counts and gives the status of the whole.
passed=0
failed=0

check() {
  local name=$1 output
  shift
  if output=$("$@" 2>&1); then
    echo "ok: $name"
    passed=$((passed + 1))
  else
    echo "FAIL: $name"
    [ -n "$output" ] && sed 's/^/    /' <<<"$output"
    failed=$((failed + 1))
  fi
}

end_of_checks() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
