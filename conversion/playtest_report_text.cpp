// The playtest's report as text for people.
#include <cstdio>

#include "conversion/playtest_report.h"
#include "text/codepage.h"
#include "text/text.h"

namespace tw {
namespace {

// "23.4%" of the plays.
std::string Share(std::int64_t part, std::int64_t whole) {
  char buffer[32];
  // No plays gives 0.0% instead of a division by zero. One decimal is kept: 1 of 3 is 33.3%, while
  // 1 of 10,000 shows as 0.0%, so the callers print the count as well.
  std::snprintf(buffer, sizeof buffer, "%.1f%%", whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole));
  return buffer;
}

// Fills on the left, so columns line up at their right edge. Width is counted in bytes, and a
// longer text is kept whole, not cut.
std::string Padded(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string OutcomeLine(const char* label, std::int64_t count, std::int64_t runs) {
  // The widest share, "100.0%", has six characters, so width 7 leaves at least one space after the
  // label.
  return std::string(label) + Padded(Share(count, runs), 7) + "  (" + NumberText(count) + ")\n";
}

// The separator stands only between numbers: 1, 7 and 20 with " -> " give "1 -> 7 -> 20". An empty
// list gives an empty string.
std::string Numbers(const std::vector<std::int64_t>& numbers, const char* separator) {
  std::string text;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) text += separator;
    text += NumberText(numbers[i]);
  }
  return text;
}

// "RAW:LINE: " of a paragraph; the line is left out when it is unknown.
std::string Place(const PlaytestReport& r, std::int64_t number) {
  // For a file named book.txt this gives "book.txt:120: ", or "book.txt: " when the number is not
  // in the book or its line is 0.
  const std::int32_t i = r.book.IndexOf(number);
  const std::int64_t line = i < 0 ? 0 : r.book.paragraphs[static_cast<std::size_t>(i)].rawLine;
  return r.rawName + ":" + (line > 0 ? NumberText(line) + ":" : std::string()) + " ";
}

std::string Plural(std::int64_t n, const char* one, const char* many) {
  return NumberText(n) + " " + (n == 1 ? one : many);
}

void AppendOutcomes(const PlaytestReport& r, std::string& text) {
  const PlaytestPlays& p = r.plays;
  // The seed is unsigned 64-bit, and std::to_string writes its whole range.
  text += "Playtest of " + r.rawName + ": " + Plural(p.runs, "play", "plays") + ", seed " + std::to_string(p.seed) +
          ", victory at paragraph " + NumberText(r.victory) + "\n";
  // The labels are padded to one length, which keeps the shares in a column.
  text += OutcomeLine("  won:                 ", p.won, p.runs);
  text += OutcomeLine("  lost in a fight:     ", p.lostInFight, p.runs);
  text += OutcomeLine("  lost at an ending:   ", p.lostAtEnding, p.runs);
  text += OutcomeLine("  caught in a loop:    ", p.loops, p.runs);
  // Without a won play the mean would be a meaningless 0.0, so the line is left out.
  if (p.won > 0) {
    char mean[32];
    std::snprintf(mean, sizeof mean, "%.1f", p.MeanWonLength());
    text += "  a won play visits " + std::string(mean) + " paragraphs on average, " + NumberText(p.longestWon) +
            " at most\n";
  }
}

void AppendKillers(const PlaytestReport& r, std::string& text) {
  const auto& killers = r.plays.killers;
  if (killers.empty()) return;
  text += "\nDeadliest enemies (deaths, share of all plays):\n";
  // PlayBook has sorted the list by kills, so cutting it off here keeps the deadliest.
  for (std::size_t i = 0; i < killers.size() && i < kPlaytestTextListed; ++i) {
    const PlaytestKiller& k = killers[i];
    // The share is of all plays, not of the lost ones: 50 kills in 1000 plays is 5.0%, however
    // many of them were won.
    text += Padded(NumberText(k.kills), 8) + Padded(Share(k.kills, r.plays.runs), 8) + "  " +
            Windows1252ToUtf8(k.enemy) + " (paragraph " + NumberText(k.paragraph) + ")\n";
  }
  // 13 enemies give "and 3 more". The test also keeps the unsigned subtraction from wrapping.
  if (killers.size() > kPlaytestTextListed) text += "  and " + NumberText(static_cast<std::int64_t>(killers.size() - kPlaytestTextListed)) + " more\n";
}

