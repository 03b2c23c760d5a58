#!/bin/sh
# Runs a test program on a private X server: Xvfb on a free display at
# 1280x1024, with openbox as its window manager when the first argument is
# --window-manager, and the program's Qt windows on it (UPTRAQ_TEST_ON_X).
#   with_x_server.sh [--window-manager] PROGRAM [ARGUMENT...]
set -eu

manager=no
if [ "${1:-}" = --window-manager ]; then
	manager=yes
	shift
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/uptraq-x-XXXXXX")
xvfb_pid=
wm_pid=
cleanup() {
	[ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
	[ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
	[ -z "$wm_pid" ] || wait "$wm_pid" 2>/dev/null || true
	[ -z "$xvfb_pid" ] || wait "$xvfb_pid" 2>/dev/null || true
	rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 129' HUP INT TERM

# Xvfb writes the display it chose to the descriptor; -noreset keeps it
# accepting clients between programs.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
read -r number <"$work/display"
DISPLAY=":$number"
export DISPLAY

if [ "$manager" = yes ]; then
	command -v openbox >/dev/null || { echo "with_x_server.sh: openbox is not installed" >&2; exit 1; }
	HOME="$work" openbox >/dev/null 2>&1 &
	wm_pid=$!
	# Ready once it names itself on the root window (up to 60 s on a busy machine).
	tries=0
	until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
		tries=$((tries + 1))
		[ "$tries" -lt 600 ] || { echo "with_x_server.sh: openbox did not start" >&2; exit 1; }
		sleep 0.1
	done
fi

UPTRAQ_TEST_ON_X=1 "$@"
