#include "window_core/placement_file.h"

#include <cstdint>

#include "settings/settings_locations.h"
#include "text/files.h"
#include "text/text.h"

namespace tw {
namespace {

std::string PlacementNumber(int n) { return (n >= 0 ? " " : "") + NumberText(n) + "\r\n"; }

// One line: up to CR or LF; an LF right after a CR belongs to the same end.
std::string_view NextLine(std::string_view& rest) {
  std::size_t end = rest.find_first_of("\r\n");
  std::string_view line = rest.substr(0, end);
  if (end == std::string_view::npos) {
    rest = {};
    return line;
  }
  std::size_t next = end + 1;
  if (rest[end] == '\r' && next < rest.size() && rest[next] == '\n') ++next;
  rest.remove_prefix(next);
  return line;
}

// A hand-edited file may hold any number; a window coordinate must fit an int.
int ClampToInt(std::int64_t v) {
  if (v > 1'000'000) return 1'000'000;
  if (v < -1'000'000) return -1'000'000;
  return static_cast<int>(v);
}

std::string FolderOf(const std::string& path) {
  std::size_t end = path.size();
  while (end > 0 && !IsPathSeparator(path[end - 1])) --end;
  return path.substr(0, end);
}

}  // namespace

std::string PlacementFileBytes(ScreenPoint topLeft) { return PlacementNumber(topLeft.x) + PlacementNumber(topLeft.y); }

ScreenPoint ParsePlacement(std::string_view bytes) {
  int x = ClampToInt(NumberValue(NextLine(bytes)));
  int y = ClampToInt(NumberValue(NextLine(bytes)));
  return {x, y};
}

bool SavePlacement(const std::string& path, ScreenPoint topLeft, std::string* error) {
  EnsureFolder(FolderOf(path));
  return WriteFileAtomically(path, PlacementFileBytes(topLeft), error);
}

std::optional<ScreenPoint> LoadPlacement(const std::string& path) {
  std::string bytes;
  if (!FileExists(path) || !ReadWholeFile(path, bytes)) return std::nullopt;
  return ParsePlacement(bytes);
}

}  // namespace tw
