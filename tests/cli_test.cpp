// talewright-cli end to end: exit status, what it prints, what it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/run_command.h"
#include "tests/test_folder.h"
#include "text/files.h"
#include "text/version.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

const std::string kSample = std::string(TW_SOURCE_DIR) + "/samples/sample_book.txt";

std::string Convert(const std::string& args) {
  return ShellQuote(CliPath()) + " convert " + args;
}

TEST(Cli, ConvertsTheSampleAndPrintsTheSummary) {
  TestFolder out;
  CommandResult r = RunCommand(
      Convert(ShellQuote(kSample) + " --code TW01 --language EN --output-dir " + ShellQuote(out.path)), out.path);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.err.empty()) << r.err;  // not a terminal: no status lines
  EXPECT_EQ(out.Names(), (std::vector<std::string>{"TW01.LDV", "TW01.cpp", "TW01.log"}));
  EXPECT_EQ(r.out.rfind("Gamebook \"TW01.LDV\" has been created !\n- ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\nSee more details in \"TW01.log\"\n\nCopy the .LDV to your Gamebuino SD and build\n"
                       "the app with the custom part in the upper right box.\n"),
            std::string::npos);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 8);
  std::string log = ReadFile(out.path + "TW01.log");
  EXPECT_NE(log.find("\"TW01.LDV\" and \"TW01.cpp\" correctly generated in " + out.path + "\r\n"), std::string::npos);
}

TEST(Cli, SourceDateEpochMakesRunsReproducible) {
  TestFolder a, b;
  std::string args = ShellQuote(kSample) + " --code TW01 --language EN --quiet --output-dir ";
  ASSERT_EQ(RunCommand("SOURCE_DATE_EPOCH=1458569109 " + Convert(args + ShellQuote(a.path)), a.path).exitCode, 0);
  ASSERT_EQ(RunCommand("SOURCE_DATE_EPOCH=1458569109 " + Convert(args + ShellQuote(b.path)), b.path).exitCode, 0);
  for (const char* name : {"TW01.LDV", "TW01.cpp"}) EXPECT_EQ(ReadFile(a.path + name), ReadFile(b.path + name)) << name;
  std::string log = ReadFile(a.path + "TW01.log");
  EXPECT_EQ(log.rfind("[log created on 2016.03.21.14.05.09]\r\n", 0), 0u) << log.substr(0, 60);
}

TEST(Cli, UsageErrorsAndUnreadableInputWriteNothing) {
  TestFolder out;
  std::string to = " --output-dir " + ShellQuote(out.path);
  const std::string cases[] = {
      Convert(ShellQuote(kSample) + " --code 'a/b'" + to),
      Convert(ShellQuote(kSample) + " --code ''" + to),
      Convert(ShellQuote(kSample) + " --code .." + to),
      Convert(ShellQuote(kSample) + " --code 'x?'" + to),
      Convert(ShellQuote(out.path + "missing.txt") + to),
      Convert(ShellQuote(out.path) + to),  // a folder, not a text file
      Convert(ShellQuote(kSample) + " --language ZZ" + to),
      Convert(ShellQuote(kSample) + " --language-file /nonexistent.ini" + to),
      Convert(ShellQuote(kSample) + " --replacements /nonexistent.rpl" + to),
      Convert(ShellQuote(kSample) + " --empty-lines 10" + to),
      Convert(ShellQuote(kSample) + " --no-such-option" + to),
      Convert(ShellQuote(kSample) + " --language EN --language-file x.ini" + to),
      ShellQuote(CliPath()),
  };
  for (const std::string& command : cases) {
    CommandResult r = RunCommand(command, out.path);
    EXPECT_EQ(r.exitCode, 2) << command;
    EXPECT_FALSE(r.err.empty()) << command;
  }
  EXPECT_TRUE(out.Names().empty());
}

TEST(Cli, OutputThatCannotBeWrittenExitsOneAndNamesIt) {
  TestFolder out;
  // A folder where the book file must go: the log and the source are written, the book file is not.
  fs::create_directory(out.path + "TW01.LDV");
  CommandResult r = RunCommand(
      Convert(ShellQuote(kSample) + " --code TW01 --language EN --output-dir " + ShellQuote(out.path)), out.path);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("TW01.LDV"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty()) << "no summary claims success: " << r.out;
  EXPECT_TRUE(fs::is_directory(out.path + "TW01.LDV"));
  std::string log = ReadFile(out.path + "TW01.log");
  EXPECT_NE(log.find("[!] Could not write \"TW01.LDV\" in " + out.path + "\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("correctly generated"), std::string::npos);

  // A missing output folder: nothing can be written.
  r = RunCommand(Convert(ShellQuote(kSample) + " --code TW01 --language EN --output-dir " +
                         ShellQuote(out.path + "missing/")),
                 out.path);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("TW01.log"), std::string::npos) << r.err;
}

TEST(Cli, HelpAndVersionSucceed) {
  TestFolder out;
  EXPECT_EQ(RunCommand(ShellQuote(CliPath()) + " --help", out.path).exitCode, 0);
  CommandResult v = RunCommand(ShellQuote(CliPath()) + " --version", out.path);
  EXPECT_EQ(v.exitCode, 0);
  EXPECT_EQ(v.out, "talewright-cli " + std::string(kVersion) + "\n");
  // major.minor, as the build gives it
  ASSERT_EQ(std::count(kVersion.begin(), kVersion.end(), '.'), 1) << kVersion;
  EXPECT_EQ(kVersion.find_first_not_of("0123456789."), std::string_view::npos) << kVersion;
}

TEST(Cli, UnknownOrMissingCommandIsNamedWithTheCommands) {
  TestFolder out;
  struct Case {
    const char* args;
    const char* named;
  };
  for (const Case& c : {Case{" chek book.txt", "unknown command \"chek\""},
                        Case{" --quiet convert book.txt", "unknown option \"--quiet\""},
                        Case{"", "a command is required"}}) {
    CommandResult r = RunCommand(ShellQuote(CliPath()) + c.args, out.path);
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("convert and manual"), std::string::npos) << r.err;
  }
  EXPECT_TRUE(out.Names().empty());
}

TEST(Cli, PreviewFileIsUtf8WithLfLineEnds) {
  TestFolder out;
  std::string preview = out.path + "preview.txt";
  CommandResult r = RunCommand(Convert(ShellQuote(kSample) + " --code TW01 --language EN --quiet --output-dir " +
                                       ShellQuote(out.path) + " --preview " + ShellQuote(preview)),
                               out.path);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.out.empty());
  std::string text = ReadFile(preview);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_NE(text.find("\n1\n[IMAGE]\n"), std::string::npos) << "the sample has a picture for paragraph 1";
}

}  // namespace
}  // namespace tw
