#!/bin/sh
# Builds the Debian packages, checks them with lintian, installs them on this
# machine with apt, checks what they installed and that the packaged daemon
# records, then purges them and checks that none of their files is left.
# Needs root (or sudo) and a machine where installing them does no harm;
# the test command runs it on CI.
set -eu
cd "$(dirname "$0")/.."

as_root() {
	if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
fail() {
	echo "test-packages: $*" >&2
	exit 1
}
. scripts/background-recorder.sh
if [ "$(id -u)" -ne 0 ] && ! sudo -n true 2>/dev/null; then
	echo "test-packages: skipped: installing packages needs root or sudo without a password"
	exit 0
fi
for package in uptraqd uptraq; do
	if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
		echo "test-packages: skipped: $package is installed on this machine, and the test would purge it"
		exit 0
	fi
done

out=$(pwd)/build/packages
scripts/build-packages.sh "$out" >/dev/null
lintian --fail-on error,warning \
	"$out"/uptraqd_*.deb "$out"/uptraq_*.deb "$out"/uptraq-prometheus_*_all.deb ||
	fail "lintian found the problems above"
# The server's rules, console page and dashboard are in their own package only.
dpkg-deb -c "$out"/uptraqd_*.deb | grep 'uptraq/prometheus' >/dev/null &&
	fail "uptraqd holds the Prometheus server's files"
dpkg-deb -c "$out"/uptraq-prometheus_*_all.deb | grep 'etc/prometheus/consoles/uptraq-fleet.html' >/dev/null ||
	fail "uptraq-prometheus does not link its console page into /etc/prometheus/consoles"
dpkg-deb -f "$out"/uptraqd_*.deb Depends | grep -qi 'qt\|libx\|libgl\|fontconfig\|wayland' &&
	fail "uptraqd depends on a graphical library: $(dpkg-deb -f "$out"/uptraqd_*.deb Depends)"
dpkg-deb -c "$out"/uptraqd_*.deb | grep ' \./usr/bin/uptraq-report$' >/dev/null ||
	fail "uptraqd does not hold uptraq-report"

work=$(mktemp -d)
background_log=$work/background/Uptraq.log
cleanup() {
	# The daemons started in the background are no children of this script.
	for pid in $(recorder_pid "$background_log"); do
		if [ "$(cat /proc/"$pid"/comm 2>/dev/null)" = uptraqd ]; then as_root kill -KILL "$pid" || true; fi
	done
	as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q uptraq uptraqd >/dev/null 2>&1 || true
	rm -rf "$work"
}
trap cleanup EXIT
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
	"$out"/uptraqd_*.deb "$out"/uptraq_*.deb >"$work/install.log" 2>&1 ||
	{ cat "$work/install.log" >&2; fail "apt could not install the packages"; }
dpkg -L uptraqd uptraq | sort -u >"$work/files"

for program in /usr/sbin/uptraqd /usr/bin/uptraq /usr/bin/uptraq-report; do
	test -x "$program" || fail "no $program"
done
test -f /lib/systemd/system/uptraqd.service || fail "no /lib/systemd/system/uptraqd.service"
# The state directory exists without systemd's StateDirectory= too.
[ "$(stat -c '%U %G %a' /var/lib/uptraqd)" = "root root 755" ] ||
	fail "/var/lib/uptraqd is not the package's root-owned 0755 directory"
grep -q '^ExecStart=/usr/sbin/uptraqd$' /lib/systemd/system/uptraqd.service ||
	fail "the unit does not start /usr/sbin/uptraqd"
test -L /etc/systemd/system/multi-user.target.wants/uptraqd.service ||
	fail "the package did not enable uptraqd.service"
[ "$(/usr/bin/uptraq-report --version)" = "uptraq-report $(dpkg-parsechangelog -S Version)" ] ||
	fail "the packaged uptraq-report does not answer its version"
# No program or library of the server package links a graphical library.
for file in $(dpkg -L uptraqd); do
	[ -f "$file" ] && [ -x "$file" ] || continue
	if ldd "$file" 2>/dev/null | grep -Ei 'libQt|libX|libxcb|libwayland|libfontconfig|libfreetype|libGL|libEGL|libxkb'; then
		fail "$file of uptraqd links a graphical library"
	fi
done
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 /usr/bin/uptraq --version)" = "uptraq $(dpkg-parsechangelog -S Version)" ] ||
	fail "the packaged uptraq does not run"

