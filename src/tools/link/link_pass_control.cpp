// The link collection passes, run when their scenes start.
#include "tools/link/link_pass_control.h"

#include "tools/link/link_screen_control.h"

namespace tw {

namespace {

// A link IO that also keeps what the pass logs, to show it on the screen.
link::LinkIo keepingIo(Engine& e, std::vector<std::string>& kept) {
  link::LinkIo io = linkIo(e);
  io.log = [&e, &kept](const std::string& line) {
    e.log.write(line);
    kept.push_back(line);
  };
  return io;
}

void show(UIText* t, const std::vector<std::string>& lines) {
  if (!t) return;
  std::string all;
  // The last lines are the ones a designer looks for; a long list of bad levels keeps its end.
  const std::size_t first = lines.size() > 12 ? lines.size() - 12 : 0;
  for (std::size_t i = first; i < lines.size(); ++i) all += (all.empty() ? "" : "\n") + lines[i];
  t->text = all;
}

}  // namespace

void AutoGenerateLevel::start() {
  std::vector<std::string> kept;
  link::checkLinksPass(keepingIo(engine(), kept));
  show(ResultText, kept);
}

void ModifyLevels::start() {
  std::vector<std::string> kept;
  link::countPairsPass(keepingIo(engine(), kept));
  show(ResultText, kept);
}

}  // namespace tw
