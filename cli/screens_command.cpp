// talewright-cli screens: the book as the handheld's screens, one PNG per
// screen and a contact sheet.  Converts in memory (or reads a book file) and
// writes nothing but the pictures.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>

#include "cli/commands.h"
#include "cli/png_file.h"
#include "cli/screen_images.h"
#include "conversion/book_file_reader.h"
#include "conversion/book_in_memory.h"
#include "conversion/book_screens.h"
#include "conversion/conversion_job.h"
#include "text/codepage.h"
#include "text/files.h"
#include "text/text.h"

namespace tw::cli {
namespace {

namespace fs = std::filesystem;

struct ScreensOptions {
  BookOptions book;
  std::string bookFile;    // --book: read this .LDV instead of converting RAW
  std::string outputDir;   // -o; empty: CODE.screens beside the outputs (or the book file)
  std::string paragraphs;  // "1-20,25"; empty: all
  int scale = 4;
};

// Both ends are included. They may lie beyond the book, so RunScreens clamps them.
struct Range {
  std::int64_t first, last;
};

// "N", "N-M", "N-" or "-M", separated by commas; false when a part is none
// of these or runs backwards ("5-3").
bool ParseParagraphs(std::string_view text, std::int64_t npar, std::vector<Range>& ranges) {
  // At most nine digits are taken, which keeps the value below one billion and std::stoll from
  // overflowing. An empty text is refused, and so is an empty part, as in "1,,2" or after a
  // trailing comma.
  auto number = [](std::string_view digits, std::int64_t& value) {
    if (digits.empty() || digits.size() > 9) return false;
    for (char c : digits) {
      if (!IsDigit(c)) return false;
    }
    value = static_cast<std::int64_t>(std::stoll(std::string(digits)));
    return true;
  };
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view part = text.substr(0, comma);
    const std::size_t dash = part.find('-');
    // The preset ends serve the open forms: with npar 400, "390-" becomes 390 to 400 and "-5"
    // becomes 0 to 5. The test for a backward range applies only when both ends are written.
    Range range{0, npar};
    if (dash == std::string_view::npos) {
      if (!number(part, range.first)) return false;
      range.last = range.first;
    } else if ((dash > 0 && !number(part.substr(0, dash), range.first)) ||
               (dash + 1 < part.size() && !number(part.substr(dash + 1), range.last)) || part.size() == 1 ||
               (dash > 0 && dash + 1 < part.size() && range.first > range.last)) {
      return false;
    }
    ranges.push_back(range);
    if (comma == std::string_view::npos) return true;
    text.remove_prefix(comma + 1);
  }
}

// Paragraph 7, screen 0 gives P007-1.png; paragraph 1234, screen 1 gives P1234-2.png.
// ParseScreenFileName rebuilds names with this function, so a change here also changes which old
// pictures are recognised.
std::string ScreenFileName(std::int64_t paragraph, std::size_t screen) {
  std::string number = NumberText(paragraph);
  if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
  return "P" + number + "-" + NumberText(static_cast<std::int64_t>(screen + 1)) + ".png";
}

// The paragraph and the 0-based screen of a name that ScreenFileName gives;
// false for any other name.
bool ParseScreenFileName(const std::string& name, std::int64_t& paragraph, std::size_t& screen) {
  const std::size_t dash = name.find('-');
  if (name.empty() || name[0] != 'P' || dash == std::string::npos || !name.ends_with(".png")) return false;
  // Anything but one to nine digits becomes 0. For the screen number that is refused below; for
  // the paragraph, the final comparison of names catches it, as "Px-1.png" would be rebuilt as
  // "P000-1.png".
  auto number = [](std::string_view digits) {
    const bool plain = !digits.empty() && digits.size() <= 9 && std::all_of(digits.begin(), digits.end(), IsDigit);
    return plain ? NumberValue(digits) : 0;
  };
  paragraph = number(std::string_view(name).substr(1, dash - 1));
  // The 5 stands for the dash and ".png". That suffix holds no dash, so the length cannot fall
  // below zero. In P007-2.png the size is 10 and the dash at 4, which leaves one digit and gives
  // screen 1.
  const std::int64_t oneBased = number(std::string_view(name).substr(dash + 1, name.size() - dash - 5));
  if (oneBased < 1) return false;
  screen = static_cast<std::size_t>(oneBased - 1);
  // The comparison refuses other spellings of the same numbers, such as P7-1.png or P007-01.png,
  // so that such files are not removed as old pictures.
  return ScreenFileName(paragraph, screen) == name;
}

// The pictures of an earlier run that this one did not write again: screens
// a paragraph no longer has and, when the whole book was drawn, those of
// paragraphs it no longer has.  Other files are left alone.
void RemoveEarlierScreens(const fs::path& folder, const std::vector<SheetRow>& rows, bool wholeBook) {
  std::map<std::int64_t, std::size_t> drawn;  // paragraph -> its screens
  for (const SheetRow& row : rows) drawn[row.paragraph] = row.screens.size();
  std::error_code ec;
  // Paths are collected first and removed after the loop, so the folder does not change while it
  // is being listed. A file that cannot be removed is passed over and does not affect the exit
  // code.
  std::vector<fs::path> earlier;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    std::int64_t paragraph = 0;
    std::size_t screen = 0;
    if (!entry.is_regular_file(ec) || !ParseScreenFileName(PathText(entry.path().filename()), paragraph, screen)) continue;
    const auto it = drawn.find(paragraph);
    // If paragraph 7 now has 3 screens, indexes 0 to 2 stay and P007-4.png, index 3, goes.
    // Pictures of a paragraph that was not drawn go only after a whole-book run, since a selection
    // says nothing about the rest.
    const bool stale = it != drawn.end() ? screen >= it->second : wholeBook;
    if (stale) earlier.push_back(entry.path());
  }
  for (const fs::path& path : earlier) fs::remove(path, ec);
}

