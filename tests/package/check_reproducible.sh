#!/usr/bin/env bash
# The packages are the same bytes however often, and wherever, they are made:
# builds the Debian package, the Windows zip, the Windows installer and the
# page twice from these sources, in two build directories of different names, the second
# in a time zone 14 hours east of UTC and with a stricter umask, and compares
# them byte for byte.
# On a difference it names the members that differ, in content or in what the
# archive records of them (times, owners, modes, order; of the installer, its
# tables, its summary information and its cabinet's files).
#   tests/package/check_reproducible.sh [JOBS]
set -uo pipefail

jobs=${1:-$(nproc)}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM HUP

# release PRESET DIR [CMAKE_ARGUMENT...]: a clean build of PRESET in
# DIR/PRESET, and its CPack package in DIR/packages.
release() {
  local preset=$1 dir=$2
  shift 2
  cmake --preset "$preset" -B "$dir/$preset" "$@" &&
    cmake --build "$dir/$preset" -j "$jobs" &&
    cpack --config "$dir/$preset/CPackConfig.cmake" -B "$dir/packages"
}
# make_packages DIR: the four packages from clean builds under DIR, into
# DIR/packages.
make_packages() {
  local dir=$1
  (cd "$source_dir" &&
    release package-native "$dir" &&
    release package-win32 "$dir" -DQUORANDEL_PACKAGE_DIRECTORY="$dir/packages" &&
    cmake --build "$dir/package-win32" --target msi &&
    cmake --preset package-web -B "$dir/package-web" -DQUORANDEL_PACKAGE_DIRECTORY="$dir/packages" &&
    cmake --build "$dir/package-web" -j "$jobs") \
    >"$dir.log" 2>&1 || { echo "check_reproducible: the build in $dir failed:"; tail -30 "$dir.log"; return 1; }
}

# Two names of different lengths, so that a build path anywhere in the output
# also moves what follows it.
first=$work/first
second=$work/second-build-tree
make_packages "$first" || exit 1
(umask 027 && TZ=XST-14 make_packages "$second") || exit 1

# deb_members DEB DIR: the .deb's ar members and its two tarballs unpacked
# into DIR, with a listing of each tarball (names, modes, owners, times, in
# their order).
deb_members() {
  local deb=$1 dir=$2 tarball
  mkdir -p "$dir" && (cd "$dir" && ar x "$deb") || return 1
  ar tv "$deb" >"$dir/ar-listing"
  for tarball in "$dir"/control.tar.* "$dir"/data.tar.*; do
    mkdir -p "${tarball%%.tar.*}"
    tar -xf "$tarball" -C "${tarball%%.tar.*}"
    tar -tvf "$tarball" --full-time >"${tarball%%.tar.*}-listing"
  done
}

# zip_members ZIP DIR: the zip unpacked into DIR, with its full listing.
zip_members() {
  mkdir -p "$2" && unzip -q "$1" -d "$2/files" && zipinfo -v "$1" >"$2/zip-listing"
}

# msi_members MSI DIR: the installer's tables (as text) and streams, and its
# cabinet's files, unpacked into DIR, with a listing of its summary
# information and of the cabinet (names, sizes, times, attributes, in their
# order). Its one cabinet is the one res/quorandel.wxs names.
msi_members() {
  local cabinet=$2/database/_Streams/quorandel.cab
  mkdir -p "$2/database" "$2/files" && msidump --tables --streams -d "$2/database" "$1" >/dev/null &&
    msiinfo suminfo "$1" >"$2/summary-listing" &&
    gcab --list-details "$cabinet" >"$2/cabinet-listing" && gcab --extract -C "$2/files" "$cabinet" >/dev/null
}

# page_members PAGE DIR: the page, one file, as its own member.
page_members() {
  mkdir -p "$2" && cp "$1" "$2/"
}

# differing_members A B: the files under the two trees that differ or that
# only one of them has, and of a differing listing the lines that differ.
differing_members() {
  local listing
  diff -rq "$1" "$2" | sed "s|$1/||; s|$2/||; s/^/    /"
  for listing in "$1"/*-listing; do
    if ! cmp -s "$listing" "$2/${listing#"$1"/}"; then
      echo "    $(basename "$listing"), first build < > second build:"
      diff "$listing" "$2/${listing#"$1"/}" | grep '^[<>]' | head -20 | sed 's/^/      /'
    fi
  done
}

failed=0
# compare NAME PATTERN UNPACK: the package of each build whose file name
# matches PATTERN, byte for byte.
compare() {
  local name=$1 pattern=$2 unpack=$3 a b
  a=$(find "$first/packages" -maxdepth 1 -name "$pattern")
  b=$(find "$second/packages" -maxdepth 1 -name "$pattern")
  if [ ! -f "$a" ] || [ ! -f "$b" ]; then
    echo "FAIL: $name: not made in both builds ($a, $b)"
    failed=1
    return
  fi
  printf '%s\n' "$name:" "  $(stat -c %s "$a") bytes  $(sha256sum <"$a" | cut -d' ' -f1)  (first build)" \
    "  $(stat -c %s "$b") bytes  $(sha256sum <"$b" | cut -d' ' -f1)  (second build)"
  if cmp -s "$a" "$b"; then
    echo "ok: $name is the same bytes in both builds"
    return
  fi
  echo "FAIL: $name differs between the builds: $(cmp "$a" "$b" 2>&1 | head -1)"
  "$unpack" "$a" "$work/unpacked-first/$name" && "$unpack" "$b" "$work/unpacked-second/$name" &&
    echo "  the members that differ (content, or a listing of what the archive records):" &&
    differing_members "$work/unpacked-first/$name" "$work/unpacked-second/$name"
  failed=1
}
compare "the Debian package" 'quorandel_*.deb' deb_members
compare "the Windows zip" 'quorandel-*-win32.zip' zip_members
compare "the Windows installer" 'quorandel-*.msi' msi_members
compare "the page" 'quorandel.html' page_members

[ "$failed" -eq 0 ]
