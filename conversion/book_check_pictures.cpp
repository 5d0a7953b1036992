// Picture checks: the bitmap folder as the conversion reads it.
#include <map>

#include "conversion/bitmaps.h"
#include "conversion/book_check_book.h"
#include "conversion/one_line_text.h"
#include "text/codepage.h"
#include "text/files.h"
#include "text/text.h"

namespace tw {
namespace {

// "[!] Not a Windows Bitmap -> ignored" says "Not a Windows Bitmap".
std::string Reason(std::string line) {
  // Both ends are cut independently, so a line with only one of them, or neither, still passes
  // through with the rest of its text kept.
  if (line.rfind("[!] ", 0) == 0) line.erase(0, 4);
  const std::string tail = " -> ignored";
  // The length is tested first because the subtraction is unsigned and would wrap on a line
  // shorter than the tail.
  if (line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0) {
    line.erase(line.size() - tail.size());
  }
  return Windows1252ToUtf8(line);
}

// The paragraph decides only where the finding is placed. BitmapFitsParagraph is asked before
// NumberLineOffset, so a number the book does not have is never looked up.
Finding PictureFinding(const CheckedBook& book, std::int64_t paragraph, std::string code, std::string message,
                       std::string hint = "") {
  if (BitmapFitsParagraph(*book.table, paragraph)) {
    return FindingAt(book, RawLineOfMarked(book, NumberLineOffset(book, paragraph)), NumberText(paragraph),
                     Severity::Warning, std::move(code), std::move(message), std::move(hint));
  }
  // With no paragraph to point at, the finding keeps its default place and carries only its texts.
  Finding f;
  f.severity = Severity::Warning;
  f.code = std::move(code);
  f.message = std::move(message);
  f.hint = std::move(hint);
  return f;
}

}  // namespace

void CheckPictures(const CheckedBook& book, FindingList& findings) {
  const ConversionSettings& s = *book.settings;
  if (s.inputPath.empty()) return;
  const std::string beside = OutputFolder(s.inputPath);
  const std::string name = Windows1252ToUtf8(s.bookCode);
  const std::string folder = PictureFolder(s);
  // A missing folder is no finding in itself, since a book may have no pictures. Only a folder
  // whose name differs in letter case is reported.
  if (!FileExists(folder)) {
    const std::string other = FindNameIgnoringCase(beside, name);
    if (other != name && FileExists(beside + other + kPathSeparator)) {
      findings.push_back(PictureFinding(book, 0, "picture-folder-case",
                                        "the pictures must be in a folder named " + QuotedOneLine(name) + "; " +
                                            QuotedOneLine(other) +
                                            " differs in letter case, so its pictures are left out",
                                        "rename the folder " + QuotedOneLine(other) + " to " + QuotedOneLine(name)));
    }
    return;
  }
  // Only files that pass both refusals below are entered, so a refused picture never makes a later
  // one a duplicate.
  std::map<std::int64_t, std::string> taken;  // paragraph -> first file
  for (const std::string& file : ListRegularFiles(folder)) {
    if (!IsBookBitmapName(file)) continue;
    std::vector<std::string> log;
    const std::string data = ReadBookBitmap(folder + file, log);
    // The number is taken from the file name, not from the data, so even a picture that cannot be
    // read can be reported at its paragraph.
    const std::int64_t p = BitmapParagraph(file);
    const std::string quoted = QuotedOneLine(name + "/" + file);
    // Empty data means the bitmap was refused, and the last log line then gives the reason.
    if (data.empty()) {
      findings.push_back(PictureFinding(book, p, "picture-refused",
                                        "the picture " + quoted + " is refused: " + (log.empty() ? "" : Reason(log.back())),
                                        "save it as an uncompressed 84 x 48 bitmap with 1 bit per pixel"));
      continue;
    }
    if (!BitmapFitsParagraph(*book.table, p)) {
      findings.push_back(PictureFinding(book, p, "picture-refused",
                                        "the picture " + quoted + " is refused: it names no paragraph of the book",
                                        "name it after its paragraph's number, as in \"12.bmp\""));
      continue;
    }
    // emplace keeps the entry already there, so three files for paragraph 12 give two findings,
    // both naming the first file listed.
    auto [it, added] = taken.emplace(p, file);
    if (!added) {
      findings.push_back(PictureFinding(book, p, "picture-duplicate",
                                        "two pictures for paragraph " + NumberText(p) + ": " +
                                            QuotedOneLine(it->second) + " and " + QuotedOneLine(file) +
                                            "; both go into the book",
                                        "keep one of them"));
    }
  }
}

}  // namespace tw
