// Background fetches into a resource folder, through emscripten's wget.
#include "platform/web/browser_fetch.h"

#include <emscripten.h>

#include <filesystem>

#include "platform/engine.h"

namespace tw {

namespace {

// One is made per fetchResourceFolder call and shared by that call's FileFetch objects; finishOne
// deletes it with the last of them.
struct FolderFetch {
  Engine* engine;
  std::string folder;
  // Files not yet settled; a failure counts down like an arrival, so with three files and one
  // failed it still goes 3, 2, 1, 0 and the folder is added.
  int waiting = 0;
};

struct FileFetch {
  FolderFetch* whole;
  std::string name;
  std::string url, to;
};

// Frees `file`, so callers must be through with its strings; `whole` is read out first for the
// same reason.
void finishOne(FileFetch* file) {
  FolderFetch* whole = file->whole;
  delete file;
  if (--whole->waiting > 0) return;
  whole->engine->resources.addFolderUnchecked(whole->folder);
  delete whole;
  EM_ASM({ Module.twWake(); });
}

// The page keeps what arrived in its offline copy (Module.twFetched, from the loader).
void arrived(unsigned, void* arg, const char*) {
  auto* file = static_cast<FileFetch*>(arg);
  EM_ASM(
      {
        if (Module.twFetched) {
          // The copy is keyed by the full fetch URL, not by FileFetch::name.
          var name = UTF8ToString($0);
          Module.twFetched(name, FS.readFile(UTF8ToString($1)),
                           name.endsWith(".png") ? "image/png" : "application/octet-stream");
        }
      },
      file->url.c_str(), file->to.c_str());
  finishOne(file);
}

void failed(unsigned, void* arg, int status) {
  auto* file = static_cast<FileFetch*>(arg);
  file->whole->engine->log.write("Cannot fetch " + file->name + " (HTTP status " + std::to_string(status) + ")");
  finishOne(file);
}

}  // namespace

void fetchResourceFolder(Engine& engine, const std::string& url, const std::string& folder,
                         const std::vector<std::string>& files) {
  // With no files no callback would run, so nothing would ever free a FolderFetch.
  if (files.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The count is complete before the first request, so an early finish can't bring it to zero.
  auto* whole = new FolderFetch{&engine, folder, static_cast<int>(files.size())};
  for (const std::string& name : files) {
    const std::string from = url + name, to = folder + "/" + name;
    emscripten_async_wget2(from.c_str(), to.c_str(), "GET", "", new FileFetch{whole, name, from, to}, arrived, failed,
                           nullptr);
  }
}

}  // namespace tw
