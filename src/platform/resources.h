// Text, picture and sound resources by name, searched in a list of folders (first match wins).
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tw {

class Resources {
 public:
  // Folders searched in order; each is indexed recursively when added. Returns "" or the first entry that
  // is named as a resource but cannot be read as one (unusableResourceReason), named with why: it stays in
  // the index, so a lookup never falls through to a later folder's file of the same name.
  std::string addFolder(const std::string& folder);
  // The same index with nothing checked, at a fraction of the cost where each look at a file is dear: for a
  // folder that holds only the files the program put there itself (the browser's packed and fetched resources).
  void addFolderUnchecked(const std::string& folder);
  // Text resource NAME: the file NAME.txt in any folder of the path.
  std::optional<std::string> text(const std::string& name) const;
  // File of picture NAME (NAME.png or NAME.svg), or empty.
  std::string picturePath(const std::string& name) const;
  // File of sound NAME (NAME.wav), or empty.
  std::string soundPath(const std::string& name) const;
  // File of a font by file name (e.g. TrottawaySans.otf), or empty.
  std::string fontPath(const std::string& fileName) const;
  const std::vector<std::string>& folders() const { return folders_; }

 private:
  void add(const std::string& folder, std::string* problem);
  std::string find(const std::string& key) const;
  std::vector<std::string> folders_;
  std::vector<std::map<std::string, std::string>> index_;  // per folder: "name.ext" -> path
};

// Why the file at `path` cannot serve as a resource: "is a FIFO", "is a folder", "cannot be read: permission
// denied" ...; "" for a regular file this process can read.
std::string unusableResourceReason(const std::string& path);

// The resources folder that ships with the program, found from the program's own folder; empty when there is
// none.
std::string shippedResourceFolder();

}  // namespace tw
