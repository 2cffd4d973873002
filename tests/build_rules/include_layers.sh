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
set -uo pipefail
src="${1:?usage: include_layers.sh SRC_DIR}"

declare -A layer=(
  [common]=0
  [store]=1 [platform]=1
  [tasks]=2 [profiles]=2 [convert]=2 [settings]=2 [preview]=2
  [app]=3 [batch]=3 [demo]=3)
sideways=" tasks>profiles convert>tasks settings>profiles demo>app "

allowed() {  # allowed FROM TO
  local from="$1" to="$2"
  [ "$from" = "$to" ] && return 0
  [ "$from" = encoder ] && { [ "$to" = common ]; return; }
  [ -n "${layer[$to]+set}" ] || return 1
  [ "${layer[$to]}" -lt "${layer[$from]}" ] && return 0
  [[ "$sideways" == *" $from>$to "* ]]
}

problems=()
while IFS= read -r hit; do
  file="${hit%%:*}"
  rest="${hit#*:}"
  line="${rest%%:*}"
  included="$(sed -E 's/^[^"]*"([^"]*)".*/\1/' <<<"${rest#*:}")"
  relative="${file#"$src"/}"
  from="${relative%%/*}"
  to="${included%%/*}"
  where="src/$relative:$line"
  if [ "$from" != encoder ] && [ -z "${layer[$from]+set}" ]; then
    problems+=("$where: src/$from is in no layer; give it one in include_layers.sh")
  elif [ "$to" = "$included" ]; then
    problems+=("$where: \"$included\" names no folder of src/")
  elif ! allowed "$from" "$to"; then
    problems+=("$where: $from may not include $included")
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$src" --include='*.h' --include='*.cpp')

if [ "${#problems[@]}" -gt 0 ]; then
  printf '%s\n' "${problems[@]}" | LC_ALL=C sort
  echo "${#problems[@]} includes against the layers"
  exit 1
fi
echo "every include keeps the layers"
