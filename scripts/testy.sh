#!/usr/bin/env bash
# Installs what is missing, builds everything (program, tests, benchmarks) and runs the tests
# headless: once optimised, once under AddressSanitizer and UndefinedBehaviorSanitizer.
# The benchmarks are built, not run: bench/README.md tells how.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/zavislosti.sh
for preset in testy asan; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j"$(nproc)"
  ctest --preset "$preset" -j"$(nproc)"
done
