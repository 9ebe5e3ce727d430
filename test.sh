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
ctest --preset "$preset" -j "$(nproc)" "$@"
