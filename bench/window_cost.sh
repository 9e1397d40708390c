#!/usr/bin/env bash
# What the game costs in a window, side by side with the least an SDL2 program can do with the same window
# (bench/minimal_window.c: open, clear, present). Both run under their own Xvfb server.
#   bench/window_cost.sh [BUILD_DIR [SIZE [RUNS]]]    defaults: build/release 540x1080 10
# Prints, for launch to the first presented frame (the median of RUNS runs of each, taken in turn), for the
# resident memory on the start screen, the level grid, the play screen, the celebration (still running at
# the time), the road converter and the link player, and for the CPU time each takes over 10 s, the game's
# figure, the minimal program's and their ratio (for memory, the difference). Each screen is measured once it
# has settled, 8 s after launch: the start screen's firework lasts about 7 s.
# The minimal program draws with the renderer the game took: where the game passes over software OpenGL for
# SDL's software renderer, so does it (and it is measured once more with the renderer SDL chooses).
# Needs Xvfb and a C compiler; SDL_RENDER_DRIVER and SDL_VIDEODRIVER pass through to both programs.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
size=${2:-540x1080}
runs=${3:-10}
game=$build/trottaway
[[ -x $game ]] || { echo "window_cost.sh: no game binary at $game (build it first)" >&2; exit 2; }
[[ $size =~ ^[0-9]+x[0-9]+$ ]] || { echo "window_cost.sh: SIZE must be WIDTHxHEIGHT: '$size'" >&2; exit 2; }
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "window_cost.sh: RUNS must be a positive number: '$runs'" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "window_cost.sh: Xvfb is not installed (apt-get install xvfb)" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -o "$work/minimal_window" bench/minimal_window.c $(sdl2-config --cflags --libs)
minimal=$work/minimal_window

# Our own X server on the first free display; it writes the display number it took.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "window_cost.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -1 "$work/display")

mkdir -p "$work/data"
game_args=(--size "$size" --data-dir "$work/data" --ads off)
# The game keeps its pictures in the cache folder: one of the run's own, so every run starts alike.
export XDG_CACHE_HOME=$work/cache
printf 'at 30 call GoToSelectLevel 1\n' >"$work/grid.txt"
printf 'at 30 call AutoSolving\n' >"$work/solve.txt"
for i in $(seq 1 10); do echo "at $((i * 3)) call RandomMove"; done >"$work/road.txt"
tick=$(getconf CLK_TCK)

now_ns() { date +%s%N; }
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# One run to the first presented frame and out, in seconds.
launch() {
  local t0 t1
  t0=$(now_ns)
  "$@" >/dev/null 2>&1
  t1=$(now_ns)
  printf "%.3f\n" "$(echo "scale=4; ($t1 - $t0) / 1000000000" | bc)"
}

"$game" "${game_args[@]}" --frames 1 --log "$work/first.log" >/dev/null 2>&1 ||
  { echo "window_cost.sh: the game did not open a window" >&2; exit 1; }
# The yardstick draws with the renderer the game took: where the game passes over software OpenGL for SDL's
# software renderer, the minimal program is given that renderer too (and measured once more as SDL chooses).
same_renderer=()
if grep -q "Drawing with SDL's software renderer" "$work/first.log"; then
  same_renderer=(env SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0)
fi
minimal=("${same_renderer[@]}" "$minimal")
"${minimal[@]}" "$size" 1 >/dev/null 2>&1 || true
: >"$work/launch_game"
: >"$work/launch_minimal"
for _ in $(seq "$runs"); do
  launch "$game" "${game_args[@]}" --frames 1 >>"$work/launch_game"
  launch "${minimal[@]}" "$size" 1 >>"$work/launch_minimal"
done
lg=$(median <"$work/launch_game")
lm=$(median <"$work/launch_minimal")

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
  printf '%.1f\n' "$(echo "scale=2; $rss / 1024" | bc)"
  printf '%.2f\n' "$(echo "scale=3; ($b - $a) / $tick" | bc)"
}

read -r -d '' mm mc < <(settle_and_measure "${minimal[@]}" "$size" 0 60; printf '\0') || true
minimal_renderer=$(cat "$work/renderer")
if ((${#same_renderer[@]})); then
  read -r -d '' am ac < <(settle_and_measure "${minimal[-1]}" "$size" 0 60; printf '\0') || true
  chosen_renderer=$(cat "$work/renderer")
fi
echo "window $size under Xvfb; medians of $runs runs"
printf '%-26s %10s %10s %10s\n' "" game minimal ratio
printf '%-26s %9ss %9ss %9.2fx\n' "launch to first frame" "$lg" "$lm" "$(echo "scale=3; $lg / $lm" | bc)"
for screen in Start grid Game3D celebration road-converter link-player; do
  case $screen in
    Start) extra=() ;;
    grid) extra=(--input "$work/grid.txt") ;;
    Game3D) extra=(--scene Game3D) ;;
    celebration) extra=(--scene Game3D --input "$work/solve.txt") ;;
    road-converter) extra=(--scene TransferRawToLevel --set PipeLevel=3 --input "$work/road.txt") ;;
    link-player) extra=(--scene CreateLevels --set SelectedLevel=12) ;;
  esac
  read -r -d '' gm gc < <(settle_and_measure "$game" "${game_args[@]}" "${extra[@]}"; printf '\0') || true
  printf '%-26s %8sMB %8sMB %+8.1fMB\n' "resident, $screen" "$gm" "$mm" "$(echo "$gm - $mm" | bc)"
  printf '%-26s %9ss %9ss %9.2fx\n' "CPU over 10 s, $screen" "$gc" "$mc" "$(echo "scale=3; $gc / $mc" | bc)"
done
echo "the minimal program drew with $minimal_renderer, the game with $(cat "$work/renderer")"
if ((${#same_renderer[@]})); then
  echo "the minimal program with the renderer SDL chooses ($chosen_renderer): ${am}MB resident, ${ac}s of CPU over 10 s"
fi
