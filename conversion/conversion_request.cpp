#include "conversion/conversion_request.h"

#include <filesystem>
#include <system_error>

#include "conversion/conversion_job.h"
#include "settings/language_file.h"
#include "text/codepage.h"
#include "text/files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

void Report(PreparedConversion& prepared, RequestProblemKind kind, std::string message) {
  prepared.problems.push_back(RequestProblem{kind, std::move(message)});
}

// The absolute, normalised form of a path; the path itself when it has none.
std::string AbsolutePath(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  fs::path absolute = fs::absolute(FilePath(path), ec);
  return ec ? path : PathText(absolute.lexically_normal());
}

void TakeRawText(const ConversionRequest& request, PreparedConversion& prepared) {
  ConversionSettings& s = prepared.settings;
  s.inputPath = AbsolutePath(request.rawPath);
  if (request.rawText) {
    s.rawText = *request.rawText;
    return;
  }
  std::error_code ec;
  if (fs::is_directory(FilePath(request.rawPath), ec)) {
    Report(prepared, RequestProblemKind::RawIsFolder, Quoted(request.rawPath) + " is a folder, not a text file");
    return;
  }
  std::string bytes;
  if (!ReadWholeFile(request.rawPath, bytes)) {
    Report(prepared, RequestProblemKind::RawUnreadable, "cannot read the raw gamebook " + Quoted(request.rawPath));
    return;
  }
  s.rawText = DecodeRawText(bytes);
}

// The language file's words where the request leaves them out.
void TakeLanguage(const ConversionRequest& request, PreparedConversion& prepared) {
  ConversionSettings& s = prepared.settings;
  std::error_code ec;
  if (!fs::is_regular_file(FilePath(request.languageFile), ec)) {
    Report(prepared, RequestProblemKind::LanguageFileMissing, "language file not found: " + Quoted(request.languageFile));
    return;
  }
  s.languageFile = request.languageFile;
  LanguagePack pack = LoadLanguagePack(request.languageFile);
  s.skillWord = request.skill.value_or(pack.skill);
  s.staminaWord = request.stamina.value_or(pack.stamina);
  s.delimiters = request.delimiters.value_or(pack.pardel);
  s.luckPhrase = request.luckPhrase.value_or(pack.tyl);
  // The LUCK word is kept in the language file, but no stage reads it.
}

void TakeReplacements(const ConversionRequest& request, PreparedConversion& prepared) {
  ConversionSettings& s = prepared.settings;
  if (request.replacements) {
    s.replacements = *request.replacements;
    return;
  }
  if (request.replacementsFile.empty()) return;  // the settings hold the defaults
  // A file the user named must be there: the defaults would hide a typo.
  std::string bytes;
  if (!ReadWholeFile(request.replacementsFile, bytes)) {
    Report(prepared, RequestProblemKind::ReplacementsUnreadable,
           "cannot read the replacement table " + Quoted(request.replacementsFile));
    return;
  }
  s.replacements = ParseReplacementTable(bytes);
}

}  // namespace

std::string DecodeRawText(std::string_view fileBytes) { return Utf8ToWindows1252(DropUtf8Bom(fileBytes)); }

PreparedConversion PrepareConversion(const ConversionRequest& request) {
  PreparedConversion prepared;
  ConversionSettings& s = prepared.settings;
  TakeRawText(request, prepared);

  s.bookCode = request.bookCode;
  std::string codeProblem = BookCodeProblem(request.bookCode);
  if (!codeProblem.empty()) Report(prepared, RequestProblemKind::BadBookCode, Windows1252ToUtf8(codeProblem));
  s.longTitle = request.longTitle;

  TakeLanguage(request, prepared);
  TakeReplacements(request, prepared);
  s.decomposeLigatures = request.decomposeLigatures;
  s.removeAccents = request.removeAccents;
  s.tabsToSpaces = request.tabsToSpaces;
  s.maxEmptyLines = request.maxEmptyLines;
  if (!request.outputFolder.empty()) {
    s.outputFolder = AbsolutePath(request.outputFolder);
    if (!IsPathSeparator(s.outputFolder.back())) s.outputFolder += kPathSeparator;
  }
  return prepared;
}

}  // namespace tw
