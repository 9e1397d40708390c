// The save record CorvaleData: CBOR encoding and checked decoding, atomic save, loading that keeps bad files
// aside, and the checked read behind save show.
#include "rules/save_record.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

#include "rules/calendar.h"
#include "rules/files.h"
#include "rules/wording.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

constexpr const char* kClassName = "CorvaleData";
constexpr const char* kHints = "hints";
constexpr const char* kPickups = "pickups";
constexpr const char* kLanguage = "Language";        // optional: absent in older saves
constexpr const char* kDailyDone = "DailyDone";      // optional, as Language
constexpr const char* kEndlessDone = "EndlessDone";  // optional, as Language

bool storesDailyDone(const CorvaleData& data) { return !data.DailyDone.empty(); }
bool storesEndlessDone(const CorvaleData& data) {
  return std::any_of(data.EndlessDone.begin(), data.EndlessDone.end(), [](int32_t n) { return n > 0; });
}

// Ties a stored member name to its field, so that encoding, decoding, defaults and the lookup by
// pack number all walk one list and cannot disagree on names or order.
struct ProgressMember {
  const char* name;
  std::vector<int32_t> CorvaleData::*field;
};
// Pack n is element n-1; this is also the stored order of the arrays.
constexpr std::array<ProgressMember, kPackCount> kProgressMembers{{
    {"LevelDataPractice", &CorvaleData::LevelDataPractice},
    {"LevelDataEntrance", &CorvaleData::LevelDataEntrance},
    {"LevelDataEasy", &CorvaleData::LevelDataEasy},
    {"LevelDataMedium", &CorvaleData::LevelDataMedium},
    {"LevelDataHard", &CorvaleData::LevelDataHard},
    {"LevelDataExtreme", &CorvaleData::LevelDataExtreme},
}};

std::string errnoText() { return std::strerror(errno); }

ordered_json membersToJson(const CorvaleData& data) {
  ordered_json members = ordered_json::object();
  for (const auto& m : kProgressMembers) members[m.name] = data.*m.field;
  members[kHints] = data.hints;
  members[kPickups] = data.pickups;
  if (data.Language) members[kLanguage] = *data.Language;
  if (storesDailyDone(data)) members[kDailyDone] = data.DailyDone;
  if (storesEndlessDone(data)) members[kEndlessDone] = data.EndlessDone;
  return members;
}

// Refuses nesting deeper than a record has (map, map, array), so hostile bytes cannot exhaust the stack.
struct DepthGuard : nlohmann::json_sax<json> {
  int depth = 0;
  // The outer map is depth 1, the member map 2 and a progress array 3. A container inside such an
  // array would be depth 4: its start callback returns false, which ends the parse. Unknown
  // members are held to the same limit.
  static constexpr int kMaxDepth = 3;
  // Scalars of every type pass, since this pass judges only structure and depth; decodeSave checks
  // the types afterwards.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool key(string_t&) override { return true; }
  bool start_object(std::size_t) override { return ++depth <= kMaxDepth; }
  bool end_object() override { return --depth, true; }
  bool start_array(std::size_t) override { return ++depth <= kMaxDepth; }
  bool end_array() override { return --depth, true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) override { return false; }
};

// Gives nothing for a non-integer, even a float such as 1.0, and for an integer outside the int32
// range.
std::optional<int32_t> asInt32(const ordered_json& v) {
  // Must be tested first: is_number_integer is also true for unsigned values, and reading a huge
  // one as int64 could turn it into a negative number that passes the range test.
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return static_cast<int32_t>(u);
    return std::nullopt;
  }
  if (v.is_number_integer()) {
    auto i = v.get<int64_t>();
    if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
      return static_cast<int32_t>(i);
  }
  return std::nullopt;
}

