#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the tests. Arguments go on to CTest:
#   ./test.sh -L blob                     the tests of one module
#   AMBRIX_PRESET=sanitize ./test.sh      under the address and undefined-behaviour sanitizers
#   AMBRIX_PRESET=tsan ./test.sh          the threads test under the thread sanitizer
set -euo pipefail
cd "$(dirname "$0")"
preset=${AMBRIX_PRESET:-release}

scripts/install-packages.sh studio tests
cmake --preset "$preset" -DAMBRIX_BUILD_TESTS=ON -DAMBRIX_WARNINGS_AS_ERRORS="${CI:-OFF}" >/dev/null
cmake --build --preset "$preset"
status=0
ctest --preset "$preset" -j "$(nproc)" "$@" || status=$?

# A test that needs data from beside the checkout skips where it is missing, and says what it needs.
binary_dir=build
[[ $preset == release ]] || binary_dir=build-$preset
log=$binary_dir/Testing/Temporary/LastTest.log
if [[ -f $log ]]; then
    awk '/^[0-9]+\/[0-9]+ Testing: / { test = $3 }
         /^needs / { print "Skipped " test ": it " $0 }' "$log"
fi
exit "$status"
