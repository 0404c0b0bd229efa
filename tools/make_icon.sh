#!/usr/bin/env bash
# Makes Quorandel's icon from the program's own drawing. It runs the native
# build on a virtual screen, captures frames until one shows all three discs
# large, with their trails, then cuts the icon's images from that frame:
#
#   res/icon/frame.png             the captured frame, kept so the images can be remade
#   res/icon/quorandel-N.png       N = 16 32 48 64 128 256: 32-bit, with rounded
#                                  transparent corners (also the desktop icons)
#   res/icon/quorandel-N-8bit.png  N = 16 32 48 256: 256-colour palette, on black
#   res/quorandel.ico              the nine images of the Windows icon
#
# Usage: tools/make_icon.sh [--from FRAME.png | PROGRAM]
#   PROGRAM defaults to build/native/src/app/quorandel; --from skips the capture.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
icon_dir=$root/res/icon
work=$(mktemp -d)
program_pid=
source "$root/tools/with_virtual_display.sh"

cleanup() {
    if [ -n "$program_pid" ]; then
        kill "$program_pid" 2>/dev/null || true
        wait "$program_pid" 2>/dev/null || true
    fi
    stop_virtual_display
    rm -rf "$work"
}
trap cleanup EXIT

# The three disc colours, in the order of the bodies.
colours=("255,100,50" "50,150,255" "255,255,200")

# How many pixels of a frame are exactly one colour.
count_colour() {
    convert "$1" -fill black +opaque "rgb($2)" -fill white -opaque "rgb($2)" \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}

# A frame is good when every disc is whole and large (a radius of 15 pixels
# or more) and everything drawn fits in a square of 360 pixels, so the discs
# stay large when the square becomes the icon.
good_frame() {
    local colour count
    for colour in "${colours[@]}"; do
        count=$(count_colour "$1" "$colour")
        if [ "$count" -lt 700 ]; then return 1; fi
    done
    local size
    size=$(convert "$1" -fuzz 8% -trim -format '%w %h' info:)
    set -- $size
    [ "$1" -le 360 ] && [ "$2" -le 360 ]
}

capture() {
    local program=$1
    if [ ! -x "$program" ]; then
        echo "make_icon: no program at $program; build it with 'make build-native'" >&2
        exit 1
    fi
    start_virtual_display 512x512
    "$program" &
    program_pid=$!
    for i in $(seq 600); do
        sleep 0.1
        import -window root "$work/candidate.png"
        if good_frame "$work/candidate.png"; then
            cp "$work/candidate.png" "$icon_dir/frame.png"
            echo "make_icon: frame $i taken"
            return 0
        fi
    done
    echo "make_icon: no frame with three large discs within a minute" >&2
    exit 1
}

mkdir -p "$icon_dir"
if [ "${1:-}" = "--from" ]; then
    if [ "$(realpath "$2")" != "$(realpath -m "$icon_dir/frame.png")" ]; then
        cp "$2" "$icon_dir/frame.png"
    fi
else
    capture "${1:-$root/build/native/src/app/quorandel}"
fi

# The square around everything drawn, with a margin, on black.
box=$(convert "$icon_dir/frame.png" -fuzz 8% -trim -format '%w %h %X %Y' info:)
read -r w h x y <<<"$box"
side=$(( (w > h ? w : h) * 115 / 100 ))
convert "$icon_dir/frame.png" -crop "${w}x${h}${x}${y}" +repage \
    -gravity center -background black -extent "${side}x${side}" "$work/square.png"

# The 32-bit images are the frame on its black screen, a square with rounded
# corners: the pale disc would vanish on a light panel without the black.
for n in 16 32 48 64 128 256; do
    r=$(( n / 8 ))
    convert "$work/square.png" -filter Box -resize "${n}x${n}" \
        \( -size "${n}x${n}" xc:black -fill white \
           -draw "roundrectangle 0,0,$((n - 1)),$((n - 1)),$r,$r" \) \
        -alpha off -compose CopyOpacity -composite \
        -define png:color-type=6 "$icon_dir/quorandel-$n.png"
done
for n in 16 32 48 256; do
    convert "$work/square.png" -filter Box -resize "${n}x${n}" -colors 256 \
        -define png:bit-depth=8 PNG8:"$icon_dir/quorandel-$n-8bit.png"
done

icotool -c -o "$root/res/quorandel.ico" \
    -b 8 --raw="$icon_dir/quorandel-256-8bit.png" \
    "$icon_dir/quorandel-48-8bit.png" "$icon_dir/quorandel-32-8bit.png" "$icon_dir/quorandel-16-8bit.png" \
    -b 32 --raw="$icon_dir/quorandel-256.png" \
    "$icon_dir/quorandel-64.png" "$icon_dir/quorandel-48.png" "$icon_dir/quorandel-32.png" "$icon_dir/quorandel-16.png"
icotool -l "$root/res/quorandel.ico"
