// The passes over a text, read as if it were their collection.
#include "oracles/link_pass_text.h"

#include <stdlib.h>

#include <filesystem>

namespace tw::link {

namespace {

namespace fs = std::filesystem;

// A fresh temporary data folder, removed when the object goes: the pair counts append their line there.
struct ScratchFolder {
  std::string path = (fs::temp_directory_path() / "link-pass-XXXXXX").string();
  ScratchFolder() {
    if (!::mkdtemp(path.data())) path = "/nonexistent-link-pass-folder";
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// Reads `text` for any resource and keeps what is logged in `log`; writes go to `folder`.
LinkIo ioOver(const std::string& text, std::vector<std::string>& log, const ScratchFolder& folder) {
  LinkIo io;
  io.dataDir = folder.path;
  io.readResource = [&text](const std::string&) { return std::optional<std::string>(text); };
  io.log = [&log](const std::string& line) { log.push_back(line); };
  return io;
}

// Steps the pass to its end; the line of a read error is left out of the log, as the error is returned.
void endPass(LinkPassRun& run, PassResult& result) {
  runToEnd(run);
  result.error = run.readError();
  if (result.error) result.log.pop_back();
}

}  // namespace

PassResult runCheckPass(std::string_view text) {
  const std::string copy(text);
  const ScratchFolder folder;
  PassResult result;
  CheckLinksRun run(ioOver(copy, result.log, folder));
  endPass(run, result);
  return result;
}

PairCountResult runPairCountPass(std::string_view text) {
  const std::string copy(text);
  const ScratchFolder folder;
  PairCountResult result;
  CountPairsRun run(ioOver(copy, result.pass.log, folder));
  endPass(run, result.pass);
  if (!result.pass.error) result.line = run.line();
  return result;
}

}  // namespace tw::link
