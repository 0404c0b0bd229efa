#!/usr/bin/env bash
# What a shown frame of the whole running program costs the machine: the CPU
# time of the program and of the X server per frame and per second, against
# one plain copy of a frame's pixels, against the floor (a client that shows
# next to nothing at the program's pace) and against XScreenSaver's `grav
# -root -trail` (three bodies with trails too) on the same server in the same
# run.
#
#   tools/frame_cost.sh [--runs N] [--seconds S] [--frame-seconds S] [--warmup S]
#                       [--builds "grav floor native win32 scr"]
#                       [--sizes "1920x1080 3840x2160"]
#                       [--native-build DIR] [--win32-build DIR] [--base-build DIR]
#                       [--depth D] [--unseeded]
#
# The defaults, 5 rounds of 20 s, are what a figure worth quoting needs; for a
# quick look, fewer and shorter (--runs 1 --seconds 5).
#
# For every run and screen size it starts a fresh Xvfb of that size and
# measures each build on it in turn: runs it full-screen, lets it warm up,
# then counts the CPU time spent for some seconds and after that the frames
# it shows, so that the watching of its frames is not in its CPU time
# (tools/frame_cost/frame_counter.cpp does the counting), and right after
# times a plain copy of one frame (the FrameCopy benchmark). The Linux build
# is measured as the program plus the X server; the Windows build,
# quorandel.exe under Wine, as its Wine process plus the wineserver plus the
# X server, and so its screen saver, quorandel.scr /s (the build `scr`),
# measured right after it; grav as the hack plus the X server. Wine's other processes
# (services, explorer, ...) are shown apart and not counted. The build `floor`
# is tools/frame_cost/floor_client.cpp: a full-screen window given one 16 x 16
# shared-memory put a pass, each waited for, with a 10 ms pause between, so
# that it costs what showing frames at the program's pace costs at the least;
# measured as itself plus the X server. The build `base`
# is the Linux program of another build tree (--base-build), measured in the
# same rounds as `native` to compare a change with what came before it. The
# builds `wayland` and `base-wayland` are those programs on Wayland: weston,
# drawing on the same Xvfb (its X11 back end), with the program as its
# client, measured as the program plus weston plus the X server (weston in
# the wsrv column); frames are not counted there.
#
# Every measurement is one row: besides the figures per frame, the CPU per
# wall second (ms_per_s), its ratios to grav's and to the floor's in the same
# round (vs_grav, vs_floor, where those are among the builds; they are
# measured first) and the program's resident memory. CPU time is each
# thread's time on a CPU from its schedstat, summed over the threads
# (tools/frame_cost/frame_counter.cpp). After the last run, the median of each column over the
# runs, and what the saver costs per second against the program in the same
# rounds. grav comes with Debian's xscreensaver-data-extra (`make bench`
# installs it).
#
# The program draws its system from the clock, and what a frame costs follows
# that system's trails, so rounds differ by the systems they drew as much as
# by the builds. So the Linux builds (native, base and their Wayland rows)
# draw, in run N, the system of seed N: every build and every run then
# measures the same systems (tools/frame_cost/seeded_program.cpp, in the
# build tree, which the base tree then needs too), and the last lines show,
# seed by seed, the program against the floor. grav draws its own. With
# --unseeded the programs draw their systems from the clock, as users' do.
#
# Needs the Linux build (the counter and the benchmarks) and, for the Windows
# rows, the Windows build: make build-native build-win32 (or build trees of
# your own, named with --native-build and --win32-build). Wine keeps a prefix
# of its own for these runs in the Windows build tree, made on first use.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
native_build=$root/build/native
win32_build=$root/build/win32

