// The book map of a generated 1000-paragraph book: the graph, the check's
// findings, the DOT text and the SVG and PNG pictures, timed together.  The
// goal is a map within 10 s; the exit status is 1 when it is missed.
//
// Usage: tw_map_bench [PARAGRAPHS] [--layered]
//   --layered  lay the book out with dot whatever its size, to see what the
//              force-directed layout saves
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "conversion/book_check.h"
#include "conversion/book_map.h"
#include "map/render_map.h"
#include "bench/book_generators.h"
#include "text/text.h"

namespace {

constexpr double kGoalSeconds = 10.0;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  int paragraphs = 1000;
  bool layered = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--layered") layered = true;
    else if (std::atoi(argv[i]) > 0) paragraphs = std::atoi(argv[i]);
    else {
      std::fprintf(stderr, "usage: tw_map_bench [PARAGRAPHS] [--layered]\n");
      return 2;
    }
  }
  tw::ConversionSettings settings;
  settings.rawText = tw::bench::GenerateLinkedBook(paragraphs, false);
  settings.skillWord = "SKILL";
  settings.staminaWord = "STAMINA";
  settings.delimiters = "to";
  settings.luckPhrase = "Test your Luck";

  const auto start = std::chrono::steady_clock::now();
  tw::BookMap map = tw::BuildBookMap(settings);
  const double graph = Seconds(start);
  tw::AttachFindings(map, tw::WithoutNotes(tw::CheckBook(settings)));
  std::string dot = tw::BookMapDot(map);
  if (layered) dot = tw::ReplaceAll(dot, "layout=sfdp", "layout=dot");
  const double text = Seconds(start);
  std::string svg, png, error;
  bool ok = tw::RenderDot(dot, tw::MapFormat::Svg, svg, &error);
  const double svgDone = Seconds(start);
  ok = ok && tw::RenderDot(dot, tw::MapFormat::Png, png, &error);
  const double total = Seconds(start);
  if (!ok) {
    std::fprintf(stderr, "tw_map_bench: %s\n", error.c_str());
    return 1;
  }
  std::printf("%zu paragraphs, %lld links, %zu missing targets, layout %s\n", map.paragraphs.size(),
              static_cast<long long>(map.linkCount), map.missingTargets.size(),
              dot.find("layout=sfdp") != std::string::npos ? "sfdp" : "dot");
  std::printf("graph %.3f s, with findings and DOT %.3f s, SVG %.3f s (%zu bytes), PNG %.3f s (%zu bytes)\n", graph,
              text, svgDone - text, svg.size(), total - svgDone, png.size());
  const double mapSeconds = svgDone;
  std::printf("map (SVG) in %.2f s: %s the goal of %.0f s\n", mapSeconds, mapSeconds <= kGoalSeconds ? "within" : "MISSES",
              kGoalSeconds);
  return mapSeconds <= kGoalSeconds ? 0 : 1;
}
