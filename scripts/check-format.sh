#!/bin/sh
# Checks that every C++ source and header of the tree is laid out as
# .clang-format says; names each file that is not, with the lines that
# differ, and fails then. To lay a file out: clang-format -i FILE.
#
#   scripts/check-format.sh [CLANG_FORMAT]
set -eu
cd "$(dirname "$0")/.."
format=${1:-clang-format}
git ls-files -z -- '*.cpp' '*.h' | xargs -0 "$format" --dry-run -Werror
