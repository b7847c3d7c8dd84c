#!/usr/bin/env bash
# Checks every C++ file of src/, tools/, tests/ and bench/ against .clang-format without changing any,
# lists each difference and fails when there is one. To mend a file: clang-format -i FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(find src tools tests bench -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
report=$(clang-format --dry-run "${files[@]}" 2>&1) || true
count=$(grep -c 'Wclang-format-violations' <<<"$report" || true)
if [ "$count" -gt 0 ]; then
  echo "$report"
  echo "format check: $count differences in $(grep 'Wclang-format-violations' <<<"$report" | cut -d: -f1 | sort -u | wc -l) of ${#files[@]} files"
  exit 1
fi
echo "format check: ${#files[@]} files as .clang-format says"