// The book file's bytes and the default folder of the pictures; false after saying why not.
bool LoadBook(const ScreensOptions& o, std::string& ldv, std::string& defaultDir) {
  if (!o.bookFile.empty()) {
    if (!ReadWholeFile(o.bookFile, ldv)) {
      Fail(o.bookFile + ": the book file cannot be read");
      return false;
    }
    // The pictures go beside the book file by default: "books/tale.LDV" gives
    // "books/tale.screens".
    fs::path path = FilePath(o.bookFile);
    defaultDir = PathText(path.parent_path() / (PathText(path.stem()) + ".screens"));
    return true;
  }
  ConversionRequest request;
  if (!RequestFor(o.book, request)) return false;
  WarnOfLeftOutPairs(request);
  BookInMemory converted = ConvertInMemory(request, {o.book.maxFindings, false});
  if (converted.Refused()) {
    for (const std::string& refusal : converted.refusals) Fail(refusal);
    return false;
  }
  // Tested before the bytes are taken, so an oversized book never reaches the reader.
  if (converted.conversion.ldvTooLarge) {
    Fail("the book file would be too large for 3-byte offsets");
    return false;
  }
  ldv = std::move(converted.conversion.ldvBytes);
  const PreparedConversion prepared = PrepareConversion(request, RawReading::Later);
  // The book code is held in Windows-1252, while the folder name is built as UTF-8.
  defaultDir = ConversionOutputPaths(prepared.settings).folder + Windows1252ToUtf8(prepared.settings.bookCode) + ".screens";
  return true;
}

