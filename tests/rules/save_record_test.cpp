// Tests of the save record: defaults, CBOR shape, round trips, bad files kept aside, write errors, crash safety.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <thread>

#include <gtest/gtest.h>

#include "rules/save_record.h"
#include "special_files.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// The first six names are in pack order, so pack p is at index p - 1; the two counters follow.
// Tests compare against this list for order as well as content.
const std::vector<std::string> kMemberNames = {
    "LevelDataPractice", "LevelDataEntrance", "LevelDataEasy", "LevelDataMedium",
    "LevelDataHard",     "LevelDataExtreme",  "hints",         "pickups"};

// The bytes of a regular file; empty for anything else.
std::vector<uint8_t> readBytes(const fs::path& path) {
  // Checking the type first avoids opening a FIFO, which would block. A missing path and a folder
  // also give no bytes, so callers cannot tell them from an empty file.
  if (!fs::is_regular_file(path)) return {};
  const std::string text = tw::test::readText(path.string());
  return {text.begin(), text.end()};
}

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  tw::test::writeText(path.string(), std::string(bytes.begin(), bytes.end()));
}

// A record whose every value follows from n, so a torn or mixed file cannot pass isNumbered.
CorvaleData numbered(int32_t n) {
  CorvaleData data = defaultSaveData();
  for (int pack = 1; pack <= kPackCount; ++pack) {
    auto& progress = *progressOf(data, pack);
    // The sum is taken in 64 bits because n may be the int32 maximum. The remainder 0 to 2 becomes
    // -1 to 1 as long as n is not negative: n = 7, pack 1, k = 0 gives 8 % 3 - 1 = 1.
    for (int k = 0; k < kLevelsPerPack; ++k) progress[k] = static_cast<int32_t>((int64_t{n} + k + pack) % 3) - 1;
  }
  // Storing n itself lets isNumbered rebuild the whole expected record from what was read.
  data.hints = n;
  data.pickups = n / 3 + 1;  // counts read back as stored only from 0 up
  return data;
}

// Records whose n differ by 3 have the same progress arrays, but their hints and pickups still
// differ, so a counter taken from the wrong one is noticed.
bool isNumbered(const CorvaleData& data) { return data == numbered(data.hints); }

CorvaleData randomRecord(std::mt19937& rng) {
  // Progress stays within -1 to 1 and counts at 0 or more, since values outside those ranges are
  // changed on reading and could not round trip.
  std::uniform_int_distribution<int32_t> progressValue(-1, 1);
  std::uniform_int_distribution<int32_t> any(0, std::numeric_limits<int32_t>::max());
  CorvaleData data = defaultSaveData();
  for (int pack = 1; pack <= kPackCount; ++pack)
    for (auto& v : *progressOf(data, pack)) v = progressValue(rng);
  data.hints = any(rng);
  data.pickups = any(rng);
  return data;
}

// The record's members written independently of the code under test, for building bad variants.
ordered_json validMembers() {
  std::vector<int32_t> progress(kLevelsPerPack, -1);
  progress[0] = 0;
  ordered_json members = ordered_json::object();
  // Only the first kPackCount names are arrays. The object keeps insertion order, so the members
  // are encoded in the order the save uses.
  for (int i = 0; i < kPackCount; ++i) members[kMemberNames[i]] = progress;
  members["hints"] = 3;
  members["pickups"] = 0;
  return members;
}

// The record is a map with one entry, the class name, whose value is the map of members. Another
// className or a value that is no map gives a well-formed file of the wrong shape.
std::vector<uint8_t> cborOf(const ordered_json& members, const std::string& className = "CorvaleData") {
  return ordered_json::to_cbor(ordered_json{{className, members}});
}

class SaveFolder : public ::testing::Test {
 protected:
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order; sorting lets tests compare the result with a plain
    // list.
    std::sort(names.begin(), names.end());
    return names;
  }
  tw::test::TempDir temp;
  // Members are initialised in declaration order: dir needs temp, and path needs dir, so these
  // three must keep their order.
  fs::path dir = temp.path();
  std::string path = savePath(dir.string());
};

TEST(SaveRecord, DefaultsOpenLevelOneOfEveryPackInSeparateArrays) {
  CorvaleData data = defaultSaveData();
  EXPECT_EQ(data.hints, 3);
  EXPECT_EQ(data.pickups, 0);
  for (int pack = 1; pack <= kPackCount; ++pack) {
    const auto* progress = progressOf(data, pack);
    ASSERT_NE(progress, nullptr) << "pack " << pack;
    ASSERT_EQ(progress->size(), 300u) << "pack " << pack;
    EXPECT_EQ((*progress)[0], 0) << "pack " << pack;
    for (int k = 1; k < 300; ++k) ASSERT_EQ((*progress)[k], -1) << "pack " << pack << " element " << k;
  }
  (*progressOf(data, 2))[0] = 1;
  // Pack 1 must not see the write to pack 2, which it would if the packs shared one array.
  EXPECT_EQ((*progressOf(data, 1))[0], 0);
}

TEST(SaveRecord, PackNumbersMapToTheirArraysAndNothingElse) {
  CorvaleData data;
  // Comparing addresses rather than contents shows which array a number reaches; in this record
  // the contents could not tell them apart.
  const std::vector<std::pair<int, std::vector<int32_t>*>> cases = {
      {1, &data.LevelDataPractice}, {2, &data.LevelDataEntrance}, {3, &data.LevelDataEasy},
      {4, &data.LevelDataMedium},   {5, &data.LevelDataHard},     {6, &data.LevelDataExtreme}};
  for (const auto& [pack, field] : cases) EXPECT_EQ(progressOf(data, pack), field) << "pack " << pack;
  for (int pack : {-1, 0, 7, 300}) EXPECT_EQ(progressOf(data, pack), nullptr) << "pack " << pack;
  // The const reference selects the const overload, which must follow the same mapping and also
  // give null out of range.
  const CorvaleData& constData = data;
  EXPECT_EQ(progressOf(constData, 6), &data.LevelDataExtreme);
  EXPECT_EQ(progressOf(constData, 0), nullptr);
}

