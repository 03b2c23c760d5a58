#!/bin/sh
# Installs the build into a temporary directory and checks that the metrics program
# runs from there without any Qt library, and that its units, rules,
# console page, dashboard and manual page are in place, the service pointing at the program.
set -eu
. "$(dirname "$0")/../support/install_stage.sh"
stage_install "$1"
# Where the service looks for the program: the prefix the build was made for.
bindir=$2

program=$prefix/bin/uptraq-metrics
test -x "$program" || fail "no bin/uptraq-metrics"
version=$("$program" --version) || fail "the installed uptraq-metrics does not run"
[ "$version" = "uptraq-metrics 0.6.0" ] || fail "the installed uptraq-metrics says: $version"
libraries=$(ldd "$program")
if echo "$libraries" | grep -qi 'qt'; then
	fail "uptraq-metrics links Qt: $libraries"
fi
units=$prefix/lib/systemd/system
for file in "$units/uptraq-metrics.service" "$units/uptraq-metrics.path" \
	"$prefix/share/uptraq/prometheus/uptraq.rules.yml" \
	"$prefix/share/uptraq/prometheus/uptraq.recording.yml" \
	"$prefix/share/uptraq/prometheus/uptraq.alertmanager.yml" \
	"$prefix/share/uptraq/prometheus/consoles/uptraq-fleet.html" \
	"$prefix/share/uptraq/grafana/uptraq-fleet.json" "$prefix/share/man/man1/uptraq-metrics.1"; do
	test -f "$file" || fail "no ${file#"$prefix"/}"
done
grep -qx "ExecStart=$bindir/uptraq-metrics --textfile-dir=\${TEXTFILE_DIR}" \
	"$units/uptraq-metrics.service" || fail "the service does not run $bindir/uptraq-metrics"
# Off until enabled: installing enables nothing.
test ! -e "$prefix/etc" || fail "the install put files under etc/"
echo "uptraq-metrics installs without Qt, with its units, rules and manual page"
