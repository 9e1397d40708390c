// The save file: decoding its bytes, and reading and showing a file that holds them.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "fuzz_support.h"
#include "rules/save_record.h"

namespace {

// One folder for the whole run, emptied after each input: a bad save is moved aside, never deleted.
const std::filesystem::path& scratch() {
  // The initialiser runs once, on the first call; later calls return the same path, so all inputs
  // of a run share the folder.
  static const std::filesystem::path dir = [] {
    // mkdtemp overwrites the six X characters in place, so the template has to sit in a writable
    // string.
    std::string t = (std::filesystem::temp_directory_path() / "fuzz-save-XXXXXX").string();
    return std::filesystem::path(mkdtemp(t.data()));
  }();
  return dir;
}

// Applied to decoded records and to whatever loadSaveFile returns, so even a load that fails must
// hand back a record within these bounds.
void checkRecord(const CorvaleData& r, std::string_view bytes) {
  for (int pack = 1; pack <= kPackCount; ++pack) {
    const std::vector<int32_t>* p = progressOf(r, pack);
    fuzz::require(p && p->size() == static_cast<std::size_t>(kLevelsPerPack), "every pack has 300 levels", bytes);
    for (int32_t v : *p) fuzz::require(v >= -1 && v <= 1, "a level is locked, open or completed", bytes);
  }
  fuzz::require(r.hints >= 0 && r.pickups >= 0, "counters are not negative", bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::text(data, size);
  SaveDecodeResult decoded = decodeSave(std::vector<std::uint8_t>(data, data + size));
  // Exactly one of the two must be present: a record together with an error text fails, and so
  // does neither.
  fuzz::require(decoded.record.has_value() != !decoded.error.empty(), "a decode gives a record or an error", bytes);
  if (decoded.record) {
    checkRecord(*decoded.record, bytes);
    SaveDecodeResult again = decodeSave(encodeSave(*decoded.record));
    fuzz::require(again.record && *again.record == *decoded.record, "an encoded record decodes to itself", bytes);
    saveRecordToJson(*decoded.record);
  }

  const std::string path = savePath(scratch().string());
  // The temporary stream closes at the end of this statement, so the bytes are on disk before
  // showSaveFile opens the path.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(size));
  // Showing comes before loading because a load may move a bad save aside, leaving nothing at the
  // path to show.
  SaveShowResult shown = showSaveFile(path);
  fuzz::require(shown.json.has_value() == decoded.record.has_value(), "save show agrees with the decoder", bytes);
  SaveLoadResult loaded = loadSaveFile(path);
  fuzz::require((loaded.status == SaveLoadStatus::Loaded) == decoded.record.has_value(),
                "a load agrees with the decoder", bytes);
  if (loaded.status == SaveLoadStatus::Bad) fuzz::require(!loaded.reason.empty(), "a bad save says why", bytes);
  checkRecord(loaded.record, bytes);
  std::error_code ec;
  // Removes the contents but keeps the folder itself, since scratch() creates it only once.
  for (auto& e : std::filesystem::directory_iterator(scratch(), ec)) std::filesystem::remove_all(e.path(), ec);
  return 0;
}
