/*
 * Reads RTF bytes in one pass into paragraphs of formatted runs, and finds the web addresses in
 * them. Reader keeps a stack of group states: an opening brace copies the top one, control words
 * change it, and a closing brace brings the previous one back. The state's destination decides
 * whether text goes to the body, the font table, the colour table or nowhere. Fonts and colours
 * are looked up when text is added, so the tables have to come before the text that uses them.
 * When a paragraph ends, its runs are joined, searched for addresses and split at their edges.
 */
#include "editors/rtf_reader.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "text/codepage.h"
#include "text/text.h"

namespace tw {
namespace {

// Where the text of the current group goes.
enum class Destination { kBody, kFontTable, kColourTable, kSkipped };

// What a group saves on opening and gets back on closing.
struct GroupState {
  Destination destination = Destination::kBody;
  int font = 0;  // RTF font number
  // In half points, so 24 is 12 points.
  int halfPoints = 24;
  int colour = 0;     // colour-table number, 0 automatic
  int highlight = 0;  // colour-table number, 0 none
  bool bold = false;
  bool italic = false;
  bool underline = false;
  RtfAlignment alignment = RtfAlignment::kLeft;
  int unicodeFallback = 1;  // \ucN: bytes that stand in for each \uN
};

// Groups nested deeper than this share the state of the deepest one, so
// that no input can make the reader's memory grow with its nesting.
constexpr std::size_t kMaxSavedGroups = 256;

// Destinations whose text is not part of the body.
constexpr std::string_view kSkippedDestinations[] = {
    "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf", "footer", "footerl",
    "footerr", "footerf", "footnote", "fldinst", "listtable", "listoverridetable", "rsidtbl", "generator",
    "xmlnstbl", "themedata", "colorschememapping", "latentstyles", "datastore", "filetbl", "revtbl", "pntxta",
    "pntxtb", "bkmkstart", "bkmkend", "falt", "annotation", "atnid", "atnauthor", "private", "userprops",
    "nonshppict", "shpinst", "background", "template", "docvar",
};

// Compares everything but the text, so that text added with an unchanged format can extend the
// last run. A new format field of RtfRun has to be added here, or runs that differ in it would
// merge.
bool SameFormat(const RtfRun& a, const RtfRun& b) {
  return a.font == b.font && a.halfPoints == b.halfPoints && a.colour == b.colour && a.highlight == b.highlight &&
         a.bold == b.bold && a.italic == b.italic && a.underline == b.underline && a.link == b.link;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Good for one Read, which moves the document out. The input is held as a view, so its bytes must
// outlive the reader.
class Reader {
 public:
  // The first state belongs to no group; it gives State() something to return before the first
  // brace.
  explicit Reader(std::string_view rtf) : in_(rtf) { groups_.emplace_back(); }

  RtfDocument Read() {
    while (pos_ < in_.size() && !finished_) {
      char c = in_[pos_++];
      switch (c) {
        case '{': OpenGroup(); break;
        case '}': CloseGroup(); break;
        case '\\': ReadControl(); break;
        case '\r':
        case '\n': break;  // line ends of the file itself are not text
        default: Text(std::string_view(&c, 1)); break;
      }
    }
    // Input that stops without its last closing brace still gets its final paragraph.
    Finish();
    return std::move(document_);
  }

 private:
  GroupState& State() { return groups_.back(); }

  void OpenGroup() {
    fallbackLeft_ = 0;
    // The outer state plus 256 groups make 257 entries; deeper groups are merely counted. A format
    // changed in one of them therefore stays in force after it closes.
    if (groups_.size() > kMaxSavedGroups) {
      ++unsavedGroups_;
    } else {
      groups_.push_back(groups_.back());
    }
  }

  void CloseGroup() {
    fallbackLeft_ = 0;
    // The deepest groups close first, so the uncounted states on the stack must wait until this
    // count is back at zero.
    if (unsavedGroups_ > 0) {
      --unsavedGroups_;
      return;
    }
    if (groups_.size() == 1) return;  // closes nothing
    // Stores an entry whose closing ";" is missing. A skipped group inside the table, such as
    // \falt, has another destination and so does not end the entry early.
    if (State().destination == Destination::kFontTable) CommitFont();
    // Finish runs with the group's state still on the stack, because EndParagraph takes the
    // alignment of the last paragraph from it.
    if (groups_.size() == 2) {
      // The document's own group: whatever follows it is not part of it.
      Finish();
      finished_ = true;
      return;
    }
    groups_.pop_back();
  }

  void ReadControl() {
    if (pos_ >= in_.size()) return;
    char c = in_[pos_];
    if (!IsLetter(c)) {
      ++pos_;
      ControlSymbol(c);
      return;
    }
    std::size_t start = pos_;
    while (pos_ < in_.size() && IsLetter(in_[pos_])) ++pos_;
    std::string_view word = in_.substr(start, pos_ - start);
    bool hasParameter = false;
    bool negative = false;
    long long parameter = 0;
    // A hyphen is a sign only when a digit follows; in "\b-x" it stays in the input and shows as
    // text.
    if (pos_ + 1 < in_.size() && in_[pos_] == '-' && IsDigit(in_[pos_ + 1])) {
      negative = true;
      ++pos_;
    }
    while (pos_ < in_.size() && IsDigit(in_[pos_])) {
      hasParameter = true;
      // Saturated, well inside an int: no value the reader acts on comes
      // near it, and a larger one must not wrap round to a small one.
      parameter = std::min(parameter * 10 + (in_[pos_] - '0'), 1'000'000'000LL);
      ++pos_;
    }
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;  // the delimiter blank belongs to the word
    ControlWord(word, hasParameter, static_cast<int>(negative ? -parameter : parameter));
  }

  void ControlSymbol(char c) {
    switch (c) {
      case '\\':
      case '{':
      case '}': Text(std::string_view(&c, 1)); break;
      case '\'': {
        int high = pos_ < in_.size() ? HexValue(in_[pos_]) : -1;
        int low = pos_ + 1 < in_.size() ? HexValue(in_[pos_ + 1]) : -1;
        if (high < 0 || low < 0) break;  // not a byte: the escape means nothing
        pos_ += 2;
        // The byte goes straight to Text, so an escaped brace or backslash is a character and
        // opens no group or control word. For example, \'e9 gives 14 * 16 + 9 = 233.
        char byte = static_cast<char>(high * 16 + low);
        Text(std::string_view(&byte, 1));
        break;
      }
      case '~': Text("\xA0"); break;
      case '_': Text("-"); break;
      // Marks a group that readers may ignore. Its text is dropped until the closing brace
      // restores the saved destination, unless \fonttbl or \colortbl follows and sets another one.
      case '*': State().destination = Destination::kSkipped; break;
      case '\r':
      case '\n': EndParagraph(); break;
      default: break;  // optional hyphens and the rest show nothing
    }
  }

  void ControlWord(std::string_view word, bool hasParameter, int parameter) {
    if (fallbackLeft_ > 0) {
      // A control word counts as one of the stand-ins of the last \uN.
      --fallbackLeft_;
      return;
    }
    if (word == "bin") {
      // Binary data: skipped unread, whatever it holds.
      std::size_t size = parameter > 0 ? static_cast<std::size_t>(parameter) : 0;
      // The data may hold braces and backslashes, so it is jumped over before any destination sees
      // it. A missing or negative length skips nothing, and a length past the end stops at the
      // end.
      pos_ += std::min(size, in_.size() - pos_);
      return;
    }
    if (word == "fonttbl") {
      State().destination = Destination::kFontTable;
      return;
    }
    if (word == "colortbl") {
      State().destination = Destination::kColourTable;
      // Drops what an earlier, unfinished table may have left in the entry. Colours already stored
      // stay, and the new ones are numbered after them.
      colourEntry_ = {};
      colourEntrySet_ = false;
      return;
    }
    // Tested ahead of the current destination, so that these groups are also skipped inside a
    // table. The change lives in the group's state and ends with the group.
    if (std::find(std::begin(kSkippedDestinations), std::end(kSkippedDestinations), word) !=
        std::end(kSkippedDestinations)) {
      State().destination = Destination::kSkipped;
      return;
    }
    switch (State().destination) {
      case Destination::kBody: BodyWord(word, hasParameter, parameter); break;
      case Destination::kFontTable: FontTableWord(word, parameter); break;
      case Destination::kColourTable: ColourTableWord(word, parameter); break;
      case Destination::kSkipped: break;
    }
  }

  void BodyWord(std::string_view word, bool hasParameter, int parameter) {
    GroupState& s = State();
    // "\b" and "\b1" switch on, "\b0" switches off.
    const bool on = !hasParameter || parameter != 0;
    if (word == "b") {
      s.bold = on;
    } else if (word == "i") {
      s.italic = on;
    } else if (word == "ul" || word == "uld" || word == "uldb" || word == "uldash" || word == "ulw" ||
               word == "ulth" || word == "ulwave") {
      s.underline = on;
    } else if (word == "ulnone") {
      s.underline = false;
    } else if (word == "cf") {
      s.colour = parameter;
    } else if (word == "highlight") {
      s.highlight = parameter;
    } else if (word == "f") {
      s.font = parameter;
    } else if (word == "fs") {
      // Zero or a negative size keeps the size in force; anything above 3276 half points counts as
      // 3276.
      if (parameter > 0) s.halfPoints = std::min(parameter, 3276);
    } else if (word == "plain") {
      // Resets the character format alone; the alignment belongs to the paragraph and is left to
      // \pard.
      s.font = defaultFont_;
      s.halfPoints = 24;
      s.colour = 0;
      s.highlight = 0;
      s.bold = s.italic = s.underline = false;
    } else if (word == "pard" || word == "ql") {
      s.alignment = RtfAlignment::kLeft;
    } else if (word == "qc") {
      s.alignment = RtfAlignment::kCentre;
    } else if (word == "qr") {
      s.alignment = RtfAlignment::kRight;
    } else if (word == "qj") {
      s.alignment = RtfAlignment::kJustified;
    } else if (word == "par" || word == "sect" || word == "row") {
      EndParagraph();
    } else if (word == "page") {
      // The order matters: EndParagraph starts a fresh paragraph_, and the flag belongs to that
      // one. Set earlier, it would put the break before the paragraph just finished.
      EndParagraph();
      paragraph_.pageBreakBefore = true;
    } else if (word == "line") {
      // Goes round Text, since BodyByte drops line feeds.
      AddToRun("\n");
    } else if (word == "tab" || word == "cell") {
      AddToRun("\t");
    } else if (word == "deff") {
      defaultFont_ = parameter;
      s.font = parameter;
    } else if (word == "uc") {
      s.unicodeFallback = std::max(parameter, 0);
    } else if (word == "u") {
      char32_t character = static_cast<char32_t>(parameter < 0 ? parameter + 65536 : parameter);
      Text(WideToWindows1252(std::u32string(1, character)));
      fallbackLeft_ = s.unicodeFallback;
    } else if (word == "emdash") {
      Text("\x97");
    } else if (word == "endash") {
      Text("\x96");
    } else if (word == "bullet") {
      Text("\x95");
    } else if (word == "lquote") {
      Text("\x91");
    } else if (word == "rquote") {
      Text("\x92");
    } else if (word == "ldblquote") {
      Text("\x93");
    } else if (word == "rdblquote") {
      Text("\x94");
    } else if (word == "emspace" || word == "enspace" || word == "qmspace") {
      Text(" ");
    }
    // Any other word changes nothing that this reader shows.
  }

  void FontTableWord(std::string_view word, int parameter) {
    if (word == "f") {
      // Stores the previous entry if no ";" ended it, so entries may stand in groups of their own
      // or simply follow one another.
      CommitFont();
      fontNumber_ = parameter;
      fontEntry_ = {};
    } else if (word == "fnil") {
      fontEntry_.family = RtfFontFamily::kAny;
    } else if (word == "froman") {
      fontEntry_.family = RtfFontFamily::kRoman;
    } else if (word == "fswiss") {
      fontEntry_.family = RtfFontFamily::kSwiss;
    } else if (word == "fmodern") {
      fontEntry_.family = RtfFontFamily::kModern;
    } else if (word == "fscript") {
      fontEntry_.family = RtfFontFamily::kScript;
    } else if (word == "fdecor") {
      fontEntry_.family = RtfFontFamily::kDecorative;
    } else if (word == "ftech") {
      fontEntry_.family = RtfFontFamily::kTechnical;
    } else if (word == "fprq") {
      fontEntry_.fixedPitch = parameter == 1;
    }
  }

  void ColourTableWord(std::string_view word, int parameter) {
    // Out-of-range parts are pulled to the nearest end, so 300 counts as 255.
    int value = std::clamp(parameter, 0, 255);
    if (word == "red") {
      colourEntry_.red = value;
    } else if (word == "green") {
      colourEntry_.green = value;
    } else if (word == "blue") {
      colourEntry_.blue = value;
    } else {
      // Leaves the entry unset, so that an unknown word alone does not turn an automatic colour
      // into black.
      return;
    }
    colourEntrySet_ = true;
  }

  // Text bytes of the current destination.
  void Text(std::string_view bytes) {
    for (char c : bytes) {
      if (fallbackLeft_ > 0) {
        --fallbackLeft_;
        continue;
      }
      switch (State().destination) {
        case Destination::kBody: BodyByte(c); break;
        case Destination::kFontTable:
          // Bytes with no \f before them, or after the ";", belong to no entry and are dropped, as
          // are those beyond kMaxRtfFontName.
          if (c == ';') {
            CommitFont();
          } else if (fontNumber_ >= 0 && fontEntry_.name.size() < kMaxRtfFontName &&
                     (c != ' ' || !fontEntry_.name.empty())) {
            fontEntry_.name += c;  // leading blanks would only be trimmed
          }
          break;
        case Destination::kColourTable:
          if (c == ';') {
            // An entry without a colour is stored as empty and not left out, because an entry's
            // position is its number. The ";" right after \colortbl fills position 0 this way, and
            // the first real colour becomes 1.
            colours_.push_back(colourEntrySet_ ? std::optional<RtfColour>(colourEntry_) : std::nullopt);
            colourEntry_ = {};
            colourEntrySet_ = false;
          }
          break;
        case Destination::kSkipped: break;
      }
    }
  }

  void BodyByte(char c) {
    // Byte 7 is what MarkupToRtf writes for "[*]"; it shows as the Windows-1252 bullet. Other
    // control bytes except the tab are dropped.
    if (c == '\x07') {
      AddToRun("\x95");  // the list-item mark
    } else if (c == '\t' || static_cast<unsigned char>(c) >= 32) {
      if (c != '\x7F') AddToRun(std::string_view(&c, 1));
    }
  }

  // Clearing the number makes a second call harmless, as happens when the ";" and then the closing
  // brace both end an entry. A number defined twice keeps its later font.
  void CommitFont() {
    if (fontNumber_ < 0) return;
    fontEntry_.name = std::string(TrimBlanks(fontEntry_.name));
    fonts_[fontNumber_] = fontEntry_;
    fontNumber_ = -1;
    fontEntry_ = {};
  }

  std::optional<RtfColour> Colour(int number) const {
    // Number 0, a negative one and one past the table give no colour, which leaves the choice to
    // whoever draws the run.
    if (number <= 0 || static_cast<std::size_t>(number) >= colours_.size()) return std::nullopt;
    return colours_[static_cast<std::size_t>(number)];
  }

  RtfRun CurrentFormat() {
    const GroupState& s = State();
    RtfRun run;
    auto font = fonts_.find(s.font);
    // An unknown font number leaves the run with a default RtfFont, which is not an error.
    if (font != fonts_.end()) run.font = font->second;
    run.halfPoints = s.halfPoints;
    run.colour = Colour(s.colour);
    run.highlight = Colour(s.highlight);
    run.bold = s.bold;
    run.italic = s.italic;
    run.underline = s.underline;
    return run;
  }

  void AddToRun(std::string_view text) {
    RtfRun format = CurrentFormat();
    std::vector<RtfRun>& runs = paragraph_.runs;
    // Body text arrives byte by byte, so this is what gathers it into runs. Formats are compared
    // by their result: switching bold on and off again with no text between starts no new run.
    if (runs.empty() || !SameFormat(runs.back(), format)) runs.push_back(std::move(format));
    runs.back().text += text;
  }

  void EndParagraph() {
    // The alignment in force at the end counts for the whole paragraph, wherever in it the word
    // stood.
    paragraph_.alignment = State().alignment;
    // Waits for the whole paragraph, since an address may run across a change of format.
    MarkLinks(paragraph_);
    document_.paragraphs.push_back(std::move(paragraph_));
    // A moved-from paragraph has no promised content; this makes the next one start empty, with no
    // page break.
    paragraph_ = {};
  }

  void Finish() {
    if (finished_) return;
    // Text after the last \par becomes a paragraph, but a document that ends right after \par gets
    // no empty one. An empty paragraph before that, ended by its own \par, is kept.
    if (!paragraph_.runs.empty()) EndParagraph();
    finished_ = true;
  }

  // Splits the runs where web addresses start and end, and marks the runs
  // inside them as links.
  static void MarkLinks(RtfParagraph& paragraph) {
    std::vector<TextRange> links = FindWebAddresses(ParagraphText(paragraph));
    if (links.empty()) return;
    std::vector<RtfRun> runs;
    std::size_t offset = 0;  // of the current run in the paragraph
    std::size_t next = 0;    // first link not yet behind us
    for (RtfRun& run : paragraph.runs) {
      std::size_t done = 0;  // bytes of this run already placed
      while (done < run.text.size()) {
        std::size_t at = offset + done;
        while (next < links.size() && links[next].start + links[next].size <= at) ++next;
        bool inLink = next < links.size() && links[next].start <= at;
        std::size_t end = run.text.size();
        if (next < links.size()) {
          std::size_t edge = inLink ? links[next].start + links[next].size : links[next].start;
          // The edge is counted from the start of the paragraph, the end from the start of the
          // run.
          end = std::min(end, edge - offset);
        }
        RtfRun piece = run;
        piece.text = run.text.substr(done, end - done);
        piece.link = inLink;
        runs.push_back(std::move(piece));
        done = end;
      }
      offset += run.text.size();
    }
    paragraph.runs = std::move(runs);
  }

  std::string_view in_;
  std::size_t pos_ = 0;
  bool finished_ = false;
  std::vector<GroupState> groups_;  // groups_[0] stands outside every group
  std::size_t unsavedGroups_ = 0;   // open groups beyond kMaxSavedGroups
  int fallbackLeft_ = 0;            // bytes after a \uN still to skip

  std::map<int, RtfFont> fonts_;
  int defaultFont_ = 0;
  int fontNumber_ = -1;  // of the font-table entry being read, -1 none
  RtfFont fontEntry_;
  std::vector<std::optional<RtfColour>> colours_;
  RtfColour colourEntry_;
  bool colourEntrySet_ = false;

  RtfDocument document_;
  RtfParagraph paragraph_;
};

// A letter is recognised by its upper and lower case being different bytes.
bool IsWordByte(char c) { return IsDigit(c) || UpperByte(c) != LowerByte(c); }

bool EndsAddress(char c) {
  // Without the cast, bytes from 128 up could be negative where char is signed and would pass for
  // control characters. 160 is the no-break space that "\~" produces.
  auto u = static_cast<unsigned char>(c);
  return u <= 32 || u == 127 || u == 160 || c == '"' || c == '<' || c == '>';
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  // The prefix must be given in lower case, as only the text is folded.
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (LowerByte(text[i]) != prefix[i]) return false;
  }
  return true;
}

// The end of an address without the punctuation that follows it in a sentence.
// The brackets are counted over the address once and the counts kept as its
// end is cut, so that a long run of closing brackets costs its length alone.
std::size_t TrimAddressEnd(std::string_view text, std::size_t start, std::size_t end) {
  static constexpr std::string_view kOpeners = "([{";
  static constexpr std::string_view kClosers = ")]}";
  std::array<std::size_t, 3> opened{};
  std::array<std::size_t, 3> closed{};
  bool counted = false;
  while (end > start) {
    char last = text[end - 1];
    if (std::string_view(".,;:!?'").find(last) != std::string_view::npos) {
      --end;
      continue;
    }
    std::size_t kind = kClosers.find(last);
    if (kind == std::string_view::npos) break;
    if (!counted) {
      for (char c : text.substr(start, end - start)) {
        if (std::size_t k = kOpeners.find(c); k != std::string_view::npos) ++opened[k];
        if (std::size_t k = kClosers.find(c); k != std::string_view::npos) ++closed[k];
      }
      counted = true;
    }
    if (opened[kind] >= closed[kind]) break;  // it closes a bracket of the address
    // Keeps the counts true for the shorter address. The opening counts need no such care, since
    // an opening bracket at the end stops the loop.
    --closed[kind];
    --end;
  }
  return end;
}

}  // namespace

RtfDocument ReadRtf(std::string_view rtf) { return Reader(rtf).Read(); }

// Byte offsets in this text match the runs laid end to end, which MarkLinks relies on when it cuts
// them.
std::string ParagraphText(const RtfParagraph& paragraph) {
  std::string text;
  for (const RtfRun& run : paragraph.runs) text += run.text;
  return text;
}

std::vector<TextRange> FindWebAddresses(std::string_view text) {
  static constexpr std::string_view kPrefixes[] = {"http://", "https://", "ftp://", "file://", "mailto:", "www."};
  std::vector<TextRange> found;
  std::size_t i = 0;
  while (i < text.size()) {
    if (i > 0 && IsWordByte(text[i - 1])) {
      ++i;
      continue;
    }
    std::string_view rest = text.substr(i);
    auto prefix = std::find_if(std::begin(kPrefixes), std::end(kPrefixes),
                               [&](std::string_view p) { return StartsWithIgnoringCase(rest, p); });
    if (prefix == std::end(kPrefixes)) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !EndsAddress(text[end])) ++end;
    end = TrimAddressEnd(text, i, end);
    if (end - i > prefix->size()) {
      found.push_back({i, end - i});
      // The search resumes behind the address, so the ranges come out in order and never overlap.
      i = end;
    } else {
      i += prefix->size();
    }
  }
  return found;
}

}  // namespace tw
