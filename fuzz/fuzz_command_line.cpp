// The command line's values: --size and --set as the program checks them, Settings::setField, and locale names.
// The program runs with each fuzzed value among options that are all good, so its status says what it made
// of that value alone: --size WxH is taken exactly when W and H are whole numbers from 1 to 8192, as the
// size of the screen; --set exactly when the settings take the value, and then the program runs.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "fuzz_support.h"
#include "settings/settings.h"
#include "rules/wording.h"

namespace {

// The next piece of `in` up to a line feed (the three values are separated by line feeds), cut at a NUL as
// an argument would be.
std::string nextValue(std::string_view& in) {
  auto end = in.find('\n');
  std::string value(in.substr(0, end));
  in.remove_prefix(end == std::string_view::npos ? in.size() : end + 1);
  return value.substr(0, value.find('\0'));
}

// The size a reader of "WxH" should take: digits, an x, digits, each side from 1 to 8192 (leading zeros
// allowed); none otherwise.
std::optional<std::pair<int, int>> expectedSize(const std::string& s) {
  auto side = [](std::string_view d) -> std::optional<int> {
    if (d.empty() || d.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    while (d.size() > 1 && d.front() == '0') d.remove_prefix(1);
    if (d.size() > 4) return std::nullopt;
    int v = 0;
    for (char c : d) v = v * 10 + (c - '0');
    if (v < 1 || v > 8192) return std::nullopt;
    return v;
  };
  auto x = s.find('x');
  if (x == std::string::npos) return std::nullopt;
  auto w = side(std::string_view(s).substr(0, x)), h = side(std::string_view(s).substr(x + 1));
  if (!w || !h) return std::nullopt;
  return std::make_pair(*w, *h);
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

bool setAccepted(const std::string& assignment) {
  auto eq = assignment.find('=');
  if (eq == std::string::npos) return false;
  tw::Settings s;
  return s.setField(assignment.substr(0, eq), assignment.substr(eq + 1)).empty();
}

const std::filesystem::path& scratch() {
  static const std::filesystem::path dir = [] {
    std::string t = (std::filesystem::temp_directory_path() / "fuzz-cli-XXXXXX").string();
    return std::filesystem::path(mkdtemp(t.data()));
  }();
  return dir;
}

struct Run {
  int status = 0;
  std::string out, err;
};

// The program headless, with no frames, in a scratch folder, and these options after the common ones.
Run runProgram(std::vector<std::string> options) {
  std::vector<std::string> args{"trottaway", "--headless", "--frames",   "0",
                                "--ads",     "off",        "--data-dir", scratch().string()};
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::ostringstream out, err;
  auto* oldOut = std::cout.rdbuf(out.rdbuf());
  auto* oldErr = std::cerr.rdbuf(err.rdbuf());
  static const tw::Display noDisplay{};  // headless only: nothing here may hand the run over to another program
  Run run;
  run.status = tw::runApp(static_cast<int>(args.size()), argv.data(), &noDisplay);
  std::cout.rdbuf(oldOut);
  std::cerr.rdbuf(oldErr);
  run.out = out.str();
  run.err = err.str();
  return run;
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

  // The size among good options, with an input script whose one point lies beyond every screen: the script
  // is read after every option is taken, and its error names the screen's size.
  static const std::string offScreen = [] {
    std::string file = (scratch() / "off-screen.txt").string();
    std::ofstream(file) << "at 0 touch began 8192 0\n";
    return file;
  }();
  const auto expected = expectedSize(sizeValue);
  Run sized = runProgram({"--set", "SelectedPack=2", "--lang", "en", "--input", offScreen, "--size=" + sizeValue});
  fuzz::require(sized.status == 2, "a run with a point off the screen is a usage error", sized.err);
  if (expected) {
    const std::string screen = std::to_string(expected->first) + "x" + std::to_string(expected->second) + " screen";
    fuzz::require(sized.err.find("is outside the " + screen) != std::string::npos,
                  "a size in range is taken as the screen", sizeValue + "\n" + sized.err);
  } else {
    fuzz::require(sized.err.find("--size") != std::string::npos, "a size out of range or malformed is refused",
                  sizeValue + "\n" + sized.err);
  }

  // The settings value and the language among good options: the value is taken exactly when the settings
  // take it; any language name runs (an unknown one reads as English).
  std::vector<std::string> options{"--size", "540x1080", "--set=" + setValue};
  if (!lang.empty()) options.push_back("--lang=" + lang);  // an empty one reads as none given
  Run set = runProgram(options);
  if (setAccepted(setValue)) {
    fuzz::require(set.status == 0, "a value the settings take is taken", setValue + "\n" + lang + "\n" + set.err);
  } else {
    fuzz::require(set.status == 2, "a value the settings refuse is a usage error", setValue);
    fuzz::require(set.err.find("--set") != std::string::npos, "the error names --set", set.err);
  }
  return 0;
}