// Loads or converts the book, picks the paragraphs, draws them, and only then clears away old
// pictures. Everything that can be refused is checked before the output folder is created.
int RunScreens(const ScreensOptions& o) {
  // The two tests are equal when both sources are given or neither is, so exactly one must be
  // present.
  if (o.bookFile.empty() == o.book.rawPath.empty()) return Fail("give either RAW or --book BOOK.LDV");
  if (!CanWritePng()) return Fail("this build cannot write PNG files; the screens command runs on Linux");
  std::string ldv, dir;
  if (!LoadBook(o, ldv, dir)) return kExitUsage;
  // A converted book is read back from its finished bytes, so both sources share the same path
  // from here on.
  const BookFileRead read = ReadBookFile(ldv);
  if (!read.ok()) return Fail((o.bookFile.empty() ? std::string("the converted book: ") : o.bookFile + ": ") + read.error);
  const BookFileContents& book = read.book;

  std::vector<Range> ranges;
  if (o.paragraphs.empty()) {
    ranges.push_back({0, book.npar});
  } else if (!ParseParagraphs(o.paragraphs, book.npar, ranges)) {
    return Fail("--paragraphs " + o.paragraphs + ": expected numbers and rising ranges such as 1-20,25");
  }
  std::vector<SheetRow> rows;
  // One flag for each number from 0 to npar. Overlapping ranges such as "1-5,3" therefore draw a
  // paragraph once, and the rows come out in rising order however the ranges were typed.
  std::vector<bool> chosen(static_cast<std::size_t>(book.npar + 1), false);
  for (const Range& range : ranges) {
    // Clamping to the book keeps the index valid and the loop short, even for "1-999999999".
    for (std::int64_t n = std::max<std::int64_t>(0, range.first); n <= std::min(book.npar, range.last); ++n) {
      // Numbers without a paragraph are skipped silently; the command fails only when the whole
      // selection finds none.
      if (!chosen[static_cast<std::size_t>(n)] && book.paragraphs[static_cast<std::size_t>(n)].exists) {
        chosen[static_cast<std::size_t>(n)] = true;
      }
    }
  }
  for (std::int64_t n = 0; n <= book.npar; ++n) {
    if (chosen[static_cast<std::size_t>(n)]) rows.push_back({n, ScreensOf(book, n)});
  }
  if (rows.empty()) return Fail("--paragraphs " + o.paragraphs + ": the book (paragraphs 0 to " + NumberText(book.npar) + ") has none of them");

  const std::string folder = o.outputDir.empty() ? dir : o.outputDir;
  std::error_code ec;
  // A folder that already exists is no error here, so repeated runs can use the same one.
  fs::create_directories(FilePath(folder), ec);
  if (ec) {
    std::cerr << "talewright-cli: " << folder << ": " << ec.message() << "\n";
    return kExitNotWritten;
  }
  const fs::path base = FilePath(folder);
  bool written = true;
  // A failure is reported and remembered but does not stop the run, so the remaining pictures are
  // still tried.
  auto write = [&written](const fs::path& path, const GreyImage& image) {
    std::string error;
    if (!WritePng(PathText(path), image, &error)) {
      std::cerr << "talewright-cli: " << error << "\n";
      written = false;
    }
  };
  std::size_t count = 0;
  for (const SheetRow& row : rows) {
    for (std::size_t s = 0; s < row.screens.size(); ++s, ++count) {
      write(base / ScreenFileName(row.paragraph, s), ScreenImage(row.screens[s], o.scale));
    }
  }
  write(base / "sheet.png", ContactSheet(rows, o.scale));
  if (!written) return kExitNotWritten;
  // Reached only when every picture was written, so a failed run removes nothing. An empty
  // --paragraphs means that the whole book was drawn.
  RemoveEarlierScreens(base, rows, o.paragraphs.empty());
  std::cout << count << (count == 1 ? " screen" : " screens") << " of " << rows.size()
            << (rows.size() == 1 ? " paragraph" : " paragraphs") << " written to " << folder << "\n";
  return kExitOk;
}

}  // namespace

std::function<int()> AddScreensCommand(CLI::App& app) {
  auto o = std::make_shared<ScreensOptions>();
  auto* c = app.add_subcommand("screens",
                               "Draw the book as the handheld's screens: one PNG per screen and a contact sheet");
  AddBookOptions(*c, o->book);
  AddFindingsOption(*c, o->book);
  // AddBookOptions must have registered RAW before this lookup. It is made optional because --book
  // can replace it; RunScreens then enforces the choice between them.
  c->get_option("RAW")->required(false)->description("The raw gamebook, a UTF-8 text file (or give --book)");
  c->add_option("--book", o->bookFile, "Read this book file (.LDV) instead of converting RAW");
  c->add_option("-o,--output", o->outputDir, "The folder of the pictures (default CODE.screens beside the outputs)");
  c->add_option("--paragraphs", o->paragraphs, "The paragraphs to draw, such as 1-20,25 (default: all)");
  // The range keeps the scale at 1 or more, so the images have a positive size, and the upper
  // limit bounds their memory.
  c->add_option("--scale", o->scale, "Pixels per screen pixel")->check(CLI::Range(1, kMaxScale))->capture_default_str();
  return [o] { return RunScreens(*o); };
}

}  // namespace tw::cli
