// talewright.exe: the Windows desktop program.  One window, which holds every
// input of a conversion and shows its results; the process ends with it.
#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "text/memory_use.h"
#include "win32/editors/editors.h"
#include "win32/main_window.h"
#include "win32/message_boxes.h"

namespace {

// Keys go to the window's accelerators, then to the dialog manager of the
// window they were typed in (Tab, Enter, Escape), then to the control.
void RunMessageLoop(tw::win32::MainWindow& window) {
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    HWND root = msg.hwnd != nullptr ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    if (root != nullptr && root == window.hwnd && window.accelerators != nullptr &&
        ::TranslateAcceleratorW(window.hwnd, window.accelerators, &msg)) {
      continue;
    }
    if (root != nullptr && ::IsDialogMessageW(root, &msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  tw::HandLargeBuffersBack();
  ::LoadLibraryW(L"RICHED32.DLL");  // the help window's text box; stays loaded, a failure is ignored
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS |
                                                     ICC_BAR_CLASSES | ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
  ::InitCommonControlsEx(&controls);

  // The editors' secondary windows and boxes are centred as the window's are.
  tw::win32::SetEditorServices(
      {[](HWND w, HWND reference) { tw::win32::CentreOnWindow(w, reference); },
       [](HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) {
         return tw::win32::CentredMessageBox(owner, text, caption, type);
       }});

  tw::win32::MainWindow window;
  window.env = tw::win32::ProgramEnvironment();
  std::vector<WORD> dialog = tw::win32::MainWindowTemplate();
  HWND hwnd = ::CreateDialogIndirectParamW(instance, reinterpret_cast<DLGTEMPLATE*>(dialog.data()), nullptr,
                                           tw::win32::MainWindowProc, reinterpret_cast<LPARAM>(&window));
  if (hwnd != nullptr) {
    ::ShowWindow(hwnd, SW_SHOWNORMAL);
    RunMessageLoop(window);
  }
  // A conversion cut short by the close stops at its next step.
  tw::win32::WaitForAbandonedWorkers(10000);
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(window.resultFont), static_cast<HGDIOBJ>(window.whiteBrush),
                         static_cast<HGDIOBJ>(window.previewBrush)}) {
    if (object != nullptr) ::DeleteObject(object);
  }
  return 0;
}
