// Where a player's data and the program's caches live, by the XDG base-directory rules.
#pragma once
#include <functional>
#include <string>

namespace tw {

// Reads an environment variable; null when it is unset.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The process's own environment.
const char* processEnvironment(const char* name);

// A folder of the user's, or why there is none.
struct UserFolder {
  std::string path;   // absolute; empty when `error` says why
  std::string error;  // one line, for a message that ends "give --data-dir DIR" or the like
};

// $XDG_DATA_HOME/trottaway, else $HOME/.local/share/trottaway. An XDG value that is not an absolute path is
// ignored, as the XDG rules say; with no absolute HOME either there is no folder, and `error` says why.
UserFolder defaultDataFolder(const EnvironmentLookup& env = processEnvironment);

// $XDG_CACHE_HOME/trottaway, else $HOME/.cache/trottaway, by the same rules.
UserFolder defaultCacheFolder(const EnvironmentLookup& env = processEnvironment);

// Why `dataFolder` cannot hold a player's data: it is the shipped resource folder or lies inside its tree,
// where whatever the program writes would be read back as a shipped resource. Empty when the two are apart.
std::string dataFolderClash(const std::string& dataFolder, const std::string& resourceFolder);

}  // namespace tw
