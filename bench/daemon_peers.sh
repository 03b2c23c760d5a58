#!/bin/sh
# The recording daemons side by side: uptraqd against uptimed (Debian's
# uptimed), on the same synthetic history of boots over 30 years, in each
# one's own store.
#
#   bench/daemon_peers.sh [UPTRAQD]      (as root; about 6 minutes)
#
# Measures, median of several runs:
# - start time: from the daemon's execve() to its first wait for events
#   (uptraqd's poll(), uptimed's sleep), traced by strace with a seccomp
#   filter so that only those calls stop the daemon;
# - peak RSS (VmHWM) once the daemon waits;
# - one heartbeat: every system call from the end of one wait to the end of
#   the next, and the bytes they write, over a run of 125 seconds (uptraqd
#   beats every 60 s; uptimed runs with -i 60, its own update loop).
#
# The stores: uptraqd's log is 8-byte records (common/myLogfile.h). uptimed
# keeps /var/spool/uptimed/records, one line "uptime:boottime:system" per
# boot ("%lu:%lu:%s"), longest uptime first, beside records.old, the copy it
# falls back to (and without which it takes the database for unusable). Its
# manual pages do not describe the file; the format is struct urec in
# /usr/include/uptimed.h and the format strings of libuptimed. The path is
# built in, so uptimed runs in a bubblewrap mount namespace with a scratch
# spool, updating every 60 s (-i 60) and keeping every record (-m 0), as the
# history needs.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)

RUNS=${RUNS:-5}
SLOW_RUNS=${SLOW_RUNS:-3}  # uptimed on 100,000 boots takes about 40 s a start
BEAT_SECONDS=${BEAT_SECONDS:-125}

