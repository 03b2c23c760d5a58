#!/bin/sh
# Installs what Uptraq needs, builds and installs it, and starts recording
# this machine: as the systemd service where systemd runs, otherwise as a
# background process. Then, when there is a display, it opens the viewer on
# this machine's log.
set -eu
cd "$(dirname "$0")/.."

as_root() {
	if [ "$(id -u)" -eq 0 ]; then
		"$@"
	else
		sudo "$@"
	fi
}

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUPTRAQ_BUILD_TESTS=OFF \
	-DUPTRAQ_BUILD_BENCH=OFF
cmake --build build -j "$(nproc)"

can_be_root=no
if [ "$(id -u)" -eq 0 ] || command -v sudo >/dev/null 2>&1; then
	can_be_root=yes
fi

if [ "$can_be_root" = yes ]; then
	as_root cmake --install build
	daemon=/usr/local/sbin/uptraqd
	viewer=/usr/local/bin/uptraq
else
	cmake --install build --prefix "$HOME/.local"
	daemon=$HOME/.local/sbin/uptraqd
	viewer=$HOME/.local/bin/uptraq
fi

# Opens the viewer in the background; a viewer already running comes to the
# front instead. It reads the log the daemon writes: UPTRAQ_LOG_DIR where the
# daemon runs unprivileged, /var/log otherwise.
start_viewer() {
	if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
		echo "no display: open the viewer later with $viewer"
		return 0
	fi
	setsid "$viewer" </dev/null >/dev/null 2>&1 &
	echo "uptraq shows the log in its eight windows (also in the desktop's menu as Uptraq)"
}

if [ "$can_be_root" = yes ] && [ -d /run/systemd/system ]; then
	as_root systemctl daemon-reload
	as_root systemctl enable --now uptraqd.service
	echo "uptraqd runs as the systemd service uptraqd.service; the log is /var/log/Uptraq.log"
	unset UPTRAQ_LOG_DIR
	start_viewer
	exit 0
fi

# No systemd: run the daemon in the background. Without root it cannot
# write /var/log, so it keeps the log under the user's state directory.
if [ "$(id -u)" -ne 0 ]; then
	UPTRAQ_LOG_DIR=${UPTRAQ_LOG_DIR:-${XDG_STATE_HOME:-$HOME/.local/state}/uptraq}
	mkdir -p "$UPTRAQ_LOG_DIR"
	export UPTRAQ_LOG_DIR
fi
log_dir=${UPTRAQ_LOG_DIR:-/var/log}
if pgrep -x uptraqd >/dev/null 2>&1; then
	echo "uptraqd is already running; the log is $log_dir/Uptraq.log"
else
	setsid "$daemon" </dev/null >/dev/null 2>&1 &
	# The daemon writes this boot's start record as soon as its loop runs.
	tries=0
	while [ ! -s "$log_dir/Uptraq.log" ] && [ "$tries" -lt 50 ]; do
		sleep 0.1
		tries=$((tries + 1))
	done
	echo "uptraqd runs in the background (pid $(pgrep -x uptraqd | head -n 1)); the log is $log_dir/Uptraq.log"
fi
start_viewer
