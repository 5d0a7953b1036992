/*
 * Turns what a front end was given into the settings of one conversion. PrepareConversion passes
 * one PreparedConversion through the steps for the raw text, the book code, the language file and
 * the replacement table. A step that fails records a problem and returns, and the later steps
 * still run, so one call can report a bad code and a missing language file together. The settings
 * may therefore be half filled once a problem is recorded. Decoding the raw bytes and comparing
 * output paths are separate functions that need no request.
 */
#include "conversion/conversion_request.h"

#include <filesystem>
#include <system_error>

#include "conversion/conversion_job.h"
#include "settings/language_file.h"
#include "text/codepage.h"
#include "text/files.h"
#include "text/text.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// An entry added here makes ok() false, so only what must stop the conversion is reported this
// way; replacement pairs left out go to leftOutPairs instead.
void Report(PreparedConversion& prepared, RequestProblemKind kind, std::string message) {
  prepared.problems.push_back(RequestProblem{kind, std::move(message)});
}

// The absolute, normalised form of a path; the path itself when it has none.
std::string AbsolutePath(const std::string& path) {
  // An empty path stays empty instead of being resolved against the current folder.
  if (path.empty()) return path;
  std::error_code ec;
  fs::path absolute = fs::absolute(FilePath(path), ec);
  // The path is normalised as text alone, so "/a/b/../c" becomes "/a/c" even when b is a link.
  return ec ? path : PathText(absolute.lexically_normal());
}

void ReportUnreadableRaw(const ConversionRequest& request, PreparedConversion& prepared) {
  const bool gone = !FileExists(request.rawPath);
  Report(prepared, RequestProblemKind::RawUnreadable,
         "cannot read the raw gamebook " + Quoted(request.rawPath) + (gone ? ": there is no such file" : ""));
}

void TakeRawText(const ConversionRequest& request, RawReading reading, PreparedConversion& prepared) {
  ConversionSettings& s = prepared.settings;
  s.inputPath = AbsolutePath(request.rawPath);
  // Text given with the request wins over the file, which is then not looked at. The path is set
  // before this, since the default output folder is taken from it.
  if (request.rawText) {
    s.rawText = *request.rawText;
    return;
  }
  std::error_code ec;
  // Tested before any read, so that a folder gets its own message. A path that cannot be examined
  // gives false here and is reported by the checks below.
  if (fs::is_directory(FilePath(request.rawPath), ec)) {
    Report(prepared, RequestProblemKind::RawIsFolder, Quoted(request.rawPath) + " is a folder, not a text file");
    return;
  }
  // With Later, rawText stays empty and the caller must fill it before the job runs.
  if (reading == RawReading::Later) {
    if (!FileExists(request.rawPath)) ReportUnreadableRaw(request, prepared);
    return;
  }
  std::string bytes;
  if (!ReadWholeFile(request.rawPath, bytes)) {
    ReportUnreadableRaw(request, prepared);
    return;
  }
  // Decoding comes before the move, which gives the bytes away.
  s.rawText = DecodeRawText(bytes, request.encoding);
  prepared.fileBytes = std::move(bytes);
}

// The language file's words where the request leaves them out.
void TakeLanguage(const ConversionRequest& request, PreparedConversion& prepared) {
  ConversionSettings& s = prepared.settings;
  std::error_code ec;
  // With no language file, not even the words given in the request are taken over; the settings
  // keep their defaults.
  if (!fs::is_regular_file(FilePath(request.languageFile), ec)) {
    Report(prepared, RequestProblemKind::LanguageFileMissing, "language file not found: " + Quoted(request.languageFile));
    return;
  }
  s.languageFile = request.languageFile;
  LanguagePack pack = LoadLanguagePack(request.languageFile);
  // Only an absent word falls back to the language file; one given as an empty string is kept
  // empty.
  s.skillWord = request.skill.value_or(pack.skill);
  s.staminaWord = request.stamina.value_or(pack.stamina);
  s.delimiters = request.delimiters.value_or(pack.pardel);
  s.luckPhrase = request.luckPhrase.value_or(pack.tyl);
  // The LUCK word is kept in the language file, but no stage reads it.
}

void TakeReplacements(const ConversionRequest& request, PreparedConversion& prepared) {
  ConversionSettings& s = prepared.settings;
  // A table in the request comes first, then the named file, then the defaults.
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
  ParsedReplacementTable parsed = ParseReplacementTableFile(bytes);
  s.replacements = std::move(parsed.table);
  prepared.leftOutPairs = std::move(parsed.leftOut);
}