TEST(SaveRecord, CborHoldsTheClassNameAndExactlyTheEightMembersInOrder) {
  CorvaleData data = numbered(7);
  // The ordered parser keeps the members in file order, so the comparison of names below checks
  // the order and not only the set.
  ordered_json top = ordered_json::from_cbor(encodeSave(data));
  ASSERT_TRUE(top.is_object());
  ASSERT_EQ(top.size(), 1u);
  ASSERT_TRUE(top.contains("CorvaleData")) << top.begin().key();
  const ordered_json& members = top["CorvaleData"];
  std::vector<std::string> names;
  for (const auto& item : members.items()) names.push_back(item.key());
  EXPECT_EQ(names, kMemberNames);
  for (int pack = 1; pack <= kPackCount; ++pack) {
    const ordered_json& array = members[kMemberNames[pack - 1]];
    ASSERT_TRUE(array.is_array());
    EXPECT_EQ(array.get<std::vector<int32_t>>(), *progressOf(data, pack));
  }
  EXPECT_TRUE(members["hints"].is_number_integer());
  EXPECT_EQ(members["hints"].get<int32_t>(), 7);
  // numbered gives pickups of 7 / 3 + 1 = 3.
  EXPECT_EQ(members["pickups"].get<int32_t>(), 3);
}

TEST(SaveRecord, EncodeDecodeRoundTripsRandomAndExtremeRecords) {
  // A fixed seed repeats the same records, so a failing record index can be looked up again.
  std::mt19937 rng(20240611);
  std::vector<CorvaleData> records = {defaultSaveData(), numbered(std::numeric_limits<int32_t>::max()), numbered(0)};
  for (int i = 0; i < 20; ++i) records.push_back(randomRecord(rng));
  for (std::size_t i = 0; i < records.size(); ++i) {
    SaveDecodeResult decoded = decodeSave(encodeSave(records[i]));
    // The fatal check must come first, since the next line dereferences the optional.
    ASSERT_TRUE(decoded.record) << "record " << i << ": " << decoded.error;
    EXPECT_EQ(*decoded.record, records[i]) << "record " << i;
  }
}

// The bytes written straight into the buffer are the ones a general CBOR encoder gives for the same members,
// at every head length: so files written before and after stay byte for byte alike.
TEST(SaveRecord, EncodingGivesAGeneralCborEncodersBytes) {
  std::mt19937 rng(7);
  std::vector<CorvaleData> records = {defaultSaveData(), numbered(0), numbered(std::numeric_limits<int32_t>::max())};
  // CBOR keeps 0 to 23 in the head byte itself, up to 255 in one more byte, up to 65535 in two and
  // larger values in four. A negative n is stored as -1 - n, so -24 is the last that fits the head
  // and -25 the first that does not. The list sits on both sides of these steps.
  for (int32_t count :
       {23, 24, 255, 256, 65535, 65536, -1, -24, -25, -256, -257, -65537, std::numeric_limits<int32_t>::min()}) {
    CorvaleData c = randomRecord(rng);
    c.hints = count;
    // Dividing by -2 gives pickups the other sign, so one record covers both integer kinds. It
    // cannot overflow: the int32 minimum gives 1073741824.
    c.pickups = count / -2;
    c.LevelDataEasy[5] = count;  // out of range values are written as they are
    // Array lengths go through head sizes too: counts 23, 24, 255 and 256 become those lengths,
    // and 65535 becomes 335. The remainder lies within -399 to 399, so taking its absolute value
    // cannot overflow. The encoder writes whatever length it is given, while decoding demands 300.
    c.LevelDataHard.resize(static_cast<std::size_t>(std::abs(count % 400)));
    records.push_back(c);
  }
  for (const char* language : {"fr", "zh_TW"}) {
    CorvaleData chosen = randomRecord(rng);
    chosen.Language = language;
    records.push_back(chosen);
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    const CorvaleData& d = records[i];
    // The expected map is built member by member in stored order. These records have no completed
    // days or endless counts, so Language is the only optional member to add.
    ordered_json members = ordered_json::object();
    for (int pack = 1; pack <= kPackCount; ++pack) members[kMemberNames[pack - 1]] = *progressOf(d, pack);
    members["hints"] = d.hints;
    members["pickups"] = d.pickups;
    if (d.Language) members["Language"] = *d.Language;
    EXPECT_EQ(encodeSave(d), cborOf(members)) << "record " << i << " (hints " << d.hints << ")";
  }
}

// Records in forms the game never writes (heads longer than needed, members in another order, a map of
// unknown length) read back as the same record.
TEST(SaveRecord, OtherFormsOfTheSameRecordReadAlike) {
  const CorvaleData want = numbered(300);
  const std::vector<uint8_t> plain = encodeSave(want);
  std::vector<std::pair<std::string, std::vector<uint8_t>>> cases;
  {
    std::vector<uint8_t> b = plain;  // hints 300 as an eight-byte head instead of two
    // 300 is 0x012C. Head 0x19 announces a two-byte unsigned integer and 0x1B an eight-byte one,
    // so both sequences mean the same number.
    const std::vector<uint8_t> two = {0x19, 0x01, 0x2C}, eight = {0x1B, 0, 0, 0, 0, 0, 0, 0x01, 0x2C};
    // The first match is hints: the array lengths are also 300 but have head 0x99, progress values
    // take a single byte, and pickups is 101.
    auto at = std::search(b.begin(), b.end(), two.begin(), two.end());
    ASSERT_NE(at, b.end());
    // The erase makes older iterators unusable; its return value marks the gap where the longer
    // form goes.
    at = b.erase(at, at + 3);
    b.insert(at, eight.begin(), eight.end());
    cases.emplace_back("long head", b);
  }
  {
    ordered_json members = ordered_json::from_cbor(plain)["CorvaleData"];
    ordered_json reordered = ordered_json::object();
    reordered["pickups"] = members["pickups"];
    for (const auto& item : members.items())
      if (item.key() != "pickups") reordered[item.key()] = item.value();
    cases.emplace_back("pickups first", cborOf(reordered));
  }
  {
    std::vector<uint8_t> b = plain;  // the inner map of unknown length, closed by a break
    // The outer map head takes one byte, the key's head one and the eleven letters of the class
    // name follow, so the inner map's head is at index 13. 0xA8 is a map of eight entries.
    ASSERT_EQ(b[13], 0xA8);
    b[13] = 0xBF;
    // The break can go at the very end because the inner map is the last thing in the file; the
    // outer map has a counted length and needs none.
    b.push_back(0xFF);
    cases.emplace_back("indefinite map", b);
  }
  for (const auto& [name, bytes] : cases) {
    // Guards the test itself: a case whose edit changed nothing would pass without proving
    // anything.
    ASSERT_NE(bytes, plain) << name;
    SaveDecodeResult decoded = decodeSave(bytes);
    ASSERT_TRUE(decoded.record) << name << ": " << decoded.error;
    EXPECT_EQ(*decoded.record, want) << name;
    // An unusual form is not a fault, so unlike stray values it leaves no note.
    EXPECT_TRUE(decoded.notes.empty()) << name;
  }
}

