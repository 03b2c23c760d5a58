#!/bin/sh
# Installs the Debian 12 packages Uptraq needs: with "packages", only what
# building its Debian packages takes (the main job); without, everything the
# tests need as well.
set -eu
cd "$(dirname "$0")/.."

# Building the packages takes these and debian/control's Build-Depends; the
# packages' run-time dependencies come with them through apt.
package_tools="dpkg-dev git"

packages="cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev fonts-dejavu-core
  fonts-liberation2 fontconfig libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  faketime xvfb xauth desktop-file-utils systemd
  xdotool x11-utils openbox
  python3 python3-prometheus-client groff-base
  strace bubblewrap time
  clang libclang-rt-14-dev
  prometheus prometheus-node-exporter
  prometheus-alertmanager victoria-metrics
  nlohmann-json3-dev systemd-journal-remote
  python3-jsonschema chromium clang-format"

as_root() {
	if [ "$(id -u)" -eq 0 ]; then
		"$@"
	elif command -v sudo >/dev/null 2>&1; then
		sudo "$@"
	else
		echo "install-deps: need root or sudo to install: $packages" >&2
		exit 1
	fi
}

if [ "${1:-}" = packages ]; then
	packages=$package_tools
else
	packages="$packages $package_tools lintian"
fi

missing=""
for package in $packages; do
	dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
		missing="$missing $package"
done
if [ -n "$missing" ]; then
	as_root apt-get update -q
	# shellcheck disable=SC2086
	as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
fi
if ! dpkg-checkbuilddeps 2>/dev/null; then
	as_root apt-get update -q
	as_root env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q --no-install-recommends ./
fi
