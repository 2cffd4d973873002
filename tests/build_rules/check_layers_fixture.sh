#!/usr/bin/env bash
# Runs include_layers.sh on a small source tree made to break (or keep) the layers and
# compares what it reports with the tree's expected.txt; a tree that breaks them must
# also make it fail.
#   check_layers_fixture.sh FIXTURE_DIR
set -uo pipefail
here="$(dirname "$0")"
fixture="${1:?usage: check_layers_fixture.sh FIXTURE_DIR}"
reported="$(bash "$here/include_layers.sh" "$fixture/src")"
status=$?
if ! diff <(cat "$fixture/expected.txt") <(echo "$reported"); then
  echo "include_layers.sh reported other lines than $fixture/expected.txt (< expected, > reported)"
  exit 1
fi
if grep -q "includes against the layers" "$fixture/expected.txt"; then
  [ "$status" -ne 0 ] || { echo "include_layers.sh found the problems but exited 0"; exit 1; }
else
  [ "$status" -eq 0 ] || { echo "include_layers.sh failed on a tree that keeps the layers"; exit 1; }
fi
echo "as expected: $(tail -1 "$fixture/expected.txt")"
