// talewright-cli playtest: its exit statuses, its forms and what it writes (nothing).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/run_command.h"
#include "tests/test_folder.h"
#include "text/files.h"

namespace tw {
namespace {

// Runs the playtest command on the sample and on tiny books written for the purpose, and pins down
// its three exit statuses: 0 for a sound book, 1 for one that cannot be won or has a trap, 2 for
// arguments or input it cannot use. Each test ends by listing its folder or comparing a repeated
// run, since the command must leave no file behind and give the same report each time.
const std::string kSample = std::string(TW_SOURCE_DIR) + "/samples/sample_book.txt";

using Args = std::vector<std::string>;

Args Playtest(Args args) {
  args.insert(args.begin(), {CliPath(), "playtest"});
  return args;
}

TEST(CliPlaytest, SampleIsWinnableAndWritesNothing) {
  TestFolder out;
  CommandResult r = RunProgram(
      Playtest({kSample, "--code", "TW01", "--language", "EN", "--output-dir", out.path, "--runs", "2000"}), out.path);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("2000 plays, seed 1, victory at paragraph 40"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Shortest route to paragraph 40"), std::string::npos) << r.out;
  EXPECT_TRUE(out.Names().empty());
  // The plays are random but seeded, and the report names seed 1 though none is given here, so the
  // same command must print the same text.
  CommandResult again = RunProgram(
      Playtest({kSample, "--code", "TW01", "--language", "EN", "--output-dir", out.path, "--runs", "2000"}), out.path);
  EXPECT_EQ(again.out, r.out);
}

TEST(CliPlaytest, BookThatCannotBeWonOrHasATrapExitsWithOne) {
  TestFolder out;
  const struct {
    const char* name;
    const char* raw;
  } cases[] = {
      {"cannot be won", "Intro.\n1\nTurn to 2.\n2\nYou fall.\n3\nYou win.\n"},
      {"a trap", "Intro.\n1\nTurn to 2 or to 4.\n2\nTurn to 3.\n3\nTurn to 2.\n4\nYou win.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteFileAtomically(out.path + "book.txt", c.raw, nullptr));
    CommandResult r = RunProgram(Playtest({out.path + "book.txt", "--language", "EN", "--format", "json"}), out.path);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    // parse throws on anything that isn't JSON, so standard output must hold the report alone,
    // even when the status is 1.
    const nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["sound"], false);
  }
  EXPECT_EQ(out.Names(), (std::vector<std::string>{"book.txt"}));
}

TEST(CliPlaytest, UsageErrors) {
  TestFolder out;
  const Args book = {kSample, "--code", "TW01", "--language", "EN", "--output-dir", out.path};
  // Apart from --runs, the base arguments are those that exit with 0 in the first test, so a
  // status of 2 here comes from the added pair.
  for (const Args& more : {Args{"--runs", "0"}, Args{"--runs", "many"}, Args{"--victory", "99"}, Args{"--victory", "-3"},
                           Args{"--max-steps", "0"}, Args{"--format", "xml"}, Args{"--code", "a/b"}}) {
    Args args = book;
    args.insert(args.end(), more.begin(), more.end());
    CommandResult r = RunProgram(Playtest(args), out.path);
    EXPECT_EQ(r.exitCode, 2) << more.front() << " " << more.back() << "\n" << r.out;
  }
  // A missing book gives 2 as well, which keeps 1 for books that were read and found unsound.
  CommandResult r = RunProgram(Playtest({out.path + "absent.txt", "--language", "EN"}), out.path);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(out.Names().empty());
}

}  // namespace
}  // namespace tw