// Fills out from one progress array member; returns the error text, or "" when it fits. Values beyond
// -1 .. 1 are brought into range and counted in `clamped`.
std::string readProgress(const ordered_json& v, const char* name, std::vector<int32_t>& out, int& clamped) {
  if (!v.is_array()) return std::string(name) + " is not an array";
  if (v.size() != static_cast<std::size_t>(kLevelsPerPack))
    return std::string(name) + " has " + std::to_string(v.size()) + " elements, not " + std::to_string(kLevelsPerPack);
  out.clear();
  out.reserve(v.size());
  for (std::size_t k = 0; k < v.size(); ++k) {
    auto value = asInt32(v[k]);
    if (!value) return std::string(name) + "[" + std::to_string(k) + "] is not an int32";
    int32_t kept = std::clamp<int32_t>(*value, -1, 1);
    clamped += kept != *value;
    out.push_back(kept);
  }
  return "";
}

// The error when a member is missing; members it does not know go into `unknown`.
std::string checkMemberNames(const ordered_json& members, std::vector<std::string>& unknown) {
  std::vector<std::string> expected;
  for (const auto& m : kProgressMembers) expected.emplace_back(m.name);
  expected.emplace_back(kHints);
  expected.emplace_back(kPickups);
  for (const auto& name : expected)
    if (!members.contains(name)) return "member " + name + " is missing";
  expected.emplace_back(kLanguage);
  expected.emplace_back(kDailyDone);
  expected.emplace_back(kEndlessDone);
  for (const auto& item : members.items())
    if (std::find(expected.begin(), expected.end(), item.key()) == expected.end()) unknown.push_back(item.key());
  return "";
}

// The completed days: dates only, ascending, each once; anything else is passed over with a note, since the
// member is optional and the rest of the record stays good.
void readDailyDone(const ordered_json& v, std::vector<int32_t>& out, std::vector<std::string>& notes) {
  if (!v.is_array()) {
    notes.emplace_back("DailyDone that is not an array ignored");
    return;
  }
  int skipped = 0;
  for (const auto& element : v) {
    const std::optional<int32_t> number = asInt32(element);
    if (number && tw::dateOfNumber(*number)) out.push_back(*number);
    else ++skipped;
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  if (skipped > 0) notes.push_back(std::to_string(skipped) + " DailyDone values that are no date ignored");
}

// The endless counts: kPackCount counts of 0 or more; another shape is passed over with a note.
void readEndlessDone(const ordered_json& v, std::vector<int32_t>& out, std::vector<std::string>& notes) {
  if (!v.is_array() || v.size() != static_cast<std::size_t>(kPackCount)) {
    notes.emplace_back("EndlessDone that is not " + std::to_string(kPackCount) + " counts ignored");
    return;
  }
  std::vector<int32_t> counts;
  for (const auto& element : v) {
    const std::optional<int32_t> number = asInt32(element);
    if (!number) {
      notes.emplace_back("EndlessDone that is not " + std::to_string(kPackCount) + " counts ignored");
      return;
    }
    counts.push_back(std::max(0, *number));
  }
  out = std::move(counts);
}

// A failure carries no record and no notes, so notes gathered before the error are dropped.
SaveDecodeResult decodeFailure(std::string error) { return {std::nullopt, std::move(error), {}}; }

// Local time to the second, so two calls can give the same stamp; moveAside adds a number when the
// name is taken.
std::string localStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Renames a bad save to a free ".bad.<time>" name; returns that name, or "" with why in error.
std::string moveAside(const std::string& path, std::string& error) {
  const std::string base = path + ".bad." + localStamp();
  std::string target = base;
  std::error_code ec;
  // symlink_status looks at the name itself, so even a link that points nowhere counts as taken.
  // This matters because rename would replace what is there. The names tried are the base, then
  // base-1, base-2 and so on.
  for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(target, ec)); ++n)
    target = base + "-" + std::to_string(n);
  if (std::rename(path.c_str(), target.c_str()) != 0) {
    error = "cannot move it aside to " + target + ": " + errnoText();
    return "";
  }
  return target;
}

// The file's bytes, or why they cannot be read; a FIFO or device at path is never opened for a blocking read.
std::optional<std::vector<uint8_t>> readSaveBytes(const std::string& path, std::string& error) {
  // The size limit applies to every read of a save or backup, and going beyond it is reported like
  // any other read error.
  tw::ReadResult r = tw::readWholeFile(path, kMaxSaveFileBytes);
  if (!r.text) {
    error = r.error;
    return std::nullopt;
  }
  return std::vector<uint8_t>(r.text->begin(), r.text->end());
}

}  // namespace

