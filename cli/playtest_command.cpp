// talewright-cli playtest: plays the book many times at random and says
// whether it can be won, where readers die, what they never see and where
// they are trapped.  Writes nothing.
#include <iostream>
#include <memory>

#include "cli/commands.h"
#include "conversion/playtest.h"

namespace tw::cli {
namespace {

struct PlaytestCommandOptions {
  BookOptions book;
  PlaytestOptions play;
  std::string format = "text";
};

// The exit code carries the verdict: kExitOk for a sound book, kExitFindings for any other, with
// the report printed in both cases. A refused request prints its reasons instead and ends with
// kExitUsage.
int RunPlaytestCommand(const PlaytestCommandOptions& o) {
  ConversionRequest request;
  if (!RequestFor(o.book, request)) return kExitUsage;
  WarnOfLeftOutPairs(request);
  PlaytestOutcome outcome = RunPlaytest(request, o.play);
  if (outcome.Refused()) {
    for (const std::string& refusal : outcome.refusals) Fail(refusal);
    return kExitUsage;
  }
  // Set here, before either formatter gets the report, to the path as the command line gave it.
  outcome.report.rawName = o.book.rawPath;
  std::cout << (o.format == "json" ? PlaytestJson(outcome.report) : PlaytestText(outcome.report)) << std::flush;
  return outcome.report.Sound() ? kExitOk : kExitFindings;
}

}  // namespace

std::function<int()> AddPlaytestCommand(CLI::App& app) {
  // The options hold their defaults before they are registered, since capture_default_str copies
  // the current value into the help text. The closure keeps them alive for the parser to fill.
  auto o = std::make_shared<PlaytestCommandOptions>();
  auto* c = app.add_subcommand(
      "playtest", "Play the book many times at random: wins, deaths, paragraphs never seen, traps; writes nothing");
  AddBookOptions(*c, o->book);
  // The parser refuses zero, negative and larger counts, so they never reach RunPlaytest from
  // here.
  c->add_option("--runs", o->play.runs, "Plays to make")
      ->check(CLI::Range(std::int64_t{1}, std::int64_t{100'000'000}))
      ->capture_default_str();
  c->add_option("--seed", o->play.seed, "Seed of the dice: the same seed gives the same plays")->capture_default_str();
  // No default is captured for the help, whose text describes it in words: the last paragraph
  // depends on the book.
  c->add_option("--victory", o->play.victory, "The paragraph that wins (default: the book's last paragraph)")
      ->check(CLI::Range(std::int64_t{1}, std::int64_t{100'000'000}));
  c->add_option("--max-steps", o->play.maxSteps, "Paragraphs one play may visit; a longer play is caught in a loop")
      ->check(CLI::Range(std::int64_t{1}, std::int64_t{100'000'000}))
      ->capture_default_str();
  c->add_option("--format", o->format, "text: a report for people; json: one document with every figure")
      ->check(CLI::IsMember({"text", "json"}))
      ->capture_default_str();
  return [o] { return RunPlaytestCommand(*o); };
}

}  // namespace tw::cli
