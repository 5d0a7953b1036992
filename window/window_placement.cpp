#include "window/window_placement.h"

#include <QGuiApplication>

#include "text/files.h"
#include "text/text.h"

namespace tw::ui {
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

int ClampToInt(std::int64_t v) {
  if (v > 1'000'000) return 1'000'000;
  if (v < -1'000'000) return -1'000'000;
  return static_cast<int>(v);
}

}  // namespace

std::string PlacementFileBytes(QPoint topLeft) { return PlacementNumber(topLeft.x()) + PlacementNumber(topLeft.y()); }

QPoint ParsePlacement(std::string_view bytes) {
  int x = ClampToInt(NumberValue(NextLine(bytes)));
  int y = ClampToInt(NumberValue(NextLine(bytes)));
  return {x, y};
}

bool PlacementSupported() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

bool SaveWindowPlacement(const QWidget& window, const std::string& path) {
  if (!PlacementSupported() || window.isMinimized()) return true;
  return WriteFileAtomically(path, PlacementFileBytes(window.frameGeometry().topLeft()));
}

void RestoreWindowPlacement(QWidget& window, const std::string& path) {
  if (!PlacementSupported()) return;
  std::string bytes;
  if (!FileExists(path) || !ReadWholeFile(path, bytes)) return;
  window.move(ParsePlacement(bytes));
}

}  // namespace tw::ui