void AppendDeaths(const PlaytestReport& r, std::string& text) {
  const auto& deaths = r.plays.deaths;
  if (deaths.empty()) return;
  text += "\nEndings other than the victory (deaths, share of all plays):\n";
  for (std::size_t i = 0; i < deaths.size() && i < kPlaytestTextListed; ++i) {
    text += Padded(NumberText(deaths[i].deaths), 8) + Padded(Share(deaths[i].deaths, r.plays.runs), 8) +
            "  paragraph " + NumberText(deaths[i].paragraph) + "\n";
  }
  if (deaths.size() > kPlaytestTextListed) text += "  and " + NumberText(static_cast<std::int64_t>(deaths.size() - kPlaytestTextListed)) + " more\n";
}

// Reports what the links allow, whatever the random plays happened to do. Lines that begin with
// Place are findings; the others are plain text.
void AppendRoutes(const PlaytestReport& r, std::string& text) {
  const PlaytestRoutes& routes = r.routes;
  text += "\n";
  if (routes.victoryReachable) {
    text += "Shortest route to paragraph " + NumberText(r.victory) + " (" +
            Plural(static_cast<std::int64_t>(routes.shortestRoute.size()), "paragraph", "paragraphs") +
            "): " + Numbers(routes.shortestRoute, " -> ") + "\n";
  } else {
    text += Place(r, r.victory) + "error: no route from paragraph 1 reaches the victory, paragraph " +
            NumberText(r.victory) + "\n";
  }
  if (!routes.unreachable.empty()) {
    text += "Unreachable from paragraph 1 (" + NumberText(static_cast<std::int64_t>(routes.unreachable.size())) +
            "): " + Numbers(routes.unreachable, ", ") + "\n";
  }
  // Independent of the victory test above: a book can have no trap and still no route to the
  // victory, because other endings count here.
  if (routes.traps.empty()) {
    text += "No trap: from every paragraph a reader can reach, some way leads to an ending\n";
  }
  for (const std::vector<std::int64_t>& trap : routes.traps) {
    // One line for each trap, placed at its first number: a trap of 12, 30 and 31 is reported at
    // the raw line of 12.
    text += Place(r, trap.front()) + "error: trap of " + Plural(static_cast<std::int64_t>(trap.size()), "paragraph", "paragraphs") +
            " that no way leaves towards an ending: " + Numbers(trap, ", ") + "\n";
  }
  if (r.book.missingLinks > 0) {
    text += "(" + Plural(r.book.missingLinks, "link leads", "links lead") +
            " to paragraphs the book lacks; the plays do not take them: see the check)\n";
  }
}

// The paragraphs never visited, one finding line each, then the visits of
// all, eight to a line.
void AppendVisits(const PlaytestReport& r, std::string& text) {
  const auto& paragraphs = r.book.paragraphs;
  const auto& hits = r.plays.hits;
  std::int64_t never = 0;
  // The comparison adds 1 for each paragraph with no visits. The count needs its own pass because
  // it is printed before the list.
  for (std::size_t i = 0; i < paragraphs.size() && i < hits.size(); ++i) never += hits[i] == 0;
  text += "\nNever visited in " + Plural(r.plays.runs, "play", "plays") + ": " + NumberText(never) + "\n";
  for (std::size_t i = 0; i < paragraphs.size() && i < hits.size(); ++i) {
    if (hits[i] == 0) text += Place(r, paragraphs[i].number) + "paragraph " + NumberText(paragraphs[i].number) + " is never visited\n";
  }
  text += "\nVisits per paragraph:\n";
  for (std::size_t i = 0; i < paragraphs.size() && i < hits.size(); ++i) {
    text += Padded(NumberText(paragraphs[i].number) + ":" + NumberText(hits[i]), 12);
    // Breaks after indexes 7, 15 and so on, and after the last paragraph, so a short last row is
    // closed too: ten paragraphs give rows of eight and two.
    text += (i % 8 == 7 || i + 1 == paragraphs.size()) ? "\n" : "";
  }
}

}  // namespace

// The sections append to one string in reading order. Each one after the first writes its own
// leading blank line, so when AppendKillers or AppendDeaths has nothing to list, no gap is left
// behind.
std::string PlaytestText(const PlaytestReport& report) {
  std::string text;
  AppendOutcomes(report, text);
  AppendKillers(report, text);
  AppendDeaths(report, text);
  AppendRoutes(report, text);
  AppendVisits(report, text);
  return text;
}

}  // namespace tw
