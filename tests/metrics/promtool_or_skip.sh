#!/bin/sh
# Runs promtool with the arguments given; skipped (77) where Debian's
# prometheus, which brings it, is not installed.
if ! command -v promtool >/dev/null 2>&1; then
	echo "skipped: promtool is missing (Debian's package prometheus)"
	exit 77
fi
exec promtool "$@"