as_root() {
	if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# strace and bubblewrap are only for this benchmark. uptimed is unpacked
# into the work directory rather than installed, so that no uptimed service
# starts on this machine.
missing=
for package in strace bubblewrap; do
	dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
		missing="$missing $package"
done
if [ -n "$missing" ]; then
	as_root apt-get update -q
	# shellcheck disable=SC2086
	as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
fi

work=$(mktemp -d)
# A daemon still running when the script ends is killed.
trap 'kill -KILL $(cat "$work"/running-* 2>/dev/null) 2>/dev/null || true; rm -rf "$work"' EXIT

uptraqd=${1:-}
if [ -z "$uptraqd" ]; then
	cmake --preset bench >/dev/null
	cmake --build --preset bench --target uptraqd >/dev/null
	uptraqd=$root/build-bench/daemon/uptraqd
fi

uptimed=/usr/sbin/uptimed
uptimed_libs=
if [ ! -x "$uptimed" ]; then
	(cd "$work" && apt-get download uptimed >/dev/null 2>&1) ||
		(as_root apt-get update -q && cd "$work" && apt-get download uptimed >/dev/null)
	dpkg-deb -x "$work"/uptimed_*.deb "$work/uptimed-package"
	uptimed=$work/uptimed-package/usr/sbin/uptimed
	uptimed_libs=$(dirname "$(find "$work/uptimed-package" -name 'libuptimed.so*' | head -n 1)")
fi
uptimed_version=$(dpkg-query -W -f='${Version}' uptimed 2>/dev/null ||
	dpkg-deb -f "$work"/uptimed_*.deb Version)

# The same history for both: boots over about 30 years, ending a day before
# this boot, each up one to two hours, one in ten ended by a crash.
history() {
	perl - "$1" "$2" "$3" "$4" <<'EOF'
use strict;
my ($boots, $end, $log, $records) = @ARGV;
srand(2026);
my (@boot, @up);
for (my $i = 0, my $t = $end; $i < $boots; $i++) {
	my $up = 3600 + int(rand(3600));
	$t -= $up + 500 + int(rand(6500));
	unshift @boot, $t;
	unshift @up, $up;
}
open(my $L, '>:raw', $log) or die "$log: $!";
open(my $R, '>', $records) or die "$records: $!";
for my $i (0 .. $boots - 1) {
	print $L pack('l<cx3', $boot[$i], 0);
	print $L pack('l<cx3', $boot[$i] + $up[$i], rand() < 0.1 ? 2 : 1);
}
for my $i (sort { $up[$b] <=> $up[$a] } 0 .. $boots - 1) {
	print $R "$up[$i]:$boot[$i]:Linux 6.1.0-28-amd64\n";
}
EOF
}

end=$(($(date +%s) - $(cut -d. -f1 /proc/uptime) - 86400))
for boots in 0 10000 100000; do
	mkdir -p "$work/h$boots"
	history "$boots" "$end" "$work/h$boots/Uptraq.log" "$work/h$boots/records"
done

# Runs one daemon on the store of history BOOTS under strace, tracing to
# $work/trace-NAME: start_daemon NAME BOOTS [STRACE OPTION...]. Sets tracer.
start_daemon() {
	name=$1
	boots=$2
	shift 2
	run=$work/run-$name
	rm -rf "$run" "$work/trace-$name"
	mkdir -p "$run/log" "$run/lock" "$run/spool" "$run/pid"
	# The copies go to the disk first: the daemon's own fdatasync() would
	# otherwise write them, and its start seem to grow with the history.
	case $name in
		uptraqd)
			[ "$boots" -eq 0 ] || cp "$work/h$boots/Uptraq.log" "$run/log/"
			sync
			UPTRAQ_LOG_DIR=$run/log XDG_RUNTIME_DIR=$run/lock \
				strace -f -o "$work/trace-$name" "$@" "$uptraqd" > "$run/output" 2>&1 &
			;;
		uptimed)
			# Whole /var/spool and /run of its own: without the package
			# installed, their uptimed directories do not exist.
			mkdir -p "$run/spool/uptimed" "$run/pid/uptimed"
			cp "$work/h$boots/records" "$run/spool/uptimed/records"
			cp "$work/h$boots/records" "$run/spool/uptimed/records.old"
			sync
			LD_LIBRARY_PATH=$uptimed_libs strace -f -o "$work/trace-$name" "$@" \
				bwrap --ro-bind / / --bind "$run/spool" /var/spool --bind "$run/pid" /run \
				--dev /dev --proc /proc --die-with-parent "$uptimed" -f -i 60 -m 0 \
				> "$run/output" 2>&1 &
			;;
	esac
	tracer=$!
}

