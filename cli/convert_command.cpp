#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "conversion/conversion_job.h"
#include "settings/language_file.h"
#include "settings/replacement_table.h"
#include "text/codepage.h"
#include "text/files.h"
#include "text/text.h"

namespace tw::cli {
namespace {

struct ConvertOptions {
  std::string rawPath;
  std::string code = "DF01";
  std::string title = "Le Sorcier de la montagne de Feu";
  std::string language = "FR";
  std::string languageFile;
  std::optional<std::string> skill, stamina, luck, delimiters, luckPhrase;
  std::string replacements;
  bool noLigatures = false, noAccents = false, noTabs = false;
  int emptyLines = 0;
  std::string outputDir;
  std::string previewPath;
  bool quiet = false;
};

int Fail(const std::string& message) {
  std::cerr << "talewright-cli: " << message << "\n";
  return kExitUsage;
}

std::string WithSeparator(std::string folder) {
  if (folder.empty() || folder.back() != kPathSeparator) folder += kPathSeparator;
  return folder;
}

// The log's time: SOURCE_DATE_EPOCH in UTC when set (reproducible builds).
bool JobTime(JobOptions& job) {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch == nullptr) return true;
  std::string value = epoch;
  if (value.empty() || value.size() > 18 || value.find_first_not_of("0123456789") != std::string::npos) {
    std::cerr << "talewright-cli: SOURCE_DATE_EPOCH is not a number of seconds: \"" << value << "\"\n";
    return false;
  }
  job.useFixedTime = true;
  job.fixedTime = UtcTime(std::stoll(value));
  return true;
}

// Status and progress on standard error, for a person watching a terminal.
ConversionSink TerminalSink(bool show) {
  ConversionSink sink;
  if (!show) return sink;
  struct Line {
    std::string status;
    int percent = -1;
  };
  auto line = std::make_shared<Line>();
  sink.status = [line](const std::string& text) {
    line->status = Windows1252ToUtf8(text);
    line->percent = -1;
    std::cerr << "\r\033[K" << line->status << std::flush;
  };
  sink.progress = [line](int position) {
    int percent = position * 100 / 65535;
    if (percent == line->percent) return;
    line->percent = percent;
    std::cerr << "\r\033[K" << line->status << " " << percent << "%" << std::flush;
  };
  sink.done = [](const ConversionResults&) { std::cerr << "\r\033[K" << std::flush; };
  return sink;
}

std::string Summary(const ConversionSettings& settings, const ConversionResults& results) {
  std::string code = settings.bookCode;
  std::string s;
  s += "Gamebook \"" + UpperText(code) + ".LDV\" has been created !\n";
  s += "- " + NumberText(results.npar) + " paragraphs\n";
  s += "- " + NumberText(results.fightCount) + " fights\n";
  s += "- " + NumberText(results.imageCount) + " images\n";
  s += "See more details in \"" + code + ".log\"\n";
  s += "\n";
  s += "Copy the .LDV to your Gamebuino SD and build\n";
  s += "the app with the custom part in the upper right box.\n";
  return Windows1252ToUtf8(s);
}

// The preview as a reader sees it: UTF-8, LF line ends.
std::string PreviewForFile(const std::string& previewText) {
  return Windows1252ToUtf8(ReplaceAll(previewText, "\r\n", "\n"));
}

int RunConvert(const ConvertOptions& o) {
  ConversionSettings settings;

  // The raw gamebook: UTF-8, a byte-order mark dropped.
  std::error_code ec;
  if (std::filesystem::is_directory(o.rawPath, ec)) return Fail("\"" + o.rawPath + "\" is a folder, not a text file");
  std::string raw;
  if (!ReadWholeFile(o.rawPath, raw)) return Fail("cannot read the raw gamebook \"" + o.rawPath + "\"");
  settings.rawText = Utf8ToWindows1252(DropUtf8Bom(raw));
  raw.clear();
  raw.shrink_to_fit();
  settings.inputPath = std::filesystem::absolute(o.rawPath, ec).lexically_normal().string();
  if (ec) return Fail("cannot resolve the path \"" + o.rawPath + "\"");

  settings.bookCode = Utf8ToWindows1252(o.code);
  std::string problem = BookCodeProblem(settings.bookCode);
  if (!problem.empty()) return Fail(problem);
  settings.longTitle = Utf8ToWindows1252(o.title);

  // The language file gives the detection words and the in-game strings.
  std::string languagePath = o.languageFile;
  if (languagePath.empty()) {
    std::string code = Utf8ToWindows1252(o.language);
    if (code.size() != 2 || TrimBlanks(code).size() != 2) return Fail("--language takes a two-letter code such as EN");
    languagePath = LanguageFilePath(ProgramFolder(), kLanguageBaseName, o.language);
  }
  if (!FileExists(languagePath) || std::filesystem::is_directory(languagePath, ec)) {
    return Fail("language file not found: \"" + languagePath + "\"");
  }
  settings.languageFile = languagePath;
  LanguagePack pack = LoadLanguagePack(languagePath);
  settings.skillWord = o.skill ? Utf8ToWindows1252(*o.skill) : pack.skill;
  settings.staminaWord = o.stamina ? Utf8ToWindows1252(*o.stamina) : pack.stamina;
  settings.delimiters = o.delimiters ? Utf8ToWindows1252(*o.delimiters) : pack.pardel;
  settings.luckPhrase = o.luckPhrase ? Utf8ToWindows1252(*o.luckPhrase) : pack.tyl;
  // The LUCK word is kept in the language file but no stage reads it.

  if (!o.replacements.empty()) {
    std::string bytes;
    if (std::filesystem::is_directory(o.replacements, ec) || !ReadWholeFile(o.replacements, bytes)) {
      return Fail("cannot read the replacement table \"" + o.replacements + "\"");
    }
    settings.replacements = ParseReplacementTable(bytes);
  }
  settings.decomposeLigatures = !o.noLigatures;
  settings.removeAccents = !o.noAccents;
  settings.tabsToSpaces = !o.noTabs;
  settings.maxEmptyLines = o.emptyLines;
  if (!o.outputDir.empty()) {
    settings.outputFolder = WithSeparator(std::filesystem::absolute(o.outputDir, ec).lexically_normal().string());
  }

  JobOptions job;
  if (!JobTime(job)) return kExitUsage;

  bool terminal = !o.quiet && ::isatty(STDERR_FILENO);
  ConversionSettings summarySettings = settings;
  summarySettings.rawText.clear();
  ConversionResults results = RunConversion(std::move(settings), TerminalSink(terminal), job);
  if (results.refused) {
    for (const std::string& e : results.errors) Fail(e);
    return kExitUsage;
  }

  bool allWritten = results.logWritten && results.cppWritten && results.ldvWritten;
  if (!o.previewPath.empty()) {
    std::string error;
    if (!WriteFileAtomically(o.previewPath, PreviewForFile(results.preview.text), &error)) {
      results.errors.push_back(error);
      allWritten = false;
    }
  }
  if (!allWritten) {
    for (const std::string& e : results.errors) std::cerr << "talewright-cli: " << e << "\n";
    return kExitNotWritten;
  }
  if (!o.quiet) std::cout << Summary(summarySettings, results) << std::flush;
  return kExitOk;
}

}  // namespace

