#!/bin/sh
# Builds fuzz targets with clang and libFuzzer and runs them for a while.
#
#   fuzz/run.sh TARGET[,TARGET...] SECONDS [LIBFUZZER-OPTION...]
#
# TARGET is log, settings, history or facts; several, separated by commas,
# run side by side, each for SECONDS. Each run starts from the seeds in
# fuzz/corpus/TARGET and keeps what it finds in build-fuzz/corpus/TARGET; an
# input that fails is written to build-fuzz/artifacts/TARGET/ and ends that
# run with an error, and the script's status. Further options go to
# libFuzzer, for example -fork=15 (parallel jobs) or -runs=10000000 (a number
# of inputs instead of a time). UPTRAQ_FUZZ_BUILD names another build
# directory.
set -eu
cd "$(dirname "$0")/.."

if [ $# -lt 2 ]; then
	echo "usage: $0 log|settings|history|facts[,...] SECONDS [LIBFUZZER-OPTION...]" >&2
	exit 2
fi
targets=$(echo "$1" | tr , " ")
seconds=$2
shift 2
for target in $targets; do
	case $target in
		log | settings | history | facts) ;;
		*)
			echo "$0: no fuzz target named $target" >&2
			exit 2
			;;
	esac
done

# The preset fuzz (CMakePresets.json), in its directory or another.
build=${UPTRAQ_FUZZ_BUILD:-build-fuzz}
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target $(for target in $targets; do echo "fuzz_$target"; done)

# The targets write their files into a temporary directory: in memory where
# there is one.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
	TMPDIR=/dev/shm
	export TMPDIR
fi
# The first failure ends the process with its report.
ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}"
UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export ASAN_OPTIONS UBSAN_OPTIONS
run() {
	corpus=$build/corpus/$1
	artifacts=$build/artifacts/$1
	mkdir -p "$corpus" "$artifacts"
	target=$1
	shift
	"$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
		-artifact_prefix="$artifacts/" -print_final_stats=1 "$@" "$corpus" "fuzz/corpus/$target"
}
pids=""
for target in $targets; do
	run "$target" "$@" &
	pids="$pids $!"
done
status=0
for pid in $pids; do
	wait "$pid" || status=1
done
exit "$status"