// Every pack starts with 0 in its first element and -1 in the rest. readRecordAt also hands out
// this record when the file is absent or bad.
CorvaleData defaultSaveData() {
  std::vector<int32_t> initial(kLevelsPerPack, -1);
  initial[0] = 0;
  CorvaleData data;
  for (const auto& m : kProgressMembers) data.*m.field = initial;
  data.hints = 3;
  data.pickups = 0;
  return data;
}

// Packs count from 1, so pack 1 is LevelDataPractice; a number outside 1 to kPackCount gives
// nullptr. The pointer leads into `data` and is valid only as long as that is.
std::vector<int32_t>* progressOf(CorvaleData& data, int pack) {
  if (pack < 1 || pack > kPackCount) return nullptr;
  return &(data.*kProgressMembers[pack - 1].field);
}

const std::vector<int32_t>* progressOf(const CorvaleData& data, int pack) {
  // The cast is sound because the other overload only takes an address, and the return type makes
  // the result const again.
  return progressOf(const_cast<CorvaleData&>(data), pack);
}

namespace {

// One CBOR head (major type and value) in its shortest form, as every CBOR encoder writes it; returns its length.
std::size_t cborHead(uint8_t major, uint64_t value, uint8_t (&out)[9]) {
  const uint8_t type = static_cast<uint8_t>(major << 5);
  if (value < 24) {
    out[0] = static_cast<uint8_t>(type | value);
    return 1;
  }
  const int bytes = value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : value <= 0xFFFFFFFFu ? 4 : 8;
  out[0] = static_cast<uint8_t>(type | (bytes == 1 ? 24 : bytes == 2 ? 25 : bytes == 4 ? 26 : 27));
  for (int i = 0; i < bytes; ++i) out[1 + i] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - i)));
  return 1 + static_cast<std::size_t>(bytes);
}

// CBOR written straight into the buffer.
void putHead(std::vector<uint8_t>& out, uint8_t major, uint64_t value) {
  uint8_t head[9];
  out.insert(out.end(), head, head + cborHead(major, value, head));
}

void putInt(std::vector<uint8_t>& out, int32_t value) {
  if (value >= 0) putHead(out, 0, static_cast<uint64_t>(value));
  else putHead(out, 1, static_cast<uint64_t>(-1 - static_cast<int64_t>(value)));
}

void putText(std::vector<uint8_t>& out, std::string_view text) {
  putHead(out, 3, text.size());
  out.insert(out.end(), text.begin(), text.end());
}

// Reads what encodeSave writes for a record with no chosen language whose values need no repair, and nothing
// else: any other form (a Language member, longer heads, other members or order, values out of range, bytes after
// the record) is left to the full reader, which gives the same record for this form.
class PlainRecordReader {
 public:
  explicit PlainRecordReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

  std::optional<CorvaleData> read() {
    CorvaleData data;
    if (!head(5, 1) || !text(kClassName) || !head(5, 2 + kPackCount)) return std::nullopt;
    for (const auto& m : kProgressMembers) {
      std::vector<int32_t>& out = data.*m.field;
      if (!text(m.name) || !head(4, kLevelsPerPack)) return std::nullopt;
      out.resize(kLevelsPerPack);
      for (int32_t& v : out) {
        if (at_ >= bytes_.size()) return std::nullopt;
        const uint8_t b = bytes_[at_++];
        if (b == 0x00 || b == 0x01) v = b;
        else if (b == 0x20) v = -1;
        else return std::nullopt;
      }
    }
    if (!text(kHints) || !count(data.hints) || !text(kPickups) || !count(data.pickups)) return std::nullopt;
    if (at_ != bytes_.size()) return std::nullopt;
    return data;
  }

