// Test helpers for readers that must refuse what is not a regular file without blocking on it.
#pragma once
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tw::test {

// Something that is not a regular file, made at a path by its case, as the errors name it.
struct SpecialFileCase {
  const char* found;
  std::function<void(const std::string&)> make;
};

// A directory and a FIFO, and with `withSocket` a bound Unix socket too.
inline std::vector<SpecialFileCase> specialFileCases(bool withSocket) {
  std::vector<SpecialFileCase> cases = {
      {"a directory", [](const std::string& p) { std::filesystem::create_directory(p); }},
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
  };
  if (withSocket)
    cases.push_back({"a socket", [](const std::string& p) {
                       int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
                       sockaddr_un addr{};
                       addr.sun_family = AF_UNIX;
                       ASSERT_LT(p.size(), sizeof addr.sun_path);
                       std::copy(p.begin(), p.end(), addr.sun_path);
                       ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
                       ::close(s);
                     }});
  return cases;
}

// Runs check in a child process that is killed after two seconds, so a blocking open or read fails the test
// instead of hanging it. True when check returned true in time.
inline bool finishesInTime(const std::function<bool()>& check) {
  pid_t child = ::fork();
  if (child == 0) {
    ::alarm(2);
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tw::test
