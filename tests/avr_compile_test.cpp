// The generated source must build with the handheld's own compiler.
#include <gtest/gtest.h>

#include "tests/run_command.h"
#include "tests/test_folder.h"
#include "text/files.h"

namespace tw {
namespace {

const std::string kSample = std::string(TW_SOURCE_DIR) + "/samples/sample_book.txt";

// The handheld's compiler is a Linux tool: where it is missing, the tests say so.
class AvrCompile : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ToolOnPath("avr-g++")) GTEST_SKIP() << "avr-g++ is not on the PATH (install gcc-avr and avr-libc)";
  }
};

void ExpectSourceBuilds(const std::string& language, const std::vector<std::string>& extra = {}) {
  TestFolder out;
  std::vector<std::string> args = {CliPath(), "convert", kSample, "--code", "TW01", "--quiet", "--language", language,
                                   "--output-dir", out.path};
  args.insert(args.end(), extra.begin(), extra.end());
  CommandResult r = RunProgram(args, out.path);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_TRUE(WriteFileAtomically(out.path + "sketch.cpp", "#include <avr/pgmspace.h>\n#include \"TW01.cpp\"\n"));
  CommandResult c =
      RunProgram({"avr-g++", "-mmcu=atmega328p", "-Wall", "-c", out.path + "sketch.cpp", "-o", out.path + "sketch.o"},
                 out.path);
  EXPECT_EQ(c.exitCode, 0) << "avr-g++ must be installed (gcc-avr, avr-libc)\n" << c.err;
}

TEST_F(AvrCompile, SampleBookSourceBuildsInEnglishAndFrench) {
  ExpectSourceBuilds("EN");
  ExpectSourceBuilds("FR");
}

// Quotes, backslashes and control characters in the texts must not break the source.
TEST_F(AvrCompile, HostileTitlesAndPhrasesStillBuild) {
  std::string title = "He said \"go\" \\n\tthen\x01 left \\";
  std::string phrase = "a\\\"b\\";
  ExpectSourceBuilds("EN", {"--title", title, "--luck-phrase", phrase});
}

}  // namespace
}  // namespace tw
