// The data and cache folders from the environment, and the check that keeps data out of the resources.
#include "platform/folders.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace tw {

const char* processEnvironment(const char* name) { return std::getenv(name); }

namespace {

// $xdgVariable/trottaway when it is absolute, else $HOME/homeRelative/trottaway.
UserFolder userFolder(const EnvironmentLookup& env, const char* xdgVariable, const char* homeRelative) {
  if (const char* x = env(xdgVariable); x && fs::path(x).is_absolute())
    return {(fs::path(x) / "trottaway").string(), ""};
  const char* home = env("HOME");
  if (!home || !*home) return {"", "HOME is not set"};
  if (!fs::path(home).is_absolute()) return {"", std::string("HOME is not an absolute folder: '") + home + "'"};
  return {(fs::path(home) / homeRelative / "trottaway").string(), ""};
}

// The folder with symbolic links and "." and ".." resolved as far as it exists.
fs::path resolved(const std::string& folder) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  if (ec) p = fs::absolute(folder).lexically_normal();
  return p.has_filename() ? p : p.parent_path();  // "/a/b/" is "/a/b"
}

}  // namespace

UserFolder defaultDataFolder(const EnvironmentLookup& env) { return userFolder(env, "XDG_DATA_HOME", ".local/share"); }

UserFolder defaultCacheFolder(const EnvironmentLookup& env) { return userFolder(env, "XDG_CACHE_HOME", ".cache"); }

std::string dataFolderClash(const std::string& dataFolder, const std::string& resourceFolder) {
  if (dataFolder.empty() || resourceFolder.empty()) return "";
  const fs::path data = resolved(dataFolder), resources = resolved(resourceFolder);
  auto [r, d] = std::mismatch(resources.begin(), resources.end(), data.begin(), data.end());
  if (r != resources.end()) return "";
  return "the data folder " + dataFolder + " lies in the shipped resources (" + resourceFolder +
         "): give --data-dir another folder";
}

}  // namespace tw
