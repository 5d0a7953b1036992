/*
 * Keeps one balloon tooltip window in a static and registers controls with it as tools. SetTooltip
 * gets that window from GetTooltipWindow, lays the text out in lines and swaps the control's old
 * tool for a new one.
 */
#include "win32/tooltips.h"

#include <windows.h>
#include <commctrl.h>

#include "win32/editors/wide_text.h"
#include "window_core/tooltip_text.h"

namespace tw::win32 {
namespace {

HWND tooltipWindow = nullptr;

}  // namespace

HWND GetTooltipWindow(HWND owner) {
  // Once the window exists, `owner` is ignored.
  if (tooltipWindow != nullptr) return tooltipWindow;
  if (owner == nullptr) owner = ::GetActiveWindow();
  if (owner == nullptr) return nullptr;
  tooltipWindow = ::CreateWindowExW(0, TOOLTIPS_CLASSW, L"", WS_POPUP | TTS_ALWAYSTIP | TTS_BALLOON, 0, 0, 0, 0, owner,
                                    nullptr, ::GetModuleHandleW(nullptr), nullptr);
  // A maximum width also makes the tooltip honour the line breaks that SetTooltip puts in.
  if (tooltipWindow != nullptr) ::SendMessageW(tooltipWindow, TTM_SETMAXTIPWIDTH, 0, kMaxTooltipWidth);
  return tooltipWindow;
}

LRESULT SetTooltip(HWND control, const std::wstring& text) {
  HWND tips = GetTooltipWindow(::GetParent(control));
  if (tips == nullptr) return 0;
  // The system wraps a line wider than the tooltip's maximum width itself.
  std::wstring shown;
  bool first = true;
  // The measuring function answers 0 for every string, so the layout learns no real widths.
  for (const std::string& line : LayOutTooltip(Utf8FromWide(text), [](std::string_view) { return 0; }).lines) {
    if (!first) shown += L"\r\n";
    shown += WideFromUtf8(line);
    first = false;
  }
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // The control's handle serves as the tool's id, and TTF_SUBCLASS lets the tooltip watch the
  // mouse itself, with no messages relayed to it.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = ::GetParent(control);
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  if (::SendMessageW(tips, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool))) {
    ::SendMessageW(tips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  // The query above may have filled the structure with the old tool's data, so flags and text are
  // set after it.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.lpszText = shown.data();
  return ::SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace tw::win32