TEST(SaveRecord, JsonViewListsTheEightMembersInOrderWithTheirValues) {
  CorvaleData data = numbered(4);
  std::string text = saveRecordToJson(data);
  ordered_json parsed = ordered_json::parse(text);
  std::vector<std::string> names;
  for (const auto& item : parsed.items()) names.push_back(item.key());
  EXPECT_EQ(names, kMemberNames);
  EXPECT_EQ(parsed["LevelDataHard"].get<std::vector<int32_t>>(), data.LevelDataHard);
  EXPECT_EQ(parsed["hints"], 4);
  EXPECT_EQ(parsed["pickups"], 2);
  // Each member starts a line of its own, indented by two spaces.
  EXPECT_NE(text.find("\n  \"hints\": 4"), std::string::npos) << text;
}

// The player's language: a member after the eight, written only once chosen, so a save without a choice has the
// bytes it always had and an older save reads as no choice.
TEST(SaveRecord, TheChosenLanguageIsAnOptionalLastMember) {
  CorvaleData plain = numbered(5);
  CorvaleData chosen = plain;
  chosen.Language = "zh_TW";
  const std::vector<uint8_t> plainBytes = encodeSave(plain), chosenBytes = encodeSave(chosen);
  ordered_json members = ordered_json::from_cbor(chosenBytes)["CorvaleData"];
  std::vector<std::string> names;
  for (const auto& item : members.items()) names.push_back(item.key());
  std::vector<std::string> want = kMemberNames;
  want.push_back("Language");
  EXPECT_EQ(names, want);
  // Without a choice the member is left out altogether, rather than written as an empty or null
  // value.
  EXPECT_EQ(ordered_json::from_cbor(plainBytes)["CorvaleData"].size(), kMemberNames.size());

  SaveDecodeResult older = decodeSave(plainBytes);
  ASSERT_TRUE(older.record);
  EXPECT_EQ(older.record->Language, std::nullopt);
  EXPECT_TRUE(older.notes.empty());
  SaveDecodeResult back = decodeSave(chosenBytes);
  ASSERT_TRUE(back.record);
  EXPECT_EQ(*back.record, chosen);
  EXPECT_TRUE(back.notes.empty());
  // The closing brace right after the value shows that Language also comes last in the JSON view.
  EXPECT_NE(saveRecordToJson(chosen).find("\n  \"Language\": \"zh_TW\"\n}"), std::string::npos);
  EXPECT_EQ(saveRecordToJson(plain).find("Language"), std::string::npos);

  // A value that names no version reads as no choice, with a note.
  for (const ordered_json& bad : {ordered_json("klingon"), ordered_json(3), ordered_json::array()}) {
    ordered_json top = ordered_json::from_cbor(plainBytes);
    // The plain record has no such member, so this adds one as the ninth. A text, a number and an
    // array cover a wrong value and two wrong types.
    top["CorvaleData"]["Language"] = bad;
    SaveDecodeResult r = decodeSave(ordered_json::to_cbor(top));
    ASSERT_TRUE(r.record) << bad.dump();
    EXPECT_EQ(r.record->Language, std::nullopt) << bad.dump();
    EXPECT_EQ(r.notes, std::vector<std::string>{"Language that names no version ignored"}) << bad.dump();
  }
}

TEST(SaveRecord, MergingKeepsTheLanguageThisInstanceChoseElseTheFiles) {
  // All three start without a language, so the first merge can get "de" only from the file. In the
  // second both sides have one and this instance's wins.
  CorvaleData base = defaultSaveData(), disk = base, mine = base;
  disk.Language = "de";
  EXPECT_EQ(mergeSaves(disk, base, mine).Language, "de") << "this instance chose nothing";
  mine.Language = "ko";
  EXPECT_EQ(mergeSaves(disk, base, mine).Language, "ko");
}

TEST(SaveRecord, SavePathAppendsTheFileName) {
  EXPECT_EQ(savePath("/data/app"), "/data/app/TrottawayData.data");
  EXPECT_EQ(savePath("rel"), "rel/TrottawayData.data");
}

TEST_F(SaveFolder, WrittenRecordLoadsBackAndLeavesOnlyTheSaveFile) {
  // A first save makes the second replace an existing file, which is the usual case in play; the
  // check of the folder then shows that neither left a temporary.
  ASSERT_TRUE(writeSaveFile(path, numbered(1)).ok);
  CorvaleData second = numbered(2);
  SaveWriteResult written = writeSaveFile(path, second);
  ASSERT_TRUE(written.ok) << written.error;
  SaveLoadResult loaded = loadSaveFile(path);
  ASSERT_EQ(loaded.status, SaveLoadStatus::Loaded) << loaded.reason;
  EXPECT_EQ(loaded.record, second);
  EXPECT_EQ(entries(), std::vector<std::string>{"TrottawayData.data"});
}

TEST_F(SaveFolder, MissingFileGivesDefaultsAndCreatesNothing) {
  // Loading must not write the defaults out: a missing file is a normal first start, reported
  // apart from Bad.
  SaveLoadResult loaded = loadSaveFile(path);
  EXPECT_EQ(loaded.status, SaveLoadStatus::NoFile);
  EXPECT_EQ(loaded.record, defaultSaveData());
  EXPECT_TRUE(entries().empty());
}

TEST_F(SaveFolder, WritingCreatesAMissingDataFolder) {
  // Two levels are missing here, so creating just the last folder would not be enough.
  std::string nested = savePath((dir / "a" / "b").string());
  SaveWriteResult written = writeSaveFile(nested, numbered(3));
  ASSERT_TRUE(written.ok) << written.error;
  EXPECT_EQ(loadSaveFile(nested).record, numbered(3));
}

