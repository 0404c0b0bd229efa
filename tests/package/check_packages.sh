#!/usr/bin/env bash
# The packages as their users get them. The Debian package: lintian, the
# desktop entry and AppStream validators, then installed with apt-get into a
# clean Debian 12 root, run from PATH, its hack run there by MATE's screen
# saver and by XScreenSaver as the README's Install lines set it up, and
# purged again. The Windows zip: its
# files and the version resources of its programs. The page: in a browser.
#   tests/package/check_packages.sh DIR    (DIR holds the .deb, the zip and the page)
# Needs root, for the chroot. The clean root is made once with debootstrap
# and kept in the user's cache; every run installs into a fresh copy of it.
set -uo pipefail

if [ "$#" -ne 1 ]; then
  echo "usage: tests/package/check_packages.sh DIR" >&2
  exit 2
fi
packages_dir=$1
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null; then
    exec sudo -- "$0" "$@"
  fi
  echo "check_packages: needs root: it installs the package into a chroot" >&2
  exit 1
fi
shopt -s nullglob
debs=("$packages_dir"/quorandel_*.deb)
zips=("$packages_dir"/quorandel-*-win32.zip)
if [ "${#debs[@]}" -ne 1 ] || [ "${#zips[@]}" -ne 1 ]; then
  echo "check_packages: expected one quorandel_*.deb and one quorandel-*-win32.zip in $packages_dir" >&2
  exit 1
fi
deb=$(realpath "${debs[0]}")
zip=$(realpath "${zips[0]}")
version=$(dpkg-deb -f "$deb" Version)

source "$(dirname "$0")/checks.sh"