runs=5
seconds=20
frame_seconds=3
warmup=2
builds="grav floor native win32 scr"
sizes="1920x1080 3840x2160"
depth=24  # bits per pixel of the screen: 16 and 30 measure the converting routes
seeded=1
while [ $# -gt 0 ]; do
    case $1 in
        --runs) runs=$2; shift 2 ;;
        --seconds) seconds=$2; shift 2 ;;
        --frame-seconds) frame_seconds=$2; shift 2 ;;
        --warmup) warmup=$2; shift 2 ;;
        --builds) builds=$2; shift 2 ;;
        --sizes) sizes=$2; shift 2 ;;
        --native-build) native_build=$(cd "$2" && pwd); shift 2 ;;
        --win32-build) win32_build=$(cd "$2" && pwd); shift 2 ;;
        --base-build) base_build=$(cd "$2" && pwd); shift 2 ;;
        --depth) depth=$2; shift 2 ;;
        --seeded) seeded=1; shift ;;  # the default, kept for older command lines
        --unseeded) seeded=; shift ;;
        *) echo "frame_cost: unknown argument $1" >&2; exit 2 ;;
    esac
done

counter=$native_build/tools/frame_cost/quorandel_frame_counter
bench=$native_build/bench/quorandel_bench
# The Linux program of build tree $1: with --seeded, the one that takes a seed.
linux_program() {
    if [ -n "$seeded" ]; then
        echo "$1/tools/frame_cost/seeded/quorandel"
    else
        echo "$1/src/app/quorandel"
    fi
}
native_program=$(linux_program "$native_build")
win32_program=$win32_build/src/app/quorandel.exe
win32_saver=$win32_build/src/app/quorandel.scr
base_program=$(linux_program "${base_build:-}")
grav_program=/usr/libexec/xscreensaver/grav
floor_program=$native_build/tools/frame_cost/quorandel_floor
floor_title="Quorandel floor"
# Apart from the prefix the Windows tests use, so that a test run at the same
# time neither shares this wineserver nor is counted in it.
export WINEPREFIX=$win32_build/frame_cost_wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES=mscoree,mshtml=

for needed in "$counter" "$bench"; do
    if [ ! -x "$needed" ]; then
        echo "frame_cost: no $needed; build it with 'make build-native'" >&2
        exit 1
    fi
done
for build in $builds; do
    case $build in
        native) program=$native_program; make_target=build-native ;;
        win32) program=$win32_program; make_target=build-win32 ;;
        scr) program=$win32_saver; make_target=build-win32 ;;
        base | base-wayland) program=$base_program; make_target="build-native in the --base-build tree" ;;
        wayland) program=$native_program; make_target=build-native ;;
        grav) program=$grav_program; make_target="bench (it installs xscreensaver-data-extra)" ;;
        floor) program=$floor_program; make_target=build-native ;;
        *) echo "frame_cost: no build called $build" >&2; exit 2 ;;
    esac
    if [ ! -f "$program" ]; then
        echo "frame_cost: no $program; build it with 'make $make_target'" >&2
        exit 1
    fi
done

work=$(mktemp -d)
source "$root/tools/with_virtual_display.sh"
trap 'stop_weston; stop_virtual_display; rm -rf "$work"' EXIT

# Microseconds of one plain copy of a frame of $1 (WxH), from the benchmark.
copy_microseconds() {
    "$bench" --benchmark_filter="^FrameCopy/$1\$" --benchmark_format=csv \
        --benchmark_min_time=0.5 2>/dev/null |
        awk -F, -v size="$1" '
            $1 == "\"FrameCopy/" size "\"" {
                scale = $5 == "ns" ? 0.001 : $5 == "ms" ? 1000 : $5 == "s" ? 1e6 : 1
                printf "%.1f\n", $3 * scale; found = 1
            }
            END { if (!found) exit 1 }'
}

