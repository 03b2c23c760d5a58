#!/bin/sh
# Records this machine with Uptraq: builds the Debian packages uptraqd and
# uptraq from this tree, installs them with apt, which brings what they
# need and starts the recording service where systemd runs, and opens the
# viewer when there is a display. Says what it did, and what it could not.
set -eu
cd "$(dirname "$0")/.."

log=/var/log/Uptraq.log
private=${XDG_STATE_HOME:-$HOME/.local/state}/uptraq

if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null 2>&1; then
	cat >&2 <<-END
	Recording this machine needs root: the recording service writes $log
	from every boot to every shutdown. Run scripts/run.sh as root, or
	install sudo and run it again.

	To try the programs without root on a private log instead (cmake, ninja,
	g++ and qt6-base-dev must be installed):
	    cmake -S . -B build -G Ninja -DUPTRAQ_BUILD_TESTS=OFF -DUPTRAQ_BUILD_BENCH=OFF
	    cmake --build build
	    mkdir -p $private
	    UPTRAQ_LOG_DIR=$private build/daemon/uptraqd &
	    UPTRAQ_LOG_DIR=$private build/viewer/uptraq
	The viewer started this way reads the same private log; the daemon
	records only while it runs.
	END
	exit 1
fi

as_root() {
	if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
. scripts/background-recorder.sh

first_install=yes
dpkg-query -W -f='${Status}' uptraqd 2>/dev/null | grep -q "ok installed" && first_install=no

scripts/install-deps.sh packages
scripts/build-packages.sh build/packages >/dev/null
if ! as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --reinstall \
	--no-install-recommends ./build/packages/uptraqd_*.deb ./build/packages/uptraq_*.deb \
	>build/packages/install.log 2>&1; then
	cat build/packages/install.log >&2
	echo "run.sh: apt could not install the packages (above)" >&2
	exit 1
fi
echo "Installed the packages uptraqd and uptraq (remove them with: apt remove uptraq uptraqd)."

# On the first install, offers to put the boots that the journal and wtmp
# kept before the log's first record. The import needs the log to itself,
# so a running service is stopped for it (which writes its shutdown record)
# and started again, continuing this boot's entry.
offer_import() {
	[ "$first_install" = yes ] || return 0
	as_root uptraq-import --dry-run >build/packages/import.txt 2>&1 || return 0
	# The dry run ends with "uptraq-import: would add N boots ...".
	boots=$(sed -n 's/^uptraq-import: would add \([0-9][0-9]*\) boot.*/\1/p' build/packages/import.txt)
	[ -n "$boots" ] || return 0
	answer=n
	if [ -t 0 ]; then
		printf "The journal and wtmp know %s boots from before Uptraq. Add them to the log? [Y/n] " "$boots"
		read -r answer || answer=n
		answer=${answer:-y}
	fi
	case $answer in
	[yY]*)
		if [ -d /run/systemd/system ]; then
			as_root systemctl stop uptraqd.service
			as_root uptraq-import || true
			as_root systemctl start uptraqd.service
		else
			as_root uptraq-import || true
		fi
		;;
	*)
		echo "The journal and wtmp know $boots boots from before Uptraq; add them to the log"
		if [ -d /run/systemd/system ]; then
			echo "later with: sudo systemctl stop uptraqd && sudo uptraq-import && sudo systemctl start uptraqd"
		else
			echo "later with: sudo kill -TERM PID (the PID named below), then sudo uptraq-import && scripts/run.sh"
		fi
		;;
	esac
}

if [ -d /run/systemd/system ]; then
	offer_import
	if as_root systemctl is-active --quiet uptraqd.service; then
		echo "uptraqd.service is enabled and running: every boot is recorded to $log."
	else
		echo "uptraqd.service is enabled but did not start; see: journalctl -u uptraqd" >&2
	fi
else
	echo "systemd is not running on this machine, so nothing starts uptraqd at boot:"
	echo "the next boot will not be recorded. Have your init system start"
	echo "/usr/sbin/uptraqd once at every boot and stop it with SIGTERM at shutdown."
	# Its standard error, where it says what went wrong, kept where rebuilds
	# do not reach. A daemon running is the program the install just
	# replaced: it ends with its shutdown record, and the new one, started
	# within the same boot, continues this boot's entry.
	errors=/var/log/uptraqd.err
	stop_background_recorder "$log" || exit 1
	offer_import
	start_background_recorder "$log" "$errors" || true
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
	echo "No display: open the viewer later with uptraq (or from the menu: System, Uptraq)."
	exit 0
fi
# The viewer runs as the user who asked for it, never as root through sudo.
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ]; then
	sudo -u "$SUDO_USER" -- env DISPLAY="${DISPLAY:-}" WAYLAND_DISPLAY="${WAYLAND_DISPLAY:-}" \
		XAUTHORITY="${XAUTHORITY:-}" setsid -f uptraq </dev/null >/dev/null 2>&1
else
	setsid -f uptraq </dev/null >/dev/null 2>&1
fi
echo "uptraq shows the log in its windows (also in the menu: System, Uptraq)."
