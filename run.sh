#!/usr/bin/env bash
# Installs what is missing, builds the studio and starts it.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-packages.sh studio
cmake --preset release -DAMBRIX_BUILD_TESTS=OFF >/dev/null
cmake --build --preset release
exec build/bin/AmbrixEval "$@"
