// Gives each test program a home, data, cache and config folder of its own in the build folder before any test
// runs, so nothing a test starts (the program, xauth) writes in the user's real home.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const bool kTestHomeSet = [] {
  const std::string home = TROTTAWAY_TEST_HOME;
  std::filesystem::create_directories(home);
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  return true;
}();

}  // namespace
