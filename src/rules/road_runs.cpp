// The road batch runs with their appends, log lines and progress.
#include "rules/road_runs.h"

#include <algorithm>
#include <array>

#include "rules/files.h"
#include "rules/road_records.h"

namespace tw::road {

namespace {

void logLine(const RunSinks& sinks, const std::string& line) {
  if (sinks.log) sinks.log(line);
}

void logAll(const RunSinks& sinks, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) logLine(sinks, line);
}

int lineCount(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

// The run's appends, then its log lines.
RunReport finish(BatchOutput out, const RunSinks& sinks, int linesPerRecord) {
  RunReport report = appendToDataDir(out.files, sinks.dataDir);
  report.problems = std::move(out.problems);
  if (!report.error.empty()) return report;
  logAll(sinks, out.log);
  report.written = 0;
  for (const FileAppend& file : out.files) report.written += lineCount(file.text) / linesPerRecord;
  return report;
}

}  // namespace

RunReport appendToDataDir(const std::vector<FileAppend>& files, const std::string& dataDir) {
  RunReport report;
  for (const FileAppend& file : files) {
    if (file.text.empty()) continue;
    // The text is whole lines; handed over as one piece without its last line break, which the append adds.
    const std::array<std::string, 1> lines{file.text.back() == '\n' ? file.text.substr(0, file.text.size() - 1)
                                                                    : file.text};
    const FileResult result = appendLines(dataDir + "/" + file.name, lines);
    if (!result) {
      report.error = result.error;
      return report;
    }
    report.files.push_back(file.name);
    report.written += lineCount(file.text) + (file.text.back() == '\n' ? 0 : 1);
  }
  return report;
}

RunReport generateRawRun(int n, const RunSinks& sinks, int maxRoads) {
  RunReport report;
  const int total = n * n;
  for (int j = 0; j < total; ++j) {
    logLine(sinks, startPointLogLine(n, j));
    const FileAppend file{rawPathFileName(n, j), rawPathsFrom(n, j, maxRoads)};
    RunReport one = appendToDataDir({file}, sinks.dataDir);
    if (!one.error.empty()) {
      report.error = one.error;
      return report;
    }
    report.files.push_back(file.name);
    report.written += one.written;
    if (sinks.progress) sinks.progress(j + 1, total);
  }
  logLine(sinks, "Done");
  return report;
}

RunReport pipelineRawRun(int n, const RunSinks& sinks, int maxRoads) {
  const int total = n * n;
  std::vector<std::vector<std::string_view>> roads(total);
  std::vector<std::string> texts(total);
  std::size_t most = 0;
  for (int j = 0; j < total; ++j) {
    logLine(sinks, startPointLogLine(n, j));
    texts[j] = rawPathsFrom(n, j, maxRoads);
    roads[j] = resourceLines(texts[j]);
    most = std::max(most, roads[j].size());
    if (sinks.progress) sinks.progress(j + 1, total);
  }
  std::string text;
  for (std::size_t k = 0; k < most; ++k) {
    for (const auto& lines : roads) {
      if (k < lines.size()) text.append(lines[k]).push_back('\n');
    }
  }
  RunReport report = appendToDataDir({{std::string(kPipeLineRawLevels) + ".txt", std::move(text)}}, sinks.dataDir);
  if (report.error.empty()) logLine(sinks, "Done");
  return report;
}

RunReport convert6x6Run(const ResourceLoader& load, const Convert6x6Options& options, const RunSinks& sinks) {
  Convert6x6Options withProgress = options;
  if (!withProgress.progress) withProgress.progress = sinks.progress;
  BatchOutput out = runConvert6x6(load, withProgress);
  if (!out.error.empty()) return {out.error, {}, {}, 0};
  return finish(std::move(out), sinks, 6);
}

RunReport convert4x4Run(const ResourceLoader& load, Random& random, const RunSinks& sinks) {
  BatchOutput out = runConvert4x4(load, random);
  if (!out.error.empty()) return {out.error, {}, {}, 0};
  if (sinks.progress) sinks.progress(1, 1);
  return finish(std::move(out), sinks, 6);
}

RunReport scanRecordsRun(const ResourceLoader& load, const RunSinks& sinks) {
  RunReport report;
  const std::vector<std::string> names = levelCollectionNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::optional<std::string> text = load(names[i]);
    ScanResult one;
    if (text) {
      one = scanCollection(names[i], *text);
    } else {
      one.problems.push_back(names[i] + " is missing");
      one.log.push_back(one.problems.back());
    }
    logAll(sinks, one.log);
    report.problems.insert(report.problems.end(), one.problems.begin(), one.problems.end());
    if (text) ++report.written;
    if (sinks.progress) sinks.progress(static_cast<int>(i) + 1, static_cast<int>(names.size()));
  }
  return report;
}

}  // namespace tw::road
