#!/bin/sh
# Given the test command interrupted while a step runs (a SIGTERM to the
# script alone, as kill PID sends; a SIGINT to its whole process group, as
# Ctrl+C sends), it ends at once, says so, and the step and the step's own
# child end too. A shell runs a trap only once its foreground command has
# ended, so a step run in the foreground would keep the script, and the
# step, running to its end.
#
# The steps are stand-ins: the dependencies' and layout's checks succeed at
# once, and "cmake" runs until a signal ends it.
#
#   test_command_interrupt.sh SOURCE_ROOT
set -eu
source_root=$1
work=$(mktemp -d)
groups=""
# Signals a process group; perl is essential on Debian, procps's kill is not.
signal_group() {
	perl -e 'kill $ARGV[0], -$ARGV[1] or exit 1' "$1" "$2"
}
cleanup() {
	for group in $groups; do signal_group KILL "$group" 2>/dev/null || true; done
	rm -rf "$work"
}
trap cleanup EXIT
fail() {
	echo "test_command_interrupt: $*" >&2
	exit 1
}

mkdir -p "$work/tree/scripts" "$work/bin"
cp "$source_root/scripts/test.sh" "$work/tree/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$work/tree/scripts/install-deps.sh"
cp "$work/tree/scripts/install-deps.sh" "$work/tree/scripts/check-format.sh"
chmod +x "$work/tree/scripts/"*.sh
cat >"$work/bin/cmake" <<'END'
#!/bin/sh
sleep 1000 &
echo $! >"$STEP_DIR/child"
trap 'echo TERM >"$STEP_DIR/signal"; kill $! 2>/dev/null; exit 143' TERM
trap 'echo INT >"$STEP_DIR/signal"; kill $! 2>/dev/null; exit 130' INT
echo $$ >"$STEP_DIR/step"
wait
END
chmod +x "$work/bin/cmake"

# The field after the command name in /proc/PID/stat: 2 the parent, 3 the
# process group.
stat_field() {
	sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d" " -f"$2"
}
# Waits up to 20 seconds for the command to succeed.
await() {
	tries=0
	until "$@"; do
		tries=$((tries + 1))
		[ "$tries" -le 200 ] || return 1
		sleep 0.1
	done
}
ended() {
	[ ! -e "/proc/$1" ] || [ "$(stat_field "$1" 1)" = Z ]
}
all_ended() {
	ended "$script" && ended "$step" && ended "$child"
}

# Each case: its name, how the script is started, the signal and whom it is
# sent to, and the signals the step may get first (any of them): on Ctrl+C the
# script's own SIGTERM may reach the step before the SIGINT.
while read -r name start signal target expected; do
	dir=$work/$name
	mkdir "$dir"
	# In a session of its own, SIGINT as a terminal leaves it, not ignored
	# as for a background command; "member" puts it under a leader shell.
	if [ "$start" = leader ]; then
		(cd "$work" && STEP_DIR=$dir PATH="$work/bin:$PATH" exec env --default-signal=INT,QUIT \
			setsid sh tree/scripts/test.sh >"$dir/out" 2>&1) &
	else
		(cd "$work" && STEP_DIR=$dir PATH="$work/bin:$PATH" exec env --default-signal=INT,QUIT \
			setsid sh -c 'sh tree/scripts/test.sh; exit $?' >"$dir/out" 2>&1) &
	fi
	await test -s "$dir/step" || fail "$name: the step did not start: $(cat "$dir/out")"
	step=$(cat "$dir/step")
	child=$(cat "$dir/child")
	script=$(stat_field "$step" 2)
	group=$(stat_field "$script" 3)
	groups="$groups $group"
	if [ "$start" = leader ]; then [ "$group" = "$script" ]; else [ "$group" != "$script" ]; fi ||
		fail "$name: the script $script is in process group $group"
	case $target in
	script) kill "-$signal" "$script" ;;
	group) signal_group "$signal" "$group" ;;
	esac
	await all_ended || fail "$name: still running after SIG$signal (script $script, step $step, its child $child)"
	[ "$(cat "$dir/out")" = "test.sh: interrupted; what it started has ended" ] ||
		fail "$name: the script said: $(cat "$dir/out")"
	got=$(cat "$dir/signal" 2>/dev/null || echo no signal)
	case " $expected " in
	*" $got "*) ;;
	*) fail "$name: the step got $got rather than $expected" ;;
	esac
done <<'CASES'
term-to-the-leader-alone leader TERM script TERM
term-to-a-member-alone member TERM script TERM
ctrl-c-to-the-group leader INT group INT TERM
CASES
echo "test_command_interrupt: each interruption ended the script and its step at once"
