#include "conversion/fight_enemy_tables.h"

#include <algorithm>
#include <charconv>

#include "text/in_place_splicer.h"
#include "text/text.h"

namespace tw {
namespace {

// The row with its tabs made blanks and each run of blanks made one,
// written into `buffer`, which only grows: a table may hold many rows.
std::string_view SingleBlankRow(std::string_view row, std::string& buffer) {
  if (buffer.size() < row.size()) buffer.resize(row.size());
  char* const begin = buffer.data();
  char* out = begin;
  char previous = '\0';
  for (char c : row) {
    if (c == '\t') c = ' ';
    if (c == ' ' && previous == ' ') continue;
    *out++ = c;
    previous = c;
  }
  return std::string_view(begin, static_cast<std::size_t>(out - begin));
}

// The row with every occurrence of `cut` removed, scanning on after each
// one as ReplaceAll does, written into `name`.  ReplaceAll's search is made
// for whole texts: set up afresh for each of many short rows, it would cost
// more than the rows.
void RemoveEach(std::string_view row, std::string_view cut, std::string& name) {
  name.clear();
  std::size_t done = 0;
  for (std::size_t hit = row.find(cut); hit != kNotFound; hit = row.find(cut, done)) {
    name.append(row, done, hit - done);
    done = hit + cut.size();
  }
  name.append(row, done);
}

// A row in its single-blank form, "Premier GOBELIN 5 4", appended to `out`
// as a fight line, or as it is when it does not end with two positive
// scores.  `name` is room for the enemy's name.
void AppendTableRow(std::string_view row, const FightWords& words, std::string& name, std::string& out) {
  const std::optional<EnemyRowScores> scores = ScoresOfEnemyRow(row);
  if (!scores) {
    out.append(row);
    return;
  }
  const auto [skill, stamina] = *scores;
  // The name is the row without "D E" as NumberText writes the scores,
  // wherever that stands: "GOBELIN 05 04" keeps its fields.
  char cut[48];  // two numbers of at most 20 characters and a blank
  char* end = std::to_chars(cut, cut + 24, skill).ptr;
  *end++ = ' ';
  end = std::to_chars(end, cut + sizeof cut, stamina).ptr;
  RemoveEach(row, std::string_view(cut, static_cast<std::size_t>(end - cut)), name);
  AppendFightLine(out, {TrimTrailingBlanks(name), skill, stamina}, words.initials);
}

// The line map of the stage, as the header lines are found: the lines from
// one header on up to the next are all kept, the rows of a table one line
// each.  Lines are counted only where the text is still as it was: from the
// reading place on.
class KeptLines {
 public:
  KeptLines(LineMap* origins, std::size_t headerLines) : origins_(origins), headerLines_(headerLines) {}

  // A header line starts at `at`.
  void HeaderAt(std::string_view text, std::size_t at) {
    if (origins_ == nullptr) return;
    ReadTo(text, at);
    origins_->AppendRun(kept_, line_ - kept_);
    kept_ = line_ + headerLines_;
  }

  // The text up to `to` is read: the splicer may write there from now on.
  void ReadTo(std::string_view text, std::size_t to) {
    if (origins_ == nullptr) return;
    line_ += CountByte(text.substr(reading_, to - reading_), '\n');
    reading_ = to;
  }

  // The lines after the last header.
  void Finish(std::string_view text) {
    if (origins_ == nullptr) return;
    const bool unended = text.size() > reading_ && text.back() != '\n';
    ReadTo(text, text.size());
    origins_->AppendRun(kept_, line_ + (unended ? 1 : 0) - kept_);
  }

 private:
  LineMap* origins_;
  std::size_t headerLines_;  // the lines one header takes
  std::size_t reading_ = 0;  // the LFs before it are counted
  std::size_t line_ = 0;     // the line of text[reading_]
  std::size_t kept_ = 0;     // the first line not yet appended
};

}  // namespace

bool EndsEnemyTable(std::string_view row) {
  return std::all_of(row.begin(), row.end(), IsDigit);
}

std::optional<EnemyRowScores> ScoresOfEnemyRow(std::string_view row) {
  // Three fields or more: the scores are the last two.  (A row whose only
  // blank leads it has no blank before that one.)
  const std::size_t last = row.rfind(' ');
  const std::size_t before = last == kNotFound || last == 0 ? kNotFound : row.rfind(' ', last - 1);
  if (before == kNotFound) return std::nullopt;
  const std::int64_t skill = NumberValue(row.substr(before + 1, last - before - 1));
  const std::int64_t stamina = NumberValue(row.substr(last + 1));
  if (skill <= 0 || stamina <= 0) return std::nullopt;
  return EnemyRowScores{skill, stamina};
}

void MarkEnemyTables(std::string& text, const FightWords& words, LineMap* origins) {
  const std::string headerLine = words.skill + " " + words.stamina;
  const CaseBlindPattern header = PrepareUpperFind("\n" + headerLine + "\n");
  const std::string_view view = text;  // read only where the splicer has not written
  InPlaceSplicer splicer(text);
  KeptLines kept(origins, 1 + CountByte(headerLine, '\n'));
  std::string rows, single, name;
  std::size_t g = FindCaseBlind(view, header);
  while (g != kNotFound) {
    kept.HeaderAt(view, g + 1);
    // The header line goes; the rows from r on are rewritten up to the one
    // that ends the table, which stays, as does the text's last line when no
    // LF ends it.
    rows.clear();
    std::size_t r = g + header.find.size();
    for (std::size_t lf = view.find('\n', r); lf != kNotFound; lf = view.find('\n', r)) {
      const std::string_view row = view.substr(r, lf - r);
      if (EndsEnemyTable(row)) break;
      AppendTableRow(SingleBlankRow(row, single), words, name, rows);
      rows.push_back('\n');
      r = lf + 1;
    }
    kept.ReadTo(view, r);
    splicer.Replace(g + 1, r, rows);
    g = FindCaseBlind(view, header, r);
  }
  kept.Finish(view);
  splicer.Finish();
}

}  // namespace tw
