// The RTF reader on any bytes: the document keeps the promises of its record
// (runs with text, in range, each differing from its neighbour), the links are
// exactly the web addresses of each paragraph's text, and the addresses, of
// the paragraphs and of the raw bytes alike, follow the rule that finds them.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editors/rtf_reader.h"
#include "fuzz/fuzz_check.h"
#include "text/text.h"

namespace tw::fuzz {
namespace {

constexpr std::string_view kPrefixes[] = {"http://", "https://", "ftp://", "file://", "mailto:", "www."};
constexpr std::string_view kSentenceEnd = ".,;:!?')]}";  // what may be cut from an address's end
constexpr std::string_view kOpeners = "([{";
// Same order as kOpeners, so one index k stands for both halves of a pair.
constexpr std::string_view kClosers = ")]}";

// A byte counts as a letter when its upper and lower case differ, which leaves the choice of
// letters to the text helpers.
bool IsWordByte(char c) { return IsDigit(c) || UpperByte(c) != LowerByte(c); }

bool EndsAddress(char c) {
  // Plain char may be signed, and bytes from 128 up would then pass as control bytes.
  auto u = static_cast<unsigned char>(c);
  return u <= 32 || u == 127 || u == 160 || std::string_view("\"<>").find(c) != std::string_view::npos;
}

// The prefix that opens a text in small letters; empty when none does.
std::string_view PrefixAt(std::string_view lower) {
  for (std::string_view prefix : kPrefixes) {
    if (lower.starts_with(prefix)) return prefix;
  }
  return {};
}

// Checks the ranges from both sides: each one must obey the rule for addresses, and then every
// position outside them is searched for an address that was passed over.
void CheckAddresses(std::string_view text, const std::vector<TextRange>& ranges) {
  const std::string lower = LowerText(text);
  std::vector<bool> covered(text.size(), false);
  for (std::size_t r = 0; r < ranges.size(); ++r) {
    const TextRange& range = ranges[r];
    // Strictly greater, so two ranges that touch fail as well as two that overlap.
    bool apart = r == 0 || range.start > ranges[r - 1].start + ranges[r - 1].size;
    // Written as a subtraction because start + size could overflow; the first test keeps the
    // subtraction from wrapping.
    bool inside = range.start <= text.size() && range.size <= text.size() - range.start;
    Check(apart && inside, "addresses lie in the text, left to right, never touching");
    // The code below indexes the text by this range, so it must not go on with a bad one when
    // Check returns.
    if (!apart || !inside) return;
    std::string_view address = text.substr(range.start, range.size);
    std::string_view prefix = PrefixAt(std::string_view(lower).substr(range.start, range.size));
    Check(!prefix.empty() && address.size() > prefix.size(), "an address is a prefix and more");
    Check(range.start == 0 || !IsWordByte(text[range.start - 1]), "no letter or digit stands before an address");
    Check(std::none_of(address.begin(), address.end(), EndsAddress), "an address holds no byte that ends one");
    char last = address.back();
    // Brackets are left out here, as one may rightly end an address; the counts below decide that.
    Check(std::string_view(".,;:!?'").find(last) == std::string_view::npos, "an address ends before punctuation");
    // Brackets of each kind, from the address's start to the byte looked at.
    std::size_t opened[3] = {}, closed[3] = {};
    for (char c : address) {
      if (std::size_t k = kOpeners.find(c); k != std::string_view::npos) ++opened[k];
      if (std::size_t k = kClosers.find(c); k != std::string_view::npos) ++closed[k];
    }
    if (std::size_t k = kClosers.find(last); k != std::string_view::npos) {
      Check(opened[k] >= closed[k], "a closing bracket at an address's end closes one inside it");
    }
    // Walks over the bytes cut from the end, up to the next byte that ends an address.
    for (std::size_t after = range.start + range.size; after < text.size() && !EndsAddress(text[after]); ++after) {
      Check(kSentenceEnd.find(text[after]) != std::string_view::npos, "only punctuation is cut from an address");
      if (std::size_t k = kClosers.find(text[after]); k != std::string_view::npos) {
        Check(opened[k] < ++closed[k], "a closing bracket is cut only when it closes nothing of the address");
      }
    }
    std::fill(covered.begin() + static_cast<std::ptrdiff_t>(range.start),
              covered.begin() + static_cast<std::ptrdiff_t>(range.start + range.size), true);
  }
  // A prefix followed by a byte that cannot be cut is an address.
  for (std::size_t p = 0; p < text.size(); ++p) {
    // Skips places inside a reported address and those right after a letter or digit, where none
    // may start.
    if (covered[p] || (p > 0 && IsWordByte(text[p - 1]))) continue;
    std::string_view prefix = PrefixAt(std::string_view(lower).substr(p));
    if (prefix.empty() || p + prefix.size() >= text.size()) continue;
    char next = text[p + prefix.size()];
    Check(EndsAddress(next) || kSentenceEnd.find(next) != std::string_view::npos, "no address is missed");
  }
}

// The text is left out on purpose of the comparison: equal formats mean that the two runs should
// have been one.
bool SameFormat(const RtfRun& a, const RtfRun& b) {
  return a.font == b.font && a.halfPoints == b.halfPoints && a.colour == b.colour && a.highlight == b.highlight &&
         a.bold == b.bold && a.italic == b.italic && a.underline == b.underline && a.link == b.link;
}

bool InRange(const std::optional<RtfColour>& c) {
  auto byte = [](int v) { return v >= 0 && v <= 255; };
  // No colour at all counts as in range.
  return !c || (byte(c->red) && byte(c->green) && byte(c->blue));
}

void CheckRun(const RtfRun& run) {
  Check(!run.text.empty(), "no run is empty");
  for (char c : run.text) {
    auto u = static_cast<unsigned char>(c);
    Check(u >= 32 ? u != 127 : (c == '\n' || c == '\t'), "runs hold no control byte but line breaks and tabs");
  }
  Check(run.halfPoints >= 1 && run.halfPoints <= 3276, "the size is in range");
  Check(InRange(run.colour) && InRange(run.highlight), "colours are in range");
  // Compares by position in the enumeration, so a new family has to stand between these two.
  Check(run.font.family >= RtfFontFamily::kAny && run.font.family <= RtfFontFamily::kTechnical, "a known family");
  Check(TrimBlanks(run.font.name) == run.font.name && run.font.name.size() <= kMaxRtfFontName,
        "font names are trimmed and short");
}

void CheckParagraph(const RtfParagraph& paragraph) {
  std::vector<TextRange> links;  // the runs marked as links, neighbours joined
  std::size_t offset = 0;
  for (std::size_t r = 0; r < paragraph.runs.size(); ++r) {
    const RtfRun& run = paragraph.runs[r];
    CheckRun(run);
    Check(r == 0 || !SameFormat(paragraph.runs[r - 1], run), "neighbouring runs differ in format");
    if (run.link) {
      if (r > 0 && paragraph.runs[r - 1].link) {
        links.back().size += run.text.size();
      } else {
        links.push_back({offset, run.text.size()});
      }
    }
    // Counts the text of every run, link or not, so that ranges are offsets into the whole
    // paragraph.
    offset += run.text.size();
  }
  std::string text = ParagraphText(paragraph);
  std::vector<TextRange> addresses = FindWebAddresses(text);
  Check(links == addresses, "the links are the paragraph's web addresses");
  CheckAddresses(text, addresses);
}

}  // namespace

int RtfReaderOne(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  RtfDocument document = ReadRtf(input);
  std::size_t text = 0;
  for (const RtfParagraph& paragraph : document.paragraphs) {
    CheckParagraph(paragraph);
    for (const RtfRun& run : paragraph.runs) text += run.text.size();
  }
  // The sum is over all paragraphs, so an escape or control word may not yield more bytes than it
  // took up.
  Check(text <= size, "no input byte gives more than one byte of text");
  // Paragraphs end only at control words; the unfinished last one holds text.
  Check(document.paragraphs.size() <= CountByte(input, '\\') + 1, "a paragraph ends only at a control word");
  if (input.find('\\') == std::string_view::npos) {
    Check(document.paragraphs.size() <= 1, "without control words the text is one paragraph");
    Check(document.paragraphs.empty() || !document.paragraphs[0].runs.empty(), "an unfinished paragraph has text");
  }
  Check(document.paragraphs.empty() || !document.paragraphs[0].pageBreakBefore,
        "the first paragraph follows no page break");
  // The raw bytes also bring the finder control bytes that the runs of a paragraph may not hold.
  CheckAddresses(input, FindWebAddresses(input));
  return 0;
}

}  // namespace tw::fuzz

TW_FUZZ_ENTRY(tw::fuzz::RtfReaderOne)