 private:
  // A head of `major` with exactly `value`, in its shortest form.
  bool head(uint8_t major, uint64_t value) {
    uint8_t want[9];
    const std::size_t n = cborHead(major, value, want);
    if (bytes_.size() - at_ < n || !std::equal(want, want + n, bytes_.begin() + static_cast<std::ptrdiff_t>(at_)))
      return false;
    at_ += n;
    return true;
  }
  bool text(std::string_view name) {
    if (!head(3, name.size()) || bytes_.size() - at_ < name.size()) return false;
    if (!std::equal(name.begin(), name.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at_))) return false;
    at_ += name.size();
    return true;
  }
  // A count from 0 to INT32_MAX in its shortest form.
  bool count(int32_t& out) {
    if (at_ >= bytes_.size() || bytes_[at_] >> 5 != 0) return false;
    const uint8_t info = bytes_[at_] & 0x1F;
    const std::size_t length = info < 24 ? 0 : info == 24 ? 1 : info == 25 ? 2 : info == 26 ? 4 : 9;
    if (length > 4 || bytes_.size() - at_ - 1 < length) return false;
    uint64_t value = info < 24 ? info : 0;
    for (std::size_t i = 0; i < length; ++i) value = value << 8 | bytes_[at_ + 1 + i];
    if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) || !head(0, value)) return false;
    out = static_cast<int32_t>(value);
    return true;
  }

  const std::vector<uint8_t>& bytes_;
  std::size_t at_ = 0;
};

}  // namespace

std::vector<uint8_t> encodeSave(const CorvaleData& data) {
  std::vector<uint8_t> out;
  out.reserve(64 + kPackCount * (24 + kLevelsPerPack));
  putHead(out, 5, 1);
  putText(out, kClassName);
  const bool daily = storesDailyDone(data), endless = storesEndlessDone(data);
  putHead(out, 5, 2 + kPackCount + (data.Language ? 1 : 0) + (daily ? 1 : 0) + (endless ? 1 : 0));
  for (const auto& m : kProgressMembers) {
    const std::vector<int32_t>& values = data.*m.field;
    putText(out, m.name);
    putHead(out, 4, values.size());
    for (int32_t v : values) putInt(out, v);
  }
  putText(out, kHints);
  putInt(out, data.hints);
  putText(out, kPickups);
  putInt(out, data.pickups);
  if (data.Language) {
    putText(out, kLanguage);
    putText(out, *data.Language);
  }
  auto putArray = [&out](const char* name, const std::vector<int32_t>& values) {
    putText(out, name);
    putHead(out, 4, values.size());
    for (int32_t v : values) putInt(out, v);
  };
  if (daily) putArray(kDailyDone, data.DailyDone);
  if (endless) putArray(kEndlessDone, data.EndlessDone);
  return out;
}

SaveDecodeResult decodeSave(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return decodeFailure("file is empty");
  if (std::optional<CorvaleData> plain = PlainRecordReader(bytes).read()) return {std::move(*plain), "", {}};
  std::vector<std::string> notes;
  DepthGuard guard;
  if (!ordered_json::sax_parse(bytes, &guard, nlohmann::json::input_format_t::cbor, true)) {
    // A whole record followed by stray bytes (an append, a half-finished copy) still holds the player's progress.
    DepthGuard first;
    if (!ordered_json::sax_parse(bytes, &first, nlohmann::json::input_format_t::cbor, false))
      return decodeFailure("not a CBOR record");
    notes.emplace_back("bytes after the record ignored");
  }
  ordered_json top = ordered_json::from_cbor(bytes, false, false);
  if (top.is_discarded()) return decodeFailure("not a CBOR record");
  if (!top.is_object() || top.size() != 1) return decodeFailure("not a single CorvaleData record");
  if (!top.contains(kClassName))
    return decodeFailure("record class is \"" + top.begin().key() + "\", not " + kClassName);
  const ordered_json& members = top[kClassName];
  if (!members.is_object()) return decodeFailure("CorvaleData is not a map of members");
  std::vector<std::string> unknown;
  if (auto error = checkMemberNames(members, unknown); !error.empty()) return decodeFailure(error);
  for (const auto& name : unknown) notes.push_back("unknown member " + name + " ignored");

  CorvaleData data;
  int clamped = 0;
  for (const auto& m : kProgressMembers)
    if (auto error = readProgress(members[m.name], m.name, data.*m.field, clamped); !error.empty())
      return decodeFailure(error);
  if (clamped > 0) notes.push_back(std::to_string(clamped) + " progress values brought into -1 to 1");
  auto hints = asInt32(members[kHints]);
  if (!hints) return decodeFailure("hints is not an int32");
  auto pickups = asInt32(members[kPickups]);
  if (!pickups) return decodeFailure("pickups is not an int32");
  data.hints = std::max(0, *hints);
  data.pickups = std::max(0, *pickups);
  if (*hints < 0) notes.push_back("hints " + std::to_string(*hints) + " read as 0");
  if (*pickups < 0) notes.push_back("pickups " + std::to_string(*pickups) + " read as 0");
  if (members.contains(kLanguage)) {
    const ordered_json& language = members[kLanguage];
    // Only a version the game has counts; anything else reads as no choice, so the system's language applies.
    if (language.is_string() && versionOfLocale(language.get<std::string>()))
      data.Language = language.get<std::string>();
    else notes.emplace_back("Language that names no version ignored");
  }
  if (members.contains(kDailyDone)) readDailyDone(members[kDailyDone], data.DailyDone, notes);
  if (members.contains(kEndlessDone)) readEndlessDone(members[kEndlessDone], data.EndlessDone, notes);
  return {std::move(data), "", std::move(notes)};
}

