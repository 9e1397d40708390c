// Resource lookup by name over a list of folders.
#include "platform/resources.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "rules/files.h"

namespace fs = std::filesystem;

namespace tw {

namespace {

// A folder that only holds resources, as against one named like a resource file ("Levels.txt/").
bool isPlainFolder(const fs::directory_entry& entry) {
  std::error_code ec;
  if (!entry.is_directory(ec) || entry.is_symlink(ec)) return false;
  const std::string ext = entry.path().extension().string();
  return ext != ".txt" && ext != ".png" && ext != ".svg" && ext != ".wav" && ext != ".otf" && ext != ".ttf";
}

std::string lowerFirst(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace

std::string unusableResourceReason(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "cannot be read: " + lowerFirst(std::strerror(errno));
  if (S_ISFIFO(st.st_mode)) return "is a FIFO";
  if (S_ISDIR(st.st_mode)) return "is a folder";
  if (S_ISCHR(st.st_mode)) return "is a character device";
  if (S_ISBLK(st.st_mode)) return "is a block device";
  if (S_ISSOCK(st.st_mode)) return "is a socket";
  if (!S_ISREG(st.st_mode)) return "is not a regular file";
  if (::access(path.c_str(), R_OK) != 0) return "cannot be read: " + lowerFirst(std::strerror(errno));
  return "";
}

std::string Resources::addFolder(const std::string& folder) {
  std::map<std::string, std::string> idx;
  std::string problem;
  std::error_code ec;
  if (fs::is_directory(folder, ec)) {
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (isPlainFolder(*it)) continue;
      if (it->is_directory(ec)) it.disable_recursion_pending();
      const std::string path = it->path().string();
      idx.emplace(it->path().filename().string(), path);
      if (const std::string why = unusableResourceReason(path); problem.empty() && !why.empty())
        problem = "resource " + path + " " + why;
    }
  }
  folders_.push_back(folder);
  index_.push_back(std::move(idx));
  return problem;
}

std::string Resources::find(const std::string& key) const {
  for (auto& idx : index_)
    if (auto it = idx.find(key); it != idx.end()) return it->second;
  return {};
}

std::optional<std::string> Resources::text(const std::string& name) const {
  if (name.empty()) return std::nullopt;
  std::string path = find(name + ".txt");
  if (path.empty()) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return std::string(withoutByteOrderMark(ss.str()));
}

std::string Resources::picturePath(const std::string& name) const {
  if (name.empty()) return {};
  std::string p = find(name + ".png");
  return p.empty() ? find(name + ".svg") : p;
}

std::string Resources::soundPath(const std::string& name) const { return name.empty() ? "" : find(name + ".wav"); }

std::string Resources::fontPath(const std::string& fileName) const { return find(fileName); }

std::string shippedResourceFolder() {
  // Found from the program's own folder, so a build holds no path of the machine it was built on: a
  // "resources" folder beside the program (a build tree links the source tree's there), else the installed
  // resources (share/games/trottaway beside bin/ or games/, or seen from trottaway-sdl's own folder).
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    std::vector<fs::path> candidates{exe.parent_path() / "resources",
                                     exe.parent_path() / TROTTAWAY_INSTALLED_RESOURCES};
#ifdef TROTTAWAY_SDL_PROGRAM_RESOURCES
    candidates.push_back(exe.parent_path() / TROTTAWAY_SDL_PROGRAM_RESOURCES);
#endif
    for (const fs::path& candidate : candidates)
      if (fs::is_directory(candidate / "levels", ec)) return candidate.lexically_normal().string();
  }
#ifdef TROTTAWAY_SHIPPED_RESOURCES
  // A build that packs its resources at a fixed place of its own file system names that place.
  return TROTTAWAY_SHIPPED_RESOURCES;
#else
  return {};
#endif
}

}  // namespace tw
