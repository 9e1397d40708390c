#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments while it saves over and over (one hint added and saved every
# frame), N times (default 10000), in W workers side by side (default: half the cores), each with its own data
# folder. Before each kill the save on disk is read; after it the save must still be readable and hold at least
# as many hints, so nothing saved before a kill is lost. Reports the kills, unreadable saves and lost saves.
# Usage: scripts/soak_saves.sh [N] [W]   (TROTTAWAY=path picks the program; default build/release/trottaway)
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-10000}"
workers="${2:-$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))}"
[[ "$kills" =~ ^[0-9]+$ && "$workers" =~ ^[0-9]+$ && "$workers" -gt 0 ]] ||
  { echo "usage: scripts/soak_saves.sh [KILLS] [WORKERS]" >&2; exit 2; }
program="${TROTTAWAY:-build/release/trottaway}"
if [ ! -x "$program" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target trottaway -j "$(nproc)" >/dev/null
fi
exec python3 - "$program" "$kills" "$workers" <<'PY'
import json, os, random, signal, subprocess, sys, tempfile, threading, time

program, kills, workers = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
lock = threading.Lock()
totals = {"kills": 0, "unreadable": 0, "lost": 0, "moved_aside": 0, "saves": 0}
problems = []

def saved_hints(data):
    """The hints in the save on disk; None when there is no save yet; raises when the save is unreadable."""
    if not os.path.exists(os.path.join(data, "TrottawayData.data")):
        return None
    show = subprocess.run([program, "save", "show", "--data-dir", data], capture_output=True, text=True)
    if show.returncode != 0:
        raise ValueError(show.stderr.strip())
    return json.loads(show.stdout)["hints"]

def worker(index, rounds, script, tmp):
    rng = random.Random(1000 + index)
    data = os.path.join(tmp, "data%d" % index)
    last = None
    for r in range(rounds):
        game = subprocess.Popen([program, "--headless", "--scene", "Game3D", "--ads", "off", "--data-dir", data,
                                 "--input", script], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        # Anywhere from start-up (loading the save) to well into the saving.
        time.sleep(rng.uniform(0.0, 0.4))
        problem = None
        try:
            before = saved_hints(data)
        except ValueError as e:
            before, problem = last, "unreadable while running: %s" % e
        game.send_signal(signal.SIGKILL)
        game.wait()
        try:
            after = saved_hints(data)
        except ValueError as e:
            after, problem = None, "unreadable after the kill: %s" % e
        aside = [f for f in os.listdir(data) if ".bad." in f] if os.path.isdir(data) else []
        with lock:
            totals["kills"] += 1
            if problem or aside:
                totals["unreadable"] += 1
                problems.append("worker %d round %d: %s %s" % (index, r, problem or "", " ".join(aside)))
            elif before is not None and (after is None or after < before):
                totals["lost"] += 1
                problems.append("worker %d round %d: %s hints on disk before the kill, %s after" % (index, r, before, after))
            if after is not None and last is not None:
                totals["saves"] += max(0, after - last)
            if totals["kills"] % 500 == 0:
                print("%d kills, %d unreadable, %d lost" % (totals["kills"], totals["unreadable"], totals["lost"]),
                      file=sys.stderr, flush=True)
        last = after if after is not None else last

with tempfile.TemporaryDirectory(prefix="soak-saves-") as tmp:
    script = os.path.join(tmp, "saves.txt")
    with open(script, "w") as f:
        f.write("".join("at %d call AddDiamond\n" % frame for frame in range(1, 100000)))
    start = time.monotonic()
    threads = [threading.Thread(target=worker, args=(i, kills // workers + (i < kills % workers), script, tmp))
               for i in range(workers)]
    for t in threads: t.start()
    for t in threads: t.join()
    seconds = time.monotonic() - start
    leftovers = sum(len([f for f in os.listdir(os.path.join(tmp, d)) if f != "TrottawayData.data"])
                    for d in os.listdir(tmp) if d.startswith("data"))
for p in problems[:20]:
    print(p)
print("kills: %d in %.0f s (%d workers); saves completed between kills: %d" % (totals["kills"], seconds, workers, totals["saves"]))
print("unreadable saves: %d; saves lost (fewer hints on disk after a kill than before it): %d" % (totals["unreadable"], totals["lost"]))
print("other files left in the data folders (backups and interrupted temporaries): %d" % leftovers)
sys.exit(0 if totals["unreadable"] == 0 and totals["lost"] == 0 else 1)
PY
