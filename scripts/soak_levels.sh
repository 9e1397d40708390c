#!/usr/bin/env bash
# Plays all 1800 shipped levels by their stored solutions in one headless process: the play screen starts on
# level 1 of Practice, each level is dragged along its path and NextLevelCompleted opens the next, through all
# six packs. Reports the completed levels from the save record and the resident memory at the first and the
# last level (read while the process waits on a named pipe at those two levels).
# Usage: scripts/soak_levels.sh        (TROTTAWAY=path picks the program; default build/release/trottaway)
set -euo pipefail
cd "$(dirname "$0")/.."
program="${TROTTAWAY:-build/release/trottaway}"
if [ ! -x "$program" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target trottaway -j "$(nproc)" >/dev/null
fi
exec python3 - "$program" <<'PY'
import json, math, os, subprocess, sys, tempfile, time

program = sys.argv[1]
packs = ["Practice", "Entrance", "Easy", "Medium", "Hard", "Extreme"]
WIDTH, HEIGHT, UNIT = 540, 1080, 90  # a tall screen shows 6 world units across

def pixel(cell, n):
    x = 0.5 - n / 2 + cell % n
    y = n / 2 - 0.5 - cell // n
    return WIDTH / 2 + x * UNIT, HEIGHT / 2 - y * UNIT

def rss_kib(pid, field="VmRSS"):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return -1

with tempfile.TemporaryDirectory(prefix="soak-levels-") as tmp:
    first_pipe, last_pipe = os.path.join(tmp, "first.fifo"), os.path.join(tmp, "last.fifo")
    os.mkfifo(first_pipe)
    os.mkfifo(last_pipe)
    script, frame, total = [], 1, 0
    for p, name in enumerate(packs):
        with open("resources/levels/Corvale_Levels_%s.txt" % name) as f:
            levels = f.read().split("\n")[:300]
        for i, level in enumerate(levels):
            total += 1
            frame += 2
            if total == 1:
                script.append("at %d dump %s" % (frame, first_pipe))
            if p == len(packs) - 1 and i == len(levels) - 1:
                script.append("at %d dump %s" % (frame, last_pipe))
            n = math.isqrt(len(level))
            path = sorted((ord(c) - 65, cell) for cell, c in enumerate(level) if c != "#")
            for k, (_, cell) in enumerate(path):
                x, y = pixel(cell, n)
                script.append("at %d touch %s %.1f %.1f" % (frame, "began" if k == 0 else "moved", x, y))
                frame += 1
            script.append("at %d touch ended 0 0" % frame)
            frame += 2
            script.append("at %d call NextLevelCompleted" % frame)
            frame += 1
    with open(os.path.join(tmp, "levels.txt"), "w") as f:
        f.write("\n".join(script) + "\n")

    data = os.path.join(tmp, "data")
    start = time.monotonic()
    game = subprocess.Popen([program, "--headless", "--scene", "Game3D", "--ads", "off", "--seed", "1",
                             "--data-dir", data, "--input", os.path.join(tmp, "levels.txt"),
                             "--log", os.path.join(tmp, "log.txt")],
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    seen = {}
    for mark, pipe in (("first", first_pipe), ("last", last_pipe)):
        with open(pipe) as f:  # returns once the game opens the pipe to write its dump: it waits at that level
            seen[mark] = rss_kib(game.pid)
            seen[mark + "_peak"] = rss_kib(game.pid, "VmHWM")
            json.loads(f.read())
    status = game.wait()
    seconds = time.monotonic() - start

    show = subprocess.run([program, "save", "show", "--data-dir", data], capture_output=True, text=True)
    record = json.loads(show.stdout) if show.returncode == 0 else {}
    completed = sum(v == 1 for name in packs for v in record.get("LevelData" + name, []))
    print("levels played: %d in %.1f s (%d frames), exit status %d" % (total, seconds, frame, status))
    print("levels completed in the save record: %d of %d" % (completed, total))
    print("resident memory at the first level: %.1f MiB, at the last level: %.1f MiB (peak %.1f MiB)"
          % (seen["first"] / 1024, seen["last"] / 1024, seen["last_peak"] / 1024))
    sys.exit(0 if status == 0 and completed == total else 1)
PY
