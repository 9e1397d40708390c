// The batch road converters' scenes.
#include "tools/road/auto_transfer_control.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "settings/settings.h"
#include "rules/basics.h"
#include "rules/files.h"
#include "rules/road_runs.h"
#include "rules/road_records.h"
#include "rules/text_lines.h"

namespace tw::road {

namespace {

// The last six-line record of a batch output file: header, layout, answer, solution, raw path (the empty
// line dropped).
std::vector<std::string> lastRecordLines(const std::string& text) {
  const std::vector<std::string_view> lines = textLines(text, {.keepCarriageReturns = true});
  if (lines.size() < 6) return {};
  // Copies the views into strings, so the result no longer depends on `text`. Of ten lines, those
  // at index 4 to 8 are returned.
  return {lines.end() - 6, lines.end() - 1};
}

RunSinks sinksOf(Engine& e) {
  // The log callback refers to the engine, which must outlive the run that uses these sinks.
  return {e.dataPath, [&e](const std::string& line) { e.log.write(line); }};
}

}  // namespace

void BatchConverterControl::Next() {
  // PipeLevel stops at the maximum, but the converter scene is opened either way.
  if (Settings* s = Settings::control.get(); s && s->PipeLevel < Settings::kMaxPipeLevel) ++s->PipeLevel;
  engine().loadScene("TransferRawToLevel");
}

void BatchConverterControl::runBatch(Stepper& run) {
  // One press runs the whole batch before the next frame, as a designer's batch button does.
  runToEnd(run);
  const RunReport& report = run.report();
  const std::string files = std::to_string(report.files.size()) + (report.files.size() == 1 ? " file" : " files");
  // A failed run may have written files before it stopped, so the summary gives both the count and
  // the error; with no files it is the error alone.
  if (run.state() == StepResult::Failed) {
    lastRunSummary = report.files.empty() ? report.error
                                          : "Stopped after " + std::to_string(report.written) + " levels written to " +
                                                files + ": " + report.error;
  } else {
    lastRunSummary = "Done!! " + std::to_string(report.written) + " levels written to " + files;
    if (!report.problems.empty())
      lastRunSummary += ", " + std::to_string(report.problems.size()) + " skipped (see the log)";
  }
  // Done after a failure too, as long as some file was written, so the board buttons still get a
  // level.
  if (!report.files.empty()) takeLastRecord(report.files.back());
  if (UIText* t = message) t->text = lastRunSummary;
}

void BatchConverterControl::takeLastRecord(const std::string& file) {
  ReadResult read = readWholeFile(engine().dataPath + "/" + file);
  if (!read.text) return;
  auto rec = lastRecordLines(*read.text);
  // On any early return the fields keep the level they held before.
  if (rec.size() != 5) return;
  LevelHeader header = parseLevelHeader(rec[0]);
  // An unreadable header only costs the move count, which becomes 0; the other lines are still
  // taken.
  moveCount = header.ok ? header.moves : 0;
  LevelData = OriginalLevelData = rec[1];
  AnswerData = rec[2];
  SliderLevelSolution = rec[3];
  CurrentLevelData = rec[4];
  // The layout has one character per cell of a square board, so 36 characters give 6.
  Dimension = static_cast<int>(std::sqrt(static_cast<double>(LevelData.size())));
  showMoveCount();
}

void AutoTransferRawToLevel::Go() {
  Convert6x6Options options;
  options.seed = engine().random.seed();
  // hardware_concurrency() may return 0 when the count is unknown, hence the minimum of one
  // thread.
  options.threads = threads > 0 ? threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  Convert6x6Run run(engineResources(engine()), options, sinksOf(engine()));
  runBatch(run);
}

void AutoTransferRawToLevel_ChangeFixed::Go() {
  Convert4x4Run run(engineResources(engine()), engine().random.seed(), sinksOf(engine()));
  runBatch(run);
}

void AutoTransferRawToLevel_ChangeFixed::CreateLevel() {
  // Set before the base class builds the board, replacing whatever size the last record left.
  Dimension = 4;
  RoadBoardControl::CreateLevel();
}

}  // namespace tw::road
