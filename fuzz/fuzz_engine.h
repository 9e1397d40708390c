// What the fuzz targets that drive the game share: scratch folders and one headless engine on the shipped
// resources, every scene registered and the persistent objects awake.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/engine.h"
#include "platform/resources.h"
#include "scenes/scenes.h"
#include "settings/settings.h"

namespace fuzz {

// A new folder under the system's scratch folder, named from `pattern` (which ends in XXXXXX).
inline std::string makeTemp(const char* pattern) {
  std::string t = (std::filesystem::temp_directory_path() / pattern).string();
  return mkdtemp(t.data());
}

// The engine at 540x1080 in English with no adverts and a quiet log, its data in `dataDir`; `firstFolder`,
// when given, is searched for resources before the shipped ones.
inline void startEngine(tw::Engine& engine, const std::string& dataDir, const std::string& firstFolder = {}) {
  engine.screenWidth = 540;
  engine.screenHeight = 1080;
  engine.dataPath = dataDir;
  engine.systemLanguage = "en";
  engine.options["ads"] = "off";
  engine.log.setEcho(false);
  if (!firstFolder.empty()) engine.resources.addFolder(firstFolder);
  engine.resources.addFolder(tw::shippedResourceFolder());
  tw::registerScenes(engine);
  tw::createPersistentObjects(engine);
  engine.awakePending();
}

}  // namespace fuzz
