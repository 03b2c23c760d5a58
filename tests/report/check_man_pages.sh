#!/bin/sh
# Each manual page given renders without a single warning, shows its
# metrics' label values in quotes and names its program in its NAME
# section.
set -u
status=0
for page in "$@"; do
	warnings=$(groff -man -ww -z "$page" 2>&1)
	if [ -n "$warnings" ]; then
		echo "$page: $warnings"
		status=1
	fi
	# A metric with labels renders with every label value in its quotes,
	# as a query writes it: uptraq_boot_info{kernel="k"}.
	text=$(groff -man -Tutf8 -P-cbou "$page" 2>/dev/null)
	bad=$(printf '%s\n' "$text" | grep -oE '[a-z_]+\{[a-z_]+=[^}[:space:]]*\}?' \
		| grep -vE '^[a-z_]+\{[a-z_]+="[^"]*"(,[a-z_]+="[^"]*")*\}$')
	if [ -n "$bad" ]; then
		echo "$page: labels rendered without their quotes: $bad"
		status=1
	fi
	program=$(basename "$page" | sed 's/\.[0-9]$//')
	if ! grep -A1 '^\.SH NAME' "$page" | grep -q "^$program \\\\- "; then
		echo "$page: the NAME section does not name $program"
		status=1
	fi
done
exit $status
