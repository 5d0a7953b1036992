// The playtest of a generated 400-paragraph book: 10,000 plays against the
// goal of 1 s on one core, and 20,000 to see that the plays grow linearly
// with their number.  The exit status is 1 when the goal is missed.
//
// Usage: tw_playtest_bench [PARAGRAPHS]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "conversion/playtest.h"
#include "bench/book_generators.h"

namespace {

constexpr double kGoalSeconds = 1.0;
constexpr std::int64_t kRuns = 10'000;

// The steady clock cannot be set back during a run, so the difference is never negative.
double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  int paragraphs = 400;
  // atoi gives 0 for text that does not start with a number, so "abc" ends in the usage message
  // together with 0 and negative counts, while "12abc" counts as 12.
  if (argc > 1) paragraphs = std::atoi(argv[1]);
  if (argc > 2 || paragraphs <= 0) {
    std::fprintf(stderr, "usage: tw_playtest_bench [PARAGRAPHS]\n");
    return 2;
  }
  tw::ConversionRequest request;
  request.rawPath = "bench-playtest.txt";
  request.rawText = tw::bench::GenerateLinkedBook(paragraphs, true);
  request.bookCode = "BENCH";
  request.languageFile = std::string(TW_SOURCE_DIR) + "/resources/talewright_EN.ini";
  request.skill = "SKILL";
  request.stamina = "STAMINA";
  request.delimiters = "to";
  request.luckPhrase = "Test your Luck";

  auto start = std::chrono::steady_clock::now();
  tw::PlaytestOptions options;
  // One play is enough here: this pass is timed for the conversion and the reading back, and it
  // yields the book that the loop below plays without converting it again.
  options.runs = 1;
  tw::PlaytestOutcome read = tw::RunPlaytest(request, options);
  const double conversion = Seconds(start);
  if (read.Refused()) {
    std::fprintf(stderr, "tw_playtest_bench: %s\n", read.refusals.front().c_str());
    return 1;
  }
  // The timed plays take over the victory that the first pass reported.
  options.victory = read.report.victory;
  double seconds[2] = {0, 0};
  tw::PlaytestReport report;
  for (int k = 0; k < 2; ++k) {
    // 10,000 plays for k = 0 and 20,000 for k = 1. The report is overwritten, so the counts
    // printed below are those of the longer run.
    options.runs = kRuns * (k + 1);
    start = std::chrono::steady_clock::now();
    report = tw::PlaytestOf(read.report.book, "bench", options);
    seconds[k] = Seconds(start);
  }
  const auto& p = report.plays;
  std::printf("%zu paragraphs; conversion in memory and reading back %.3f s\n", report.book.paragraphs.size(), conversion);
  std::printf("%lld plays: won %lld, lost in a fight %lld, at an ending %lld, loops %lld; mean won length %.1f\n",
              static_cast<long long>(p.runs), static_cast<long long>(p.won), static_cast<long long>(p.lostInFight),
              static_cast<long long>(p.lostAtEnding), static_cast<long long>(p.loops), p.MeanWonLength());
  // Linear growth gives a factor near 2, as 0.40 s and 0.80 s give x2.00. The floor of 1e-9 keeps
  // a first time of zero from being the divisor.
  std::printf("%lld plays and routes in %.3f s, %lld in %.3f s (x%.2f for twice the plays)\n",
              static_cast<long long>(kRuns), seconds[0], static_cast<long long>(2 * kRuns), seconds[1],
              seconds[1] / std::max(seconds[0], 1e-9));
  // The shorter run alone decides the exit status; the growth factor is just printed.
  const bool met = seconds[0] <= kGoalSeconds;
  std::printf("%lld plays in %.2f s: %s the goal of %.0f s\n", static_cast<long long>(kRuns), seconds[0],
              met ? "within" : "MISSES", kGoalSeconds);
  return met ? 0 : 1;
}
