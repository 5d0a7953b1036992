// Moving through the preview: the marks' previous and next buttons and the
// table of contents bring a place of the book to the top of the preview box.
#include <windows.h>
#include <commctrl.h>

#include "win32/control_ids.h"
#include "win32/main_window.h"
#include "window_core/preview_search.h"
#include "window_core/toc_navigation.h"

namespace tw::win32 {
namespace {

void PlaceCaret(HWND box, std::size_t position) {
  ::SendMessageW(box, EM_SETSEL, position, position);
  ::SendMessageW(box, EM_SCROLLCARET, 0, 0);
}

}  // namespace

void GoToPreviewPosition(MainWindow& w, std::size_t position) {
  HWND box = Control(w, ID_PREVIEW_BOX);
  if (!w.preview.text.empty()) {
    // From the end back up, so the line comes to the top when it can.
    PlaceCaret(box, w.preview.text.size() - 1);
    PlaceCaret(box, position);
  }
  ::SetFocus(box);
}

void JumpToMarker(MainWindow& w, std::string_view mark, SearchDirection direction) {
  HWND box = Control(w, ID_PREVIEW_BOX);
  DWORD start = 0;
  ::SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  const std::size_t found = FindMark(w.preview.text, mark, start, direction);
  if (found == std::string::npos) {
    ::MessageBeep(MB_ICONEXCLAMATION);
    ::SetFocus(box);
    return;
  }
  GoToPreviewPosition(w, found);
}

void OnTocActivated(MainWindow& w, int row) {
  if (std::optional<std::size_t> position = TocRowPosition(w.preview.offsets, row)) GoToPreviewPosition(w, *position);
}

}  // namespace tw::win32
