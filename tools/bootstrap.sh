#!/usr/bin/env bash
# Installs the Debian packages that the given purposes need, and only those
# that are missing; says what it installs before installing it. Instant when
# everything is present.
#   tools/bootstrap.sh PURPOSE...
# run      build and start the Linux program
# test     build both programs and run every test (Wine, Xvfb, GoogleTest, ...)
# package  build the Debian package, the Windows zip and installer, and check them
# bench    what tools/frame_cost.sh measures the program against (make bench)
# web      build the page (make web) and run its tests in a headless browser
set -euo pipefail

# The Linux program alone: a compiler, CMake, pkg-config and the SDL2, Xlib,
# XCB (with its MIT-SHM half), XRandR (the monitors) and Wayland client
# headers, and the xdg-shell protocol with the scanner that makes its client
# code at build time.
run_packages=(cmake make g++ pkg-config libsdl2-dev libx11-dev libxcb-shm0-dev libxrandr-dev
  libwayland-dev libwayland-bin wayland-protocols)

# The tests, benchmarks and tools of both builds. The Windows build's tests run
# as 32-bit programs under Wine, which needs the i386 architecture for its
# 32-bit half; the installer's test installs into a 64-bit Windows too, which
# is wine64's. 32-bit Wine sees each monitor of an X screen only through the
# 32-bit XRandR and Xinerama libraries, which wine32 merely recommends: the
# Windows saver's tests on two monitors need them. clang-format keeps the
# sources in the project's style (make format).
test_packages=(
  libgtest-dev googletest libbenchmark-dev clang-format
  g++-mingw-w64-i686 binutils-mingw-w64-i686
  wine wine32:i386 wine64 libxrandr2:i386 libxinerama1:i386
  xvfb xauth libxtst-dev libxfixes-dev libxdamage-dev
  imagemagick icoutils
  xscreensaver libxss-dev libxml2-utils
  weston sway wtype grim tigervnc-standalone-server libxrandr-dev
  strace
)

# The packages and their checks: the Windows build, the dependencies computed
# from the binaries (dpkg-shlibdeps), the validators, the zip and its fixed
# times, owners and order (strip-nondeterminism), the installer (wixl, from a
# WiX source) and, where two builds of it differ, its tables, streams and
# cabinet listed (msitools, gcab), the clean Debian root the package test
# installs into, the version resources read back, and the virtual X screen,
# screenshots and a moving pointer for the savers (MATE's and XScreenSaver)
# running the hack in that root.
package_packages=(
  g++-mingw-w64-i686 binutils-mingw-w64-i686
  dpkg-dev lintian desktop-file-utils appstream zip unzip strip-nondeterminism wixl msitools gcab debootstrap icoutils
  xvfb imagemagick xdotool
)

# The page: emscripten (with clang, lld and binaryen) builds the program to
# WebAssembly offline, its tests run under Node.js, and the page's in
# Chromium and Firefox without a screen (GoogleTest's sources come with the
# test list).
web_packages=(emscripten chromium firefox-esr)

# The benchmarks' yardstick: XScreenSaver's grav, three bodies with trails,
# whose CPU per second frame_cost.sh prints beside the program's.
bench_packages=(xscreensaver-data-extra)

if [ "$#" -eq 0 ]; then
  echo "usage: tools/bootstrap.sh run|test|package|bench|web..." >&2
  exit 2
fi

wanted=()
for purpose in "$@"; do
  case "$purpose" in
    run) wanted+=("${run_packages[@]}") ;;
    test) wanted+=("${test_packages[@]}") ;;
    package) wanted+=("${package_packages[@]}") ;;
    bench) wanted+=("${bench_packages[@]}") ;;
    web) wanted+=("${web_packages[@]}") ;;
    *) echo "bootstrap: no purpose '$purpose' (run, test, package, bench or web)" >&2; exit 2 ;;
  esac
done

missing=()
need_i386=0
for p in "${wanted[@]}"; do
  if [[ "$p" == *:i386 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    need_i386=1
  fi
  if ! dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null | grep -qx installed \
      && [[ " ${missing[*]} " != *" $p "* ]]; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
# Other installs on the machine may hold dpkg's lock for a while: wait for it.
apt_get=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)

# What the install costs and changes, said once before it starts: the
# figures are those measured on a minimal Debian 12 (debootstrap's minbase)
# for what make run, make package and make test install; a desktop system
# has many of the packages already. The README says the same. Every name
# installed is kept in a list, so that it can all be taken away again:
#   sudo apt-get purge $(cat LIST) && sudo apt-get autoremove --purge
record=${XDG_CACHE_HOME:-$HOME/.cache}/quorandel/installed-packages
case " $* " in
  *" test "*) cost="up to about 765 packages with the packages' and the page's tools, 4.7 GB installed, their 960 MB of downloads kept in /var/cache/apt/archives until 'apt-get clean' (the page's tools alone: about 40 packages, 1.6 GB); it enables the i386 architecture system-wide (109 of the packages are 32-bit Wine's) and adds sway's and weston's sessions to the login screen" ;;
  *" package "*) cost="up to about 450 packages, 1.4 GB installed" ;;
  *" web "*) cost="about 40 packages beyond the tests', 1.6 GB installed (emscripten 790 MB, Chromium 350 MB, Firefox 290 MB)" ;;
  *" run "*) cost="up to about 225 packages, 610 MB installed" ;;
  *) cost="a few packages" ;;
esac
echo "bootstrap ($*): installing ${missing[*]}: $cost; ${sudo[*]:+through sudo apt-get; }names kept in $record"
if [ "$need_i386" -eq 1 ]; then
  echo "bootstrap: enabling the i386 architecture (for 32-bit Wine)"
  "${sudo[@]}" dpkg --add-architecture i386
fi
"${apt_get[@]}" update -qq
"${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"
mkdir -p "$(dirname "$record")"
printf '%s\n' "${missing[@]}" >>"$record"
