#!/usr/bin/env bash
# Builds the Windows installer, quorandel-VERSION.msi, from a release build of
# the Windows programs (the build's `msi` target runs it, which make package
# builds), with the same stripped files as the zip.
#   tools/build_msi.sh BUILD_DIR WXS ICON VERSION PRODUCT_CODE HELP_LINK OUTPUT_DIR
# The same sources give the same bytes: wixl stamps the package with the time
# and a random package code, and this sets both again, to SOURCE_DATE_EPOCH
# (the packages' date, which the reproducible builds' msi target hands it:
# cmake/reproducible.cmake; without it, now, as in any other build) and to a
# code drawn from the package's own contents. strip, as it installs the
# programs to package, stamps them with SOURCE_DATE_EPOCH too, as CPack's
# does for the zip: the installer's programs and the zip's are the same files.
set -euo pipefail

if [ "$#" -ne 7 ]; then
  echo "usage: tools/build_msi.sh BUILD_DIR WXS ICON VERSION PRODUCT_CODE HELP_LINK OUTPUT_DIR" >&2
  exit 2
fi
build_dir=$1 wxs=$2 icon=$3 version=$4 product_code=$5 help_link=$6 output_dir=$7
epoch=${SOURCE_DATE_EPOCH:-$(date +%s)}

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build_dir" --strip --prefix "$stage/files" >/dev/null
# wixl finds the files relative to the WiX source, so it goes beside them.
cp "$wxs" "$stage/files/quorandel.wxs"
cp "$icon" "$stage/files/quorandel.ico"
# The cabinet keeps each file's time (in local time, hence UTC).
touch -d "@$epoch" "$stage"/files/*
export TZ=UTC

# The package code names this package and no other: a name-based GUID (SHA-1,
# version 5) of everything that goes into it.
digest=$( (cd "$stage/files" && sha256sum -- *) |
  { cat; printf '%s\n' "$version" "$product_code" "$help_link" "$epoch"; } | sha1sum | cut -c1-32)
digest=${digest^^}
variant=$(printf '%X' $(( (0x${digest:16:1} & 3) | 8 )))
package_code="${digest:0:8}-${digest:8:4}-5${digest:13:3}-${variant}${digest:17:3}-${digest:20:12}"

size_kb=$(( ($(cat "$stage"/files/quorandel.exe "$stage"/files/quorandel.scr "$stage"/files/README.txt | wc -c) + 1023) / 1024 ))

output=$output_dir/quorandel-$version.msi
mkdir -p "$output_dir"
# wixl looks for the files in its working directory before the WiX source's:
# run anywhere else (the build directory, which has a README.txt of its own,
# with the time it was configured), it would package those.
(cd "$stage/files" &&
  wixl --arch x86 -D "Version=$version" -D "ProductCode=$product_code" -D StageDir=. \
    -D IconFile=quorandel.ico -D "HelpLink=$help_link" -D "Size=$size_kb" -o "$stage/quorandel.msi" quorandel.wxs)

# The summary information holds, in a row, the package code (a string of 38
# characters and its NUL) and the times it was made and last saved (two
# FILETIMEs, 100 ns since 1601): set all three in place, at the same length.
filetime=$(( (epoch + 11644473600) * 10000000 ))
PACKAGE_CODE=$package_code FILETIME=$filetime perl -0777 -i -pe '
  my $time = pack("Q<", $ENV{FILETIME});
  my $n = s/\x1e\0\0\0\x27\0\0\0\{[0-9A-F-]{36}\}\0\0\x40\0\0\0.{8}\x40\0\0\0.{8}/
            "\x1e\0\0\0\x27\0\0\0\{$ENV{PACKAGE_CODE}\}\0\0\x40\0\0\0$time\x40\0\0\0$time"/gse;
  $n == 1 or die "build_msi: found the package code and times of wixl $n times, not once\n";
' "$stage/quorandel.msi"
mv "$stage/quorandel.msi" "$output"
echo "build_msi: $output (package code {$package_code})"
