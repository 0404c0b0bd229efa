#!/usr/bin/env bash
# The Windows installer as its users get it, under Wine, in fresh prefixes of
# its own: a 32-bit Windows and a 64-bit one. In each, quorandel-VERSION.msi
# installs silently with the zip's files where it says, the Start menu
# shortcut and the Apps & features entry; the installed saver and program run
# (the end-to-end tests, pointed at the installed copies); a later version
# replaces it, and it then refuses to replace the later one, saying why; and
# removed, nothing of it is left.
#   tests/package/check_msi.sh MSI LATER_MSI ZIP E2E_TESTS
# LATER_MSI is a build of the same sources with a higher version; E2E_TESTS
# the native build's end-to-end test program.
set -uo pipefail

if [ "$#" -ne 4 ]; then
  echo "usage: tests/package/check_msi.sh MSI LATER_MSI ZIP E2E_TESTS" >&2
  exit 2
fi
msi=$(realpath "$1") later_msi=$(realpath "$2") zip=$(realpath "$3") e2e_tests=$(realpath "$4")
icon=$(realpath "$(dirname "$0")/../../res/quorandel.ico")
version=$(basename "$msi" .msi) version=${version#quorandel-}
later_version=$(basename "$later_msi" .msi) later_version=${later_version#quorandel-}

source "$(dirname "$0")/checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM HUP
unzip -q "$zip" -d "$work/zip"
zip_dir=("$work"/zip/*)

# Wine's home is the test's own, and it makes no menu entries on the desktop
# of whoever runs the test.
export HOME=$work/home WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
mkdir -p "$HOME"

# unix_path WINDOWS_PATH: where a path of the prefix's C: drive is.
unix_path() {
  local path=${1//\\//}
  printf '%s\n' "$WINEPREFIX/drive_c/${path#[Cc]:/}"
}
# property LOG NAME: a property's value at the end of an install, from its log.
property() {
  tr -d '\r' <"$1" | grep -a "^Property(S): $2 = " |
    tail -1 | sed "s/^Property(S): $2 = //"
}
# msiexec ARGUMENT... LOG: msiexec's status, with its verbose log in LOG.
msiexec_logged() {
  local log=${*: -1}
  wine msiexec "${@:1:$#-1}" /l*v "$(winepath -w "$log")"
  local status=$?
  wineserver -w
  return "$status"
}
# What the prefix holds, to compare before and after: every file and folder
# of its drive but Windows Installer's own caches, and every registry key but
# its installer records and Wine's own bookkeeping (its settings, and the
# network cards it lists afresh at every start).
snapshot() {
  (cd "$WINEPREFIX/drive_c" && find . ! -path './windows/Installer*' ! -path './windows/temp/*' |
    sort)
  cat "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" | sed -n 's/^\[\(.*\)\] [0-9]*$/\1/p' |
    grep -v -e '^Software\\\\Classes\\\\Installer' -e '^Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Installer' \
      -e '^Software\\\\Wine' -e '^Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion\\\\NetworkCards' | sort
}
# uninstall_value KEY NAME: a value of the Apps & features entry KEY.
uninstall_value() {
  wine reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$1" /v "$2" /reg:32 2>/dev/null |
    tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
# Our entries in Apps & features, one key a line.
our_entries() {
  local key
  wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /reg:32 2>/dev/null | tr -d '\r' |
    sed -n 's/^.*\\Uninstall\\//p' | while read -r key; do
      [ "$(uninstall_value "$key" DisplayName)" = Quorandel ] && echo "$key"
    done
}

for arch in win32 win64; do
  echo "---- a fresh $arch prefix"
  export WINEPREFIX=$work/$arch WINEARCH=$arch
  wineboot -i >/dev/null 2>&1
  wineserver -w
  snapshot >"$work/$arch.before"
  if [ "$arch" = win32 ]; then
    program_files='C:\Program Files' system='C:\windows\system32'
  else
    # A 32-bit package's system folder on 64-bit Windows is SysWOW64, and its
    # program files go to Program Files (x86).
    program_files='C:\Program Files (x86)' system='C:\windows\syswow64'
  fi
  log=$work/$arch-install.log
  check "$arch: msiexec /i $(basename "$msi") /qn exits with 0" msiexec_logged /i "$msi" /qn "$log"
  install_dir=$(property "$log" INSTALLDIR)
  system_folder=$(property "$log" SystemFolder)
  menu_folder=$(property "$log" ProgramMenuFolder)
  product_code=$(property "$log" ProductCode)
  check "$arch: the program goes to $program_files\\Quorandel, the saver to $system" \
    test "${install_dir,,}" = "${program_files,,}\\quorandel\\" -a "${system_folder,,}" = "${system,,}\\"
  installed_files() {
    cmp "${zip_dir[0]}/quorandel.exe" "$(unix_path "$install_dir")quorandel.exe" &&
      cmp "${zip_dir[0]}/README.txt" "$(unix_path "$install_dir")README.txt" &&
      cmp "${zip_dir[0]}/quorandel.scr" "$(unix_path "$system_folder")quorandel.scr"
  }
  check "$arch: the installed program, README.txt and saver are the zip's" installed_files
  # The link names its target and its icon by their Windows paths (the one in
  # 8-bit characters, the other in UTF-16).
  shortcut_to_the_program() {
    local link
    link="$(unix_path "$menu_folder")Quorandel.lnk"
    [ -f "$link" ] || { echo "no shortcut at $menu_folder\\Quorandel.lnk"; return 1; }
    strings -a "$link" | grep -qixF "${install_dir}quorandel.exe" ||
      { echo "the shortcut does not point at ${install_dir}quorandel.exe"; return 1; }
    strings -a -el "$link" | grep -qiF "\\Installer\\$product_code\\quorandel.ico" ||
      { echo "the shortcut has not the product's icon"; return 1; }
  }
  check "$arch: the Start menu shortcut points at the installed program, with its icon" shortcut_to_the_program
  apps_entry() {
    local name value icon_path
    for name in DisplayName Publisher DisplayVersion HelpLink Size; do
      echo "$name: $(uninstall_value "$product_code" "$name")"
    done
    [ "$(uninstall_value "$product_code" DisplayName)" = Quorandel ] &&
      [ "$(uninstall_value "$product_code" Publisher)" = "The Quorandel developers" ] &&
      [ "$(uninstall_value "$product_code" DisplayVersion)" = "$version" ] &&
      [ -n "$(uninstall_value "$product_code" HelpLink)" ] &&
      [ "$(uninstall_value "$product_code" Size)" -gt 0 ] || return 1
    icon_path=$(wine reg query 'HKLM\Software\Classes\Installer\Products' /s 2>/dev/null | tr -d '\r' |
      sed -n 's/^ *ProductIcon *REG_SZ *//p')
    echo "ProductIcon: $icon_path"
    cmp "$icon" "$(unix_path "$icon_path")"
  }
  check "$arch: Apps & features lists Quorandel, its publisher, version $version, help link, size and icon" apps_entry

  # The end-to-end tests of the saver and the program, on the installed files.
  runs_installed() {
    cd "$work" &&
    QUORANDEL_E2E_WIN32_PROGRAM="$(unix_path "$install_dir")quorandel.exe" \
      QUORANDEL_E2E_WIN32_SCR="$(unix_path "$system_folder")quorandel.scr" \
      QUORANDEL_E2E_WINEPREFIX=$WINEPREFIX \
      "$e2e_tests" --gtest_brief=1 \
      --gtest_filter='Acts/ScrUnderWine.*/key_pressed:Wine/EndToEndTest.EscapeEndsItPromptlyWithExitCodeZero/*'
  }
  check "$arch: the installed quorandel.scr /s covers the screen and ends on a key, quorandel.exe ends on Escape" \
    runs_installed

  check "$arch: version $later_version installs over it" \
    msiexec_logged /i "$later_msi" /qn "$work/$arch-upgrade.log"
  one_of_each() {
    local entries name count
    entries=$(our_entries)
    echo "entries: $entries"
    [ "$(wc -l <<<"$entries")" -eq 1 ] &&
      [ "$(uninstall_value "$entries" DisplayVersion)" = "$later_version" ] || return 1
    for name in quorandel.exe quorandel.scr README.txt; do
      count=$(find "$WINEPREFIX/drive_c" -path "$WINEPREFIX/drive_c/windows/Installer" -prune -o \
        -iname "$name" -print | wc -l)
      echo "$name: $count"
      [ "$count" -eq 1 ] || return 1
    done
  }
  check "$arch: then Apps & features has one entry, of $later_version, and there is one copy of each file" one_of_each
  # Windows' log has the launch condition's message; Wine's has the newer
  # product found, and the launch conditions that ended the install, whose
  # message is in the package.
  refuses_to_downgrade() {
    local log=$work/$arch-downgrade.log
    if msiexec_logged /i "$msi" /qn "$log"; then
      echo "msiexec installed $version over $later_version"
      return 1
    fi
    grep -a "^Property(S): WIX_DOWNGRADE_DETECTED = {" "$log" &&
      grep -a "^Action ended .*: LaunchConditions\. Return value 0\." "$log" &&
      strings -a "$msi" | grep -q 'NOT WIX_DOWNGRADE_DETECTEDA newer version of Quorandel is already installed' &&
      [ "$(uninstall_value "$(our_entries)" DisplayVersion)" = "$later_version" ]
  }
  check "$arch: $version then refuses to replace $later_version, and its log says why" refuses_to_downgrade

  check "$arch: msiexec /x /qn exits with 0" msiexec_logged /x "$later_msi" /qn "$work/$arch-remove.log"
  leaves_nothing() {
    snapshot >"$work/$arch.after"
    diff "$work/$arch.before" "$work/$arch.after"
  }
  check "$arch: removed, it leaves no file, folder, shortcut or registry key" leaves_nothing
done

end_of_checks
