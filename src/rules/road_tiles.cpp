// The road tile table.
#include "rules/road_tiles.h"

namespace tw::road {

namespace {

// Gives the meaning of each layout character: its kind, the sides its road opens to, its tag and
// its fixed or movable twin. One list of tiles is expanded at compile time into arrays indexed by
// character, and the kind and port lookups read those. The tag and placement tests build on the
// kind, so a new tile code starts with an entry in the list. A character outside the list is
// Unknown and has no ports.
struct TileInfo {
  char code;
  TileKind kind;
  unsigned ports;
};

// Both cases of a letter carry the same ports, so changing case to fix or free a tile leaves the
// road as it was. For u, d, l and r the case tells start from end instead.
constexpr TileInfo kTiles[] = {
    {'u', TileKind::Start, kUp},
    {'d', TileKind::Start, kDown},
    {'l', TileKind::Start, kLeft},
    {'r', TileKind::Start, kRight},
    {'U', TileKind::End, kUp},
    {'D', TileKind::End, kDown},
    {'L', TileKind::End, kLeft},
    {'R', TileKind::End, kRight},
    {'H', TileKind::Middle, kLeft | kRight},
    {'V', TileKind::Middle, kUp | kDown},
    {'W', TileKind::Middle, kDown | kRight},
    {'X', TileKind::Middle, kDown | kLeft},
    {'Y', TileKind::Middle, kUp | kRight},
    {'Z', TileKind::Middle, kUp | kLeft},
    {'h', TileKind::FixedMiddle, kLeft | kRight},
    {'v', TileKind::FixedMiddle, kUp | kDown},
    {'w', TileKind::FixedMiddle, kDown | kRight},
    {'x', TileKind::FixedMiddle, kDown | kLeft},
    {'y', TileKind::FixedMiddle, kUp | kRight},
    {'z', TileKind::FixedMiddle, kUp | kLeft},
    {'B', TileKind::Blank, 0},
    {'b', TileKind::FixedBlank, 0},
    {'#', TileKind::Empty, 0},
};

// The table by character, for the shuffle's inner loop.
struct TileTable {
  TileKind kind[256];
  unsigned char ports[256];
  constexpr TileTable() : kind{}, ports{} {
    // Needed because zero-initialised entries would otherwise pass for whichever kind has the
    // value 0.
    for (auto& k : kind) k = TileKind::Unknown;
    for (const TileInfo& t : kTiles) {
      kind[static_cast<unsigned char>(t.code)] = t.kind;
      ports[static_cast<unsigned char>(t.code)] = static_cast<unsigned char>(t.ports);
    }
  }
};
constexpr TileTable kTable;

}  // namespace

// The cast keeps the index within 0 to 255 where plain char is signed.
TileKind tileKind(char code) { return kTable.kind[static_cast<unsigned char>(code)]; }

unsigned tilePorts(char code) { return kTable.ports[static_cast<unsigned char>(code)]; }

std::string_view tileTag(char code) {
  switch (tileKind(code)) {
    case TileKind::Start: return "start";
    case TileKind::End: return "end";
    case TileKind::Middle: return "middle";
    case TileKind::FixedMiddle: return "fixedmiddle";
    case TileKind::Blank: return "blank";
    case TileKind::FixedBlank: return "fixedblank";
    // Empty and Unknown both end up here.
    default: return "";
  }
}

// Takes a single port; a combination such as kUp | kDown gives '#'.
char portLetter(unsigned port) {
  switch (port) {
    case kUp: return 'U';
    case kDown: return 'D';
    case kLeft: return 'L';
    case kRight: return 'R';
    default: return '#';
  }
}

unsigned portOfLetter(char letter) {
  switch (letter) {
    case 'U': return kUp;
    case 'D': return kDown;
    case 'L': return kLeft;
    case 'R': return kRight;
    default: return 0;
  }
}

// H becomes h. Anything isMovable rejects comes back unchanged, which matters because lower-casing
// an end 'U' would make it a start 'u'.
char fixedCode(char code) { return isMovable(code) ? static_cast<char>(code - 'A' + 'a') : code; }

char movableCode(char code) {
  const TileKind kind = tileKind(code);
  // Tests the kind rather than the letter's case, since a start 'u' is lower case too and would
  // turn into an end.
  return kind == TileKind::FixedMiddle || kind == TileKind::FixedBlank ? static_cast<char>(code - 'a' + 'A') : code;
}

bool placesTile(char code) {
  const TileKind kind = tileKind(code);
  return kind != TileKind::Empty && kind != TileKind::FixedBlank && kind != TileKind::Unknown;
}

// Leaves starts, ends and both middle kinds: 'H' and 'h' pass, while 'B' is placed as a tile but
// gets no hint.
bool placesHint(char code) { return placesTile(code) && code != 'B'; }

}  // namespace tw::road
