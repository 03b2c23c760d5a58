#!/bin/sh
# Builds the Debian packages uptraqd and uptraq from this tree with
# dpkg-buildpackage and leaves them in build/packages (or the directory
# given). The tree is copied first, so that the build writes nothing here
# and its .deb files do not land beside the checkout.
set -eu
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/packages}")
version=$(dpkg-parsechangelog -S Version)
source_dir=$out/uptraq-$version

rm -rf "$out"
mkdir -p "$source_dir"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
	git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$source_dir"
else
	tar --exclude='./build*' --exclude=./.git -cf - . | tar -xf - -C "$source_dir"
fi
(cd "$source_dir" && DEB_BUILD_OPTIONS="parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" \
	dpkg-buildpackage -b -us -uc >"$out/build.log" 2>&1) || {
	tail -n 40 "$out/build.log" >&2
	echo "build-packages: dpkg-buildpackage failed; the whole output is in $out/build.log" >&2
	exit 1
}
rm -rf "$source_dir"
ls "$out"/*.deb
