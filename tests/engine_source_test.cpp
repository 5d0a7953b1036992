/*
 * Checks the C source text that BuildEngineSource makes for a book, first as exact text and then
 * by what a compiler reads from it. TaggedInput supplies values that show their own key, and Lines
 * and Constant spell the expected text around them. Later tests set one key at a time to pin the
 * reshaped constants, leave all values out, or feed EscapeForCString directly. The last large test
 * compiles the generated source into a small program and compares what that program prints with
 * the input; it is skipped where no host compiler is found.
 */
#include "conversion/engine_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/run_command.h"
#include "tests/test_folder.h"
#include "text/files.h"
#include "text/text.h"

namespace tw {
namespace {

// Every key's value is "T-" and the key, so each constant shows where it came from.
EngineSourceInput TaggedInput() {
  EngineSourceInput input;
  input.npar = 3;
  input.bookCode = "en01";
  // The title and the luck phrase have input fields of their own, so they appear in the expected
  // text without the "T-" tag.
  input.longTitle = "A Long Title";
  input.luckPhrase = "Test your Luck";
  for (std::string_view key : kInGameKeys) input.strings.values.emplace(std::string(key), "T-" + std::string(key));
  // The last line is long enough to be wrapped, so the exact comparison covers wrapping as well.
  input.strings.dummyBook = "Intro.\n1\nA very long line that needs wrapping.";
  return input;
}

// The last line gets its CR LF too, so a missing or doubled line end at the close of the text
// fails the comparison.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Fits only keys whose value is written unchanged: "adv" gives DF_adv[]="T-adv". Reshaped keys are
// written out by hand in the test.
std::string Constant(const std::string& key) { return "PROGMEM const char DF_" + key + "[]=\"T-" + key + "\";"; }

TEST(BuildEngineSource, WritesTheBlockOfConstantsInItsOrder) {
  const std::string banner = "//" + std::string(77, '!');
  // The book code "en01" shows up twice: in capitals as the LDV name, and from its third character
  // as the "01" after the series.
  std::vector<std::string> want = {
      banner,
      "// THIS IS THE PART TO CHANGE WHEN YOU BUILD THE APP WITH A DIFFERENT GAMEBOOK:",
      "#define NPAR 3 // Number of paragraphs in this Gamebook",
      "#define LDV \"EN01.LDV\"",
      "#define CANCEL \"T-cancel\"",
      "PROGMEM const char DF_title1[]=\"T-series 01\";",
      "PROGMEM const char DF_title2[]=\"A Long Title\";",
      Constant("eqp_ini"),
      "PROGMEM const char keyboard[]=\"T-keyboard\"; // Used by letterPicker.ino",
      "// Adventure sheet constants"};
  for (const char* key : {"adv", "ski", "sta", "luc", "gold1"}) want.push_back(Constant(key));
  // This value gets a blank in front, while pot255 and potion below get one behind, so Constant
  // does not fit them.
  want.push_back("PROGMEM const char DF_gold2[]=\" T-gold2\";");
  for (const char* key : {"prov", "meal"}) want.push_back(Constant(key));
  want.push_back("PROGMEM const char DF_pot255[]=\"T-pot255 \";");
  want.push_back("PROGMEM const char DF_potion[]=\"T-potion \";");
  for (const char* key : {"pot0", "pot1", "pot2", "po_ski", "po_sta", "po_luc", "axn", "save", "savok", "back", "roll1",
                          "roll2", "goto", "about", "eqp", "add"}) {
    want.push_back(Constant(key));
  }
  want.push_back("// Game constants");
  // Takes its text from luckPhrase, not from a key.
  want.push_back("PROGMEM const char DF_tyl[]=\"Test your Luck\";");
  for (const char* key : {"lucky", "unlucky", "fight", "flee", "you", "fski", "fsta", "dead"}) {
    want.push_back(Constant(key));
  }
  want.push_back("// Menus");
  for (const char* key : {"m1s1", "m1s2", "m2s1", "m3s1", "m3s2", "m4s1", "m5s1", "m5s2", "m5s3"}) {
    want.push_back(Constant(key));
  }
  want.push_back("// About");
  for (const char* key : {"engine", "pcsoft"}) want.push_back(Constant(key));
  want.push_back("#ifdef debug // declare dummy gamebook");
  want.push_back("PROGMEM const char dummy[]=");
  // Line breaks of the dummy book become a written \n inside one literal. The long line is cut at
  // the blank after its 16th character, that blank gives way to the break, and a break is added at
  // the very end.
  want.push_back("\"Intro.\\n1\\nA very long line\\nthat needs wrapping.\\n\";");
  want.push_back("#endif");
  want.push_back("// END OF THE PART TO CHANGE WHEN YOU BUILD THE APP WITH A DIFFERENT GAMEBOOK");
  want.push_back(banner);
  EXPECT_EQ(BuildEngineSource(TaggedInput()), Lines(want));
}

TEST(BuildEngineSource, MissingParagraphsOpenTheText) {
  EngineSourceInput input = TaggedInput();
  input.missing = "-150-200";
  std::string cpp = BuildEngineSource(input);
  // The banner is the first place where "//!" occurs, so the part before it is exactly the notice
  // and its empty line.
  EXPECT_EQ(cpp.substr(0, cpp.find("//!")),
            "// Following paragraphs have been detected as missing!\r\n// -150-200\r\n\r\n");
  // With no missing paragraphs there is no notice and no empty line: the banner comes first.
  EXPECT_EQ(BuildEngineSource(TaggedInput()).substr(0, 3), "//!");
}

TEST(BuildEngineSource, ReshapesItsSpecialKeys) {
  // Sets a single key and leaves the others without a value, so the line looked for depends on
  // that key and the book code alone.
  auto source = [](const std::string& key, const std::string& value, const std::string& code = "DF01") {
    EngineSourceInput input;
    input.bookCode = code;
    input.strings.values[key] = value;
    return BuildEngineSource(input);
  };
  // Matches whole lines only: the line ends on both sides keep a longer line that merely contains
  // the wanted one from passing.
  auto has = [](const std::string& text, const std::string& line) {
    return text.find("\r\n" + line + "\r\n") != std::string::npos;
  };
  // The define loses every semicolon; the keyboard's comment goes after the first one, in the string.
  EXPECT_TRUE(has(source("cancel", "An;nu;ler"), "#define CANCEL \"Annuler\""));
  EXPECT_TRUE(has(source("keyboard", "AB;CD"), "PROGMEM const char keyboard[]=\"AB; // Used by letterPicker.inoCD\";"));
  // "DF_" is dropped from the value as well as from the constant's name, so "ADF_B" comes out as
  // "AB".
  EXPECT_TRUE(has(source("keyboard", "ADF_B"), "PROGMEM const char keyboard[]=\"AB\"; // Used by letterPicker.ino"));
  // Series and the book code from its third character, as typed.
  EXPECT_TRUE(has(source("series", "S\xE9rie X"), "PROGMEM const char DF_title1[]=\"S\xE9rie X 01\";"));
  EXPECT_TRUE(has(source("series", "S\xE9rie X", "df01b"), "PROGMEM const char DF_title1[]=\"S\xE9rie X 01b\";"));
  // A code of two characters has no third one: nothing follows the series, but the blank stays.
  EXPECT_TRUE(has(source("series", "S\xE9rie X", "DF"), "PROGMEM const char DF_title1[]=\"S\xE9rie X \";"));
  // The change from DF_series to DF_title1 reaches into the value too.
  EXPECT_TRUE(has(source("series", "DF_series", "DF"), "PROGMEM const char DF_title1[]=\"DF_title1 \";"));
  // A death message of 30 characters with a blank at 15: 14 characters, \n, the other 15.
  EXPECT_TRUE(has(source("dead", "abcdefghijklmn opqrstuvwxyz123"),
                  "PROGMEM const char DF_dead[]=\"abcdefghijklmn\\nopqrstuvwxyz123\";"));
  EXPECT_TRUE(has(source("gold2", "pieces"), "PROGMEM const char DF_gold2[]=\" pieces\";"));
  EXPECT_TRUE(has(source("pot255", "none"), "PROGMEM const char DF_pot255[]=\"none \";"));
}

// A key without a value still gets its line, with an empty string, so the constant stays declared.
// An empty dummy book still holds its closing \n.
TEST(BuildEngineSource, AnEmptyLanguageGivesEmptyConstants) {
  EngineSourceInput input;
  input.bookCode = "DF01";
  std::string cpp = BuildEngineSource(input);
  EXPECT_NE(cpp.find("\r\n#define CANCEL \"\"\r\n"), std::string::npos);
  EXPECT_NE(cpp.find("\r\nPROGMEM const char DF_m1s1[]=\"\";\r\n"), std::string::npos);
  EXPECT_NE(cpp.find("\r\nPROGMEM const char DF_dead[]=\"\";\r\n"), std::string::npos);
  EXPECT_NE(cpp.find("\r\nPROGMEM const char dummy[]=\r\n\"\\n\";\r\n"), std::string::npos);
  EXPECT_NE(cpp.find("\r\n#define NPAR 0 // Number of paragraphs in this Gamebook\r\n"), std::string::npos);
}

TEST(EscapeForCString, MakesEveryTextSafeBetweenQuotes) {
  // The texts are std::string because one of them holds a NUL byte, where a plain C string would
  // end.
  struct Case {
    std::string text, escaped;
  };
  const std::vector<Case> cases = {
      {"plain text", "plain text"},
      {"say \"hi\"", "say \\\"hi\\\""},
      {"line\\none", "line\\none"},           // written escapes stay as written
      {"a\\\"b", "a\\\"b"},                   // an escaped quote is one pair
      {"end\\", "end\\\\"},                  // a lone backslash at the end
      {"two\\\\", "two\\\\"},                // an escaped backslash stays a pair
      {"tab\there", "tab\\011here"},
      {std::string("nul\0x", 5), "nul\\000x"},
      {"\x01" "2\x7F", "\\0012\\177"},      // three digits, so a digit after stays a digit
      {"\\x41 \\x", "\\x41 \\\\x"},           // \x needs a hex digit
      {"\\u00e9 \\u12 \\uD800", "\\u00e9 \\\\u12 \\\\uD800"},
      {"\\ \\\t", "\\\\ \\\\\\011"},          // a blank or control byte is no escape
      {"what?\?!", "what?\\?!"},              // never a trigraph
      {"caf\xE9", "caf\xE9"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeForCString(c.text), c.escaped) << c.text;
}

// The source, compiled with the host's compiler, holds the very texts it was
// given, however hostile.
TEST(BuildEngineSource, CompilesToTheTextsItWasGiven) {
  if (!ToolOnPath("c++")) GTEST_SKIP() << "no host C++ compiler (c++) on the PATH";
  // The literal is split before the 7 because a hex escape takes every hex digit after it: "\x017"
  // would be one byte. The text has no semicolon and no "DF_", which some keys remove or change,
  // so most constants must return it unchanged.
  const std::string hostile = "He said \"go\"\t?? \\x \\u12 \\uD800 \x01" "7 end\\";
  EngineSourceInput input;
  input.npar = 2;
  input.bookCode = "DF01";
  input.longTitle = hostile;
  input.luckPhrase = hostile;
  for (std::string_view key : kInGameKeys) input.strings.values.emplace(std::string(key), hostile);
  // Replaces the value set by the loop: a written \n must pass through and become a real line
  // break once compiled.
  input.strings.values["m1s1"] = "Line\\none";
  input.strings.dummyBook = hostile + "\nshort";

  TestFolder folder;
  ASSERT_TRUE(WriteFileAtomically(folder.path + "book.cpp", BuildEngineSource(input)));
  // PROGMEM is defined as nothing so the constants are ordinary arrays, and debug is defined so
  // that dummy is declared. Byte 0x1E ends each printed text because the texts hold tabs and line
  // breaks but never that byte.
  ASSERT_TRUE(WriteFileAtomically(folder.path + "main.cpp",
                                  "#define PROGMEM\n#define debug\n#include <cstdio>\n#include \"book.cpp\"\n"
                                  "#define SHOW(v) std::printf(\"%s\\x1e\", v)\n"
                                  "int main() { SHOW(LDV); SHOW(CANCEL); SHOW(DF_title1); SHOW(DF_title2);\n"
                                  "SHOW(keyboard); SHOW(DF_gold2); SHOW(DF_potion); SHOW(DF_tyl); SHOW(DF_dead);\n"
                                  "SHOW(DF_m1s1); SHOW(DF_pcsoft); SHOW(dummy); }\n"));
  const std::string program = folder.path + ExecutableName("main");
  // Only main.cpp is compiled, since it includes book.cpp.
  CommandResult build = RunProgram({"c++", "-w", "-o", program, folder.path + "main.cpp"}, folder.path);
  ASSERT_EQ(build.exitCode, 0) << build.err;
  CommandResult run = RunProgram({program}, folder.path);
  ASSERT_EQ(run.exitCode, 0);

  std::vector<std::string> shown;
  // Each separator closes one text, and the next starts one byte after it.
  for (std::size_t start = 0, end; (end = run.out.find('\x1e', start)) != std::string::npos; start = end + 1) {
    shown.push_back(run.out.substr(start, end - start));
  }
  // Must stop the test on a wrong count, since the checks below index up to 11.
  ASSERT_EQ(shown.size(), 12u);
  EXPECT_EQ(shown[0], "DF01.LDV");
  EXPECT_EQ(shown[1], hostile);
  EXPECT_EQ(shown[2], hostile + " 01");
  EXPECT_EQ(shown[3], hostile);
  EXPECT_EQ(shown[4], hostile);
  EXPECT_EQ(shown[5], " " + hostile);
  EXPECT_EQ(shown[6], hostile + " ");
  EXPECT_EQ(shown[7], hostile);
  EXPECT_NE(shown[8], hostile);  // cut into screen lines
  // Each cut replaces a blank, so turning the breaks back into blanks restores the message.
  EXPECT_EQ(ReplaceAll(shown[8], "\n", " "), hostile);
  EXPECT_EQ(shown[9], "Line\none");
  EXPECT_EQ(shown[10], hostile);
  // Besides any wrapping, one break stands between the two lines and one at the end, hence the
  // blanks around "short".
  EXPECT_EQ(ReplaceAll(shown[11], "\n", " "), hostile + " short ");
}

// The file name keeps the case as typed, unlike the LDV name, which is put in capitals.
TEST(EngineSourceFileName, IsTheCodeAsTypedWithCpp) { EXPECT_EQ(EngineSourceFileName("df01"), "df01.cpp"); }

}  // namespace
}  // namespace tw
