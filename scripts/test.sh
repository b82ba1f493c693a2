#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with ctest, among
# them install_package (the installed tree and the Debian package, see
# scripts/check-install.sh). Where time allows (four cores or more, or
# QMX5_FULL=1; never with QMX5_QUICK=1) it also runs the core tests under
# AddressSanitizer/UBSan and each fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
status=0
full=0
if [ "${QMX5_QUICK:-0}" != 1 ] && { [ "$(nproc)" -ge 4 ] || [ "${QMX5_FULL:-0}" = 1 ]; }; then
  full=1
fi
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ "$full" = 1 ]; then
  # Sanitizer build of the core and its tests.
  cmake -S . -B build-asan -G Ninja -DQMX5_SANITIZE=ON -DQMX5_BUILD_APP=OFF -DQMX5_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
  cmake --build build-asan -j"$(nproc)" --target core_tests
  build-asan/bin/core_tests --gtest_brief=1 || status=1
  # Fuzz targets (clang/libFuzzer), a short run each.
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DQMX5_FUZZ=ON -DQMX5_BUILD_APP=OFF \
    -DQMX5_BUILD_TESTS=OFF -DQMX5_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
  cmake --build build-fuzz -j"$(nproc)"
  # The targets run side by side, one a core: each job runs one target.
  fuzz_one() {
    local fuzzer=$1 name corpus
    name=$(basename "$fuzzer")
    corpus="tests/fuzz/corpus/$name"
    mkdir -p "build-fuzz/corpus-$name"
    "$fuzzer" -max_total_time=15 -rss_limit_mb=2048 "build-fuzz/corpus-$name" \
      $( [ -d "$corpus" ] && echo "$corpus" ) >/dev/null 2>"build-fuzz/$name.log" \
      && echo "fuzzed $name" \
      || { echo "fuzz target $name failed:"; tail -30 "build-fuzz/$name.log"; return 1; }
  }
  export -f fuzz_one
  ls build-fuzz/bin/fuzz_* | xargs -P "$(nproc)" -I{} bash -c 'fuzz_one {}' || status=1
fi
cd build
# A test that fails is run once more before it counts: a few window tests
# depend on how soon a dialog comes up on a loaded machine. Both runs show.
ctest --output-on-failure -j"$(nproc)" --repeat until-pass:2 || status=1
exit $status
