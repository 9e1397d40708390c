// Writing the live scene as JSON to a file.
#pragma once
#include <string>

namespace tw {
class Engine;
// Writes Engine::dumpScene() to `path`; false (with a log line) when the file cannot be written.
bool writeSceneDump(Engine& engine, const std::string& path);
}  // namespace tw
