// The generated source must build with the handheld's own compiler.
#include <gtest/gtest.h>

#include "tests/run_command.h"
#include "tests/test_folder.h"
#include "text/files.h"

namespace tw {
namespace {

const std::string kSample = std::string(TW_SOURCE_DIR) + "/samples/sample_book.txt";

void ExpectSourceBuilds(const std::string& language, const std::string& extra = "") {
  TestFolder out;
  CommandResult r = RunCommand(ShellQuote(CliPath()) + " convert " + ShellQuote(kSample) + " --code TW01 --quiet" +
                                   " --language " + language + extra + " --output-dir " + ShellQuote(out.path),
                               out.path);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_TRUE(WriteFileAtomically(out.path + "sketch.cpp", "#include <avr/pgmspace.h>\n#include \"TW01.cpp\"\n"));
  CommandResult c = RunCommand("avr-g++ -mmcu=atmega328p -Wall -c " + ShellQuote(out.path + "sketch.cpp") + " -o " +
                                   ShellQuote(out.path + "sketch.o"),
                               out.path);
  EXPECT_EQ(c.exitCode, 0) << "avr-g++ must be installed (gcc-avr, avr-libc)\n" << c.err;
}

TEST(AvrCompile, SampleBookSourceBuildsInEnglishAndFrench) {
  ExpectSourceBuilds("EN");
  ExpectSourceBuilds("FR");
}

// Quotes, backslashes and control characters in the texts must not break the source.
TEST(AvrCompile, HostileTitlesAndPhrasesStillBuild) {
  std::string title = "He said \"go\" \\n\tthen\x01 left \\";
  std::string phrase = "a\\\"b\\";
  ExpectSourceBuilds("EN", " --title " + ShellQuote(title) + " --luck-phrase " + ShellQuote(phrase));
}

}  // namespace
}  // namespace tw