# weston on the running virtual display, at its size, for the Wayland builds.
weston_pid=
start_weston() {
    mkdir -p "$work/runtime"
    chmod 700 "$work/runtime"
    local width=${1%x*} height=${1#*x}
    XDG_RUNTIME_DIR=$work/runtime weston --socket=frame-cost --idle-time=0 --no-config \
        --backend=x11-backend.so --width="$width" --height="$height" \
        >"$work/weston.log" 2>&1 &
    weston_pid=$!
    local tries
    for tries in $(seq 100); do
        [ -S "$work/runtime/frame-cost" ] && return 0
        sleep 0.1
    done
    echo "frame_cost: weston did not start:" >&2
    cat "$work/weston.log" >&2
    exit 1
}
stop_weston() {
    if [ -n "$weston_pid" ]; then
        kill "$weston_pid" 2>/dev/null || true
        wait "$weston_pid" 2>/dev/null || true
        weston_pid=
    fi
}

# One measurement on the running virtual display: prints a row of the table
# for build $1 at size $2; $3 and $4 are grav's and the floor's CPU per wall
# second in this round, or empty.
measure() {
    local build=$1 size=$2 grav_per_second=$3 floor_per_second=$4
    local xvfb=$VIRTUAL_DISPLAY_PID
    local command counter_options=() watched=(--watch "$xvfb") seed=()
    [ -n "$seeded" ] && seed=("$run")
    case $build in
        native) command=("$native_program" "${seed[@]}") ;;
        base) command=("$base_program" "${seed[@]}") ;;
        wayland | base-wayland)
            start_weston "$size"
            local program=$native_program
            [ "$build" = base-wayland ] && program=$base_program
            command=(env -u DISPLAY "XDG_RUNTIME_DIR=$work/runtime" WAYLAND_DISPLAY=frame-cost
                     "$program" "${seed[@]}")
            counter_options=(--no-window)
            watched+=(--watch "$weston_pid") ;;
        grav) command=("$grav_program" -root -trail); counter_options=(--root) ;;
        floor) command=("$floor_program"); counter_options=(--title "$floor_title") ;;
        win32 | scr)
            if [ ! -d "$WINEPREFIX" ]; then
                echo "frame_cost: making the Wine prefix $WINEPREFIX" >&2
                wineboot -i >/dev/null 2>&1
            fi
            # A wineserver still running for this prefix would serve the program
            # without being its descendant, and go uncounted.
            wineserver -w
            if [ "$build" = scr ]; then
                command=(wine "$win32_saver" /s)
            else
                command=(wine "$win32_program")
            fi ;;
    esac
    if ! "$counter" "${watched[@]}" --warmup "$warmup" --seconds "$seconds" \
        --frame-seconds "$frame_seconds" \
        "${counter_options[@]}" -- "${command[@]}" >"$work/counted" 2>"$work/counter.log"; then
        echo "frame_cost: counting $build at $size failed:" >&2
        cat "$work/counter.log" >&2
        exit 1
    fi
    stop_weston
    # The plain copy is benchmarked at the usual screen sizes only; at others
    # its columns stay empty.
    local copy=-
    if [ "$build" != grav ] && [ "$build" != floor ] && [ "${build%wayland}" = "$build" ] &&
        ! copy=$(copy_microseconds "$size"); then
        copy=-
    fi
    awk -v build="$build" -v size="$size" -v copy="$copy" -v xvfb="$xvfb" \
        -v grav="$grav_per_second" -v floor="$floor_per_second" '
        function program_name(name) {
            if (build == "win32") return name == "quorandel.exe"
            if (build == "scr") return name == "quorandel.scr"
            if (build == "grav") return name == "grav"
            if (build == "floor") return name == "quorandel_floor"
            return name == "quorandel"
        }
        $1 == "frames" { frames = $2 }
        $1 == "frame_seconds" { frame_seconds = $2 }
        $1 == "seconds" { seconds = $2 }
        $1 == "cpu" {
            if ($2 == xvfb) x += $4
            else if (program_name($3)) program += $4
            else if ((build == "win32" || build == "scr") && $3 ~ /^wineserver/) {
                server += $4; servers++
            }
            else if (build ~ /wayland$/ && $3 == "weston") { server += $4; servers++ }
            else if ($4 > 0) { others += $4; names = names (names == "" ? "" : ",") $3 }
        }
        $1 == "rss" && program_name($3) { rss += $4 }
        END {
            if (build !~ /wayland$/ && frames == 0) {
                print "frame_cost: no frames counted" > "/dev/stderr"; exit 1
            }
            if ((build == "win32" || build == "scr" || build ~ /wayland$/) && servers == 0) {
                print "frame_cost: no wineserver or weston among the counted processes" > "/dev/stderr"
                exit 1
            }
            per_second = 1000 * (program + server + x) / seconds
            fps = frames > 0 ? frames / frame_seconds : 0
            if (frames > 0) {
                ms = 1000 / (fps * seconds)
                per_frame = sprintf("%8.3f %8.3f %8.3f %8.3f", program * ms, server * ms,
                                    x * ms, (program + server + x) * ms)
            } else {
                per_frame = sprintf("%8s %8s %8s %8s", "-", "-", "-", "-")
            }
            if (frames > 0 && copy != "-") {
                vs_copy = sprintf("%8.3f %7.3f", copy / 1000,
                                  (program + server + x) * ms / (copy / 1000))
            } else {
                vs_copy = sprintf("%8s %7s", "-", "-")
            }
            vs_grav = grav == "" ? sprintf("%7s", "-") : sprintf("%7.3f", per_second / grav)
            vs_floor = floor == "" ? sprintf("%7s", "-") : sprintf("%7.3f", per_second / floor)
            printf "%-12s %-9s %6.1f %s %5.0f%% %s %8.1f %s %s %7.1f %8.3f %s\n",
                build, size, fps, per_frame, 100 * (program + server + x) / seconds,
                vs_copy, per_second, vs_grav, vs_floor, rss / 1024, others * 1000 / seconds, names
        }' "$work/counted"
}

