#!/bin/sh
# Installs what the tests need, builds everything and runs every test: once
# as users get it, then the tests of the viewer's threads built with
# ThreadSanitizer, then every test once more built with AddressSanitizer and
# UndefinedBehaviorSanitizer; any sanitizer's report fails the run. The
# builds are the presets of CMakePresets.json. UPTRAQ_TEST_SANITIZE=0 leaves
# out the sanitizers' runs.
set -eu
cd "$(dirname "$0")/.."

# Interrupted (Ctrl+C, SIGTERM, a closed terminal), the script sends SIGTERM
# to what is left of what it started, on which the tests stop their servers
# and exporters and remove their temporary directories.
# The script's own process group is signalled only when it leads one
# (started from a shell); under another runner the signal reaches the whole
# group anyway, and the step that runs is signalled in any case.
stop_started() {
	trap '' INT TERM HUP
	if [ "$(cut -d" " -f5 /proc/$$/stat)" = "$$" ]; then
		kill -TERM 0 2>/dev/null || true
	elif [ -n "$running" ]; then
		kill -TERM "$running" 2>/dev/null || true
	fi
	wait
	echo "test.sh: interrupted; what it started has ended" >&2
	exit 130
}
trap stop_started INT TERM HUP

# Runs one step (a command, after NAME=VALUE settings of its environment)
# and answers its status. The shell runs a trap only once its foreground
# command has ended, so the step runs in the background while the script
# waits for it: a SIGTERM sent to the script alone stops it at once. A
# background command starts with SIGINT and SIGQUIT ignored, which env gives
# back to the step.
running=
step() {
	env --default-signal=INT,QUIT "$@" &
	running=$!
	wait "$running"
}

step scripts/install-deps.sh
jobs=$(nproc)

# The sources' layout first: it takes a second and needs no build.
step scripts/check-format.sh

step cmake --preset release
step cmake --build --preset release -j "$jobs"
step scripts/check-test-names.sh build
step ctest --preset release -j "$jobs"

# The Debian packages: built, checked, installed on this machine and purged.
# UPTRAQ_TEST_PACKAGES=0 leaves them out.
if [ "${UPTRAQ_TEST_PACKAGES:-1}" != 0 ]; then
	step scripts/test-packages.sh
fi

# Each fuzz target for a short while, side by side; UPTRAQ_TEST_FUZZ=0 leaves
# them out.
if [ "${UPTRAQ_TEST_FUZZ:-1}" != 0 ]; then
	step fuzz/run.sh log,settings,history,facts 30
fi

[ "${UPTRAQ_TEST_SANITIZE:-1}" != 0 ] || exit 0

# The viewer computes charts ahead and reloads the log on threads of their
# own: their tests under ThreadSanitizer, where the first report fails.
step cmake --preset tsan
step cmake --build --preset tsan -j "$jobs"
step scripts/check-test-names.sh build-tsan
step TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$(pwd)/tests/sanitizers/tsan.supp" \
	ctest --preset tsan -j "$jobs"

# Every process the tests start, the daemons and the viewer included,
# inherits these options. The first report ends its process with an error;
# ASan's reports go to files as well, so that one in a process whose exit
# status no test looks at (a daemon killed later) still fails the run. The
# daemon tests preload libfaketime ahead of the ASan runtime, which ASan
# would otherwise refuse. Leaks inside other projects' libraries are
# suppressed in tests/sanitizers/lsan.supp, each with its reason.
#
# Built at -O1 with line tables only: the reports keep their files and lines,
# and the build takes half the time of -O2 with full debug information.
step cmake --preset sanitize
step cmake --build --preset sanitize -j "$jobs"
step scripts/check-test-names.sh build-sanitize
reports=$(pwd)/build-sanitize/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
status=0
step ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:verify_asan_link_order=0:log_path=$reports/asan" \
LSAN_OPTIONS="suppressions=$(pwd)/tests/sanitizers/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
	ctest --preset sanitize -j "$jobs" || status=$?
if [ -n "$(ls -A "$reports")" ]; then
	cat "$reports"/*
	echo "test.sh: the sanitizers reported the errors above" >&2
	exit 1
fi
exit "$status"
