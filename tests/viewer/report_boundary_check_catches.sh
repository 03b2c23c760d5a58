#!/bin/sh
# Given viewer sources that include a report header by its plain name and
# by its path, check_report_boundary.sh fails and names both; a report
# source including its own header and a viewer source including the chart
# model pass.
#
# Usage: report_boundary_check_catches.sh CHECK_SCRIPT
set -eu
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/viewer" "$tree/report" "$tree/charts"
echo '#pragma once' > "$tree/report/ReportOptions.h"
echo '#pragma once' > "$tree/charts/ChartModel.h"
printf '#include "ReportOptions.h"\n' > "$tree/report/ReportOptions.cpp"
printf '#include "ChartModel.h"\n' > "$tree/viewer/Draws.cpp"
printf '#include <string>\n#include "ReportOptions.h"\n' > "$tree/viewer/Leak.cpp"
printf '#include "report/Other.h"\n' > "$tree/viewer/Leak.h"

if errors=$("$check" "$tree" 2>&1); then
	echo "the check passed a viewer that includes the report" >&2
	exit 1
fi
for expected in 'viewer/Leak.cpp:2: includes the report' 'viewer/Leak.h:1: includes report/Other.h'; do
	case $errors in
		*"$expected"*) ;;
		*) echo "missing: $expected in: $errors" >&2; exit 1 ;;
	esac
done
case $errors in
	*Draws.cpp*|*ReportOptions.cpp*) echo "blamed a source that keeps the boundary: $errors" >&2; exit 1 ;;
esac
rm "$tree/viewer/Leak.cpp" "$tree/viewer/Leak.h"
"$check" "$tree"
