// Resource lookup by name over a list of folders.
#include "platform/resources.h"

#include <dirent.h>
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

// A name that resources are given, as against a folder that only holds resources ("Levels.txt/" is not one).
bool namedAsResource(const std::string& name) {
  const std::string ext = fs::path(name).extension().string();
  return ext == ".txt" || ext == ".png" || ext == ".svg" || ext == ".wav" || ext == ".otf" || ext == ".ttf";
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

namespace {

// Indexes the entries of `dir` in the order the folder lists them, going into each folder that only holds
// resources as it comes to it, depth first (the order of a recursive directory iterator, so the first of two
// files of one name wins as before); false when a folder cannot be listed, which ends the walk there. The type
// the listing gives spares a look at each file: a regular one (not a link) needs only the check that it can be
// read. Without `problem`, nothing is checked.
bool indexFolder(const fs::path& dir, std::map<std::string, std::string>& idx, std::string* problem) {
  DIR* listing = ::opendir(dir.c_str());
  if (!listing) return false;
  bool whole = true;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const fs::path path = dir / name;
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN) {
      struct stat st {};
      if (::lstat(path.c_str(), &st) == 0)
        type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    if (type == DT_DIR && !namedAsResource(name)) {
      if (!indexFolder(path, idx, problem)) {
        whole = false;
        break;
      }
      continue;
    }
    const std::string file = path.string();
    idx.emplace(name, file);
    if (!problem || !problem->empty()) continue;
    std::string why;
    if (type != DT_REG) why = unusableResourceReason(file);
    else if (::access(file.c_str(), R_OK) != 0) why = "cannot be read: " + lowerFirst(std::strerror(errno));
    if (!why.empty()) *problem = "resource " + file + " " + why;
  }
  ::closedir(listing);
  return whole;
}

}  // namespace

std::string Resources::addFolder(const std::string& folder) {
  std::string problem;
  add(folder, &problem);
  return problem;
}

void Resources::addFolderUnchecked(const std::string& folder) { add(folder, nullptr); }

void Resources::add(const std::string& folder, std::string* problem) {
  std::map<std::string, std::string> idx;
  std::error_code ec;
  if (fs::is_directory(folder, ec)) indexFolder(folder, idx, problem);
  folders_.push_back(folder);
  index_.push_back(std::move(idx));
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
