#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   ./test.sh          Debug build with AddressSanitizer and UBSan (build/)
#   ./test.sh --tsan   ThreadSanitizer build (build-tsan/)
set -euo pipefail
cd "$(dirname "$0")"

# The package list is shared with run.sh.
source tools/packages.sh
install_missing_packages

builddir=build
# Warnings are errors here, so the build stays free of them. Line tables are
# the debug information the sanitizers' reports need (-g1): the whole of it
# made every compile a fifth longer.
flags=(-DCMAKE_BUILD_TYPE=Debug -DZUVO_SANITIZE=ON -DZUVO_WERROR=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1)
if [ "${1:-}" = "--tsan" ]; then
  builddir=build-tsan
  flags=(-DCMAKE_BUILD_TYPE=Debug -DZUVO_TSAN=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1)
fi

# The source tree as git sees it, with what it ignores (the build tree aside):
# the build and the tests must leave it as it was.
source_tree_state() {
  git status --porcelain --ignored=matching --untracked-files=all 2>/dev/null | grep -vxF "!! $builddir/" || true
}
tree_before=
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  tree_before=$(source_tree_state)
  tracked=1
fi

# Configured once, and again when a tree made before lacks one of the flags.
needs_configure() {
  [ -f "$builddir/build.ninja" ] || return 0
  local flag
  for flag in "${flags[@]}"; do
    flag=${flag#-D}
    grep -qx "${flag%%=*}:[A-Z]*=${flag#*=}" "$builddir/CMakeCache.txt" || return 0
  done
  return 1
}
if needs_configure; then
  cmake -S . -B "$builddir" -G Ninja "${flags[@]}"
fi
cmake --build "$builddir" -j "$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS="second_deadlock_stack=1 suppressions=$PWD/tests/tsan.supp"
export LC_ALL=C.UTF-8
# GTK's accessibility bridge leaks at start-up and talks to a bus that tests do not have.
export NO_AT_BRIDGE=1
# The program's GUI tests drive X11 tools (xdotool, xwininfo) against their windows.
export GDK_BACKEND=x11
cd "$builddir"
# -noreset: the server must not restart between tests, or a test connecting then fails.
# -r: no auto-repeat, or a key tap sent on a loaded machine may repeat into the next window.
# openbox manages the display, as on a user's desktop; tests that send input
# start a private display, also with openbox (tests/support/private_display.h).
# The program keeps its marks of open projects in one folder per user, outside
# the tests' own temporary folders: made by this run, it goes with it.
marks=()
for folder in "/run/user/$(id -u)/ziriredo-open" "/tmp/ziriredo-open-$(id -u)"; do
  [ -e "$folder" ] || marks+=("$folder")
done
# Each test's processor time and peak memory, noted by the test launcher;
# the costliest are listed at the end, robust to the machine's load.
export ZIRI_TEST_TIMES=$PWD/test-times.txt
: >"$ZIRI_TEST_TIMES"
# One test more than there are cores: many of them spend part of their time
# waiting for windows, servers and child programs (on two cores a fifth
# shorter than one a core).
status=0
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset -r" ../tests/support/with_window_manager.sh \
  ctest --output-on-failure -j "$(($(nproc) + 1))" || status=$?
echo "The costliest tests: processor seconds (user + system), peak KiB, seconds on the clock:"
awk '{ n = split($5, path, "/"); printf "%8.1f %9d %8.1f  %s %s\n", $1 + $2, $3, $4, path[n], $6 }' \
  "$ZIRI_TEST_TIMES" | sort -rn | sed -n 1,15p
for folder in ${marks[@]+"${marks[@]}"}; do
  rm -rf "$folder"
done
cd ..
if [ -n "${tracked:-}" ]; then
  tree_after=$(source_tree_state)
  if [ "$tree_before" != "$tree_after" ]; then
    echo "The build or the tests changed the source tree (git status before, after):" >&2
    diff <(printf '%s\n' "$tree_before") <(printf '%s\n' "$tree_after") >&2 || true
    status=1
  fi
else
  echo "Not a git work tree: the source tree was not checked for changes." >&2
fi
exit $status
