#!/bin/sh
# The Windows build's two Wine prefixes, made (or brought up to date) one
# after the other, before any test runs in either:
#   tests/wine_prefixes.sh WINDOWED_PREFIX PLAIN_PREFIX    (with WINEARCH=win32)
# Each is left with no session running: the windowed tests each start theirs
# on a display of their own. The plain prefix begins as a copy of the
# windowed one whose files are hard links to the windowed one's, so that
# Wine's DLLs (nearly all of a prefix's 590 MB, never written after the
# prefix is made) take the room of one prefix, not two. What Wine writes as
# it runs, the registry, is a copy of the plain prefix's own; the file naming
# a prefix's server is left for Wine to make anew.
set -eu
windowed=$1
plain=$2

# A 64-bit prefix (made before WINEARCH=win32 was asked for) is made anew.
if [ -d "$windowed/drive_c/windows/syswow64" ] || [ -d "$plain/drive_c/windows/syswow64" ]; then
  rm -rf "$windowed" "$plain"
fi
WINEPREFIX=$windowed wineboot -i
WINEPREFIX=$windowed wineserver -w
if [ ! -e "$plain/system.reg" ]; then
  rm -rf "$plain" "$plain.new"
  # Where hard links cannot be made, a full copy does as well.
  if ! cp -a --link "$windowed" "$plain.new" 2>/dev/null; then
    rm -rf "$plain.new"
    cp -a "$windowed" "$plain.new"
  fi
  rm -f "$plain.new/wineserver"
  for written in "$windowed"/*.reg "$windowed"/.update-timestamp; do
    cp --remove-destination "$written" "$plain.new/"
  done
  mv "$plain.new" "$plain"
fi
WINEPREFIX=$plain wineboot -i
WINEPREFIX=$plain wineserver -w
