#!/usr/bin/env bash
# Fails when a source file includes a header of a folder that comes later in the folder order of
# docs/ARCHITECTURE.md (its table of folders, lowest first). A folder may use its own headers and those of
# every folder before it. Files of no folder in the table (tests, benchmarks) are not checked.
# Usage: scripts/check-layering.sh [repository root]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
doc=docs/ARCHITECTURE.md
# The table's rows read "| n | `folder` | ...": the order is the rows' order.
mapfile -t order < <(sed -n 's/^| *[0-9][0-9]* *| *`\([^`]*\)`.*/\1/p' "$doc")
if [ "${#order[@]}" -eq 0 ]; then
  echo "check-layering: no folder table found in $doc" >&2
  exit 2
fi
git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp' '*.inl' |
  awk -v folders="${order[*]}" '
    BEGIN { n = split(folders, list, " "); for (i = 1; i <= n; ++i) rank[list[i]] = i }
    # The folder of a path: the longest folder of the table that is the path or a prefix of it.
    function folder_of(path,    best, f) {
      best = ""
      for (f in rank)
        if ((path == f || index(path, f "/") == 1) && length(f) > length(best)) best = f
      return best
    }
    {
      file = $0
      own = folder_of(file)
      if (own == "") next
      line = 0
      while ((getline text < file) > 0) {
        ++line
        if (text !~ /^[ \t]*#[ \t]*include[ \t]*"/) continue
        header = text
        sub(/^[ \t]*#[ \t]*include[ \t]*"/, "", header)
        sub(/".*/, "", header)
        other = folder_of(header)
        if (other != "" && rank[other] > rank[own]) {
          printf "%s:%d: includes %s: %s comes after %s in docs/ARCHITECTURE.md\n", file, line, header, other, own
          bad = 1
        }
      }
      close(file)
    }
    END { exit bad }
  ' && echo "layering: every include points down the folder order (${#order[@]} folders)"
