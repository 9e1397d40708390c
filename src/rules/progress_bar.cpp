// Progress bar drawing: one carriage-return-redrawn line, only when the stream is a terminal.
#include "rules/progress_bar.h"

#include <unistd.h>

#include <algorithm>

namespace tw {

namespace {
// Draws a bar that overwrites itself: update builds the whole line and prints it when it differs
// from the last one, and finish closes it with a newline.
constexpr int kBarWidth = 30;
}

ProgressBar::ProgressBar(std::string label, std::FILE* out)
    : label_(std::move(label)), out_(out), enabled_(out != nullptr && isatty(fileno(out)) != 0) {}

ProgressBar::~ProgressBar() { finish(); }

std::string ProgressBar::render(std::string_view label, long done, long total, int barWidth) {
  total = std::max(total, 0L);
  done = std::clamp(done, 0L, total);
  // Multiplies before dividing, or the quotient would stay 0 until the end: 50 of 100 at width 10
  // gives 500 / 100 = 5 marks.
  const long filled = total > 0 ? done * barWidth / total : 0;
  std::string line(label);
  line += " [";
  line.append(static_cast<std::size_t>(filled), '#');
  line.append(static_cast<std::size_t>(barWidth - filled), '.');
  line += "] " + std::to_string(done) + "/" + std::to_string(total);
  return line;
}

void ProgressBar::update(long done, long total) {
  if (!enabled_) return;
  std::string line = render(label_, done, total, kBarWidth);
  if (drawn_ && line == last_) return;
  std::fprintf(out_, "\r%s", line.c_str());
  std::fflush(out_);
  drawn_ = true;
  last_ = std::move(line);
}

void ProgressBar::finish() {
  // The destructor comes here too, so a bar already finished gets no second newline.
  if (!drawn_) return;
  std::fputc('\n', out_);
  std::fflush(out_);
  drawn_ = false;
  last_.clear();
}

}  // namespace tw
