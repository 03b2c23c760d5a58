#!/bin/sh
# Installs the build into a temporary directory and checks what the desktop
# needs to list and start the viewer: the program, a valid desktop entry
# naming it and its icon, and the icon at 16, 32 pixels and scalable in the
# hicolor theme.
set -eu
. "$(dirname "$0")/../support/install_stage.sh"
stage_install "$1"

test -x "$prefix/bin/uptraq" || fail "no bin/uptraq"
entry=$prefix/share/applications/uptraq.desktop
test -f "$entry" || fail "no share/applications/uptraq.desktop"
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
grep -qx 'Exec=uptraq' "$entry" || fail "the entry does not start uptraq"
grep -qx 'Icon=uptraq' "$entry" || fail "the entry does not name the icon uptraq"

icons=$prefix/share/icons/hicolor
for size in 16 32; do
	png=$icons/${size}x${size}/apps/uptraq.png
	test -f "$png" || fail "no ${size}x${size} icon"
	# The IHDR chunk: width and height, big-endian, at bytes 16 to 23.
	dimensions=$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //; s/ $//')
	[ "$dimensions" = "0 0 0 $size 0 0 0 $size" ] || fail "the ${size}x${size} icon measures $dimensions"
done
svg=$icons/scalable/apps/uptraq.svg
test -f "$svg" || fail "no scalable icon"
grep -q '<svg ' "$svg" || fail "the scalable icon is no SVG"
echo "uptraq installs with its desktop entry and icons"
