// The command line's values: --size and --set as the program checks them, Settings::setField, and locale names.
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "fuzz_support.h"
#include "settings/settings.h"
#include "rules/wording.h"

namespace {

// The next piece of `in` up to a line feed (the three values are separated by line feeds).
std::string nextValue(std::string_view& in) {
  auto end = in.find('\n');
  std::string value(in.substr(0, end));
  in.remove_prefix(end == std::string_view::npos ? in.size() : end + 1);
  return value;
}

void checkSetField(const std::string& assignment) {
  auto eq = assignment.find('=');
  if (eq == std::string::npos) return;
  tw::Settings s;
  const tw::Settings before;
  std::string err = s.setField(assignment.substr(0, eq), assignment.substr(eq + 1));
  if (!err.empty()) {
    fuzz::require(s.SelectedPack == before.SelectedPack && s.SelectedLevel == before.SelectedLevel &&
                      s.PipeLevel == before.PipeLevel && s.IsSoundEnable == before.IsSoundEnable,
                  "a refused value leaves every field as it was", assignment);
    return;
  }
  fuzz::require(s.SelectedPack >= 1 && s.SelectedPack <= tw::kPackCount, "SelectedPack stays 1 to 6", assignment);
  fuzz::require(s.SelectedLevel >= 1 && s.SelectedLevel <= tw::kLevelsPerPack, "SelectedLevel stays 1 to 300",
                assignment);
  fuzz::require(s.PipeLevel >= 0 && s.PipeLevel <= tw::Settings::kMaxPipeLevel, "PipeLevel stays in range", assignment);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in = fuzz::text(data, size);
  const std::string sizeValue = nextValue(in), setValue = nextValue(in), lang = nextValue(in);

  checkSetField(setValue);
  Language language = languageFromLocale(lang);
  fuzz::require(static_cast<int>(language) >= 0 && static_cast<int>(language) < kLanguageCount, "a known language",
                lang);
  for (int row = 0; row < kWordingRows; ++row) wording(language, row);

  // The program itself with these values. A last --set that is always refused stops it before it opens
  // anything, whatever the values were; the status is then a usage error (or 0 after a help request).
  // Headless, at most no frames and in a scratch folder, so that even a program that went on would touch nothing.
  static const std::string scratch = [] {
    std::string t = (std::filesystem::temp_directory_path() / "fuzz-cli-XXXXXX").string();
    return std::string(mkdtemp(t.data()));
  }();
  std::vector<std::string> args{"trottaway", "--headless", "--frames", "0", "--ads", "off", "--data-dir", scratch,
                                "--size",    sizeValue,    "--set",    setValue, "--lang", lang, "--set",
                                "NoSuchField=0"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::ostringstream out, err;
  auto* oldOut = std::cout.rdbuf(out.rdbuf());
  auto* oldErr = std::cerr.rdbuf(err.rdbuf());
  static const tw::Display noDisplay{};  // headless only: nothing here may hand the run over to another program
  int status = tw::runApp(static_cast<int>(args.size()), argv.data(), &noDisplay);
  std::cout.rdbuf(oldOut);
  std::cerr.rdbuf(oldErr);
  fuzz::require(status == 2 || (status == 0 && !out.str().empty()), "bad values are a usage error", err.str());
  if (status == 2) fuzz::require(!err.str().empty(), "a usage error says what is wrong", sizeValue);
  return 0;
}