std::string savePath(const std::string& dataDir) { return dataDir + "/TrottawayData.data"; }

std::string backupPath(const std::string& dataDir) { return savePath(dataDir) + ".backup"; }

namespace {

// A save path that is a symbolic link is written through: the new file lands atomically beside the file the
// link points to, and the link stays as the player made it.
std::string writeTarget(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path p = path;
  // The hop limit ends the walk when links form a circle. A link whose target does not exist is
  // still followed, so the file is created where it points.
  for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(p, ec)); ++hops) {
    const fs::path target = fs::read_symlink(p, ec);
    if (ec) break;
    // A relative target counts from the link's own directory: "../b/save" in a link at /a/save
    // gives /a/../b/save.
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  return p.string();
}

}  // namespace

SaveWriteResult writeSaveFile(const std::string& linkOrPath, const CorvaleData& data, tw::Durability durability) {
  const std::string path = writeTarget(linkOrPath);
  const std::vector<uint8_t> bytes = encodeSave(data);
  std::filesystem::path dir = std::filesystem::path(path).parent_path();
  std::error_code ec;
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);  // a failure shows up in the write below
  tw::FileResult r = tw::writeFileAtomic(path,
                                         std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                         durability);
  return {r.ok, r.error};
}

namespace {

// Reads the record at path: NoFile (defaults) when there is none, Loaded, or Bad with the reason. A start also
// sweeps away the temporaries of writes interrupted long ago; a save's own look at the file does not.
SaveLoadResult readRecordAt(const std::string& path, bool sweep = true) {
  if (sweep) tw::removeStaleTemporaries(path);
  SaveLoadResult result;
  result.record = defaultSaveData();
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) return result;
  std::string error;
  if (auto bytes = readSaveBytes(path, error)) {
    SaveDecodeResult decoded = decodeSave(*bytes);
    if (decoded.record) {
      result.status = SaveLoadStatus::Loaded;
      result.record = std::move(*decoded.record);
      result.notes = std::move(decoded.notes);
      return result;
    }
    error = decoded.error;
  }
  result.status = SaveLoadStatus::Bad;
  result.reason = error;
  return result;
}

}  // namespace

// Only a Bad file is moved. If the move fails, the status stays Bad, movedTo is empty and `reason`
// gives both errors, which tells the caller that the bad file still stands at path.
SaveLoadResult loadSaveFile(const std::string& path) {
  SaveLoadResult result = readRecordAt(path);
  if (result.status != SaveLoadStatus::Bad) return result;
  std::string moveError;
  result.movedTo = moveAside(path, moveError);
  if (result.movedTo.empty()) result.reason += "; " + moveError;
  return result;
}