// Temporaries of an interrupted save: ignored by the loader, and removed once old enough that no live writer
// can own them.
TEST_F(SaveFolder, LeftoverTemporaryFilesAreIgnoredAndStaleOnesRemoved) {
  // Age is judged by the modification time, so setting it back makes the files stale without
  // waiting.
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
  for (const char* suffix : {".tmp.abc123", ".tmp-Def456"}) {
    writeBytes(path + suffix, {0xA1, 0x6B, 'C'});  // torn temporaries of older and current builds
    fs::last_write_time(path + suffix, longAgo);
  }
  // Tidying happens even though there is no save to load, and a stale temporary is not taken as a
  // substitute for it.
  EXPECT_EQ(loadSaveFile(path).status, SaveLoadStatus::NoFile);
  EXPECT_TRUE(entries().empty());

  ASSERT_TRUE(writeSaveFile(path, numbered(5)).ok);
  // It holds a complete record with hints 3, so a loader that picked it up would be found out by
  // the comparison with numbered(5).
  writeBytes(path + ".tmp-XyZ789", cborOf(validMembers()));  // young: may belong to a writer still at work
  SaveLoadResult loaded = loadSaveFile(path);
  ASSERT_EQ(loaded.status, SaveLoadStatus::Loaded) << loaded.reason;
  EXPECT_EQ(loaded.record, numbered(5));
  EXPECT_EQ(entries(), (std::vector<std::string>{"TrottawayData.data", "TrottawayData.data.tmp-XyZ789"}));
}

// Many instances starting at once: each loads (which tidies temporaries) and saves, over and over. Every save
// must succeed and the file must always hold one whole record of one of them.
TEST_F(SaveFolder, InstancesSavingAtTheSameMomentNeverLoseASave) {
  constexpr int kWriters = 4;
  constexpr int kRounds = 150;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::alarm(120);
      // From here on the child works alone and reports through its exit status. It must leave by
      // _exit, or it would return into the test framework and run the fixture's destructors on a
      // folder the others still use.
      int failures = 0;
      for (int n = 0; n < kRounds; ++n) {
        SaveLoadResult loaded = loadSaveFile(path);
        // NoFile is no failure, because the first loads may run before any instance has saved.
        if (loaded.status == SaveLoadStatus::Bad ||
            (loaded.status == SaveLoadStatus::Loaded && !isNumbered(loaded.record)))
          ++failures;
        // Each writer has its own range, 1000 to 1149 for the first and 2000 to 2149 for the
        // second, so no two of them write equal records.
        if (!writeSaveFile(path, numbered((w + 1) * 1000 + n)).ok) ++failures;
      }
      ::_exit(failures == 0 ? 0 : 1);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    // Both conditions are needed: a child ended by a signal, such as the alarm of a blocked one,
    // has no exit status to trust.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer lost a save or read a bad one";
  }
  SaveLoadResult loaded = loadSaveFile(path);
  ASSERT_EQ(loaded.status, SaveLoadStatus::Loaded) << loaded.reason;
  EXPECT_TRUE(isNumbered(loaded.record));
  EXPECT_EQ(entries(), std::vector<std::string>{"TrottawayData.data"});
}

// Threads of one process saving at once get distinct temporaries too.
TEST_F(SaveFolder, ThreadsSavingAtOnceAllSucceed) {
  std::vector<std::thread> threads;
  // The counter is shared by the four threads and so must be atomic. Each thread takes its own
  // copy of t, as the loop variable changes while they run.
  std::atomic<int> failures{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int n = 0; n < 100; ++n)
        if (!writeSaveFile(path, numbered(t * 1000 + n)).ok) ++failures;
    });
  // All threads must be joined before the count and the file are looked at.
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_TRUE(isNumbered(loadSaveFile(path).record));
  EXPECT_EQ(entries(), std::vector<std::string>{"TrottawayData.data"});
}

struct BadFileCase {
  // The name labels failures; bytes is a function, so a case's content is built when the loop asks
  // for it.
  const char* name;
  std::function<std::vector<uint8_t>()> bytes;
};

std::vector<BadFileCase> badFileCases() {
  // Turns an edit into a generator of file bytes. Each call starts from a fresh valid record, so a
  // case is refused for its one change. The edit is captured by value, because the parameter is
  // gone by the time the generator runs.
  auto with = [](auto change) {
    return [change] {
      ordered_json members = validMembers();
      change(members);
      return cborOf(members);
    };
  };
  // The two int32 cases miss the range by one: 2147483648 and -2147483649. In the last case each
  // 0x81 opens an array of one element, so the input nests 200000 deep without ending and must be
  // refused without exhausting the stack.
  return {
      {"garbage bytes", [] { return std::vector<uint8_t>{0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x13, 0x37}; }},
      {"empty file", [] { return std::vector<uint8_t>{}; }},
      {"record cut short",
       [] {
         auto b = cborOf(validMembers());
         // Half the length cuts the record among its progress arrays, so the heads read so far
         // promise more than follows.
         b.resize(b.size() / 2);
         return b;
       }},
      {"JSON text instead of CBOR",
       [] {
         std::string t = ordered_json{{"CorvaleData", validMembers()}}.dump();
         return std::vector<uint8_t>(t.begin(), t.end());
       }},
      {"wrong class name", [] { return cborOf(validMembers(), "CorvaleDatum"); }},
      {"two top-level entries",
       [] {
         // The first entry is a good record; the file is refused for having a second beside it.
         return ordered_json::to_cbor(ordered_json{{"CorvaleData", validMembers()}, {"Other", 1}});
       }},
      {"members not a map",
       [] {
         return cborOf(ordered_json::array({1, 2, 3}));
       }},
      {"missing member", with([](ordered_json& m) { m.erase("pickups"); })},
      {"missing array", with([](ordered_json& m) { m.erase("LevelDataMedium"); })},
      {"array of 299", with([](ordered_json& m) { m["LevelDataEasy"].erase(299); })},
      {"array of 301", with([](ordered_json& m) { m["LevelDataExtreme"].push_back(-1); })},
      {"hints as text", with([](ordered_json& m) { m["hints"] = "3"; })},
      {"array as a number", with([](ordered_json& m) { m["LevelDataHard"] = 0; })},
      {"fraction in an array", with([](ordered_json& m) { m["LevelDataEntrance"][5] = 0.5; })},
      {"text in an array", with([](ordered_json& m) { m["LevelDataPractice"][0] = "0"; })},
      {"pickups above int32", with([](ordered_json& m) { m["pickups"] = int64_t{1} << 31; })},
      {"hints below int32", with([](ordered_json& m) { m["hints"] = -(int64_t{1} << 31) - 1; })},
      {"deeply nested arrays", [] { return std::vector<uint8_t>(200000, 0x81); }},
  };
}

