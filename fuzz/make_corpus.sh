#!/usr/bin/env bash
# Makes the seed corpus of every fuzz target, fuzz/corpus/<reader>/, from the shipped resources: small slices
# of the level packs, road and link collections, picture tags, a save record and input scripts made by the
# program itself, and the inputs of faults found, so they stay fixed; and the dictionary of the script runs.
# Usage: fuzz/make_corpus.sh [PROGRAM]   (PROGRAM: a built trottaway, default build/release/trottaway)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-$root/build/release/trottaway}"
[ -x "$program" ] || { echo "make_corpus.sh: $program is not a built trottaway (pass one)" >&2; exit 1; }
corpus="$root/fuzz/corpus"
res="$root/resources"
rm -rf "$corpus"
mkdir -p "$corpus"

python3 - "$res" "$corpus" <<'PY'
import os, sys
res, corpus = sys.argv[1], sys.argv[2]

def put(reader, name, data):
    os.makedirs(os.path.join(corpus, reader), exist_ok=True)
    with open(os.path.join(corpus, reader, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))

def lines(path):
    with open(path, encoding="utf-8", newline="") as f:
        return f.read().split("\n")

packs = ["Practice", "Entrance", "Easy", "Medium", "Hard", "Extreme"]
for p in packs:
    pack = lines(os.path.join(res, "levels", "Corvale_Levels_%s.txt" % p))
    for k in (0, 149, 299):
        put("level_line", "%s_%d" % (p, k + 1), pack[k])
    # The first byte picks the level looked up; then ten lines of the pack.
    put("pack_file", p, bytes([8 + 3]) + "\n".join(pack[:10]).encode() + b"\n")
    # The first byte picks the level played (1 + byte % 3); then the first three lines of the pack.
    put("play_level", p, bytes([packs.index(p) % 3]) + "\n".join(pack[:3]).encode() + b"\n")

# Dates as the daily-level tool reads them: leap days, the first and last years, one refused.
for day in ("2027-01-04", "2028-02-29", "2027-02-29", "0001-01-01", "9999-12-31", "1969-12-31"):
    put("calendar_date", day, day)

# Raw road paths: the first byte picks the board side (3 + byte % 6), its top bit the 4x4 converter's rules.
for name, side in (("RawLevels_5x5_S0", 5), ("RawLevels_6x6_S0", 6), ("RawLevels_6x6_S17", 6), ("PipeLineRawLevels", 4)):
    raw = lines(os.path.join(res, "road", name + ".txt"))
    put("road_raw", name, bytes([side - 3 + (0x80 if side == 4 else 0)]) + "\n".join(raw[:8]).encode() + b"\n")

# Road-slide collections: their first three records (five lines each).
for size in ("4x4", "5x5", "6x6"):
    for p in ("Practice", "Extreme"):
        text = lines(os.path.join(res, "road", "Levels_%s_%s.txt" % (size, p)))
        put("road_records", "Levels_%s_%s" % (size, p), "\n".join(text[:15]) + "\n")
# The record that once overflowed the slide key: a cell number far off the board.
put("road_records", "huge_cell_numbers.txt",
    "Level 1 (Move:1,Length:9,Fixed:5)\n##WXBuyxBBBvBRhz\n#WX##uYX###V#RHZ\n40000000:1,\n\n")

# Link collections: row form (the player's), line form (the passes'), and both as solver input.
# The first byte of the row and line forms picks the level read.
row = lines(os.path.join(res, "link", "LinkLevels.txt"))
put("link_row_form", "LinkLevels_1", bytes([1]) + "\n".join(row[:40]).encode() + b"\n")
put("link_row_form", "LinkLevels_3", bytes([3]) + "\n".join(row[:60]).encode() + b"\n")
put("link_puzzles", "LinkLevels", "\n".join(row[:60]) + "\n")
for name in ("LinkLevels7x7", "DunmereLevels9x9"):
    text = lines(os.path.join(res, "link", name + ".txt"))
    put("link_line_form", name, bytes([2]) + "\n".join(text[:12]).encode() + b"\n")
    put("link_puzzles", name, "\n".join(text[:9]) + "\n")

# Boards driven by moves. One-stroke: a level line, then its solution as a press on the start and a drag
# through each cell (one byte a move), then a few stray moves.
for p in ("Practice", "Medium", "Extreme"):
    level = lines(os.path.join(res, "levels", "Corvale_Levels_%s.txt" % p))[0].rstrip("\r")
    n = int(len(level) ** 0.5)
    level = level[:n * n]
    span = n * n + 2
    order = sorted((ord(c), i) for i, c in enumerate(level) if c != "#")
    moves = [order[0][1] + 1] + [0x80 | (cell + 1) for _, cell in order]
    moves += [order[2][1] + 1, 0x80 | (order[2][1] + 1), 0x80 | 0, span - 1]
    put("stroke_board", p, level.encode() + b"\n" + bytes(m % 256 for m in moves))
