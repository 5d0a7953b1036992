// talewright-cli map: which file it writes, in which format, and what it says.
#include <gtest/gtest.h>

#include <filesystem>

#include "map/render_map.h"
#include "tests/run_command.h"
#include "tests/test_folder.h"
#include "text/files.h"

namespace tw {
namespace {

// Runs the map command as a user would and checks its exit status, both output streams and the
// files it leaves in a fresh folder. Map puts the program's path and the command's name in front
// of a case's arguments, and With adds a case's own options behind a shared list. The tests that
// need SVG or PNG are skipped in a build without Graphviz; the last one asks for DOT and needs no
// such check.
const std::string kSample = std::string(TW_SOURCE_DIR) + "/samples/sample_book.txt";

using Args = std::vector<std::string>;

Args Map(Args args) {
  args.insert(args.begin(), {CliPath(), "map"});
  return args;
}

// Takes the base list by value, so each case starts from the same unchanged list, and the added
// options come last on the command line.
Args With(Args args, const Args& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(CliMap, WritesOnlyTheSvgBesideTheRawBook) {
  if (!MapRenderingAvailable()) GTEST_SKIP() << "this build has no Graphviz: it writes DOT only";
  TestFolder out;
  std::filesystem::copy_file(kSample, out.path + "book.txt");
  CommandResult r = RunProgram(Map({out.path + "book.txt", "--code", "TW01", "--language", "EN"}), out.path);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(out.Names(), (std::vector<std::string>{"TW01.map.svg", "book.txt"}));
  const std::string svg = ReadFile(out.path + "TW01.map.svg");
  // rfind with position 0 can match only at the very start, so this is a starts-with test that
  // doesn't search the rest of the file.
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("<title>p40</title>"), std::string::npos);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

TEST(CliMap, FormatFromTheExtensionOrTheOption) {
  if (!MapRenderingAvailable()) GTEST_SKIP() << "this build has no Graphviz: it writes DOT only";
  TestFolder out;
  const Args book = {kSample, "--code", "TW01", "--language", "EN", "--output-dir", out.path};
  struct Case {
    Args args;
    std::string file, start;
  };
  // In the third case the option wins over the extension: c.png holds SVG. The fourth gives the
  // format in capitals and no -o, so the name comes from the book code, with a lower-case
  // extension.
  const Case cases[] = {
      {{"-o", out.path + "a.dot"}, "a.dot", "digraph book {"},
      {{"-o", out.path + "b.png"}, "b.png", "\x89PNG"},
      {{"-o", out.path + "c.png", "--format", "svg"}, "c.png", "<?xml"},
      {{"--format", "PNG"}, "TW01.map.png", "\x89PNG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CommandResult r = RunProgram(Map(With(book, c.args)), out.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadFile(out.path + c.file).rfind(c.start, 0), 0u);
  }
  EXPECT_EQ(out.Names(), (std::vector<std::string>{"TW01.map.png", "a.dot", "b.png", "c.png"}));
}

TEST(CliMap, StandardOutputAndRefusals) {
  if (!MapRenderingAvailable()) GTEST_SKIP() << "this build has no Graphviz: it writes DOT only";
  TestFolder out;
  const Args book = {kSample, "--code", "TW01", "--language", "EN", "--output-dir", out.path};
  CommandResult r = RunProgram(Map(With(book, {"-o", "-", "--format", "png"})), out.path);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The CR LF is part of the PNG signature; it would no longer match if line ends were translated
  // on the way to standard output.
  EXPECT_EQ(r.out.rfind("\x89PNG\r\n", 0), 0u);
  EXPECT_EQ(RunProgram(Map(With(book, {"--format", "jpeg"})), out.path).exitCode, 2);
  EXPECT_EQ(RunProgram(Map(With(book, {"--code", "a/b"})), out.path).exitCode, 2);
  EXPECT_EQ(RunProgram(Map({kSample, "-o", kSample}), out.path).exitCode, 2);
  EXPECT_TRUE(out.Names().empty());
}

TEST(CliMap, BookWithoutLinksSaysWhyOnStderr) {
  TestFolder out;
  // Neither paragraph sends the reader anywhere, so the map has nodes but no arrows. That is worth
  // a message, not a failure: the status stays 0 and the DOT file is still written.
  WriteFileAtomically(out.path + "book.txt", "Intro\n1\nA room.\n2\nAnother room.\n");
  CommandResult r =
      RunProgram(Map({out.path + "book.txt", "--language", "EN", "-o", out.path + "m.dot"}), out.path);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "talewright-cli: no link found: no delimiter word \"to\" is followed by a number\n");
  const std::string dot = ReadFile(out.path + "m.dot");
  EXPECT_NE(dot.find("  p2 [label=\"2\""), std::string::npos);
  EXPECT_EQ(dot.find("p1 -> "), std::string::npos);
}

}  // namespace
}  // namespace tw
