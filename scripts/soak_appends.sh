#!/usr/bin/env bash
# Kills generate-raw and convert-6x6 with SIGKILL at random moments, N times each (default 200), every run
# appending to the same data folder. After each kill every output file must be whole lines of whole records: a
# raw path file 37 bytes a line, a converter file six-line records that each start with "Level " and end with an
# empty line, once an append the kill cut short is undone as the next append to that file undoes it (its journal,
# FILE.appending, gives the size to cut back to). Reports the kills, the appends cut short and the cut files.
# Usage: scripts/soak_appends.sh [N]   (TROTTAWAY=path picks the program; default build/release/trottaway)
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-200}"
[[ "$kills" =~ ^[0-9]+$ ]] || { echo "usage: scripts/soak_appends.sh [KILLS]" >&2; exit 2; }
program="${TROTTAWAY:-build/release/trottaway}"
if [ ! -x "$program" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target trottaway -j "$(nproc)" >/dev/null
fi
exec python3 - "$program" "$kills" <<'PY'
import os, random, shutil, signal, subprocess, sys, tempfile, time

program, kills = sys.argv[1], int(sys.argv[2])

def cut(name, data):
    """Why the file is not whole lines of whole records, or None."""
    if not data:
        return None
    if not data.endswith(b"\n"):
        return "the last line has no line break"
    if name.startswith("RawLevels_"):
        return None if len(data) % 37 == 0 else "%d bytes, not whole 36-character lines" % len(data)
    lines = data[:-1].split(b"\n")
    if len(lines) % 6:
        return "%d lines, not whole six-line records" % len(lines)
    for at in range(0, len(lines), 6):
        if not lines[at].startswith(b"Level ") or lines[at + 5]:
            return "the record at line %d is broken" % (at + 1)
    return None

runs = {
    "generate-raw": ["tool", "generate-raw"],
    "convert-6x6": ["tool", "convert-6x6", "--seed", "5", "--threads", "2"],
}
rng = random.Random(2026)
failures = 0
with tempfile.TemporaryDirectory() as tmp:
    for label, args in runs.items():
        data = os.path.join(tmp, label)
        command = [program] + args + ["--data-dir", data]
        start = time.monotonic()
        subprocess.run(command, check=True, capture_output=True)
        took = time.monotonic() - start
        shutil.rmtree(data)
        cut_files, undone = 0, 0
        for k in range(kills):
            # Runs append to what the killed runs left; a folder grown past 200 MB starts afresh.
            if os.path.isdir(data) and sum(e.stat().st_size for e in os.scandir(data)) > 200 << 20:
                shutil.rmtree(data)
            run = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(rng.uniform(0, took))
            run.send_signal(signal.SIGKILL)
            run.wait()
            for name in sorted(os.listdir(data)) if os.path.isdir(data) else []:
                if name.endswith(".appending"):
                    continue
                path = os.path.join(data, name)
                with open(path, "rb") as f:
                    content = f.read()
                # What the next append keeps: the size before the append the kill cut short (a journal killed
                # before it was written names nothing: no byte of that append was written yet).
                if os.path.exists(path + ".appending"):
                    with open(path + ".appending") as f:
                        entry = f.read().split()
                    dev, ino, size = (int(v) for v in entry) if len(entry) == 3 else (-1, -1, -1)
                    st = os.stat(path)
                    if (st.st_dev, st.st_ino) == (dev, ino) and size < len(content):
                        content = content[:size]
                        undone += 1
                why = cut(name, content)
                if why:
                    cut_files += 1
                    print("%s, kill %d: %s: %s" % (label, k + 1, name, why))
        print("%s: %d kills (each within %.2f s of the start), %d appends cut short and undone, %d cut files"
              % (label, kills, took, undone, cut_files))
        failures += cut_files
sys.exit(1 if failures else 0)
PY
