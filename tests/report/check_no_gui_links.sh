#!/bin/sh
# Fails when one of the programs given links a display library (Qt, X11,
# Wayland, fontconfig, OpenGL), directly or through another library.
status=0
for program in "$@"; do
	found=$(ldd "$program" | grep -Ei 'libQt|libX|libxcb|libwayland|libfontconfig|libfreetype|libGL|libEGL|libxkb' || true)
	if [ -n "$found" ]; then
		echo "$program links a display library:"
		echo "$found"
		status=1
	fi
done
exit $status