# The packaged daemon records this boot's start and, on SIGTERM, its shutdown.
log_dir=$work/log
mkdir "$log_dir"
UPTRAQ_LOG_DIR=$log_dir XDG_RUNTIME_DIR=$work /usr/sbin/uptraqd &
daemon=$!
tries=0
while [ "$(stat -c %s "$log_dir/Uptraq.log" 2>/dev/null || echo 0)" -lt 8 ]; do
	tries=$((tries + 1))
	[ "$tries" -le 100 ] || { kill "$daemon"; fail "the packaged uptraqd wrote no start record in 10 s"; }
	sleep 0.1
done
kill -TERM "$daemon"
wait "$daemon" || fail "the packaged uptraqd ended with status $?"
[ "$(stat -c %s "$log_dir/Uptraq.log")" -eq 16 ] || fail "the log is not one start and one shutdown record"
[ "$(od -An -tu1 -j12 -N1 "$log_dir/Uptraq.log" | tr -d ' ')" -eq 1 ] ||
	fail "the second record is not a shutdown record"

# Without systemd, scripts/run.sh starts the packaged daemon in the
# background, hands over to the new one on an upgrade and says how to stop
# it: the same steps on the installed packages, on a log of the test's own.
background_dir=$(dirname "$background_log")
errors=$work/uptraqd.err
mkdir "$background_dir" "$work/run" "$work/run-other"
settings="UPTRAQ_LOG_DIR=$background_dir XDG_RUNTIME_DIR=$work/run"
# Waits up to 20 seconds for the command to succeed; fails with the words.
await() {
	words=$1
	shift
	tries=0
	until "$@"; do
		tries=$((tries + 1))
		[ "$tries" -le 200 ] ||
			fail "$words within 20 s; the log holds: $(records); $errors: $(cat "$errors" 2>/dev/null)"
		sleep 0.1
	done
}
# The log's records, one "TIME KIND" line each (0 start, 1 shutdown).
records() {
	od -An -v -w8 --endian=little -tu4 "$background_log" | awk '{ print $1, $2 }'
}
record_count() {
	[ "$(stat -c %s "$background_log" 2>/dev/null || echo 0)" -eq $((8 * $1)) ]
}
# A process that has ended; one whose parent has not reaped it yet, too.
ended() {
	[ ! -e "/proc/$1" ] || [ "$(sed 's/.*) //' "/proc/$1/stat" | cut -c1)" = Z ]
}
# Checks that the words of a start name a live uptraqd of its own session,
# the installed program, holding the log's lock, and answers its PID.
started_pid() {
	pid=$(echo "$1" | sed -n 's/^Started uptraqd (PID \([0-9][0-9]*\)) in the background for this boot; it records to .*/\1/p')
	[ -n "$pid" ] || fail "the start said: $1"
	echo "$1" | grep -qxF "and writes what goes wrong to $errors. Stop it, so that it writes its" ||
		fail "the start does not name its errors file: $1"
	echo "$1" | grep -qxF "shutdown record, with: sudo kill -TERM $pid" ||
		fail "the start does not say how to stop PID $pid: $1"
	[ "$(readlink "/proc/$pid/exe")" = /usr/sbin/uptraqd ] || fail "PID $pid is not /usr/sbin/uptraqd"
	[ "$(sed 's/.*) //' "/proc/$pid/stat" | cut -d" " -f4)" = "$pid" ] ||
		fail "uptraqd (PID $pid) does not lead a session of its own"
	locked=no
	for fd in /proc/"$pid"/fd/*; do
		if [ "$fd" -ef "$background_log" ] && grep -q "^lock:.*FLOCK.*WRITE" "/proc/$pid/fdinfo/${fd##*/}"; then
			locked=yes
		fi
	done
	[ "$locked" = yes ] || fail "uptraqd (PID $pid) does not hold the log's lock"
	echo "$pid"
}

# The install: the daemon records this boot's start, and keeps its boot id.
said=$(start_background_recorder "$background_log" "$errors" $settings) || fail "$said"
first=$(started_pid "$said") || exit 1
[ -f "$errors" ] || fail "uptraqd started with its standard error elsewhere than $errors"
await "no start record" record_count 1
start=$(records)
boot=$(($(date +%s) - $(cut -d. -f1 /proc/uptime)))
case $start in
*" 0") [ "${start% 0}" -ge $((boot - 2)) ] && [ "${start% 0}" -le $((boot + 2)) ] ||
	fail "the start record $start is not this boot's, which started at $boot" ;;