TEST_F(SaveFolder, BadFilesAreMovedAsideUnchangedAndDefaultsGiven) {
  // The path's own special characters are escaped first, so that a dot in it matches only a dot.
  // After it come ".bad.", eight digits, a dash and six digits, then a dash and a number if there
  // is one.
  const std::regex badName(std::regex_replace(path, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                           R"(\.bad\.\d{8}-\d{6}(-\d+)?)");
  for (const auto& c : badFileCases()) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = c.bytes();
    writeBytes(path, bytes);
    // The decoder must refuse the bytes by itself, so the load below fails on content and not on
    // access to the file.
    EXPECT_FALSE(decodeSave(bytes).record);

    SaveLoadResult loaded = loadSaveFile(path);
    EXPECT_EQ(loaded.status, SaveLoadStatus::Bad);
    EXPECT_FALSE(loaded.reason.empty());
    // The reason has to fit one line, whatever the damaged file contained.
    EXPECT_EQ(loaded.reason.find('\n'), std::string::npos) << loaded.reason;
    EXPECT_EQ(loaded.record, defaultSaveData());
    EXPECT_TRUE(std::regex_match(loaded.movedTo, badName)) << loaded.movedTo;
    EXPECT_FALSE(fs::exists(path));
    // The moved file holds the same bytes, so nothing of a player's damaged save is lost.
    EXPECT_EQ(readBytes(loaded.movedTo), bytes);
    // Clearing it away starts the next case from an empty folder.
    fs::remove(loaded.movedTo);
  }
}

TEST_F(SaveFolder, SeveralBadFilesAreAllKept) {
  std::vector<std::string> moved;
  // These loads may fall in the same second, where a time stamp alone would repeat; each file
  // still needs a name of its own. 0xFF is a break with nothing to close, so none of them is a
  // record.
  for (uint8_t b : {0x01, 0x02, 0x03}) {
    writeBytes(path, {0xFF, b});
    SaveLoadResult loaded = loadSaveFile(path);
    ASSERT_EQ(loaded.status, SaveLoadStatus::Bad);
    moved.push_back(loaded.movedTo);
  }
  for (std::size_t i = 0; i < moved.size(); ++i)
    EXPECT_EQ(readBytes(moved[i]), (std::vector<uint8_t>{0xFF, static_cast<uint8_t>(i + 1)})) << moved[i];
  // Three entries are the three kept files; the save path itself is empty again after the last
  // load.
  EXPECT_EQ(entries().size(), 3u);
}

// Progress of a player some way into pack 3, written independently of the code under test.
ordered_json playedMembers() {
  ordered_json m = validMembers();
  // Levels 1 to 5 of the pack are completed (1) and level 6 is open (0); the rest stay at -1.
  for (int k = 0; k < 5; ++k) m["LevelDataEasy"][k] = 1;
  m["LevelDataEasy"][5] = 0;
  m["hints"] = 4;
  m["pickups"] = 321;
  return m;
}

// The same progress as playedMembers, as a record. The two must be changed together, because the
// tests below expect one to decode into the other.
CorvaleData playedRecord() {
  CorvaleData d = defaultSaveData();
  for (int k = 0; k < 5; ++k) d.LevelDataEasy[k] = 1;
  d.LevelDataEasy[5] = 0;
  d.hints = 4;
  d.pickups = 321;
  return d;
}

