# The recorder where no init system runs it: started in the background for
# this boot, and stopped with SIGTERM, on which it writes its shutdown
# record. Sourced by scripts/run.sh, and by scripts/test-packages.sh, which
# runs these steps on the packages it installed; both define as_root.

# Waits up to 20 seconds, plenty for a loaded machine, for the recording to
# be as asked.
recorder_wait_seconds=20

# The PID of the process that holds the writer's lock (an flock) on the log
# at $1, from /proc/locks; nothing when no one holds it. It is looked up
# rather than tried, since trying takes the lock for a moment, and a daemon
# starting in that moment would find its log in use. /proc/locks names the
# file by its inode (and a device number that stat(1) does not always
# share, as on btrfs).
recorder_pid() {
	[ -e "$1" ] || return 0
	awk -v inode="$(stat -c %i "$1")" \
		'$2 == "FLOCK" && $4 == "WRITE" && split($6, id, ":") == 3 && id[3] == inode { print $5; exit }' \
		/proc/locks
}

# Waits until someone records into the log at $1 (yes) or no one does (no);
# fails past the bound.
await_recording() {
	recorder_tries=0
	while [ "$recorder_tries" -lt $((recorder_wait_seconds * 10)) ]; do
		if [ -n "$(recorder_pid "$1")" ]; then [ "$2" = yes ] && return 0; else [ "$2" = no ] && return 0; fi
		sleep 0.1
		recorder_tries=$((recorder_tries + 1))
	done
	return 1
}

# Stops the uptraqd that records into the log at $1, if one does, and waits
# until it has written its shutdown record and let go of the log. The daemon
# started within the same boot afterwards continues this boot's entry.
stop_background_recorder() {
	recorder_old=$(recorder_pid "$1")
	[ -n "$recorder_old" ] || return 0
	if [ "$(cat /proc/"$recorder_old"/comm 2>/dev/null)" != uptraqd ]; then
		echo "$1 is being written by process $recorder_old, which is not uptraqd; run this again once it has ended." >&2
		return 1
	fi
	echo "Stopping the uptraqd running (PID $recorder_old) so that the version just installed records."
	as_root kill -TERM "$recorder_old"
	if ! await_recording "$1" no; then
		echo "uptraqd (PID $recorder_old) did not end within $recorder_wait_seconds seconds; it still records." >&2
		return 1
	fi
}

# Starts /usr/sbin/uptraqd in a session of its own, detached from this
# terminal, its standard error appended to the file $1. Further arguments
# are NAME=VALUE settings of its environment.
launch_background_recorder() {
	as_root sh -c 'errors=$1; shift; exec setsid -f env "$@" /usr/sbin/uptraqd </dev/null >/dev/null 2>>"$errors"' \
		sh "$@"
}

# Starts uptraqd in the background for this boot, recording into the log at
# $1 and writing what goes wrong to the file $2 (further arguments as
# launch_background_recorder's), and says how to stop it.
start_background_recorder() {
	recorder_log=$1
	shift
	launch_background_recorder "$@"
	if await_recording "$recorder_log" yes; then
		recorder_new=$(recorder_pid "$recorder_log")
		echo "Started uptraqd (PID $recorder_new) in the background for this boot; it records to $recorder_log"
		echo "and writes what goes wrong to $1. Stop it, so that it writes its"
		echo "shutdown record, with: sudo kill -TERM $recorder_new"
	else
		echo "uptraqd did not start: $(tail -n 5 "$1" 2>/dev/null)" >&2
		return 1
	fi
}