# Road slides: a shuffled layout of a collection and slides by direction from every cell.
for size in ("4x4", "5x5", "6x6"):
    record = lines(os.path.join(res, "road", "Levels_%s_Practice.txt" % size))
    layout = record[1].rstrip("\r")
    cells = len(layout)
    slides = b"".join(bytes([k + 1, d]) for k in range(cells) for d in range(4))
    put("road_board", size, layout.encode() + b"\n" + slides + bytes([0, 0xF3, 5, 0xF0 + 9]))
# Link boards: the row-form example solved by its three strokes (kind, cell pairs), then a cut, a tap on a
# dot and setup taps; and a board of the 7x7 collection with a stroke across it.
def stroke(cells):
    out = [0, cells[0]] + [x for c in cells for x in (1, c)] + [2, 0]
    return bytes(out)
example = "A##B#####CC#A##B"
put("link_board", "example", bytes([0]) + example.encode() + b"\n" +
    stroke([0, 1, 5, 4, 8, 12]) + stroke([3, 2, 6, 7, 11, 15]) + stroke([9, 13, 14, 10]) +
    stroke([12, 8, 9]) + bytes([0, 3, 2, 0, 3 | 4, 6, 3 | 0x80 | 36, 7, 2, 16]))
# The same solution as strokes from dots (first byte 2): start on a dot by its number, then directions
# (0 right, 1 left, 2 down, 3 up), then lift.
put("link_board", "strokes_from_dots", bytes([2]) + example.encode() + b"\n" +
    bytes([1, 0, 0, 0, 0, 2, 0, 1, 0, 2, 0, 2, 1, 1, 0, 1, 0, 2, 0, 0, 0, 2, 0, 2, 1, 2, 0, 2, 0, 0, 0, 3, 0, 4]))
# Strokes that leave segments behind that run from no dot: a line that reaches its partner, goes on over
# empty cells back to its first dot, then another colour over the cells it left (step pairs: 1 and a dot's
# number starts a stroke there, 0 and a direction moves on).
def steps(pairs):
    return bytes(x for pair in pairs for x in pair)
put("link_board", "left_behind_3x3", bytes([2]) + b"A#B####B#\n" +
    steps([(1, 2), (0, 3), (0, 0), (0, 3), (0, 1), (0, 2), (0, 2), (1, 0), (0, 0), (0, 2)]))
put("link_board", "left_behind_erased", bytes([2]) + b"A##B######B#####\n" +
    steps([(1, 2), (0, 3), (0, 0), (0, 3), (0, 1), (0, 2), (0, 2), (1, 0), (0, 0), (0, 0), (0, 2), (1, 2), (0, 3)]))
seven = "".join(c if c.isupper() else "#" for c in lines(os.path.join(res, "link", "LinkLevels7x7.txt"))[1].rstrip("\r"))
put("link_board", "7x7", bytes([1]) + seven.encode() + b"\n" + stroke(list(range(0, 7))) + stroke(list(range(7, 49, 7))))

# Batch converter output as the collection maker reads it: six lines a record (header, layout, answer,
# solution, raw path, empty), from the first records of shipped collections with their answer as the raw path;
# the first byte picks the board side (4 + byte % 3) and the records a pack (1 + byte / 3 % 3). One file has a
# damaged record among good ones.
for size, pick in (("4x4", 0), ("5x5", 1), ("6x6", 2)):
    text = lines(os.path.join(res, "road", "Levels_%s_Medium.txt" % size))
    records = [text[k:k + 5] for k in range(0, 5 * 8, 5)]
    batch = "".join("\n".join(r[:4] + [r[2], ""]) + "\n" for r in records)
    put("road_collections", "Levels_%s" % size, bytes([pick]) + batch.encode())
    if size == "6x6":
        damaged = batch.replace(records[1][3], records[1][3][3:], 1)
        put("road_collections", "damaged_record", bytes([pick]) + damaged.encode())

# The root tags of shipped pictures, and tags the size reader once read wrongly: a width inside another
# attribute's value, a ">" inside a value, hexadecimal and embedded NUL numbers.
for name in ("art/board/BoardBackground.svg", "art/levels/MediumBackground.svg"):
    with open(os.path.join(res, name), "rb") as f:
        svg = f.read()
    put("svg_size", os.path.basename(name), svg[:svg.index(b">", svg.index(b"<svg")) + 1])
put("svg_size", "width_in_a_value", '<svg class=" width=\'5\'" width="7" height="3">')
put("svg_size", "quoted_close", '<svg data-x="a>b" width="5" height="4">')
put("svg_size", "hexadecimal", '<svg width="0x10" height="8" viewBox="0 0 4 2">')
put("svg_size", "nul_in_value", b'<svg width="10" height="2 \0<" viewBox="0 0 1 2">')

