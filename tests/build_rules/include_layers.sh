#!/usr/bin/env bash
# Keeps the dependencies of src/ running one way (docs/ARCHITECTURE.md). The folders
# form layers, from the bottom up:
#   0  common                                     helpers every layer may use
#   1  store, platform                            the ini store, the platform layer
#   2  tasks, profiles, convert, settings, preview the features
#   3  app, batch, demo                           the programs that compose them
# A source file may include its own folder and the folders of lower layers. Within a
# layer only the includes listed in `sideways` are allowed, so that every one of them
# is a decision. src/encoder is vencore.dll, a program of its own without Qt: it
# includes itself and common only, and nothing includes it.
#   include_layers.sh SRC_DIR        exit 0 when every include keeps the layers
# One grep finds every include and one awk judges them all: the check runs with every
# build, so it must take no time.
set -uo pipefail
src="${1:?usage: include_layers.sh SRC_DIR}"

layers="common=0 store=1 platform=1 tasks=2 profiles=2 convert=2 settings=2 preview=2 app=3 batch=3 demo=3"
sideways="tasks>profiles convert>tasks settings>profiles demo>app"

report="$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$src" --include='*.h' --include='*.cpp' |
  LC_ALL=C awk -v src="$src/" -v layers="$layers" -v sideways="$sideways" '
    BEGIN {
      n = split(layers, pairs, " ")
      for (i = 1; i <= n; i++) { split(pairs[i], kv, "="); layer[kv[1]] = kv[2] }
      n = split(sideways, pairs, " ")
      for (i = 1; i <= n; i++) side[pairs[i]] = 1
    }
    function allowed(from, to) {
      if (from == to) return 1
      if (from == "encoder") return to == "common"
      if (!(to in layer)) return 0
      if (layer[to] < layer[from]) return 1
      return (from ">" to) in side
    }
    {
      # FILE:LINE:TEXT, the file starting with SRC_DIR/.
      relative = substr($0, length(src) + 1)
      colon = index(relative, ":")
      file = substr(relative, 1, colon - 1)
      rest = substr(relative, colon + 1)
      colon = index(rest, ":")
      line = substr(rest, 1, colon - 1)
      text = substr(rest, colon + 1)
      split(text, quoted, "\"")
      included = quoted[2]
      from = file; sub(/\/.*/, "", from)
      to = included; sub(/\/.*/, "", to)
      where = "src/" file ":" line
      if (from != "encoder" && !(from in layer))
        print where ": src/" from " is in no layer; give it one in include_layers.sh"
      else if (to == included)
        print where ": \"" included "\" names no folder of src/"
      else if (!allowed(from, to))
        print where ": " from " may not include " included
    }' | LC_ALL=C sort)"
if [ -n "$report" ]; then
  printf '%s\n' "$report"
  echo "$(printf '%s\n' "$report" | wc -l) includes against the layers"
  exit 1
fi
echo "every include keeps the layers"