header() {
    printf "%-12s %-9s %6s %8s %8s %8s %8s %6s %8s %7s %8s %7s %7s %7s %8s %s\n" \
        build size fps prog_ms wsrv_ms xsrv_ms total_ms core copy_ms vs_copy ms_per_s vs_grav \
        vs_floor rss_mb other_ms "(other processes, ms/s)"
}

echo "frame_cost: CPU milliseconds per shown frame (prog: the program's process;"
echo "  wsrv: wineserver or weston; xsrv: Xvfb; total = prog + wsrv + xsrv; core: share of"
echo "  one core), a plain frame copy measured right after, and total / copy;"
echo "  CPU milliseconds per wall second (prog + wsrv + xsrv, from each thread's"
echo "  schedstat) and its ratios to grav -root -trail's and to the floor client's"
echo "  in the same round; the program's resident megabytes."
echo "  ${warmup} s of warm-up, ${seconds} s of CPU counted, then ${frame_seconds} s of frames"
echo "  (no one watches the screen while CPU is counted), ${runs} run(s)."
[ -n "$seeded" ] && echo "  The Linux builds draw the system of seed N in run N."
header
# grav and the floor first in each round, so that every row of the round can
# be held to them. The builds compared follow in turn, and in the opposite
# order every other round: a program drawing the same system after another
# on the same X server finds the server's pixels there already paged in and
# its caches warm, and measures cheaper for coming second.
references=$( (echo "$builds" | tr ' ' '\n' | grep -x grav; echo "$builds" | tr ' ' '\n' | grep -x floor) | grep . || true)
compared=$(echo "$builds" | tr ' ' '\n' | grep -vx 'grav\|floor' | grep . || true)
ordered="$references $compared"
for run in $(seq "$runs"); do
    round_order="$references $compared"
    if [ $((run % 2)) = 0 ]; then
        round_order="$references $(echo "$compared" | tac)"
    fi
    for size in $sizes; do
        start_virtual_display "$size" "$depth"
        grav_per_second=
        floor_per_second=
        for build in $round_order; do
            measure "$build" "$size" "$grav_per_second" "$floor_per_second" >>"$work/rows"
            tail -n1 "$work/rows"
            if [ "$build" = grav ]; then
                grav_per_second=$(tail -n1 "$work/rows" | awk '{ print $11 }')
            elif [ "$build" = floor ]; then
                floor_per_second=$(tail -n1 "$work/rows" | awk '{ print $11 }')
            fi
        done
        stop_virtual_display
    done
done

