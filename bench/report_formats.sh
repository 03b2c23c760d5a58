#!/bin/sh
# Times uptraq-report's --json --list and --html on the 100,000-boot history
# of make_history.py (its Uptraq log only): the best of five runs each.
# Usage: bench/report_formats.sh BUILD_DIR [BOOTS]
set -eu
build=$1
boots=${2:-100000}
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT INT TERM

python3 - "$here/peers" "$boots" "$dir/Uptraq.log" <<'PY'
import sys, time
sys.path.insert(0, sys.argv[1])
import make_history
make_history.write_uptraq(list(make_history.runs(int(sys.argv[2]), int(time.time()))), sys.argv[3])
PY

best() {
	python3 - "$@" <<'PY'
import subprocess, sys, time
times = []
for _ in range(5):
    start = time.perf_counter()
    subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    times.append(time.perf_counter() - start)
print("%.3f s" % min(times))
PY
}

report="$build/report/uptraq-report"
echo "uptraq-report, $boots boots:"
echo "  --json --list  $(best "$report" --json --list --log "$dir/Uptraq.log")"
echo "  --html FILE    $(best "$report" --html "$dir/report.html" --log "$dir/Uptraq.log")"
