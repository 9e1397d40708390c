// The save record CorvaleData: defaults, its CBOR form, and crash-safe writing and loading of the save file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/basics.h"
#include "rules/files.h"

// Progress arrays hold one value per level: -1 locked, 0 open, 1 completed.
using tw::kLevelsPerPack;
using tw::kPackCount;

// Members in the order they are stored; the names are stable ids in the save file.
struct CorvaleData {
  std::vector<int32_t> LevelDataPractice;
  std::vector<int32_t> LevelDataEntrance;
  std::vector<int32_t> LevelDataEasy;
  std::vector<int32_t> LevelDataMedium;
  std::vector<int32_t> LevelDataHard;
  std::vector<int32_t> LevelDataExtreme;
  int32_t hints = 0;
  int32_t pickups = 0;
  // The language the player chose, as the locale name of its version ("ja", "zh_TW"); none in saves from before
  // the choice existed, and none until the player chooses. Stored after the other members, only when set.
  std::optional<std::string> Language;
  // The dates whose level of the day was completed, as numbers (20270104), ascending, each once. Stored after
  // the members above only when not empty; absent in older saves.
  std::vector<int32_t> DailyDone;
  // Per pack (Practice first): how many of its endless levels, 301 on, were completed. Empty, or kPackCount
  // counts; stored last, only when a count is above 0; absent in older saves.
  std::vector<int32_t> EndlessDone;

  bool operator==(const CorvaleData&) const = default;
};

// Every pack with level 1 open and the rest locked, 3 hints, 0 pickups.
CorvaleData defaultSaveData();

// Progress array of pack 1 (Practice) to 6 (Extreme); nullptr for any other number.
std::vector<int32_t>* progressOf(CorvaleData& data, int pack);
const std::vector<int32_t>* progressOf(const CorvaleData& data, int pack);

// CBOR map {"CorvaleData": {the eight members in order, then Language, DailyDone and EndlessDone when set}}.
std::vector<uint8_t> encodeSave(const CorvaleData& data);

// Either the record or why the bytes are not one (another shape, missing members, types, array length).
// A whole record is read even when it carries members it does not know or bytes after it; values out of range
// are brought into range (progress to -1 .. 1, counts to 0 and above). Notes says what was put right.
struct SaveDecodeResult {
  std::optional<CorvaleData> record;
  std::string error;               // empty when record is set
  std::vector<std::string> notes;  // with a record: what was ignored or brought into range, one phrase each
};
SaveDecodeResult decodeSave(const std::vector<uint8_t>& bytes);

// dataDir + "/TrottawayData.data".
std::string savePath(const std::string& dataDir);
// dataDir + "/TrottawayData.data.backup": the last save that was written and read back whole.
std::string backupPath(const std::string& dataDir);

// A valid record is under 10 KiB; a save file larger than this is not one and is never read whole.
inline constexpr std::size_t kMaxSaveFileBytes = 1 << 20;

struct SaveWriteResult {
  bool ok = false;
  std::string error;  // one line when !ok
};
// Writes a temporary file beside path, syncs it, renames it over path and syncs the folder, so the
// previous save survives a crash or a full disk, and two instances saving at once each leave a whole record.
// Creates the folder when it is missing.
SaveWriteResult writeSaveFile(const std::string& path, const CorvaleData& data,
                              tw::Durability durability = tw::Durability::Synced);

enum class SaveLoadStatus { NoFile, Loaded, Bad };
struct SaveLoadResult {
  SaveLoadStatus status = SaveLoadStatus::NoFile;
  CorvaleData record;              // the file's record when Loaded, defaults otherwise
  std::string movedTo;             // Bad: where the file now is; empty if it could not be moved (reason says why)
  std::string reason;              // Bad: one line on what is wrong with the file
  std::vector<std::string> notes;  // Loaded: what the reading put right (see SaveDecodeResult)
};
// Reads the save file, never opening anything but a regular file. A file that cannot be read or holds no valid
// record (a folder, a FIFO, bad bytes) is renamed to path + ".bad." + local time (YYYYMMDD-HHMMSS, "-N" added if
// taken), never deleted. Temporary files of a save interrupted long ago are removed; a live writer's never.
SaveLoadResult loadSaveFile(const std::string& path);

// After a save: reads `path` back and, when it holds exactly `data`, replaces `backup` with the same bytes
// atomically, without syncing them to disk. Not ok (and the backup untouched) when the read-back differs or a
// write fails.
SaveWriteResult refreshBackup(const std::string& path, const std::string& backup, const CorvaleData& data);

// Reads a save or backup file without moving or changing anything: Loaded with its record, NoFile, or Bad with
// the reason. readBackup also removes temporaries of writes interrupted long ago; peekSaveFile does not.
SaveLoadResult readBackup(const std::string& backup);
SaveLoadResult peekSaveFile(const std::string& path);

// Moves a file that holds no record aside as loadSaveFile does (path + ".bad." + time); the new path, or empty
// with `error` set.
std::string moveSaveAside(const std::string& path, std::string& error);

// Removes the temporaries that interrupted writes of `path` left long ago (a live writer's never).
void removeStaleSaveTemporaries(const std::string& path);

// The record to write when this instance changed `mine` from `base` (what it last read or wrote) and the file
// now holds `disk`, perhaps saved by another instance meanwhile: each level as far as either got (locked, open,
// completed), hints and pickups the file's count plus what this instance spent or earned since `base`, the
// language this instance chose since `base`, else the file's, the days completed in either, and per pack the
// larger count of endless levels completed.
CorvaleData mergeSaves(const CorvaleData& disk, const CorvaleData& base, const CorvaleData& mine);

// What `save show` prints: the record as saveRecordToJson gives it, or one line naming the path and what was
// found there (no save file, a directory, a FIFO, too large, or not a save record and why). Changes nothing.
struct SaveShowResult {
  std::optional<std::string> json;
  std::string error;  // set when json is not
};
SaveShowResult showSaveFile(const std::string& path);

// The members in order as JSON (Language, DailyDone and EndlessDone only when set), 2-space indent, each array on one line.
std::string saveRecordToJson(const CorvaleData& data);