if [ "$runs" -gt 1 ]; then
    echo
    echo "frame_cost: median of each column over ${runs} runs"
    header
    for size in $sizes; do
        for build in $ordered; do
            awk -v build="$build" -v size="$size" '$1 == build && $2 == size' "$work/rows" >"$work/group"
            row="$(printf "%-12s %-9s" "$build" "$size")"
            for column in 3 4 5 6 7 8 9 10 11 12 13 14 15; do
                # Columns without a figure for this build ("-") stay without one.
                value=$(awk -v c="$column" '{ v = $c; sub("%", "", v); if (v != "-") print v }' "$work/group" |
                    sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
                case $column:$value in
                    3:*) row+=$(printf " %6.1f" "$value") ;;
                    8:*) row+=$(printf " %5.0f%%" "$value") ;;
                    10:- | 12:- | 13:- | 14:- ) row+=$(printf " %7s" "$value") ;;
                    *:-) row+=$(printf " %8s" "$value") ;;
                    10:* | 12:* | 13:*) row+=$(printf " %7.3f" "$value") ;;
                    14:*) row+=$(printf " %7.1f" "$value") ;;
                    11:*) row+=$(printf " %8.1f" "$value") ;;
                    *) row+=$(printf " %8.3f" "$value") ;;
                esac
            done
            echo "$row"
        done
    done
fi

# Seed by seed, the Linux programs against the floor of the same round: the
# quietest systems show whether the program costs more than showing frames
# at all does.
case " $builds " in *" floor "*) has_floor=1 ;; *) has_floor=0 ;; esac
if [ -n "$seeded" ] && [ "$has_floor" = 1 ]; then
    for build in native base; do
        case " $builds " in *" $build "*) ;; *) continue ;; esac
        echo
        echo "frame_cost: $build against the floor, CPU per second, by seed (run N draws seed N)"
        for size in $sizes; do
            awk -v size="$size" -v build="$build" '
                $2 == size && $1 == "floor" { floor[++floors] = $11 }
                $2 == size && $1 == build { own[++owns] = $11; fps[owns] = $3 }
                END {
                    printf "%-9s", size
                    for (i = 1; i <= owns && i <= floors; i++)
                        printf " seed %d: %.2f (%.1f / %.1f at %.1f)%s", i, own[i] / floor[i],
                            own[i], floor[i], fps[i], (i < owns && i < floors ? ";" : "")
                    print ""
                }' "$work/rows"
        done
    done
fi

# The saver's CPU per wall second against the program's, each round's pair
# measured one right after the other; the median over the rounds.
case " $builds " in *" win32 "*) has_win32=1 ;; *) has_win32=0 ;; esac
case " $builds " in *" scr "*) has_scr=1 ;; *) has_scr=0 ;; esac
if [ "$has_win32$has_scr" = 11 ]; then
    echo
    echo "frame_cost: quorandel.scr /s against quorandel.exe, CPU per second (median over ${runs} run(s))"
    for size in $sizes; do
        awk -v size="$size" '
            $2 == size && ($1 == "win32" || $1 == "scr") {
                n[$1]++; cpu[$1, n[$1]] = $11; fps[$1, n[$1]] = $3
            }
            END {
                for (i = 1; i <= n["scr"] && i <= n["win32"]; i++)
                    print cpu["scr", i] / cpu["win32", i], cpu["scr", i], fps["scr", i],
                        cpu["win32", i], fps["win32", i]
            }' "$work/rows" | sort -g |
            awk -v size="$size" '{ r[NR] = $1; line[NR] = $0 }
                END {
                    if (NR == 0) exit
                    m = (NR % 2) ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2
                    printf "%-9s scr/exe %.3f; by run, scr ms/s at fps against exe ms/s at fps:", size, m
                    for (i = 1; i <= NR; i++) {
                        split(line[i], f, " ")
                        printf " %.0f at %.1f / %.0f at %.1f (%.3f)%s", f[2], f[3], f[4], f[5], f[1], (i < NR ? ";" : "")
                    }
                    print ""
                }'
    done
fi