*) fail "the log holds no start record but $start" ;;
esac
start_time=${start% 0}
# The log holds this boot's start record and a shutdown record stamped
# after it, and nothing else.
expect_shut_down() {
	stopped=$(records)
	shutdown=$(echo "$stopped" | sed -n 2p)
	[ "$(echo "$stopped" | head -n 1)" = "$start" ] && [ "${shutdown#* }" = 1 ] &&
		[ "${shutdown% 1}" -ge "$start_time" ] && [ "${shutdown% 1}" -le "$(date +%s)" ] &&
		[ "$(echo "$stopped" | wc -l)" -eq 2 ] ||
		fail "the stopped daemon left not its start and shutdown records but: $stopped"
}
state_written() { [ "$(cat "$background_dir/uptraqd.boot" 2>/dev/null)" = "$(cat /proc/sys/kernel/random/boot_id) $start_time" ]; }
await "the state file does not keep this boot's id and start" state_written

# The upgrade: the packages installed again replace the program that runs;
# the old daemon ends with its shutdown record, the new one continues the
# same boot's entry, the shutdown record cut off again.
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --reinstall --no-install-recommends \
	"$out"/uptraqd_*.deb "$out"/uptraq_*.deb >"$work/reinstall.log" 2>&1 ||
	{ cat "$work/reinstall.log" >&2; fail "apt could not install the packages again"; }
[ "$(readlink "/proc/$first/exe")" = "/usr/sbin/uptraqd (deleted)" ] ||
	fail "the installation did not replace the program that uptraqd (PID $first) runs"
said=$(stop_background_recorder "$background_log") || fail "$said"
[ "$said" = "Stopping the uptraqd running (PID $first) so that the version just installed records." ] ||
	fail "the stop said: $said"
await "uptraqd (PID $first) did not end" ended "$first"
expect_shut_down
handed_over=$(start_background_recorder "$background_log" "$errors" $settings) || fail "$handed_over"
second=$(started_pid "$handed_over") || exit 1
[ "$second" != "$first" ] || fail "the new daemon has the old one's PID $first"
await "the new daemon did not start" eval '! record_count 2'
[ "$(records)" = "$start" ] || fail "the new daemon did not continue the boot's entry $start: $(records)"

# A second daemon on the log says who records, in the errors file: one of
# the same launch directory, then one of another.
launch_background_recorder "$errors" $settings
said_once() { [ "$(cat "$errors" 2>/dev/null)" = "uptraqd: another uptraqd is already running (process $second); this one ends" ]; }
await "a second uptraqd did not say that PID $second runs" said_once
launch_background_recorder "$errors" "UPTRAQ_LOG_DIR=$background_dir" "XDG_RUNTIME_DIR=$work/run-other"
said_twice() { [ "$(sed -n 2p "$errors")" = "uptraqd: $background_log is in use by another uptraqd (process $second)" ]; }
await "a second uptraqd on the log did not say that PID $second records" said_twice
[ "$(records)" = "$start" ] || fail "a refused uptraqd changed the log: $(records)"

# Stopped as it said, it writes its shutdown record and lets go of the log.
stop=$(echo "$handed_over" | sed -n 's/^shutdown record, with: sudo //p')
as_root $stop
await "uptraqd (PID $second) did not end on $stop" ended "$second"
[ -z "$(recorder_pid "$background_log")" ] || fail "the log is still locked after $stop"
expect_shut_down
[ "$(wc -l <"$errors")" -eq 2 ] || fail "uptraqd said more than the two refusals in $errors: $(cat "$errors")"

as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q uptraq uptraqd >"$work/purge.log" 2>&1 ||
	{ cat "$work/purge.log" >&2; fail "apt could not purge the packages"; }
left=""
while read -r path; do
	# Directories such as /usr/bin belong to other packages as well.
	if [ -e "$path" ] && [ ! -d "$path" ]; then left="$left $path"; fi
done <"$work/files"
[ -z "$left" ] || fail "files left after the purge:$left"
test ! -e /etc/systemd/system/multi-user.target.wants/uptraqd.service ||
	fail "the service is still enabled after the purge"
test ! -e /var/lib/uptraqd || fail "/var/lib/uptraqd is left after the purge"
echo "test-packages: built, lintian clean, installed, recorded, recorded in the background across an upgrade, purged without leftovers"
