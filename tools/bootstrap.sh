#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Quorandel
# need, and only those that are missing. Quick when everything is present.
set -euo pipefail

# What each build needs. The Windows build's tests run as 32-bit programs under
# Wine, which needs the i386 architecture for its 32-bit half.
packages=(
  cmake make g++ pkg-config
  libsdl2-dev libgtest-dev googletest libbenchmark-dev libwayland-dev
  g++-mingw-w64-i686 binutils-mingw-w64-i686
  wine wine32:i386
  xvfb xauth libx11-dev libxtst-dev libxfixes-dev libxdamage-dev
  imagemagick icoutils
  weston
)

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi

need_i386=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then need_i386=1; fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null | grep -qx installed; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -eq 0 ] && [ "$need_i386" -eq 0 ]; then
  exit 0
fi

if [ "$need_i386" -eq 1 ]; then
  echo "bootstrap: enabling the i386 architecture (for 32-bit Wine)"
  "${sudo[@]}" dpkg --add-architecture i386
fi
echo "bootstrap: installing ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
