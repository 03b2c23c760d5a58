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
cleanup() {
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
echo "test-packages: built, lintian clean, installed, recorded, purged without leftovers"
