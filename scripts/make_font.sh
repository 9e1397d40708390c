#!/usr/bin/env bash
# Cuts the shipped fonts out of Noto Sans CJK Bold. resources/fonts/TrottawaySans.otf (the Simplified Chinese
# face) holds the fixed script ranges below plus every character of the wording table and of the worded
# pictures' texts; TrottawaySans-JP.otf, -KR.otf and -TC.otf hold the Japanese, Korean and Traditional Chinese
# faces with only the characters of their own language's texts, so each language is drawn in its own script's
# glyph shapes. Rerun it whenever those texts change.
set -euo pipefail
cd "$(dirname "$0")/.."

source_font=${NOTO_CJK_BOLD:-/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc}
face=2   # faces of the collection: 0 JP, 1 KR, 2 SC, 3 TC, 4 HK; SC suits most of our texts
out=resources/fonts/TrottawaySans.otf
# Language faces: the face number and the column of the wording table whose texts they draw.
language_faces=("JP 0 5" "KR 1 6" "TC 3 2")
copyright=${NOTO_CJK_COPYRIGHT:-/usr/share/doc/fonts-noto-cjk/copyright}

if ! command -v pyftsubset >/dev/null || [ ! -f "$source_font" ] || [ ! -f "$copyright" ]; then
  echo "make_font.sh: needs pyftsubset and Noto Sans CJK; run scripts/setup-art.sh first" >&2
  exit 1
fi

text=$(mktemp)
trap 'rm -f "$text"' EXIT
# The whole files: string contents and a few harmless extra letters from the comments.
cat src/rules/wording.cpp scripts/make_titles.py > "$text"

ranges=(
  U+0020-007E  # Basic Latin
  U+00A0-00FF  # Latin-1 Supplement
  U+0100-017F  # Latin Extended-A
  U+0400-04FF  # Cyrillic
  U+2000-206F  # General Punctuation
  U+20AC U+2122 U+2190-2193 U+2605 U+2606 U+2713 U+25B6 U+25C0  # euro, tm, arrows, stars, check, play
  U+3000-303F  # CJK symbols and punctuation
  U+3040-309F  # Hiragana
  U+30A0-30FF  # Katakana
  U+31F0-31FF  # Katakana phonetic extensions
  U+FF00-FFEF  # Half-width and full-width forms
)

pyftsubset "$source_font" --font-number="$face" \
  --text-file="$text" --unicodes="$(IFS=,; echo "${ranges[*]}")" \
  --layout-features='*' --name-IDs='*' --notdef-outline \
  --output-file="$out"

# One column of the wording table (rows and our own texts) and every language's name, as the characters a face
# must hold.
column_text() {
  python3 - "$1" <<'PY'
import re, sys
column = int(sys.argv[1])
source = open("src/rules/wording.cpp", encoding="utf-8").read()
for row in re.findall(r"\{(\"(?:[^\"\\]|\\.)*\"(?:\s*,\s*\"(?:[^\"\\]|\\.)*\")+)\}", source):
    texts = re.findall(r"\"((?:[^\"\\]|\\.)*)\"", row)
    if len(texts) == 10:
        print(texts[column])
# The choice of language names every version in its own script, whatever the version shown.
names = re.search(r"kLanguageNames\{\s*\{(.*?)\}\}", source, re.S)
print(" ".join(re.findall(r"\"((?:[^\"\\]|\\.)*)\"", names.group(1))))
PY
}

for entry in "${language_faces[@]}"; do
  read -r tag number column <<<"$entry"
  column_text "$column" > "$text"
  pyftsubset "$source_font" --font-number="$number" \
    --text-file="$text" --unicodes="U+0020-007E" --name-IDs='*' --notdef-outline \
    --output-file="resources/fonts/TrottawaySans-$tag.otf"
  echo "resources/fonts/TrottawaySans-$tag.otf: $(stat -c %s "resources/fonts/TrottawaySans-$tag.otf") bytes"
done

# The licence beside the font: its notice, then the OFL text from the package's copyright file.
licence=resources/fonts/LICENSE-OFL.txt
{
  echo "TrottawaySans.otf is a subset of Noto Sans CJK SC Bold, and TrottawaySans-JP.otf, TrottawaySans-KR.otf and"
  echo "TrottawaySans-TC.otf of Noto Sans CJK JP, KR and TC Bold, cut with pyftsubset by scripts/make_font.sh."
  echo "Its glyphs are unchanged. Noto is a trademark of Google Inc."
  echo
  echo "Copyright 2014-2021 Adobe (http://www.adobe.com/), with Reserved Font Name 'Source'."
  echo
  echo "This Font Software is licensed under the SIL Open Font License, Version 1.1."
  echo "This license is copied below, and is also available with a FAQ at: http://scripts.sil.org/OFL"
  echo
  awk '/^License: SIL-1.1$/ {on=1; n=0; next}
       on && /^ / {if ($0 ~ /^ [.]$/) print ""; else {sub(/^ /, ""); print}; n++; next}
       on && n > 0 {exit}
       {on=0}' "$copyright"
} > "$licence"

echo "$out: $(stat -c %s "$out") bytes"