TEST_F(SaveFolder, WholeRecordsWithExtrasOrStrayValuesAreReadAndPutRight) {
  struct Case {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;
    std::function<void(CorvaleData&)> change;  // applied to playedRecord(): what the read must give
    // Part of the single note the decoder must give, not its full text.
    const char* note;
  };
  auto with = [](auto edit) {
    return [edit] {
      ordered_json m = playedMembers();
      edit(m);
      return cborOf(m);
    };
  };
  const Case cases[] = {
      {"one byte appended",
       [] {
         auto b = cborOf(playedMembers());
         // 0x00 is a complete CBOR item of its own, the number 0, so the extra byte is not a
         // broken piece of the record.
         b.push_back(0x00);
         return b;
       },
       [](CorvaleData&) {}, "bytes after the record"},
      {"the record twice",
       [] {
         auto b = cborOf(playedMembers());
         // The copy is needed because a vector must not be given a range of its own elements to
         // insert.
         auto c = b;
         b.insert(b.end(), c.begin(), c.end());
         return b;
       },
       [](CorvaleData&) {}, "bytes after the record"},
      {"an extra member", with([](ordered_json& m) { m["version"] = 2; }), [](CorvaleData&) {},
       "unknown member version"},
      {"progress beyond -1 and 1", with([](ordered_json& m) {
         // Stray progress is brought to the nearest allowed value, 2 to 1 and -5 to -1. Both
         // corrections are counted in one note.
         m["LevelDataHard"][3] = 2;
         m["LevelDataHard"][4] = -5;
       }),
       [](CorvaleData& d) {
         d.LevelDataHard[3] = 1;
         d.LevelDataHard[4] = -1;
       },
       "2 progress values"},
      {"negative hints", with([](ordered_json& m) { m["hints"] = -4; }), [](CorvaleData& d) { d.hints = 0; },
       "hints -4 read as 0"},
      {"negative pickups", with([](ordered_json& m) { m["pickups"] = -9; }), [](CorvaleData& d) { d.pickups = 0; },
       "pickups -9 read as 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CorvaleData want = playedRecord();
    c.change(want);
    const std::vector<uint8_t> bytes = c.bytes();
    SaveDecodeResult decoded = decodeSave(bytes);
    ASSERT_TRUE(decoded.record) << decoded.error;
    EXPECT_EQ(*decoded.record, want);
    // One fault gives one note, so an edit that upset something else as well would show here.
    ASSERT_EQ(decoded.notes.size(), 1u);
    EXPECT_NE(decoded.notes[0].find(c.note), std::string::npos) << decoded.notes[0];

    writeBytes(path, bytes);
    SaveLoadResult loaded = loadSaveFile(path);
    EXPECT_EQ(loaded.status, SaveLoadStatus::Loaded) << loaded.reason;
    EXPECT_EQ(loaded.record, want);
    // The load hands on the decoder's notes unchanged, so a caller can report what was corrected.
    EXPECT_EQ(loaded.notes, decoded.notes);
    EXPECT_EQ(readBytes(path), bytes);  // read, not moved aside
  }
  // A clean record has nothing to put right.
  EXPECT_TRUE(decodeSave(cborOf(playedMembers())).notes.empty());
}

TEST_F(SaveFolder, TheBackupFollowsOnlyASaveThatReadsBack) {
  // The path is spelled out here instead of taken from backupPath, so that a change of the name is
  // noticed.
  const std::string backup = dir.string() + "/TrottawayData.data.backup";
  EXPECT_EQ(backupPath(dir.string()), backup);
  EXPECT_EQ(readBackup(backup).status, SaveLoadStatus::NoFile);

  ASSERT_TRUE(writeSaveFile(path, numbered(5)).ok);
  // The third argument is the record just saved. The backup is replaced only when the save file
  // reads back equal to it.
  ASSERT_TRUE(refreshBackup(path, backup, numbered(5)).ok);
  EXPECT_EQ(readBytes(backup), readBytes(path));
  SaveLoadResult read = readBackup(backup);
  ASSERT_EQ(read.status, SaveLoadStatus::Loaded);
  EXPECT_EQ(read.record, numbered(5));

  // A save file that does not hold what was just saved leaves the backup as it was.
  writeBytes(path, {0xDE, 0xAD});
  EXPECT_FALSE(refreshBackup(path, backup, numbered(6)).ok);
  ASSERT_TRUE(writeSaveFile(path, numbered(7)).ok);
  // This file is sound but holds record 7 instead of 6, so being readable is not enough to refresh
  // the backup.
  EXPECT_FALSE(refreshBackup(path, backup, numbered(6)).ok);
  EXPECT_EQ(readBackup(backup).record, numbered(5));

  // A damaged backup is reported, never moved or changed.
  writeBytes(backup, {0x01, 0x02});
  SaveLoadResult bad = readBackup(backup);
  EXPECT_EQ(bad.status, SaveLoadStatus::Bad);
  EXPECT_FALSE(bad.reason.empty());
  // A save path would have been emptied by the move aside; the damaged backup keeps its two bytes
  // in place.
  EXPECT_EQ(readBytes(backup), (std::vector<uint8_t>{0x01, 0x02}));
}

TEST_F(SaveFolder, SaveThatIsNotAFileIsMovedAsideWithoutBeingRead) {
  for (const auto& c : tw::test::specialFileCases(false)) {
    SCOPED_TRACE(c.found);
    c.make(path);
    // The load runs under a time limit, since opening something like a FIFO can wait forever and
    // would hang the whole test run.
    EXPECT_TRUE(tw::test::finishesInTime([&] {
      SaveLoadResult loaded = loadSaveFile(path);
      // symlink_status looks at the entry itself and does not follow links. A dangling link
      // therefore counts as present, and the check sees whether it was really moved.
      return loaded.status == SaveLoadStatus::Bad && loaded.reason.find(c.found) != std::string::npos &&
             !fs::exists(fs::symlink_status(path)) && fs::exists(fs::symlink_status(loaded.movedTo));
    })) << "blocked, or not moved aside naming "
        << c.found;
    // The whole folder is renewed, since the entry moved aside may be of a kind that upsets the
    // next case.
    fs::remove_all(dir);
    fs::create_directory(dir);
  }
}

TEST_F(SaveFolder, ShowGivesTheJsonOrOneLineNamingWhatItFound) {
  ASSERT_TRUE(writeSaveFile(path, numbered(8)).ok);
  SaveShowResult shown = showSaveFile(path);
  ASSERT_TRUE(shown.json) << shown.error;
  EXPECT_EQ(*shown.json, saveRecordToJson(numbered(8)));

  struct Case {
    const char* name;
    std::function<void()> prepare;
    // Text the error must contain, besides the path.
    const char* found;
  };
  // The cases go from nothing there, through things that are no file, to files with wrong content.
  // The last is one byte over the size limit, the smallest file that must be refused for its size.
  const std::vector<Case> cases = {
      {"no file", [] {}, "no save file"},
      {"directory", [&] { fs::create_directory(path); }, "a directory"},
      {"FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "a FIFO"},
      {"garbage",
       [&] {
         writeBytes(path, {0xDE, 0xAD});
       },
       "not a save record: not a CBOR record"},
      {"wrong shape", [&] { writeBytes(path, cborOf(validMembers(), "Other")); }, "not a save record: record class"},
      {"larger than the cap", [&] { writeBytes(path, std::vector<uint8_t>(kMaxSaveFileBytes + 1, 0)); }, "too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier case may have left a folder or a FIFO here, so the path is cleared whatever it
    // is.
    fs::remove_all(path);
    c.prepare();
    // Taken after prepare, so that it includes what the case put there; showing must not move,
    // tidy or create anything, unlike loading.
    const std::vector<std::string> before = entries();
    EXPECT_TRUE(tw::test::finishesInTime([&] {
      SaveShowResult r = showSaveFile(path);
      bool named = !r.json && r.error.find(c.found) != std::string::npos && r.error.find(path) != std::string::npos &&
                   r.error.find('\n') == std::string::npos;
      // The check outside sees just true or false, so the actual text is printed here.
      if (!named) std::fprintf(stderr, "error was: %s\n", r.error.c_str());
      return named;
    })) << "blocked, or the error does not name the path and "
        << c.found;
    EXPECT_EQ(entries(), before) << "show changed the folder";
  }
}

TEST_F(SaveFolder, UnreadableSaveIsMovedAside) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  ASSERT_TRUE(writeSaveFile(path, numbered(1)).ok);
  // Moving a file aside takes permission on its folder, not on the file, so an unreadable save can
  // still be renamed.
  fs::permissions(path, fs::perms::none);
  SaveLoadResult loaded = loadSaveFile(path);
  EXPECT_EQ(loaded.status, SaveLoadStatus::Bad);
  EXPECT_TRUE(fs::exists(loaded.movedTo)) << loaded.reason;
}

TEST_F(SaveFolder, UnwritablePlacesGiveAnErrorAndKeepTheOldSave) {
  struct Case {
    const char* name;
    // Permission bits do not hold root back, so such a case would succeed and is skipped for root.
    bool rootWritesAnyway;
    std::function<std::string()> prepare;  // returns the save path to write
  };
  const std::vector<Case> cases = {
      {"folder is a file", false,
       [&] {
         // A plain file stands where the folder should be, so neither the folder nor a temporary
         // in it can be created.
         writeBytes(dir / "plain", {1});
         return savePath((dir / "plain").string());
       }},
      {"save path is a folder", false,
       [&] {
         // The folder exists and can be written, so a temporary may get as far as being made; a
         // file cannot be renamed over a folder, and the temporary must then be cleaned up.
         fs::create_directories(dir / "d" / "TrottawayData.data");
         return savePath((dir / "d").string());
       }},
      {"folder has no write permission", true,
       [&] {
         fs::create_directory(dir / "ro");
         std::string p = savePath((dir / "ro").string());
         // The old save must be written before the permission is taken away; it is the one that
         // has to survive.
         writeSaveFile(p, numbered(9));
         // Reading and entering stay allowed, so the test can still list the folder and compare
         // the old save.
         fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
         return p;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.rootWritesAnyway && ::geteuid() == 0) continue;
    std::string target = c.prepare();
    // Empty for the first two cases, whose target is no regular file; the comparison after the
    // failed write says most in the third.
    std::vector<uint8_t> before = readBytes(target);
    SaveWriteResult written = writeSaveFile(target, numbered(10));
    EXPECT_FALSE(written.ok);
    EXPECT_FALSE(written.error.empty());
    EXPECT_EQ(written.error.find('\n'), std::string::npos) << written.error;
    EXPECT_EQ(readBytes(target), before);
    // With an error code the iterator comes out empty instead of throwing, which matters where the
    // parent is a plain file.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(target).parent_path(), ec))
      EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
  }
}

// A child saves new records without pause; the parent kills it at random moments. Every round the
// file must still load as one whole record, never a mix of two, and never as a bad file.
TEST_F(SaveFolder, KillingASaveAtAnyMomentLeavesAGoodSave) {
  // There must be a good save before the first kill, or a round cut short before any write
  // finished would find no file.
  ASSERT_TRUE(writeSaveFile(path, numbered(0)).ok);
  std::mt19937 rng(99);
  // Delays up to 30 milliseconds spread the kills over different stages of a save.
  std::uniform_int_distribution<int> delayMicros(0, 30000);
  int roundsWithNewRecord = 0;
  int32_t lastHints = 0;
  for (int round = 0; round < 30; ++round) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::alarm(60);  // never outlive a parent that failed to kill us
      // The loop has no end, so the child never returns into the test framework. Each round starts
      // at its own number, 100000 for round 0 and 200000 for round 1, which makes a new record
      // recognisable by its hints.
      for (int32_t n = (round + 1) * 100000;; ++n) writeSaveFile(path, numbered(n));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
    ::kill(child, SIGKILL);
    // Waiting makes sure the child is gone before the file is read, so no write can still be under
    // way, and collects its exit state.
    int status = 0;
    ::waitpid(child, &status, 0);

    SaveLoadResult loaded = loadSaveFile(path);
    ASSERT_EQ(loaded.status, SaveLoadStatus::Loaded) << "round " << round << ": " << loaded.reason;
    ASSERT_TRUE(isNumbered(loaded.record)) << "round " << round << ": a mixed record, hints " << loaded.record.hints;
    // A round killed before its first save finished keeps the old hints and is not counted; that
    // is allowed, as long as some round gets further.
    if (loaded.record.hints != lastHints) ++roundsWithNewRecord;
    lastHints = loaded.record.hints;
  }
  EXPECT_GT(roundsWithNewRecord, 0) << "no save finished in any round; the test proved nothing";
  // A killed writer may leave its temporary behind; once stale, the next load removes it.
  for (const std::string& name : entries())
    if (name != "TrottawayData.data")
      fs::last_write_time(dir / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
  EXPECT_EQ(loadSaveFile(path).status, SaveLoadStatus::Loaded);
  EXPECT_EQ(entries(), std::vector<std::string>{"TrottawayData.data"});
}

// Two instances on one save: what the merge keeps of each, for progress and for the two counters.
TEST(SaveRecord, MergingKeepsEveryLevelEitherReachedAndEveryCountEitherChanged) {
  // The base is what this instance last had in common with the file. The merge needs it to tell a
  // change from an old value.
  const CorvaleData base = defaultSaveData();
  CorvaleData disk = base, mine = base;
  disk.LevelDataPractice[0] = 1;  // the other instance completed Practice 1 and opened 2
  disk.LevelDataPractice[1] = 0;
  disk.hints = base.hints - 1;  // and spent a hint
  disk.pickups = base.pickups + 20;
  mine.LevelDataEntrance[0] = 1;  // this one completed Entrance 1
  mine.LevelDataEntrance[1] = 0;
  // For progress the further value wins: the file's 0 beats this instance's -1, so the level stays
  // open.
  mine.LevelDataPractice[1] = -1;  // and never saw Practice 2 open
  mine.hints = base.hints + 2;     // earned two
  mine.pickups = base.pickups + 5;

  const CorvaleData merged = mergeSaves(disk, base, mine);
  EXPECT_EQ(merged.LevelDataPractice[0], 1);
  EXPECT_EQ(merged.LevelDataPractice[1], 0);
  EXPECT_EQ(merged.LevelDataPractice[2], -1);
  EXPECT_EQ(merged.LevelDataEntrance[0], 1);
  EXPECT_EQ(merged.LevelDataEntrance[1], 0);
  // Counts add both changes to the base: 3 hints, one spent by the other and two earned here, give
  // 2 + 5 - 3 = 4. Pickups give 20 + 5 - 0 = 25.
  EXPECT_EQ(merged.hints, base.hints + 1);
  EXPECT_EQ(merged.pickups, base.pickups + 25);

  // Nothing saved meanwhile: the merge is this instance's record.
  EXPECT_EQ(mergeSaves(base, base, mine), mine);
}

TEST(SaveRecord, MergedCountsStayWithinZeroAndTheInt32Limit) {
  struct Case {
    int32_t disk, base, mine, want;
  };
  const int32_t top = std::numeric_limits<int32_t>::max();
  // The result is disk + mine - base, held within the limits. 0 + 0 - 3 and 1 + 0 - 3 become 0,
  // and the maximum plus 5 stays the maximum. In the fourth case the sum passes the int32 range
  // halfway although the result, the maximum less one, fits. The last has an unchanged file and
  // gives 9.
  const Case cases[] = {{0, 3, 0, 0}, {1, 3, 0, 0}, {top, 0, 5, top}, {top - 1, top, top, top - 1}, {4, 4, 9, 9}};
  for (const Case& c : cases) {
    // All three start equal, so the merged counts depend on nothing but the numbers of the case.
    CorvaleData disk = defaultSaveData(), base = disk, mine = disk;
    disk.hints = c.disk, base.hints = c.base, mine.hints = c.mine;
    disk.pickups = c.disk, base.pickups = c.base, mine.pickups = c.mine;
    const CorvaleData merged = mergeSaves(disk, base, mine);
    EXPECT_EQ(merged.hints, c.want) << c.disk << " " << c.base << " " << c.mine;
    EXPECT_EQ(merged.pickups, c.want) << c.disk << " " << c.base << " " << c.mine;
  }
}

}  // namespace

namespace {

// The members' names of a record as stored, in order.
std::vector<std::string> storedNames(const CorvaleData& data) {
  std::vector<std::string> names;
  // Goes through the encoded bytes and a general parser, so an optional member that was left out
  // is missing from the list.
  const ordered_json members = ordered_json::from_cbor(encodeSave(data))["CorvaleData"];
  for (const auto& item : members.items()) names.push_back(item.key());
  return names;
}

}  // namespace

// The completed days and endless counts are optional last members: absent when there is nothing to keep, so
// older saves and saves without them keep their bytes, and read back as written when present.
TEST(SaveRecord, DaysAndEndlessCountsAreOptionalLastMembers) {
  const CorvaleData plain = numbered(4);
  CorvaleData played = plain;
  played.Language = "fr";
  // A day is one number, year, month and day written together, so numeric order is also date
  // order; the list crosses a year's end in ascending order.
  played.DailyDone = {20261231, 20270101, 20270104};
  // One count for each of the six packs, in pack order.
  played.EndlessDone = {3, 0, 0, 0, 0, 1};
  std::vector<std::string> want = kMemberNames;
  // The order among the optional members is fixed too: Language, then days, then endless counts.
  want.insert(want.end(), {"Language", "DailyDone", "EndlessDone"});
  EXPECT_EQ(storedNames(played), want);
  EXPECT_EQ(storedNames(plain), kMemberNames);
  CorvaleData zeros = plain;
  // Six zeros mean the same as an empty list and are not stored, so this record would read back
  // with EndlessDone empty.
  zeros.EndlessDone = {0, 0, 0, 0, 0, 0};
  EXPECT_EQ(encodeSave(zeros), encodeSave(plain)) << "no endless level completed: nothing stored";

  const SaveDecodeResult back = decodeSave(encodeSave(played));
  ASSERT_TRUE(back.record);
  EXPECT_EQ(*back.record, played);
  EXPECT_TRUE(back.notes.empty());
  const SaveDecodeResult older = decodeSave(encodeSave(plain));
  ASSERT_TRUE(older.record);
  EXPECT_TRUE(older.record->DailyDone.empty());
  EXPECT_TRUE(older.record->EndlessDone.empty());
  // Number lists stay on one line in the JSON view, without spaces between the values.
  EXPECT_NE(saveRecordToJson(played).find(
                "\"DailyDone\": [20261231,20270101,20270104],\n  \"EndlessDone\": [3,0,0,0,0,1]"),
            std::string::npos)
      << saveRecordToJson(played);
}

// Stray values of the new members lose nothing else: dates that are no date go, the rest is sorted; a count
// list of another shape reads as none; each with a note.
TEST(SaveRecord, StrayDaysAndCountsArePassedOverWithANote) {
  struct Case {
    const char* member;
    ordered_json value;
    // What the read must give for each member; the one a case does not touch stays empty.
    std::vector<int32_t> days, counts;
    std::string note;
  };
  // In the first case 30 February, -5 and "x" are dropped and counted as three; the repeated date
  // is merged into one without being counted. In the last case the shape is right, so the -2 alone
  // reads as 0, and no note is given.
  const Case cases[] = {
      {"DailyDone",
       {20270104, 20270230, 20261231, -5, "x", 20270104},
       {20261231, 20270104},
       {},
       "3 DailyDone values that are no date ignored"},
      {"DailyDone", "20270104", {}, {}, "DailyDone that is not an array ignored"},
      {"EndlessDone", {1, 2, 3}, {}, {}, "EndlessDone that is not 6 counts ignored"},
      {"EndlessDone", {1, 2, 3, 4, 5, "6"}, {}, {}, "EndlessDone that is not 6 counts ignored"},
      {"EndlessDone", {1, -2, 0, 0, 0, 9}, {}, {1, 0, 0, 0, 0, 9}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " " + c.value.dump());
    // Starts from a good record without the optional members, so the stray one is all that
    // differs.
    ordered_json top = ordered_json::from_cbor(encodeSave(numbered(2)));
    top["CorvaleData"][c.member] = c.value;
    const SaveDecodeResult r = decodeSave(ordered_json::to_cbor(top));
    ASSERT_TRUE(r.record) << r.error;
    // The rest of the record must survive a bad optional member, whereas a missing or misshapen
    // member of the first eight refuses the whole file.
    EXPECT_EQ(r.record->hints, 2);
    EXPECT_EQ(r.record->DailyDone, c.days);
    EXPECT_EQ(r.record->EndlessDone, c.counts);
    // An empty note in the case means that no note at all is expected.
    EXPECT_EQ(r.notes, c.note.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.note});
  }
}

// Two instances (or tabs) each completing days and endless levels: the merge keeps every day either completed
// and the larger endless count of each pack.
TEST(SaveRecord, MergingKeepsEveryDayEitherCompletedAndTheLargerEndlessCounts) {
  CorvaleData base = defaultSaveData();
  base.DailyDone = {20270101};
  CorvaleData disk = base, mine = base;
  disk.DailyDone = {20270101, 20270103};
  disk.EndlessDone = {2, 0, 0, 0, 0, 5};
  mine.DailyDone = {20270101, 20270102, 20270103};
  mine.EndlessDone = {4, 0, 1, 0, 0, 0};
  const CorvaleData merged = mergeSaves(disk, base, mine);
  // Days are joined as a set: those on both sides appear once, and the result stays sorted.
  EXPECT_EQ(merged.DailyDone, (std::vector<int32_t>{20270101, 20270102, 20270103}));
  // Each pack takes the larger count, 4 over 2 for the first and 5 over 0 for the last. Unlike
  // hints and pickups, the two changes are not added.
  EXPECT_EQ(merged.EndlessDone, (std::vector<int32_t>{4, 0, 1, 0, 0, 5}));
  CorvaleData fresh = base;
  // One side's list is empty rather than six zeros; the merge must treat the missing counts as
  // zero and keep the other side's, in both directions.
  EXPECT_EQ(mergeSaves(disk, base, fresh).EndlessDone, disk.EndlessDone) << "this instance completed none";
  EXPECT_EQ(mergeSaves(base, base, mine).EndlessDone, mine.EndlessDone) << "the file holds none";
}
