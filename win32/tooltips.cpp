#include "win32/tooltips.h"

#include <windows.h>
#include <commctrl.h>

namespace tw::win {
namespace {

constexpr int kMaxTipWidth = 300;
HWND tooltipWindow = nullptr;

}  // namespace

HWND GetTooltipWindow(HWND owner) {
  if (tooltipWindow != nullptr) return tooltipWindow;
  if (owner == nullptr) owner = ::GetActiveWindow();
  if (owner == nullptr) return nullptr;
  tooltipWindow = ::CreateWindowExW(0, TOOLTIPS_CLASSW, L"", WS_POPUP | TTS_ALWAYSTIP | TTS_BALLOON, 0, 0, 0, 0, owner,
                                    nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (tooltipWindow != nullptr) ::SendMessageW(tooltipWindow, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
  return tooltipWindow;
}

LRESULT SetTooltip(HWND control, const std::wstring& text) {
  HWND tips = GetTooltipWindow(::GetParent(control));
  if (tips == nullptr) return 0;
  std::wstring shown = text;
  for (wchar_t& c : shown) {
    if (c == L'|') c = L'\r';
  }
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = ::GetParent(control);
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  if (::SendMessageW(tips, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool))) {
    ::SendMessageW(tips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.lpszText = shown.data();
  return ::SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace tw::win
