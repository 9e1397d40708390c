// A one-line progress bar on stderr for batch tools: a label, a bar and done/total, drawn only on a terminal.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace tw {

class ProgressBar {
 public:
  // Draws on `out` only when it is a terminal, so logs and pipes stay clean.
  explicit ProgressBar(std::string label, std::FILE* out = stderr);
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;
  ~ProgressBar();

  // Redraws when the visible line changes; done is clamped to [0, total].
  void update(long done, long total);
  // Ends the line, if one was drawn; later updates start a new one.
  void finish();

  // The text of one redraw, without the leading carriage return: "label [#####.....] 50/100".
  static std::string render(std::string_view label, long done, long total, int barWidth);

 private:
  std::string label_;
  std::FILE* out_;
  bool enabled_;
  bool drawn_ = false;
  std::string last_;
};

}  // namespace tw