work=$(mktemp -d)
root=$work/root
cleanup() {
  # The root's /proc must be gone before anything under it is removed.
  if mountpoint -q "$root/proc"; then
    umount "$root/proc" || { echo "check_packages: cannot unmount $root/proc; left $work" >&2; return; }
  fi
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT
# Interrupted, it still unmounts and removes what it made.
trap 'exit 130' INT TERM HUP

# ---------------------------------------------------------------- the .deb
unpacked=$work/unpacked
dpkg-deb -x "$deb" "$unpacked"

# Its warnings and notes are shown too, for whoever reads the log.
lintian --pedantic --display-info "$deb" 2>/dev/null | sed 's/^/lintian: /'
check "lintian finds no errors" lintian --fail-on error "$deb"
# Valid, and without hints either: a hint says, for one, that the entry has
# more than one main category, which lists it twice in some menus.
valid_without_hints() {
  local output
  output=$(desktop-file-validate "$1" 2>&1) || { echo "$output"; return 1; }
  echo "$output"
  [ -z "$output" ]
}
check "the program's desktop entry is valid, with no hints" \
  valid_without_hints "$unpacked/usr/share/applications/quorandel.desktop"
check "the screen saver's desktop entry is valid" \
  desktop-file-validate "$unpacked/usr/share/applications/screensavers/quorandel.desktop"
metainfo=("$unpacked"/usr/share/metainfo/*.metainfo.xml)
check "one AppStream file, and it is valid" \
  sh -c '[ "$#" -eq 1 ] && appstreamcli validate --no-net "$1"' sh "${metainfo[@]}"

changelog_version() {
  gzip -dc "$unpacked/usr/share/doc/quorandel/changelog.gz" | sed -n '1s/^quorandel (\([^)]*\)).*/\1/p'
}
check "the changelog's latest entry is the package's version ($version)" \
  test "$(changelog_version)" = "$version"
check "the AppStream file's latest release is the package's version ($version)" \
  grep -q "<release version=\"$version\"" "${metainfo[@]}"

# Every dependency is a shared library, as dpkg-shlibdeps found them.
depends_only_libraries() {
  local depends
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  [ -n "$depends" ] || return 1
  ! tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//' | grep -v '^lib'
}
check "the package depends on libraries only" depends_only_libraries

# The clean root, made once.
cache=${XDG_CACHE_HOME:-$HOME/.cache}/quorandel/debian-12-root
if [ ! -e "$cache/.complete" ]; then
  echo "check_packages: making a clean Debian 12 root in $cache (once)"
  rm -rf --one-file-system "$cache"
  mkdir -p "$(dirname "$cache")"
  if ! debootstrap --variant=minbase bookworm "$cache" >"$work/debootstrap.log" 2>&1; then
    echo "check_packages: debootstrap failed:" >&2
    tail -20 "$work/debootstrap.log" >&2
    exit 1
  fi
  touch "$cache/.complete"
fi
cp -a "$cache" "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
cp "$deb" "$root/tmp/"
in_root() {
  chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root DEBIAN_FRONTEND=noninteractive "$@"
}
installed_packages() { in_root dpkg-query -W -f='${Package}\n' | sort; }

installed_packages >"$work/before"
if ! in_root sh -c 'apt-get update -qq && apt-get install -y -qq "$1"' sh "/tmp/$(basename "$deb")" \
    >"$work/install.log" 2>&1; then
  echo "FAIL: apt-get install of the package into the clean root"
  sed 's/^/    /' "$work/install.log"
  echo "$passed passed, $((failed + 1)) failed"
  exit 1
fi
installed_packages >"$work/after"
comm -13 "$work/before" "$work/after" >"$work/pulled"
echo "apt-get install pulled in $(wc -l <"$work/pulled") packages: $(tr '\n' ' ' <"$work/pulled")"

# Nothing for building or testing: compilers, headers, Wine, X servers.
only_runtime_pulled() {
  ! grep -E -e '-(dev|dbg)$' -e '^(wine|mingw|gcc|g\+\+|cpp|binutils|cmake|make$|pkgconf|pkg-config)' \
    -e '^(xvfb|xserver|googletest|libgtest|libbenchmark|build-essential|dpkg-dev)' "$work/pulled"
}
check "installing pulls in runtime packages only" only_runtime_pulled

# Started from PATH with no display: the one line, and a failing status.
no_display_line() {
  local output status
  output=$(in_root sh -c 'command -v quorandel && quorandel' 2>&1)
  status=$?
  printf '%s\n' "$output"
  [ "$status" -ne 0 ] &&
    [ "$(sed -n 1p <<<"$output")" = /usr/bin/quorandel ] &&
    [ "$(wc -l <<<"$output")" -eq 2 ] &&
    grep -qx 'quorandel: cannot open a display (.*); start it in a desktop session, or set DISPLAY to a running X server' \
      <<<"$output"
}
check "quorandel from PATH without a display says so in one line and fails" no_display_line

# The hack where XScreenSaver and the desktop entries' savers look for it,
# and the files that make it known; then the program's own.
installed_files=(
  usr/bin/quorandel
  usr/libexec/xscreensaver/quorandel
  usr/share/xscreensaver/config/quorandel.xml
  usr/share/applications/screensavers/quorandel.desktop
  usr/share/applications/quorandel.desktop
  usr/share/icons/hicolor/16x16/apps/quorandel.png
  usr/share/icons/hicolor/256x256/apps/quorandel.png
  "usr/share/metainfo/$(basename "${metainfo[0]:-none}")"
  usr/share/man/man6/quorandel.6.gz
  usr/share/doc/quorandel/copyright
)
for file in "${installed_files[@]}"; do
  check "installed: /$file" test -f "$root/$file"
done
check "the hack and the program are executable" \
  test -x "$root/usr/libexec/xscreensaver/quorandel" -a -x "$root/usr/bin/quorandel"
# Run by a saver without a display, the hack too fails rather than hangs.
hack_without_display() {
  in_root timeout 10 /usr/libexec/xscreensaver/quorandel --root
  [ "$?" -eq 1 ]
}
check "the hack without a display exits with status 1" hack_without_display

# MATE's screen saver as a MATE desktop runs it: Debian 12's mate-screensaver
# in the clean root, as an unprivileged user in a D-Bus session of its own,
# on a virtual X screen of the host's (reached through its abstract socket),
# with Quorandel its one theme. It finds the theme, runs the hack itself (not
# the program of the same name) when activated, the hack shows the scene,
# and deactivated the hack ends without an X error.
mate_log=$work/mate.log
mate_packages_installed() {
  in_root apt-get install -y -qq --no-install-recommends mate-screensaver dbus >"$work/mate-install.log" 2>&1 ||
    { tail -20 "$work/mate-install.log"; return 1; }
  cat >"$root/usr/share/glib-2.0/schemas/90_quorandel-test.gschema.override" <<'OVERRIDE'
[org.mate.screensaver]
mode='single'
themes=['screensavers-quorandel']
lock-enabled=false
OVERRIDE
  in_root sh -c '/usr/lib/*/glib-2.0/glib-compile-schemas /usr/share/glib-2.0/schemas' &&
    in_root useradd --create-home saver
}
# The processes running the file at $1 (a path in the root).
processes_running() {
  local exe pids=()
  for exe in /proc/[0-9]*/exe; do
    if [ "$(readlink "$exe" 2>/dev/null)" = "$root$1" ]; then
      pids+=("$(basename "$(dirname "$exe")")")
    fi
  done
  echo "${pids[*]}"
}
# How many pixels of the shot at $1 have the body colours.
body_pixels() {
  convert "$1" -format %c histogram:info:- |
    awk '/#FF6432|#3296FF|#FFFFC8/ { sub(":", "", $1); n += $1 } END { print n + 0 }'
}
# A virtual X screen of the host's, of its own number, which the root's
# programs reach through its abstract socket: its number in $display, its
# process in $server; fails where none started.
start_virtual_screen() {
  local i
  Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.display" 2>"$work/xvfb.log" &
  server=$!
  for i in $(seq 100); do [ -s "$work/xvfb.display" ] && break; sleep 0.1; done
  display=:$(head -1 "$work/xvfb.display")
  [ "$display" != ":" ] || { echo "no virtual X screen"; kill "$server"; return 1; }
}
# Takes shots of the virtual screen $display into $1 until one shows the
# bodies (at most $2 shots, a quarter of a second apart), and says how much
# of them the last one showed.
scene_shown() {
  local shot=$1 i
  for i in $(seq "$2"); do
    import -display "$display" -window root "$shot" 2>/dev/null
    [ "$(body_pixels "$shot")" -ge 30 ] && break
    sleep 0.25
  done
  echo "body pixels in the last shot: $(body_pixels "$shot")"
  [ "$(body_pixels "$shot")" -ge 30 ]
}
mate_runs_the_hack() {
  local display server hack i seen=0
  start_virtual_screen || return 1
  mkfifo "$root/tmp/shots-taken" && chmod 666 "$root/tmp/shots-taken"
  chroot --userspec=saver:saver "$root" env -i PATH=/usr/bin:/bin HOME=/home/saver DISPLAY="$display" \
    timeout 120 dbus-run-session -- sh -c '
      mate-screensaver --no-daemon --debug >/tmp/mate.log 2>&1 &
      saver=$!
      for i in $(seq 100); do mate-screensaver-command --query >/dev/null 2>&1 && break; sleep 0.1; done
      mate-screensaver-command --activate
      read taken </tmp/shots-taken
      mate-screensaver-command --deactivate
      sleep 5
      mate-screensaver-command --exit
      wait "$saver"' >"$work/mate-session.log" 2>&1 &
  local session=$!
  for i in $(seq 100); do
    hack=$(processes_running /usr/libexec/xscreensaver/quorandel)
    [ -n "$hack" ] && break
    sleep 0.2
  done
  echo "hack processes: ${hack:-none}; the program's: $(processes_running /usr/bin/quorandel)"
  scene_shown "$work/mate-shot.png" 40 && seen=1
  # Deactivated, mate ends the hack; mate itself goes only seconds later.
  timeout 10 sh -c 'echo done >"$1"' sh "$root/tmp/shots-taken"
  local left
  for i in $(seq 40); do
    left=$(processes_running /usr/libexec/xscreensaver/quorandel)
    [ -z "$left" ] && break
    sleep 0.1
  done
  wait "$session"
  kill "$server"; wait "$server" 2>/dev/null
  cp "$root/tmp/mate.log" "$mate_log" 2>/dev/null
  grep -E "job|theme|X Error" "$mate_log" | tail -20
  [ -n "$hack" ] && [ -z "$(processes_running /usr/bin/quorandel)" ] && [ "$seen" -eq 1 ] && [ -z "$left" ] &&
    ! grep -q "Could not find information for theme" "$mate_log" &&
    ! grep -q "X Error" "$mate_log"
}
check "mate-screensaver and D-Bus install into the clean root" mate_packages_installed
check "mate-screensaver finds the theme, runs the hack, which shows the scene and ends on deactivation" \
  mate_runs_the_hack

# The README's Install lines for Debian, run as written by an ordinary user
# with a fresh home in the root: its install line, then its lines for
# XScreenSaver, which then runs the hack by its full path, the scene shows,
# and the hack ends as the daemon asks (its verbose log calls no end
# abnormal). The lines are read from the README, each the fenced block that
# follows a sentence of its, so that a README whose lines drift fails here.
readme=$(realpath "$(dirname "$0")/../../README.md")
# readme_block SENTENCE: the lines of the README's fenced block that follows
# SENTENCE (looked for in the prose since the block before, however its lines
# are wrapped), without the fence's indentation; says so and fails where no
# block follows it.
readme_block() {
  awk -v sentence="$1" '
    /^[ \t]*```/ {
      if (state == "taking") { done = 1; exit }
      if (state == "skipping") { state = ""; prose = ""; next }
      gsub(/[ \t]+/, " ", prose)
      if (index(prose, sentence)) {
        state = "taking"
        match($0, /^[ \t]*/)
        indent = RLENGTH
      } else {
        state = "skipping"
      }
      next
    }
    state == "taking" { print substr($0, indent + 1); next }
    state == "" { prose = prose " " $0 }
    END { exit !done }' "$readme" && return
  echo "README.md: no fenced block follows \"$1\""
  return 1
}
readme_user=reader
readme_home=/home/$readme_user
# Runs its arguments as the README's user, in the root, on the virtual
# screen in $display.
as_readme_user() {
  chroot --userspec="$readme_user:$readme_user" "$root" env -i PATH=/usr/bin:/bin \
    HOME="$readme_home" DISPLAY="${display:-}" "$@"
}
# XScreenSaver, and sudo for the user: the install line is run as written,
# with its sudo, by the user, from a clone of the user's own, so that the
# relative path it names is taken from where the README says it is run.
readme_packages_installed() {
  in_root apt-get install -y -qq --no-install-recommends xscreensaver sudo >"$work/readme-install.log" 2>&1 ||
    { tail -20 "$work/readme-install.log"; return 1; }
  in_root useradd --create-home --shell /bin/bash "$readme_user" &&
    echo "$readme_user ALL=(root) NOPASSWD: ALL" >"$root/etc/sudoers.d/$readme_user" &&
    chmod 0440 "$root/etc/sudoers.d/$readme_user"
}
readme_lines_work() {
  local install saver clone=$readme_home/quorandel log=$readme_home/xscreensaver.log
  local display server daemon hack i seen=0 left
  install=$(readme_block "**Debian 12**: install the package") || { echo "$install"; return 1; }
  saver=$(readme_block "these lines make Quorandel the one screen saver") || { echo "$saver"; return 1; }
  # The block's first line makes the packages, which this run was given: they
  # go where it leaves them in the user's clone. The rest runs as written.
  [ "$(sed -n 1p <<<"$install")" = "make package" ] ||
    { printf 'the install block does not begin with make package:\n%s\n' "$install"; return 1; }
  mkdir -p "$root$clone/build/packages" && cp "$deb" "$root$clone/build/packages/" &&
    in_root chown -R "$readme_user:$readme_user" "$clone" || return 1
  # Installed before, by this test's own line: gone, so that the README's
  # line installs it.
  in_root apt-get remove -y -qq quorandel >"$work/readme-remove.log" 2>&1 ||
    { cat "$work/readme-remove.log"; return 1; }
  # apt-get asks before it installs more than it was named; the user says yes.
  echo y | as_readme_user bash -c 'cd "$1" && eval "$2"' bash "$clone" "$(sed 1d <<<"$install")" \
    >"$work/readme-apt.log" 2>&1
  echo "the README's install line, as the user ran it:"
  tail -5 "$work/readme-apt.log" | sed 's/^/  /'
  [ "$(in_root dpkg-query -W -f='${Status}' quorandel 2>/dev/null)" = "install ok installed" ] ||
    { echo "it did not install the package:"; cat "$work/readme-apt.log"; return 1; }
  as_readme_user bash -c "$saver" || { echo "the README's lines for ~/.xscreensaver failed"; return 1; }
  echo "~/.xscreensaver, as the README's lines wrote it:"
  sed 's/^/  /' "$root$readme_home/.xscreensaver"

  start_virtual_screen || return 1
  # Without its splash, which would only delay the test.
  as_readme_user timeout 120 xscreensaver --no-splash --verbose --log "$log" >"$work/readme-daemon.out" 2>&1 &
  daemon=$!
  for i in $(seq 300); do as_readme_user xscreensaver-command -version >/dev/null 2>&1 && break; sleep 0.1; done
  # An activation that comes as the daemon is still starting may be lost:
  # it is asked again every two seconds until a hack runs.
  for i in $(seq 300); do
    [ $((i % 20)) -eq 1 ] && as_readme_user xscreensaver-command -activate >/dev/null 2>&1
    hack=$(processes_running /usr/libexec/xscreensaver/quorandel)
    [ -n "$hack" ] && break
    sleep 0.1
  done
  echo "hack processes: ${hack:-none}"
  scene_shown "$work/readme-shot.png" 120 && seen=1
  # The daemon and its drawing process act on the deactivation and on each
  # other's ends only once something wakes their event loops: a user's mouse
  # does, so the pointer moves while the test waits.
  as_readme_user xscreensaver-command -deactivate >/dev/null 2>&1
  for i in $(seq 100); do
    left=$(processes_running /usr/libexec/xscreensaver/quorandel)
    [ -z "$left" ] && break
    DISPLAY=$display xdotool mousemove $((100 + i % 2)) 100
    sleep 0.1
  done
  # Unblanking ends with the end of the daemon's drawing process: what it
  # saw of the hack's end is in the log by then.
  for i in $(seq 100); do
    grep -q "xscreensaver-gfx exited" "$root$log" && break
    DISPLAY=$display xdotool mousemove $((100 + i % 2)) 100
    sleep 0.1
  done
  as_readme_user xscreensaver-command -exit >/dev/null 2>&1
  wait "$daemon"
  kill "$server"; wait "$server" 2>/dev/null
  cp "$root$log" "$work/readme-xscreensaver.log"
  grep -E "forked|child pid|abnormally|terminated|X Error" "$work/readme-xscreensaver.log"
  [ -n "$hack" ] && [ "$seen" -eq 1 ] && [ -z "$left" ] &&
    grep -qF 'forked "/usr/libexec/xscreensaver/quorandel --root"' "$work/readme-xscreensaver.log" &&
    ! grep -qE "abnormally|X Error" "$work/readme-xscreensaver.log"
}
check "xscreensaver and sudo install into the clean root" readme_packages_installed
check "the README's Install lines work as written: the package installs, and XScreenSaver runs the hack by its full path, which shows the scene and ends as the daemon asks" \
  readme_lines_work

# Purged, nothing of the package stays: every file is gone, and so is every
# directory that no other package owns.
in_root dpkg-query -L quorandel >"$work/owned"
purge_leaves_nothing() {
  local path left=0
  in_root apt-get remove --purge -y -qq quorandel >/dev/null || return 1
  while IFS= read -r path; do
    if [ -d "$root$path" ] && [ ! -L "$root$path" ]; then
      if ! in_root dpkg-query -S "$path" >/dev/null 2>&1; then
        echo "left behind: $path/"
        left=1
      fi
    elif [ -e "$root$path" ] || [ -L "$root$path" ]; then
      echo "left behind: $path"
      left=1
    fi
  done <"$work/owned"
  return "$left"
}
check "apt-get remove --purge leaves none of its files" purge_leaves_nothing

# ---------------------------------------------------------------- the zip
top=quorandel-$version-win32
check "the zip holds the program, the screen saver and the README, and nothing else" \
  test "$(unzip -Z1 "$zip" | sort | tr '\n' ' ')" = \
  "$top/README.txt $top/quorandel.exe $top/quorandel.scr "
unzip -q "$zip" -d "$work/zip"

# version_strings FILE: the strings of FILE's version resource, one
# "Name=value" a line.
version_strings() {
  wrestool -x --raw --type=16 "$1" | iconv -f UTF-16LE -t UTF-8 -c | tr -c '[:print:]' '\n' |
    grep -v '^$' | sed -n '/^StringFileInfo$/,/^VarFileInfo$/p' |
    awk 'prev != "" { print prev "=" $0; prev = ""; next }
         /^(CompanyName|FileDescription|FileVersion|InternalName|LegalCopyright|OriginalFilename|ProductName|ProductVersion)$/ { prev = $0 }'
}
# fixed_version FILE: the file version of FILE's version resource in numbers
# (its VS_FIXEDFILEINFO, after the signature FEEF04BD), as "1.2.3.4".
fixed_version() {
  local bytes
  bytes=$(wrestool -x --raw --type=16 "$1" | od -An -v -tx1 | tr -s ' \n' '  ' |
    sed -n 's/.* bd 04 ef fe .. .. .. .. \(.. .. .. .. .. .. .. ..\).*/\1/p')
  [ -n "$bytes" ] || return 1
  # Two little-endian double words, each a high and a low word.
  set -- $bytes
  printf '%d.%d.%d.%d\n' "0x$4$3" "0x$2$1" "0x$8$7" "0x$6$5"
}
# The package's version in the resource's four numbers.
four_part_version=$(awk -F. '{ printf "%d.%d.%d.%d", $1, $2, $3, $4 }' <<<"$version")

# A 32-bit Windows GUI program whose version resource names the product, the
# file and the package's version.
windows_program() {
  local file=$1 headers strings
  headers=$(i686-w64-mingw32-objdump -p "$file") || return 1
  grep -q 'file format pei-i386' <<<"$headers" || { echo "not PE32 i386"; return 1; }
  grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || { echo "not a GUI program"; return 1; }
  strings=$(version_strings "$file")
  echo "$strings"
  echo "fixed file version: $(fixed_version "$file")"
  [ "$(fixed_version "$file")" = "$four_part_version" ] &&
    grep -qx 'ProductName=Quorandel' <<<"$strings" &&
    grep -qx "FileVersion=$version" <<<"$strings" &&
    grep -qx "ProductVersion=$version" <<<"$strings" &&
    grep -qx "OriginalFilename=$(basename "$file")" <<<"$strings" &&
    grep -qx 'FileDescription=..*' <<<"$strings"
}
for program in quorandel.exe quorandel.scr; do
  check "$program: a 32-bit Windows GUI program with its version resource" \
    windows_program "$work/zip/$top/$program"
done
check "README.txt says what both files are and how to install the saver" \
  sh -c 'grep -q "^quorandel.exe" "$1" && grep -q "^quorandel.scr" "$1" && grep -q "Install" "$1" && grep -q "SysWOW64" "$1"' \
  sh "$work/zip/$top/README.txt"

# ---------------------------------------------------------------- the page
# The page as users get it, opened from disk in headless Chromium (and from
# a web server of the test's own) and Firefox: the scene shows, Escape ends
# it, and it asks the network for nothing.
page=$packages_dir/quorandel.html
node=$(command -v nodejs node | head -1)
check "the page is there, one file" test -s "$page"
for case in scene-1280x720 scene-ratio-2 escape no-requests; do
  check "the page in Chromium: $case" \
    "$node" "$(dirname "$0")/../web/page_tests.js" "$(command -v chromium)" "$page" "$case"
done
for case in firefox-scene firefox-escape; do
  check "the page in Firefox: $case" \
    "$node" "$(dirname "$0")/../web/page_tests.js" "$(command -v firefox-esr)" "$page" "$case"
done

end_of_checks
