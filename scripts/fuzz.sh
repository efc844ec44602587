#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each for a bounded time:
#   bash scripts/fuzz.sh [seconds per target, 60]
# New inputs go to build-fuzz/korpus, findings (crash-*, leak-*, timeout-*) to
# build-fuzz/nalezy; the seed corpus in tests/fuzz/korpus is only read.
set -euo pipefail
cd "$(dirname "$0")/.."
sekund="${1:-60}"

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DTARVION_FUZZ=ON -DTARVION_TESTS=OFF
cmake --build build-fuzz -j1 --target fuzz_ini_soubor fuzz_jet_sql fuzz_vyraz fuzz_sablona \
  fuzz_vypis

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
selhalo=0
for cil in ini_soubor:ini jet_sql:jet_sql vyraz:vyraz sablona:sablona vypis:vypis; do
  program="${cil%%:*}"
  druh="${cil##*:}"
  mkdir -p "build-fuzz/korpus/$druh" build-fuzz/nalezy
  echo "== fuzz_$program: $sekund s"
  build-fuzz/tests/fuzz/"fuzz_$program" \
    -max_total_time="$sekund" -timeout=10 -print_final_stats=1 \
    -dict="tests/fuzz/$druh.dict" -artifact_prefix="build-fuzz/nalezy/$program-" \
    "build-fuzz/korpus/$druh" "tests/fuzz/korpus/$druh" || selhalo=1
done
exit "$selhalo"
