#!/bin/sh
# Runs the daemon under the restrictions of its service unit, reproduced
# without systemd (which is not PID 1 here): bubblewrap for the file system,
# namespace and capability settings, seccomp_exec for the system-call
# filter the unit's SystemCallFilter= lines give. The daemon must still
# record a boot, its heartbeat, a clean quit, a restart within the boot and
# a crash. Every setting reproduced here must stand in the unit as written
# below, so a changed unit fails this test until the script follows it.
#
#   hardened_run.sh UNIT_TEMPLATE UPTRAQD SECCOMP_EXEC LIBFAKETIME CXX
set -eu
unit=$1
daemon=$2
seccomp_exec=$3
faketime=$4
cxx=$5

# Reproduced here, each as below: ProtectSystem=strict (a read-only root),
# ReadWritePaths=/var/log, the runtime directory for the lock, the state
# directory for the boot id (in $STATE_DIRECTORY), a fresh /tmp,
# empty homes, a minimal /dev, no network, a user namespace, a private
# hostname, only the service's own processes in /proc, no capabilities, no
# new privileges, the system-call filter with its architecture, socket
# families and writable-executable memory, and the umask.
reproduced="ProtectSystem=strict
ReadWritePaths=/var/log
RuntimeDirectory=uptraqd
StateDirectory=uptraqd
Environment=XDG_RUNTIME_DIR=%t/uptraqd
UMask=0022
PrivateTmp=yes
ProtectHome=yes
PrivateDevices=yes
PrivateNetwork=yes
PrivateUsers=yes
ProtectHostname=yes
ProtectProc=invisible
CapabilityBoundingSet=
NoNewPrivileges=yes
SystemCallArchitectures=native
RestrictAddressFamilies=AF_UNIX
MemoryDenyWriteExecute=yes"

fail() {
	echo "hardened run: $*" >&2
	exit 1
}

echo "$reproduced" | while read -r setting; do
	grep -qxF "$setting" "$unit" || fail "the unit no longer says $setting"
done

for tool in bwrap systemd-analyze; do
	command -v "$tool" >/dev/null || fail "needs $tool"
done

dir=$(mktemp -d)
daemon_pid=
sandbox_pid=
cleanup() {
	if [ -n "$sandbox_pid" ]; then
		[ -z "$daemon_pid" ] || kill -KILL "$daemon_pid" 2>/dev/null || true
		wait "$sandbox_pid" 2>/dev/null || true
	fi
	rm -rf "$dir"
}
trap cleanup EXIT

# The system-call filter: systemd's groups expanded, the deny lists (~)
# taken out of the allow list, the names turned into this machine's numbers.
expand() {
	systemd-analyze syscall-filter "$1" | tail -n +2 | sed -e 's/^ *//' -e '/^#/d' -e '/^$/d' |
		while read -r member; do
			case $member in
				@*) expand "$member" ;;
				*) echo "$member" ;;
			esac
		done
}
: > "$dir/allow"
: > "$dir/deny"
grep '^SystemCallFilter=' "$unit" | while read -r line; do
	value=${line#SystemCallFilter=}
	list=allow
	case $value in
		~*) list=deny value=${value#\~} ;;
	esac
	for item in $value; do
		case $item in
			@*) expand "$item" ;;
			*) echo "$item" ;;
		esac
	done >> "$dir/$list"
done
sort -u "$dir/allow" > "$dir/allow.sorted"
sort -u "$dir/deny" > "$dir/deny.sorted"
printf '#include <sys/syscall.h>\n' | "$cxx" -x c++ -dM -E - |
	sed -n 's/^#define __NR_\([a-z0-9_]*\) \([0-9][0-9]*\)$/\1 \2/p' | sort > "$dir/numbers"
comm -23 "$dir/allow.sorted" "$dir/deny.sorted" | join - "$dir/numbers" | cut -d' ' -f2 \
	> "$dir/allowed"
[ -s "$dir/allowed" ] || fail "the unit's filter allows no system call"
echo "the filter allows $(wc -l < "$dir/allowed") system calls"

mkdir "$dir/var-log" "$dir/var-lib-uptraqd" "$dir/bin"
cp "$daemon" "$dir/bin/uptraqd"
cp "$seccomp_exec" "$dir/bin/seccomp_exec"
cp "$dir/allowed" "$dir/bin/allowed"
log=$dir/var-log/Uptraq.log

