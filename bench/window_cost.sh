#!/usr/bin/env bash
# What the game costs in a window, side by side with the least an SDL2 program can do with the same window
# (bench/minimal_window.c), under a virtual X server of its own. Every window figure in the README comes from one
# run of this script with its defaults.
#   bench/window_cost.sh [BUILD_DIR [RUNS [SIZE ...]]]    defaults: build/release 10 540x1080 1920x1080
# For each size it prints:
# - launch to the first presented frame, the quick one that leaves out the large pictures (the program run with
#   --frames 1, start to exit), and to the complete frame that adds them (--frames 2), with the pictures kept from
#   an earlier start and with empty data and cache folders, against the bare window presenting once: the medians
#   of RUNS runs of each, taken in turn, and the median of the pairs' ratios;
# - for each screen, once settled (8 s after launch: the start screen's firework lasts about 7 s), the resident
#   memory and the CPU time of the next 10 s, against the bare window waiting for events (idle) and the bare
#   window presenting 60 times a second: the memory above the idle one, the CPU time above the idle one and the
#   ratio to the 60 Hz one.
# The bare window draws with the renderer the game took: where the game passes over software OpenGL for SDL's
# software renderer, so does it (and it is measured once more with the renderer SDL chooses).
# Needs Xvfb, bc and a C compiler; SDL_RENDER_DRIVER and SDL_VIDEODRIVER pass through to both programs.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-10}
shift $(($# > 2 ? 2 : $#))
sizes=("$@")
((${#sizes[@]})) || sizes=(540x1080 1920x1080)
game=$build/trottaway
[[ -x $game ]] || { echo "window_cost.sh: no game binary at $game (build it first)" >&2; exit 2; }
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "window_cost.sh: RUNS must be a positive number: '$runs'" >&2; exit 2; }
for size in "${sizes[@]}"; do
  [[ $size =~ ^[0-9]+x[0-9]+$ ]] || { echo "window_cost.sh: SIZE must be WIDTHxHEIGHT: '$size'" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "window_cost.sh: Xvfb is not installed (apt-get install xvfb)" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -o "$work/minimal_window" bench/minimal_window.c $(sdl2-config --cflags --libs)

# Our own X server on the first free display; it writes the display number it took.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "window_cost.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -1 "$work/display")

printf 'at 30 call GoToSelectLevel 1\n' >"$work/grid.txt"
printf 'at 30 call AutoSolving\n' >"$work/solve.txt"
for i in $(seq 1 10); do echo "at $((i * 3)) call RandomMove"; done >"$work/road.txt"
tick=$(getconf CLK_TCK)

now_ns() { date +%s%N; }
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# One run to the first presented frame and out, in seconds.
launch() {
  local t0 t1
  t0=$(now_ns)
  "$@" >/dev/null 2>&1
  t1=$(now_ns)
  echo "scale=4; ($t1 - $t0) / 1000000000" | bc
}

# RUNS launches of the game to its frame $3 (with fresh data and cache folders each time when $1 is "empty") and
# of the bare window, in turn; prints the game's median, the bare window's and the median of the pairs' ratios.
launches() {
  local mode=$1 size=$2 frames=$3 g m
  : >"$work/lg" && : >"$work/lm" && : >"$work/lr"
  for _ in $(seq "$runs"); do
    local data=$work/kept cache=$work/cache
    if [[ $mode == empty ]]; then
      rm -rf "$work/empty"
      data=$work/empty/data cache=$work/empty/cache
    fi
    g=$(XDG_CACHE_HOME=$cache launch "$game" --size "$size" --data-dir "$data" --ads off --frames "$frames")
    m=$(launch "${minimal[@]}" "$size" 1)
    echo "$g" >>"$work/lg"
    echo "$m" >>"$work/lm"
    echo "scale=4; $g / $m" | bc >>"$work/lr"
  done
  echo "$(median <"$work/lg") $(median <"$work/lm") $(median <"$work/lr")"
}

# Starts a program, lets it settle for 8 s, then prints its resident MB and the CPU seconds of the next 10 s.
settle_and_measure() {
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 8
  local a rss b
  a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
  sleep 10
  b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  # OpenGL shows as Mesa's driver mapped into the process; without it the drawing is SDL's software renderer.
  if grep -q '/dri/' "/proc/$pid/maps"; then echo OpenGL >"$work/renderer"; else echo software >"$work/renderer"; fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  printf '%.1f %.2f\n' "$(echo "scale=2; $rss / 1024" | bc)" "$(echo "scale=3; ($b - $a) / $tick" | bc)"
}

# The game keeps its pictures in the cache folder: one of the run's own, so every run starts alike.
export XDG_CACHE_HOME=$work/cache
for size in "${sizes[@]}"; do
  rm -rf "$work/kept" "$work/cache"
  mkdir -p "$work/kept"
  game_args=(--size "$size" --data-dir "$work/kept" --ads off)
  "$game" "${game_args[@]}" --frames 5 --log "$work/first.log" >/dev/null 2>&1 ||
    { echo "window_cost.sh: the game did not open a window" >&2; exit 1; }
  # The yardstick draws with the renderer the game took: where the game passes over software OpenGL for SDL's
  # software renderer, the bare window is given that renderer too (and measured once more as SDL chooses).
  same_renderer=()
  if grep -q "Drawing with SDL's software renderer" "$work/first.log"; then
    same_renderer=(env SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0)
  fi
  minimal=("${same_renderer[@]}" "$work/minimal_window")
  "${minimal[@]}" "$size" 1 >/dev/null 2>&1 || true

  read -r kg km kr < <(launches kept "$size" 1)
  read -r eg em er < <(launches empty "$size" 1)
  read -r kcg kcm kcr < <(launches kept "$size" 2)
  read -r ecg ecm ecr < <(launches empty "$size" 2)
  read -r im ic < <(settle_and_measure "${minimal[@]}" "$size" 0 idle)
  read -r pm pc < <(settle_and_measure "${minimal[@]}" "$size" 0 60)
  minimal_renderer=$(cat "$work/renderer")
  if ((${#same_renderer[@]})); then
    read -r am ac < <(settle_and_measure "$work/minimal_window" "$size" 0 60)
    chosen_renderer=$(cat "$work/renderer")
  fi

  echo "window $size under Xvfb; launches: medians of $runs runs of each, taken in turn"
  printf '%-40s %9s %9s %8s\n' "launch to the quick first frame" game bare ratio
  printf '%-40s %8.3fs %8.3fs %7.2fx\n' "  pictures kept" "$kg" "$km" "$kr"
  printf '%-40s %8.3fs %8.3fs %7.2fx\n' "  empty data and cache folders" "$eg" "$em" "$er"
  printf '%-40s %9s %9s %8s\n' "launch to the complete frame (pictures)" game bare ratio
  printf '%-40s %8.3fs %8.3fs %7.2fx\n' "  pictures kept" "$kcg" "$kcm" "$kcr"
  printf '%-40s %8.3fs %8.3fs %7.2fx\n' "  empty data and cache folders" "$ecg" "$ecm" "$ecr"
  printf '%-40s %9s %9s %11s %9s\n' "screen, settled 8 s, then 10 s" resident CPU "CPU - idle" "/ 60 Hz"
  printf '%-40s %7.1fMB %8.2fs\n' "  bare window, idle" "$im" "$ic"
  printf '%-40s %7.1fMB %8.2fs\n' "  bare window, presenting at 60 Hz" "$pm" "$pc"
  for screen in start grid hand completed road-converter link-player; do
    case $screen in
      start) what="start screen"; extra=() ;;
      grid) what="level grid"; extra=(--input "$work/grid.txt") ;;
      hand) what="first level, the tutorial hand moving"; extra=(--scene Game3D) ;;
      completed) what="a completed level"; extra=(--scene Game3D --input "$work/solve.txt") ;;
      road-converter) what="road converter"; extra=(--scene TransferRawToLevel --set PipeLevel=3 --input "$work/road.txt") ;;
      link-player) what="link player"; extra=(--scene CreateLevels --set SelectedLevel=12) ;;
    esac
    # A fresh save each time (the first level stays unsolved), with the pictures kept.
    rm -f "$work/kept"/TrottawayData.data*
    read -r gm gc < <(settle_and_measure "$game" "${game_args[@]}" "${extra[@]}")
    ratio=$(echo "scale=3; $gc / $pc" | bc)
    printf '%-40s %7.1fMB %8.2fs %+10.2fs %8.2fx   (%+.1f MB)\n' "  $what" "$gm" "$gc" "$(echo "$gc - $ic" | bc)" \
      "$ratio" "$(echo "$gm - $im" | bc)"
  done
  echo "the bare window drew with $minimal_renderer, the game with $(cat "$work/renderer")"
  if ((${#same_renderer[@]})); then
    echo "the bare window with the renderer SDL chooses ($chosen_renderer), at 60 Hz: ${am} MB resident, ${ac} s of CPU over 10 s"
  fi
  echo
done
