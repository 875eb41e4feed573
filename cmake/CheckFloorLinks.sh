#!/usr/bin/env bash
# Checks that each game floor's library calls into no floor it may not stand on.
#
#   CheckFloorLinks.sh ROOM=ARCHIVE=BELOW,BELOW... ...
#
# One argument per floor: its room, its static library, and the rooms it may use (comma-separated,
# possibly none). A symbol the floor's library needs (undefined in it) and that another floor's
# library defines for real (not as an inline or template copy, which every user holds) counts as a
# use of that floor; a use of a floor not in the list is a break. Every break is listed (the symbol
# demangled), then the script fails with their number.
set -euo pipefail

declare -A archive below
rooms=()
for arg in "$@"; do
  IFS='=' read -r room path allowed <<<"$arg"
  rooms+=("$room")
  archive[$room]=$path
  below[$room]=",${allowed},"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for room in "${rooms[@]}"; do
  [[ -f ${archive[$room]} ]] || { echo "no library for $room: ${archive[$room]}" >&2; exit 2; }
  # Strong definitions only: text, data, read-only data and bss.
  nm --defined-only -g "${archive[$room]}" 2>/dev/null | awk 'NF >= 3 && $2 ~ /^[TDBR]$/ { print $3 }' | sort -u >"$work/$room.defs"
  nm --undefined-only -g "${archive[$room]}" 2>/dev/null | awk 'NF >= 2 { print $NF }' | sort -u >"$work/$room.needs"
  comm -23 "$work/$room.needs" "$work/$room.defs" >"$work/$room.outside"
done

breaks=0
for room in "${rooms[@]}"; do
  for other in "${rooms[@]}"; do
    [[ $other == "$room" || ${below[$room]} == *",$other,"* ]] && continue
    while IFS= read -r symbol; do
      echo "$room uses $other, which it may not stand on: $(c++filt <<<"$symbol")"
      breaks=$((breaks + 1))
    done < <(comm -12 "$work/$room.outside" "$work/$other.defs")
  done
done

if ((breaks > 0)); then
  echo "game floors: $breaks calls across the floors (listed above)"
  exit 1
fi
echo "game floors: every call goes down"