// One file under two names: the same entry once links are followed, or, for
// files not made yet, the same path once its existing part is resolved.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  // This finds links to one existing file, but it cannot match files that are not there yet, so a
  // false or an error goes on to the path comparison.
  if (fs::equivalent(a, b, ec) && !ec) return true;
  std::error_code eca, ecb;
  fs::path ca = fs::weakly_canonical(fs::absolute(a, eca), eca);
  fs::path cb = fs::weakly_canonical(fs::absolute(b, ecb), ecb);
  // When a path cannot be resolved, the two are compared as normalised text, without following
  // links.
  if (eca || ecb) return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
  return ca == cb;
}

}  // namespace

std::string OutputClash(const std::string& inputPath, const std::vector<std::string>& outputPaths) {
  for (std::size_t i = 0; i < outputPaths.size(); ++i) {
    const std::string& out = outputPaths[i];
    if (out.empty()) continue;
    if (!inputPath.empty() && SameFile(out, inputPath)) {
      return "the output " + Quoted(out) + " is the raw gamebook " + Quoted(inputPath) + "; nothing was written";
    }
    // Comparing only with earlier outputs meets each pair once: output 2 is checked against 0 and
    // 1. The first clash found is the one returned.
    for (std::size_t k = 0; k < i; ++k) {
      if (!outputPaths[k].empty() && SameFile(out, outputPaths[k])) {
        return "the outputs " + Quoted(outputPaths[k]) + " and " + Quoted(out) + " are one file; nothing was written";
      }
    }
  }
  return "";
}

bool HasUtf16Bom(std::string_view fileBytes) {
  return fileBytes.size() >= 2 && ((fileBytes[0] == '\xFF' && fileBytes[1] == '\xFE') ||
                                   (fileBytes[0] == '\xFE' && fileBytes[1] == '\xFF'));
}

std::u32string DecodeUtf16(std::string_view fileBytes) {
  std::u32string out;
  if (!HasUtf16Bom(fileBytes)) return out;
  const bool little = fileBytes[0] == '\xFF';
  // Reads the two bytes at i and i + 1 in the order the mark gave; the caller must make sure that
  // both exist.
  auto unit = [&](std::size_t i) -> char32_t {
    auto lo = static_cast<unsigned char>(fileBytes[little ? i : i + 1]);
    auto hi = static_cast<unsigned char>(fileBytes[little ? i + 1 : i]);
    return static_cast<char32_t>(hi << 8 | lo);
  };
  out.reserve(fileBytes.size() / 2);
  std::size_t i = 2;
  for (; i + 1 < fileBytes.size(); i += 2) {
    char32_t u = unit(i);
    // A high surrogate needs two more bytes after its own. For D83D DE00 the sum is 0x10000 +
    // 0xF400 + 0x200 = 0x1F600.
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < fileBytes.size()) {
      char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        out += 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
        continue;
      }
    }
    // Only the unpaired unit is replaced; the unit after it is read by itself on the next turn.
    out += (u >= 0xD800 && u <= 0xDFFF) ? char32_t{0xFFFD} : u;
  }
  // The loop leaves i at the size when the length is even, and one short of it when a single byte
  // is left over.
  if (i < fileBytes.size()) out += char32_t{0xFFFD};
  return out;
}

std::string DecodeRawText(std::string_view fileBytes, RawEncoding encoding) {
  if (HasUtf16Bom(fileBytes)) return WideToWindows1252(DecodeUtf16(fileBytes));
  if (encoding == RawEncoding::Windows1252) return std::string(fileBytes);
  return Utf8ToWindows1252(DropUtf8Bom(fileBytes));
}

PreparedConversion PrepareConversion(const ConversionRequest& request, RawReading reading) {
  PreparedConversion prepared;
  ConversionSettings& s = prepared.settings;
  TakeRawText(request, reading, prepared);

  s.bookCode = request.bookCode;
  std::string codeProblem = BookCodeProblem(request.bookCode);
  // The problem text is in Windows-1252 like the book code, while request problems are UTF-8.
  if (!codeProblem.empty()) Report(prepared, RequestProblemKind::BadBookCode, Windows1252ToUtf8(codeProblem));
  s.longTitle = request.longTitle;

  TakeLanguage(request, prepared);
  TakeReplacements(request, prepared);
  s.decomposeLigatures = request.decomposeLigatures;
  s.removeAccents = request.removeAccents;
  s.tabsToSpaces = request.tabsToSpaces;
  s.maxEmptyLines = request.maxEmptyLines;
  s.hintTerms = request.hintTerms;
  if (!request.outputFolder.empty()) {
    s.outputFolder = AbsolutePath(request.outputFolder);
    // Normalising keeps a separator the user typed, so one is added only when missing: "/a/out"
    // becomes "/a/out/", and "/a/out/" stays as it is.
    if (!IsPathSeparator(s.outputFolder.back())) s.outputFolder += kPathSeparator;
  }
  return prepared;
}

}  // namespace tw