SaveWriteResult refreshBackup(const std::string& path, const std::string& backup, const CorvaleData& data) {
  std::string error;
  auto bytes = readSaveBytes(path, error);
  if (!bytes) return {false, "cannot read the save back: " + error};
  SaveDecodeResult decoded = decodeSave(*bytes);
  if (!decoded.record || *decoded.record != data || !decoded.notes.empty())
    return {false, path + " does not read back as the record just saved"};
  // The backup is only read when the save itself is lost: it is replaced atomically but not synced, so a save
  // costs the two syncs of the save file alone. After a power cut it may hold an older save, or none.
  tw::FileResult r = tw::writeFileAtomic(writeTarget(backup),
                                         std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                                         tw::Durability::Cached);
  return {r.ok, r.error};
}

// Unlike loadSaveFile, leaves a bad file where it is and only reports it.
SaveLoadResult readBackup(const std::string& backup) { return readRecordAt(backup); }

SaveLoadResult peekSaveFile(const std::string& path) { return readRecordAt(path, false); }

std::string moveSaveAside(const std::string& path, std::string& error) { return moveAside(path, error); }

void removeStaleSaveTemporaries(const std::string& path) { tw::removeStaleTemporaries(path); }

namespace {

// Applies this side's change since base to the count on disk: disk 5, base 3, mine 2 gives 5 + (2
// - 3) = 4. The sum is taken in 64 bits so it cannot overflow, and a negative result becomes 0.
int32_t mergedCount(int32_t disk, int32_t base, int32_t mine) {
  const int64_t merged = static_cast<int64_t>(disk) + (static_cast<int64_t>(mine) - base);
  return static_cast<int32_t>(std::clamp<int64_t>(merged, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

CorvaleData mergeSaves(const CorvaleData& disk, const CorvaleData& base, const CorvaleData& mine) {
  CorvaleData merged = mine;
  for (int pack = 1; pack <= kPackCount; ++pack) {
    std::vector<int32_t>& out = *progressOf(merged, pack);
    const std::vector<int32_t>& theirs = *progressOf(disk, pack);
    for (std::size_t i = 0; i < out.size() && i < theirs.size(); ++i) out[i] = std::max(out[i], theirs[i]);
  }
  merged.hints = mergedCount(disk.hints, base.hints, mine.hints);
  merged.pickups = mergedCount(disk.pickups, base.pickups, mine.pickups);
  if (mine.Language == base.Language) merged.Language = disk.Language;
  std::vector<int32_t> days;
  std::set_union(mine.DailyDone.begin(), mine.DailyDone.end(), disk.DailyDone.begin(), disk.DailyDone.end(),
                 std::back_inserter(days));
  merged.DailyDone = std::move(days);
  if (!disk.EndlessDone.empty()) {
    merged.EndlessDone.resize(std::max(merged.EndlessDone.size(), disk.EndlessDone.size()), 0);
    for (std::size_t i = 0; i < disk.EndlessDone.size(); ++i)
      merged.EndlessDone[i] = std::max(merged.EndlessDone[i], disk.EndlessDone[i]);
  }
  return merged;
}

// Only reads: it neither moves a bad file nor clears temporaries. A missing file, an unreadable
// one and one that does not decode each get their own error text; notes from decoding are not
// passed on.
SaveShowResult showSaveFile(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
    return {std::nullopt, "no save file at " + path};
  std::string error;
  auto bytes = readSaveBytes(path, error);
  if (!bytes) return {std::nullopt, error};
  SaveDecodeResult decoded = decodeSave(*bytes);
  if (!decoded.record) return {std::nullopt, path + " is not a save record: " + decoded.error};
  return {saveRecordToJson(*decoded.record), ""};
}

std::string saveRecordToJson(const CorvaleData& data) {
  // Kept in a named variable because items() only refers to the object, which must outlive the
  // loop.
  const ordered_json members = membersToJson(data);
  std::string text = "{\n";
  bool first = true;
  for (const auto& item : members.items()) {
    if (!first) text += ",\n";
    first = false;
    // Puts one member on each line with its array kept compact; dump() quotes and escapes the key.
    text += "  " + ordered_json(item.key()).dump() + ": " + item.value().dump();
  }
  return text + "\n}";
}
