#!/bin/sh
# Given a program source that includes a kit's private header and one that
# includes a Qt header, check_boundary.sh fails and names both; a kit source
# and a test that include them pass.
#
# Usage: boundary_check_catches.sh CHECK_SCRIPT
set -eu
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/kit/app/private" "$tree/viewer" "$tree/report" "$tree/tests"
echo '#pragma once' > "$tree/kit/app/private/Hidden.h"
printf '#include "Hidden.h"\n' > "$tree/kit/app/Inside.cpp"
printf '#include <QWidget>\n' > "$tree/tests/SomeTest.cpp"
printf '#include <string>\n#include "Hidden.h"\n' > "$tree/viewer/Leak.cpp"
printf '#include <QImage>\n' > "$tree/report/Host.h"

if errors=$("$check" "$tree" 2>&1); then
	echo "the check passed a tree with two leaks" >&2
	exit 1
fi
for expected in 'viewer/Leak.cpp:2: includes the kit' 'report/Host.h:1: includes QImage'; do
	case $errors in
		*"$expected"*) ;;
		*) echo "missing: $expected in: $errors" >&2; exit 1 ;;
	esac
done
case $errors in
	*Inside.cpp*|*SomeTest.cpp*) echo "blamed a kit source or a test: $errors" >&2; exit 1 ;;
esac
rm "$tree/viewer/Leak.cpp" "$tree/report/Host.h"
"$check" "$tree"
