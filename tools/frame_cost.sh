#!/usr/bin/env bash
# What a shown frame of the whole running program costs the machine: the CPU
# time of the program and of the X server per frame, against one plain copy
# of a frame's pixels measured in the same run.
#
#   tools/frame_cost.sh [--runs N] [--seconds S] [--warmup S]
#                       [--builds "native win32 scr"] [--sizes "1920x1080 3840x2160"]
#                       [--native-build DIR] [--win32-build DIR] [--depth D]
#
# For every build and screen size it starts a fresh Xvfb of that size, runs
# the program full-screen on it, lets it warm up, then counts the frames it
# shows and the CPU time spent for some seconds (tools/frame_cost/
# frame_counter.cpp does the counting), and right after times a plain copy of
# one frame (the FrameCopy benchmark). The Linux build is measured as the
# program plus the X server; the Windows build, quorandel.exe under Wine, as
# its Wine process plus the wineserver plus the X server, and so its screen
# saver, quorandel.scr /s (the build "scr"), measured right after it. Wine's
# other processes (services, explorer, ...) are shown apart and not counted.
#
# Every measurement is one row; after the last run, the median of each column
# over the runs, and what the saver costs per second against the program in
# the same runs.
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
seconds=5
warmup=2
builds="native win32 scr"
sizes="1920x1080 3840x2160"
depth=24  # bits per pixel of the screen: 16 and 30 measure the converting routes
while [ $# -gt 0 ]; do
    case $1 in
        --runs) runs=$2; shift 2 ;;
        --seconds) seconds=$2; shift 2 ;;
        --warmup) warmup=$2; shift 2 ;;
        --builds) builds=$2; shift 2 ;;
        --sizes) sizes=$2; shift 2 ;;
        --native-build) native_build=$(cd "$2" && pwd); shift 2 ;;
        --win32-build) win32_build=$(cd "$2" && pwd); shift 2 ;;
        --depth) depth=$2; shift 2 ;;
        *) echo "frame_cost: unknown argument $1" >&2; exit 2 ;;
    esac
done

counter=$native_build/tools/frame_cost/quorandel_frame_counter
bench=$native_build/bench/quorandel_bench
native_program=$native_build/src/app/quorandel
win32_program=$win32_build/src/app/quorandel.exe
win32_saver=$win32_build/src/app/quorandel.scr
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
        *) echo "frame_cost: no build called $build" >&2; exit 2 ;;
    esac
    if [ ! -f "$program" ]; then
        echo "frame_cost: no $program; build it with 'make $make_target'" >&2
        exit 1
    fi
done

work=$(mktemp -d)
source "$root/tools/with_virtual_display.sh"
trap 'stop_virtual_display; rm -rf "$work"' EXIT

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

# One measurement: prints a row of the table for build $1 at size $2.
measure() {
    local build=$1 size=$2
    start_virtual_display "$size" "$depth"
    local xvfb=$VIRTUAL_DISPLAY_PID
    local command
    if [ "$build" = native ]; then
        command=("$native_program")
    else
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
        fi
    fi
    if ! "$counter" --watch "$xvfb" --warmup "$warmup" --seconds "$seconds" -- \
        "${command[@]}" >"$work/counted" 2>"$work/counter.log"; then
        echo "frame_cost: counting $build at $size failed:" >&2
        cat "$work/counter.log" >&2
        exit 1
    fi
    stop_virtual_display
    local copy
    if ! copy=$(copy_microseconds "$size"); then
        echo "frame_cost: no FrameCopy benchmark for $size" >&2
        exit 1
    fi
    awk -v build="$build" -v size="$size" -v copy="$copy" -v xvfb="$xvfb" '
        $1 == "frames" { frames = $2 }
        $1 == "seconds" { seconds = $2 }
        $1 == "cpu" {
            if ($2 == xvfb) x += $4
            else if (build == "native" && $3 == "quorandel") program += $4
            else if (build == "win32" && $3 == "quorandel.exe") program += $4
            else if (build == "scr" && $3 == "quorandel.scr") program += $4
            else if (build != "native" && $3 ~ /^wineserver/) { server += $4; servers++ }
            else if ($4 > 0) { others += $4; names = names (names == "" ? "" : ",") $3 }
        }
        END {
            if (frames == 0) { print "frame_cost: no frames counted" > "/dev/stderr"; exit 1 }
            if (build != "native" && servers == 0) {
                print "frame_cost: no wineserver among the program'"'"'s processes" > "/dev/stderr"
                exit 1
            }
            ms = 1000 / frames
            total = (program + server + x) * ms
            printf "%-6s %-9s %6.1f %8.3f %8.3f %8.3f %8.3f %5.0f%% %8.3f %7.3f %8.3f %s\n",
                build, size, frames / seconds, program * ms, server * ms, x * ms, total,
                100 * (program + server + x) / seconds, copy / 1000, total / (copy / 1000),
                others * ms, names
        }' "$work/counted"
}

header() {
    printf "%-6s %-9s %6s %8s %8s %8s %8s %6s %8s %7s %8s %s\n" \
        build size fps prog_ms wsrv_ms xsrv_ms total_ms core copy_ms vs_copy other_ms "(other processes)"
}

echo "frame_cost: CPU milliseconds per shown frame (prog: the program's process;"
echo "  wsrv: wineserver; xsrv: Xvfb; total = prog + wsrv + xsrv; core: share of"
echo "  one core), a plain frame copy measured right after, and total / copy."
echo "  ${warmup} s of warm-up, ${seconds} s counted, ${runs} run(s)."
header
for run in $(seq "$runs"); do
    for size in $sizes; do
        for build in $builds; do
            measure "$build" "$size" >>"$work/rows"
            tail -n1 "$work/rows"
        done
    done
done

if [ "$runs" -gt 1 ]; then
    echo
    echo "frame_cost: median of each column over ${runs} runs"
    header
    for size in $sizes; do
        for build in $builds; do
            awk -v build="$build" -v size="$size" '$1 == build && $2 == size' "$work/rows" >"$work/group"
            row="$(printf "%-6s %-9s" "$build" "$size")"
            for column in 3 4 5 6 7 8 9 10 11; do
                value=$(awk -v c="$column" '{ v = $c; sub("%", "", v); print v }' "$work/group" |
                    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
                case $column in
                    3) row+=$(printf " %6.1f" "$value") ;;
                    8) row+=$(printf " %5.0f%%" "$value") ;;
                    10) row+=$(printf " %7.3f" "$value") ;;
                    *) row+=$(printf " %8.3f" "$value") ;;
                esac
            done
            echo "$row"
        done
    done
fi

# The saver's CPU per second (total_ms times fps) against the program's, each
# run's pair measured one right after the other; the median over the runs.
case " $builds " in *" win32 "*) has_win32=1 ;; *) has_win32=0 ;; esac
case " $builds " in *" scr "*) has_scr=1 ;; *) has_scr=0 ;; esac
if [ "$has_win32$has_scr" = 11 ]; then
    echo
    echo "frame_cost: quorandel.scr /s against quorandel.exe, CPU per second (median over ${runs} run(s))"
    for size in $sizes; do
        awk -v size="$size" '
            $2 == size && ($1 == "win32" || $1 == "scr") {
                n[$1]++; cpu[$1, n[$1]] = $7 * $3; fps[$1, n[$1]] = $3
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
