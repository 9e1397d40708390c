// Writing the live scene as JSON to a file.
#include "platform/dump.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine.h"

namespace tw {

bool writeSceneDump(Engine& engine, const std::string& path) {
  std::ofstream out(path, std::ios::trunc);
  if (out) out << BackendAccess::dumpScene(engine).dump(2) << '\n' << std::flush;
  if (!out) {
    engine.log.write("Cannot write dump " + path);
    return false;
  }
  return true;
}

}  // namespace tw
