// Resources fetched from the page's folder after the program starts, for files only some players need.
#pragma once
#include <string>
#include <vector>

namespace tw {

class Engine;

// Fetches each file name from `url` (a folder relative to the page, ending in '/') into `folder`, in the
// background. Once every file has arrived or failed, `folder` joins the engine's resource path; a file that
// failed is logged. The engine must outlive the fetches (the browser run keeps it for the page's life).
void fetchResourceFolder(Engine& engine, const std::string& url, const std::string& folder,
                         const std::vector<std::string>& files);

}  // namespace tw
