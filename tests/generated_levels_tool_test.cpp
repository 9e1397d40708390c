// The daily-level and endless-level tools: one level line on standard output, one line and status 2 for bad input.
#include <gtest/gtest.h>

#include "cli_helpers.h"

namespace tw {
namespace {

using test::runTrottaway;

// Each case compares the whole of standard output, so a change in how levels are made fails here
// even when the new levels are playable.
TEST(GeneratedLevelsTool, PrintsTheLevelsOfDatesOrEndlessNumbersOneALine) {
  struct Case {
    std::vector<std::string> args;
    // Expected output without the final line break; a run of two levels has the break between them
    // written inside the string.
    std::string level;
  };
  // The single level of 2027-01-10 is also the second line of the two-day run from 2027-01-09, so
  // a date must give the same level alone or within a run.
  const Case cases[] = {
      {{"daily-level", "--date", "2027-01-04"}, "FGHIE##JDC#K#BA#"},
      {{"daily-level", "--date", "2027-01-10"}, "JK#a`_ILM#]^HGNO\\[EFQPYZD#RSXWCBATUV"},
      {{"endless-level", "--pack", "Practice"}, "BA#KC##JDGHIEF##"},
      {{"endless-level", "--pack", "5", "--number", "1000"}, "_`a#KJ^]#MLI[\\ONGHZYPQFEWXSRADVUT#BC"},
      // A run of days or numbers, one level a line as in a pack file.
      {{"daily-level", "--date", "2027-01-09", "--days", "2"},
       "NMLABCO#KJ#DPSTIFEQRUHG##WV##]#XYZ[\\\nJK#a`_ILM#]^HGNO\\[EFQPYZD#RSXWCBATUV"},
      {{"endless-level", "--pack", "Extreme", "--count", "2"},
       "#TSRQPVUJKLOW#IHMNX[\\G#AYZ]FEB##^#DC\n###\\]^TUV[Z#SRWXY#PQBAFGO#CDEHNMLKJI"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"tool"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const test::RunResult run = runTrottaway(args);
    EXPECT_EQ(run.status, 0) << c.args[0] << ": " << run.err;
    EXPECT_EQ(run.out, c.level + "\n") << c.args[0];
    EXPECT_EQ(run.err, "") << c.args[0];
  }
  // Another seed, another series.
  const test::RunResult seeded = runTrottaway({"tool", "daily-level", "--date", "2027-01-10", "--seed", "7"});
  // The status is checked as well because a failed call with empty output would also satisfy the
  // inequality below.
  EXPECT_EQ(seeded.status, 0) << seeded.err;
  EXPECT_NE(seeded.out, cases[1].level + "\n");
}

// The whole error text is compared, so rewording a message in the tools means changing it here
// too.
TEST(GeneratedLevelsTool, RefusesBadInputWithOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Some cases sit right at a limit: 300 is one below the lowest number accepted for pack 1, and
  // three days from 9999-12-30 need one day after 9999-12-31.
  const Case cases[] = {
      {{"daily-level", "--date", "2027-02-29"},
       "trottaway tool daily-level: --date '2027-02-29' is no date: February 2027 has 28 days"},
      {{"daily-level", "--date", "2027-13-01"},
       "trottaway tool daily-level: --date '2027-13-01' is no date: a month is 01 to 12"},
      {{"daily-level", "--date", "4 January 2027"},
       "trottaway tool daily-level: --date needs a date as YYYY-MM-DD, not '4 January 2027'"},
      {{"daily-level"}, "trottaway tool daily-level: --date is required"},
      {{"endless-level", "--pack", "7"}, "trottaway tool endless-level: --pack needs 1 to 6 or a pack name, not '7'"},
      {{"endless-level", "--pack", "1", "--number", "300"},
       "trottaway tool endless-level: --number must be 301 to 2000000000"},
      {{"endless-level"}, "trottaway tool endless-level: --pack is required"},
      {{"daily-level", "--date", "9999-12-30", "--days", "3"},
       "trottaway tool daily-level: --days runs past 9999-12-31"},
      {{"daily-level", "--date", "2027-01-04", "--days", "0"},
       "trottaway tool daily-level: --days must be 1 to 100000"},
      {{"endless-level", "--pack", "1", "--count", "x"}, "trottaway tool endless-level: --count must be 1 to 100000"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"tool"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const test::RunResult run = runTrottaway(args);
    EXPECT_EQ(run.status, 2) << c.error;
    // Nothing may be printed before the refusal: in the 9999-12-30 case the first two days are
    // valid dates, yet neither level comes out.
    EXPECT_EQ(run.out, "") << c.error;
    EXPECT_EQ(run.err, c.error + "\n");
  }
}

}  // namespace
}  // namespace tw