# Command-line values: --size, --set and --lang, one a line.
for i, (size, field, lang) in enumerate([
        ("540x1080", "SelectedPack=3", "en_US.UTF-8"), ("1920x1080", "SelectedLevel=300", "zh_TW.UTF-8"),
        ("1280x800", "PipeLevel=7", "zh-Hant"), ("1080x1080", "IsSoundEnable=false", "pt_BR"),
        ("8192x1", "SelectedPack=0", "C"), ("0x0", "PipeLevel=99999999999", "ja_JP@euro"),
        ("90x001280", "SelectedLevel=0300", ""), ("8193x1", "IsSoundEnable=yes", "-")]):
    put("command_line", "values_%d" % i, "%s\n%s\n%s" % (size, field, lang))
PY

# Input scripts: a solution drag of level 1 of each pack at 540x1080, and one line of every other command.
python3 - "$res" "$corpus/input_script" <<'PY'
import math, os, sys
res, out = sys.argv[1], sys.argv[2]
os.makedirs(out, exist_ok=True)
for p in ["Practice", "Entrance", "Easy", "Medium", "Hard", "Extreme"]:
    level = open(os.path.join(res, "levels", "Corvale_Levels_%s.txt" % p)).read().split("\n")[0]
    n = int(math.isqrt(len(level)))
    cells = sorted((ord(c) - 65, i) for i, c in enumerate(level) if c != "#")
    script, f = [], 5
    for k, (_, cell) in enumerate(cells):
        x = 270 + (0.5 - n / 2 + cell % n) * 90
        y = 540 - (n / 2 - 0.5 - cell // n) * 90
        script.append("at %d touch %s %.1f %.1f" % (f, "began" if k == 0 else "moved", x, y))
        f += 1
    script.append("at %d touch ended 0 0" % f)
    open(os.path.join(out, "drag_%s" % p), "w").write("\n".join(script) + "\n")
open(os.path.join(out, "every_command"), "w").write(
    "# one of each\nat 0 mouse down 10 20\nat 1 mouse move 11 21\nat 2 mouse up 11 21\nat 3 call GoToSelectLevel 3\n"
    "at 4 click Level (17)\nat 5 type Board A#B\\nline \\\\ two\nat 6 touch stationary 5 5\nat 6 touch cancelled 5 5\n"
    "at 7 screenshot shot.png\nat 8 dump scene.json\n")
PY

# Scripts run against a scene (its name on the first line): taps and calls of each screen, a call and a
# click of what the scene does not have, and a dump where none can be written.
python3 - "$corpus/script_run" <<'PY'
import os, sys
out = sys.argv[1]
os.makedirs(out, exist_ok=True)
scripts = {
    "Start": "at 1 call ShowSelectPackUI\nat 2 call GoToSelectLevel 3\nat 3 click Level (17)\nat 5 dump start.json\n",
    "Game3D": "at 2 touch began 270 540\nat 3 touch moved 300 540\nat 4 touch ended 300 540\nat 5 call UseLineHint\n"
              "at 6 call NoSuchOperation\n",
    "TransferRawToLevel": "at 1 call RandomMove\nat 2 call UseLineHint\nat 3 call AutoSolving\nat 9 click NoSuchObject\n",
    "Auto": "at 1 call switchMode\nat 2 type LevelText a\\nb\nat 3 mouse down 100 900\nat 4 mouse up 100 900\n",
    "Create": "at 1 type NoSuchField text\n",
    "CreateLevels": "at 1 touch began 200 500\nat 2 touch moved 260 500\nat 3 touch ended 260 500\n"
                    "at 4 dump no/such/folder/scene.json\n",
}
for scene, script in scripts.items():
    open(os.path.join(out, scene), "w").write(scene + "\n" + script)
PY

# Words the script runs are made of: the commands and the names the scenes bind and build.
{
  for w in at touch mouse began moved stationary ended cancelled down up move call click type screenshot dump; do
    echo "\"$w \""
  done
  grep -ohE '"[A-Za-z][A-Za-z0-9_]*( \([0-9]+\))?"' "$root"/src/scenes/*.cpp | sort -u
} > "$root/fuzz/script_run.dict"

# Save records the program wrote: a fresh one, and one after a level is completed by its solution.
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$corpus/save_record"
"$program" --headless --frames 2 --data-dir "$tmp/fresh" 2>/dev/null
cp "$tmp/fresh/TrottawayData.data" "$corpus/save_record/fresh"
"$program" --headless --scene Game3D --data-dir "$tmp/played" --input "$corpus/input_script/drag_Practice" \
  --frames 400 2>/dev/null
cp "$tmp/played/TrottawayData.data" "$corpus/save_record/level_1_completed"

for d in "$corpus"/*/; do echo "$(basename "$d"): $(ls "$d" | wc -l) files"; done