std::function<int()> AddConvertCommand(CLI::App& app) {
  auto o = std::make_shared<ConvertOptions>();
  auto* c = app.add_subcommand("convert", "Convert a raw gamebook into its .LDV, .cpp and .log files");
  c->add_option("RAW", o->rawPath, "The raw gamebook, a UTF-8 text file")->required();
  c->add_option("--code", o->code, "Book code, the base name of the output files")->capture_default_str();
  c->add_option("--title", o->title, "Long title shown on the title screen")->capture_default_str();
  auto* language = c->add_option("--language", o->language, "Language code XX: the file talewright_XX.ini beside the program")
                       ->capture_default_str();
  c->add_option("--language-file", o->languageFile, "A language file to use instead of --language")->excludes(language);
  c->add_option("--skill", o->skill, "The SKILL word (overrides the language file)");
  c->add_option("--stamina", o->stamina, "The STAMINA word");
  c->add_option("--luck", o->luck, "The LUCK word");
  c->add_option("--delimiters", o->delimiters, "Paragraph delimiter words, separated by commas");
  c->add_option("--luck-phrase", o->luckPhrase, "The \"Test your Luck\" passphrase");
  c->add_option("--replacements", o->replacements, "A replacement table file (default: the built-in pairs)");
  c->add_flag("--no-ligatures", o->noLigatures, "Keep ligatures such as \u0153 and \u00e6");
  c->add_flag("--no-accents", o->noAccents, "Keep accented letters");
  c->add_flag("--no-tabs", o->noTabs, "Keep tabulations");
  c->add_option("--empty-lines", o->emptyLines, "Maximum consecutive empty lines (0 to 9)")
      ->check(CLI::Range(0, 9))
      ->capture_default_str();
  c->add_option("--output-dir", o->outputDir, "Folder for the output files (default: the folder of RAW)");
  c->add_option("--preview", o->previewPath, "Also write the preview text (UTF-8) to this file");
  c->add_flag("--quiet", o->quiet, "Print nothing but errors");
  return [o] { return RunConvert(*o); };
}

}  // namespace tw::cli
