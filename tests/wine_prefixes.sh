#!/bin/sh
# Wine prefixes for the tests, made (or brought up to date) one after the
# other, before any test runs in them; 32-bit ones, as the programs are:
#   WINEARCH=win32 tests/wine_prefixes.sh PREFIX [LINKED_PREFIX...]
# Each is left with no session running: a session first started without a
# display makes no windows for the programs that join it later. Each
# LINKED_PREFIX begins as a copy of PREFIX whose files are hard links to
# PREFIX's, so that Wine's DLLs (nearly all of a prefix's 590 MB, never
# written after the prefix is made) take the room of one prefix, not one
# each. What Wine writes as it runs, the registry, is a copy of each prefix's
# own; the file naming a prefix's server is left for Wine to make anew.
set -eu
first=$1
shift

# A 64-bit prefix (made where Wine's 64-bit half is installed, before
# WINEARCH=win32 was asked for) is made anew: it holds both halves' DLLs.
for prefix in "$first" "$@"; do
  if [ -d "$prefix/drive_c/windows/syswow64" ]; then
    rm -rf "$prefix"
  fi
done

WINEPREFIX=$first wineboot -i
WINEPREFIX=$first wineserver -w
for linked in "$@"; do
  if [ ! -e "$linked/system.reg" ]; then
    rm -rf "$linked" "$linked.new"
    # Where hard links cannot be made, a full copy does as well.
    if ! cp -a --link "$first" "$linked.new" 2>/dev/null; then
      rm -rf "$linked.new"
      cp -a "$first" "$linked.new"
    fi
    rm -f "$linked.new/wineserver"
    for written in "$first"/*.reg "$first"/.update-timestamp; do
      cp --remove-destination "$written" "$linked.new/"
    done
    mv "$linked.new" "$linked"
  fi
  WINEPREFIX=$linked wineboot -i
  WINEPREFIX=$linked wineserver -w
done
