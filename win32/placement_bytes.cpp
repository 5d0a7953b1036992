#include "win32/placement_bytes.h"

#include <algorithm>
#include <cstdint>

#include "text/text.h"

namespace tw::win {
namespace {

std::string PlacementNumber(int n) { return (n >= 0 ? " " : "") + NumberText(n) + "\r\n"; }

// One line: up to CR or LF; an LF right after a CR ends the same line.
std::string_view NextLine(std::string_view& rest) {
  const std::size_t end = rest.find_first_of("\r\n");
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

// Far beyond any screen, but a number the window system takes.
int Screen(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -1'000'000, 1'000'000)); }

}  // namespace

std::string PlacementFileBytes(int x, int y) { return PlacementNumber(x) + PlacementNumber(y); }

PlacementPoint ParsePlacement(std::string_view bytes) {
  PlacementPoint p;
  p.x = Screen(NumberValue(NextLine(bytes)));
  p.y = Screen(NumberValue(NextLine(bytes)));
  return p;
}

}  // namespace tw::win
