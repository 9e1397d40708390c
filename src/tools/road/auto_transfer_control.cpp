// The batch road converters' scenes.
#include "tools/road/auto_transfer_control.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "settings/settings.h"
#include "tools/road/records.h"

namespace tw::road {

namespace {

// The last six-line record of a batch output text: header, layout, answer, solution, raw path, empty.
std::vector<std::string> lastRecordLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    auto nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  if (lines.size() < 6) return {};
  return {lines.end() - 6, lines.end() - 1};
}

}  // namespace

void BatchConverterControl::Next() {
  if (Settings* s = Settings::control.get(); s && s->PipeLevel < Settings::kMaxPipeLevel) ++s->PipeLevel;
  engine().loadScene("TransferRawToLevel");
}

void BatchConverterControl::finishRun(const BatchOutput& out, const std::string& files) {
  if (!out.error.empty()) {
    engine().log.write(out.error);
    lastRunSummary = out.error;
  } else {
    std::string failure = writeBatchOutput(engine(), out.files, out.log);
    lastRunSummary = !failure.empty() ? failure
                                      : "Done!! " + std::to_string(out.levels) + " levels written to " + files +
                                            (out.problems.empty() ? "" : ", " + std::to_string(out.problems.size()) +
                                                                             " skipped (see the log)");
    if (!out.files.empty()) {
      auto rec = lastRecordLines(out.files.back().text);
      if (rec.size() == 5) {
        LevelHeader header = parseLevelHeader(rec[0]);
        moveCount = header.ok ? header.moves : 0;
        LevelData = OriginalLevelData = rec[1];
        AnswerData = rec[2];
        SliderLevelSolution = rec[3];
        CurrentLevelData = rec[4];
        Dimension = static_cast<int>(std::sqrt(static_cast<double>(LevelData.size())));
        showMoveCount();
      }
    }
  }
  if (UIText* t = message) t->text = lastRunSummary;
}

void AutoTransferRawToLevel::Go() {
  Convert6x6Options options;
  options.seed = engine().random.seed();
  options.threads = threads > 0 ? threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  finishRun(runConvert6x6(engineResources(engine()), options), "Levels_6x6_S*.txt");
}

void AutoTransferRawToLevel_ChangeFixed::Go() {
  Random random(engine().random.seed());
  finishRun(runConvert4x4(engineResources(engine()), random), std::string(kConvert4x4File));
}

void AutoTransferRawToLevel_ChangeFixed::CreateLevel() {
  Dimension = 4;
  RoadBoardControl::CreateLevel();
}

}  // namespace tw::road
