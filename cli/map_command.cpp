// talewright-cli map: the book's paragraphs and links as a picture.  Writes
// the map file and nothing else.
#include <iostream>
#include <memory>

#include "cli/commands.h"
#include "conversion/book_job.h"
#include "map/render_map.h"
#include "text/codepage.h"
#include "text/files.h"

namespace tw::cli {
namespace {

struct MapOptions {
  BookOptions book;
  std::string outputPath;  // "-": standard output
  std::string format;      // empty: from the output's extension
};

// Svg leaves the switch for the return at the end, so every path yields an extension.
std::string_view Extension(MapFormat format) {
  switch (format) {
    case MapFormat::Png: return "png";
    case MapFormat::Dot: return "dot";
    case MapFormat::Svg: break;
  }
  return "svg";
}

// The format comes from --format first, then from the extension of a named output file, and
// otherwise stays SVG. Refusals end with the usage code, while a failed rendering or write ends
// with kExitNotWritten.
int RunMap(const MapOptions& o) {
  MapFormat format = MapFormat::Svg;
  if (!o.format.empty()) {
    // The option's check has already limited the name to svg, png or dot, in any letter case.
    MapFormatFromName(o.format, format);
  } else if (!o.outputPath.empty() && o.outputPath != "-") {
    format = MapFormatOfPath(o.outputPath);
  }
  ConversionRequest request;
  if (!RequestFor(o.book, request)) return kExitUsage;
  WarnOfLeftOutPairs(request);
  MappedBook mapped =
      MapRequestedBook(request, {o.outputPath, std::string(Extension(format))}, {o.book.maxFindings, false});
  if (!mapped.refusals.empty()) {
    for (const std::string& refusal : mapped.refusals) Fail(refusal);
    return kExitUsage;
  }
  const BookMap& map = mapped.map;
  const std::string& path = mapped.mapPath;
  // This is only a note on the error stream: the map is still drawn and the exit code does not
  // change.
  if (!map.noLinksReason.empty()) std::cerr << "talewright-cli: " << map.noLinksReason << "\n";
  // The whole picture is rendered into memory before any output starts, so a rendering error
  // leaves an existing map file as it was.
  std::string bytes, error;
  if (!RenderDot(BookMapDot(map), format, bytes, &error)) {
    std::cerr << "talewright-cli: " << error << "\n";
    return kExitNotWritten;
  }
  // An empty path selects standard output. The flush comes before the stream is tested, so that an
  // error in passing on buffered bytes also reaches the exit code.
  if (path.empty()) {
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::cout.flush();
    return std::cout ? kExitOk : kExitNotWritten;
  }
  if (!WriteFileAtomically(path, bytes, &error)) {
    std::cerr << "talewright-cli: " << error << "\n";
    return kExitNotWritten;
  }
  return kExitOk;
}

}  // namespace

std::function<int()> AddMapCommand(CLI::App& app) {
  // Shared with the returned closure, because the parser fills these fields only after this
  // function has returned.
  auto o = std::make_shared<MapOptions>();
  auto* c = app.add_subcommand("map", "Draw the book's paragraphs and links as a picture; writes only the map");
  AddBookOptions(*c, o->book);
  AddFindingsOption(*c, o->book);
  c->add_option("-o,--output", o->outputPath, "The map file (default CODE.map.svg beside the outputs); - for stdout");
  c->add_option("--format", o->format, "svg, png or dot (default: from the file's extension, else svg)")
      ->check(CLI::IsMember({"svg", "png", "dot"}, CLI::ignore_case));
  return [o] { return RunMap(*o); };
}

}  // namespace tw::cli