# Starts the daemon in the sandbox, with extra NAME VALUE environment
# pairs, and sets daemon_pid once its process is found.
start() {
	pairs=$(($# / 2))
	while [ "$pairs" -gt 0 ]; do
		name=$1 value=$2
		shift 2
		set -- "$@" --setenv "$name" "$value"
		pairs=$((pairs - 1))
	done
	umask 0022
	bwrap --ro-bind / / --bind "$dir/var-log" /var/log \
		--tmpfs /var/lib --bind "$dir/var-lib-uptraqd" /var/lib/uptraqd \
		--tmpfs /run --perms 0700 --dir /run/uptraqd --ro-bind "$dir/bin" /run/uptraq-test \
		--tmpfs /tmp --tmpfs /var/tmp \
		--tmpfs /home --remount-ro /home --tmpfs /root --remount-ro /root \
		--dev /dev --unshare-pid --proc /proc --unshare-net --unshare-uts \
		--unshare-user --uid 0 --gid 0 --cap-drop ALL --new-session --die-with-parent \
		--clearenv --setenv PATH /usr/sbin:/usr/bin --setenv XDG_RUNTIME_DIR /run/uptraqd \
		--setenv STATE_DIRECTORY /var/lib/uptraqd \
		--setenv ASAN_OPTIONS "${ASAN_OPTIONS:-}:detect_leaks=0:log_path=stderr" \
		--setenv UBSAN_OPTIONS "${UBSAN_OPTIONS:-}" "$@" \
		/run/uptraq-test/seccomp_exec /run/uptraq-test/allowed /run/uptraq-test/uptraqd &
	sandbox_pid=$!
	daemon_pid=
	tries=0
	while [ -z "$daemon_pid" ] && [ "$tries" -lt 500 ]; do
		daemon_pid=$(find_daemon "$sandbox_pid")
		if [ -z "$daemon_pid" ] && ! kill -0 "$sandbox_pid" 2>/dev/null; then
			status=0
			wait "$sandbox_pid" || status=$?
			sandbox_pid=
			fail "the sandboxed daemon ended at once with status $status"
		fi
		[ -n "$daemon_pid" ] || sleep 0.01
		tries=$((tries + 1))
	done
	[ -n "$daemon_pid" ] || fail "the sandboxed daemon did not start"
}

# The process named uptraqd among the descendants of pid.
find_daemon() (
	for child in $(cat "/proc/$1/task/$1/children" 2>/dev/null); do
		if [ "$(cat "/proc/$child/comm" 2>/dev/null)" = uptraqd ]; then
			echo "$child"
			return
		fi
		find_daemon "$child"
	done
)

# Waits until the daemon has blocked SIGTERM, so that it receives it through
# its loop, and the log is size bytes long.
wait_running() {
	size=$1
	tries=0
	until blocks_sigterm && [ "$(log_size)" = "$size" ]; do
		tries=$((tries + 1))
		[ "$tries" -lt 500 ] || fail "expected a log of $size bytes, found $(log_size)"
		sleep 0.01
	done
}

blocks_sigterm() {
	mask=$(sed -n 's/^SigBlk:[[:space:]]*//p' "/proc/$daemon_pid/status" 2>/dev/null)
	[ -n "$mask" ] && [ $((0x$mask >> 14 & 1)) -eq 1 ]
}

log_size() {
	if [ -e "$log" ]; then stat -c %s "$log"; else echo 0; fi
}

# Stops the daemon with signal and checks its exit status.
stop() {
	kill "-$1" "$daemon_pid"
	status=0
	wait "$sandbox_pid" || status=$?
	sandbox_pid=
	[ "$status" -eq "$2" ] || fail "the daemon ended with status $status after SIG$1, not $2"
}

# Record i of the log as "kind time".
record() {
	od -An -v -j $(($1 * 8)) -N 8 -t d4 "$log" | awk '{ print $2, $1 }'
}

expect_record() {
	got=$(record "$1")
	[ "${got%% *}" = "$2" ] || fail "record $1 is $got, expected kind $2"
}

boot_time=$(awk -v now="$(date +%s)" '{ print int(now - $1) }' /proc/uptime)
expect_boot_time() {
	time=$(record "$1" | cut -d' ' -f2)
	[ $((time - boot_time)) -ge -2 ] && [ $((time - boot_time)) -le 2 ] ||
		fail "record $1 holds $time, not this boot's start $boot_time"
}

start
wait_running 8
grep -q '^Seccomp:[[:space:]]*2' "/proc/$daemon_pid/status" || fail "no system-call filter"
grep -q '^NoNewPrivs:[[:space:]]*1' "/proc/$daemon_pid/status" || fail "new privileges allowed"
grep -q '^CapEff:[[:space:]]*0*$' "/proc/$daemon_pid/status" || fail "capabilities left"
expect_record 0 0
expect_boot_time 0
[ "$(stat -c %a "$log")" = 644 ] || fail "the log is not readable by every user"
stop TERM 0
expect_record 1 1
echo "records this boot's start and, on SIGTERM, its shutdown"

start
wait_running 8
stop TERM 0
[ "$(log_size)" = 16 ] || fail "a restart within the boot changed the log's length"
[ "$(cut -d' ' -f1 "$dir/var-lib-uptraqd/uptraqd.boot")" = "$(cat /proc/sys/kernel/random/boot_id)" ] ||
	fail "the state directory does not keep this boot's id"
echo "a restart within the boot takes its shutdown record back and writes it anew"

printf '\000\312\232\073\000\000\000\000' > "$log"  # start(1000000000)
touch -m -d @1000003600 "$log"
start
wait_running 24
expect_record 1 2
[ "$(record 1 | cut -d' ' -f2)" = 1000003600 ] || fail "the crash record is not the last heartbeat"
expect_record 2 0
expect_boot_time 2
stop KILL 137
echo "a run without a shutdown record becomes a crash at its last heartbeat"

# The heartbeat: libfaketime runs the clocks and the loop's timeouts 120
# times faster, so that pulses come every half second. (It fakes the time
# since boot too, so this run's boot time means nothing.)
start LD_PRELOAD "$faketime" FAKETIME "+0 x120" NO_FAKE_STAT 1
wait_running 24
size=24
for beat in 1 2; do
	modified=$(stat -c %Y "$log")
	tries=0
	until [ "$(stat -c %Y "$log")" -gt "$modified" ]; do
		tries=$((tries + 1))
		[ "$tries" -lt 500 ] || fail "no heartbeat $beat"
		sleep 0.01
	done
done
[ "$(log_size)" = "$size" ] || fail "a heartbeat changed the log's length"
stop TERM 0
echo "heartbeats set the log's modification time and write nothing"
echo "uptraqd records under the unit's restrictions"
