// The link collection passes, run when their scenes start.
#include "tools/link/link_pass_control.h"

#include "rules/link_passes.h"
#include "tools/link/link_screen_control.h"

namespace tw {

namespace {

// Runs the pass to its end when the scene starts, logging as it goes, and shows what it logged.
template <class Run>
void runPass(Engine& e, UIText* shown) {
  std::vector<std::string> kept;
  link::LinkIo io = linkIo(e);
  io.log = [&e, &kept](const std::string& line) {
    e.log.write(line);
    kept.push_back(line);
  };
  Run run(io);
  runToEnd(run);
  if (!shown) return;
  std::string all;
  // The last lines are the ones a designer looks for; a long list of bad levels keeps its end.
  const std::size_t first = kept.size() > 12 ? kept.size() - 12 : 0;
  for (std::size_t i = first; i < kept.size(); ++i) all += (all.empty() ? "" : "\n") + kept[i];
  shown->text = all;
}

}  // namespace

void AutoGenerateLevel::start() { runPass<link::CheckLinksRun>(engine(), ResultText); }

void ModifyLevels::start() { runPass<link::CountPairsRun>(engine(), ResultText); }

}  // namespace tw
