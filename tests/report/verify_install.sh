#!/bin/sh
# Installs the build into a temporary directory and checks that the report
# tool is there and runs from there, and that each of the
# three programs has its manual page.
set -eu
. "$(dirname "$0")/../support/install_stage.sh"
stage_install "$1"

report=$prefix/bin/uptraq-report
test -x "$report" || fail "no bin/uptraq-report"
version=$("$report" --version) || fail "the installed uptraq-report does not run"
[ "$version" = "uptraq-report 0.6.0" ] || fail "the installed uptraq-report says: $version"
for page in man1/uptraq.1 man1/uptraq-report.1 man8/uptraqd.8; do
	test -f "$prefix/share/man/$page" || fail "no share/man/$page"
done
test -f "$prefix/share/uptraq/uptraq-report.schema.json" || fail "no share/uptraq/uptraq-report.schema.json"
echo "uptraq-report installs with the three manual pages and its JSON schema"