# Waits for the daemon's first wait for events; answers "PID EXECVE WAIT",
# the daemon's pid and the times of its execve() and of that wait.
wait_for_idle() {
	name=$1
	tries=0
	while :; do
		found=$(awk -v name="$name" '
			$3 ~ "^execve\\(\"[^\"]*/" name "\"" { pid = $1; started = $2 }
			pid != "" && $1 == pid && $3 ~ /^(poll|clock_nanosleep)\(/ { print pid, started, $2; exit }
		' "$work/trace-$name" 2>/dev/null) || found=
		[ -z "$found" ] || break
		tries=$((tries + 1))
		[ "$tries" -lt 3000 ] || { echo "$name never waited" >&2; exit 1; }
		sleep 0.05
	done
	echo "${found%% *}" > "$work/running-$name"
	echo "$found"
}

stop_daemon() {
	kill -TERM "$(cat "$work/running-$1")"
	wait "$tracer" || true
	rm -f "$work/running-$1"
}

median() {
	sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Answers "START_MS PEAK_RSS_KB", medians of RUNS runs on history BOOTS.
measure_start() {
	name=$1
	boots=$2
	runs=$3
	: > "$work/times"
	: > "$work/rss"
	i=0
	while [ "$i" -lt "$runs" ]; do
		start_daemon "$name" "$boots" --seccomp-bpf -ttt -e trace=execve,poll,clock_nanosleep
		idle=$(wait_for_idle "$name")
		pid=${idle%% *}
		echo "$idle" | awk '{ printf "%.2f\n", ($3 - $2) * 1000 }' >> "$work/times"
		sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$pid/status" >> "$work/rss"
		stop_daemon "$name"
		i=$((i + 1))
	done
	echo "$(median < "$work/times") $(median < "$work/rss")"
}

# One heartbeat on the 100,000-boot history, into $work/beat-NAME as
# "CALLS BYTES NAMES...": the calls from the end of the first wait after the
# start up to the end of the next wait, that one included.
heartbeat() {
	name=$1
	start_daemon "$name" 100000 -ttt -s 0
	idle=$(wait_for_idle "$name")
	pid=${idle%% *}
	sleep "$BEAT_SECONDS"
	stop_daemon "$name"
	awk -v pid="$pid" '
		$1 != pid { next }
		{ call = $3; sub(/\(.*/, "", call) }
		$3 == "<..." { call = $4 }
		call != "poll" && call != "clock_nanosleep" && $3 == "<..." { next }
		(call == "poll" || call == "clock_nanosleep") && / <unfinished \.\.\.>$/ { next }
		counting {
			calls++
			names = names " " call
			if (call ~ /^(write|pwrite64|writev)$/ && $NF ~ /^[0-9]+$/) bytes += $NF
		}
		call == "poll" || call == "clock_nanosleep" {
			waits++
			if (waits == 2) exit
			counting = 1
		}
		END { printf "%d %d%s\n", calls, bytes, names }
	' "$work/trace-$name" > "$work/beat-$name"
}

echo "start time and peak RSS, median of $RUNS runs ($SLOW_RUNS for uptimed on 100,000 boots):"
printf '%-8s %8s %12s %12s\n' daemon boots "start ms" "peak RSS kB"
for boots in 0 10000 100000; do
	result=$(measure_start uptraqd "$boots" "$RUNS")
	printf '%-8s %8s %12s %12s\n' uptraqd "$boots" $result
	eval "uptraqd_$boots=\"$result\""
done
for boots in 10000 100000; do
	runs=$RUNS
	[ "$boots" -lt 100000 ] || runs=$SLOW_RUNS
	result=$(measure_start uptimed "$boots" "$runs")
	printf '%-8s %8s %12s %12s\n' uptimed "$boots" $result
	eval "uptimed_$boots=\"$result\""
done

echo "one heartbeat of each, traced over $BEAT_SECONDS s..."
heartbeat uptraqd &
beat_uptraqd=$!
heartbeat uptimed &
beat_uptimed=$!
wait "$beat_uptraqd" "$beat_uptimed"
read -r uptraqd_calls uptraqd_bytes uptraqd_names < "$work/beat-uptraqd"
read -r uptimed_calls uptimed_bytes _ < "$work/beat-uptimed"

echo
echo "uptraqd $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo) against uptimed" \
	"$uptimed_version, on $(nproc) cores, median of $RUNS runs ($SLOW_RUNS for uptimed on" \
	"100,000 boots):"
echo
echo "| | uptraqd | uptimed |"
echo "|---|---|---|"
echo "| start, empty log | ${uptraqd_0% *} ms | |"
echo "| start, 10,000 boots | ${uptraqd_10000% *} ms | ${uptimed_10000% *} ms |"
echo "| start, 100,000 boots | ${uptraqd_100000% *} ms | ${uptimed_100000% *} ms |"
echo "| peak RSS, empty log | ${uptraqd_0#* } kB | |"
echo "| peak RSS, 10,000 boots | ${uptraqd_10000#* } kB | ${uptimed_10000#* } kB |"
echo "| peak RSS, 100,000 boots | ${uptraqd_100000#* } kB | ${uptimed_100000#* } kB |"
echo "| system calls per heartbeat | $uptraqd_calls ($uptraqd_names) | $uptimed_calls |"
echo "| bytes written per heartbeat | $uptraqd_bytes | $uptimed_bytes |"
