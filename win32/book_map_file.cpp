// Ctrl+M: the book's map as a Graphviz graph beside the book.  This build
// draws no pictures, so the graph is written as text (".gv", which no
// office program claims as ".dot" is claimed) and opened with the viewer the
// system has for it; without one, a box says where it is.  The map is made
// on a thread of its own: the window's thread never waits on the book.
#include <windows.h>
#include <process.h>
#include <shellapi.h>

#include <memory>

#include "conversion/book_job.h"
#include "text/files.h"
#include "win32/control_ids.h"
#include "win32/desktop.h"
#include "win32/main_window.h"
#include "win32/message_boxes.h"
#include "win32/editors/wide_text.h"

namespace tw::win32 {
namespace {

struct MapJob {
  HWND window;
  ConversionRequest request;
  // Filled by the thread.
  std::vector<std::string> problems;  // UTF-8
  std::string mapPath;
  std::string noLinks;
};

unsigned __stdcall MakeMap(void* argument) {
  std::unique_ptr<MapJob> job(static_cast<MapJob*>(argument));
  MappedBook mapped = MapRequestedBook(job->request, {"", "gv"});
  if (!mapped.refusals.empty()) {
    job->problems = std::move(mapped.refusals);
  } else {
    std::string error;
    job->mapPath = mapped.mapPath;
    job->noLinks = mapped.map.noLinksReason;
    if (!WriteFileAtomically(mapped.mapPath, BookMapDot(mapped.map), &error)) job->problems.push_back(error);
  }
  HWND window = job->window;
  if (::PostMessageW(window, MSG_MAP_DONE, 0, reinterpret_cast<LPARAM>(job.get()))) job.release();
  return 0;
}

bool HasViewer(const std::wstring& path) {
  wchar_t program[MAX_PATH] = L"";
  return reinterpret_cast<INT_PTR>(::FindExecutableW(path.c_str(), nullptr, program)) > 32;
}

}  // namespace

void WriteBookMap(MainWindow& w) {
  // The settings are the running job's until it ends; one map at a time.
  if (WorkerRunning(w.worker) || w.mapRunning) return;
  CollectWindowSettings(w);
  auto* job = new MapJob{w.hwnd, BookRequest(w), {}, {}, {}};
  const std::uintptr_t thread = _beginthreadex(nullptr, 1u << 20, MakeMap, job, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == 0) {
    delete job;
    ProgramBox(w.hwnd, {"The map could not be made:", "the system has no thread left for it."}, MB_ICONERROR | MB_OK);
    return;
  }
  ::CloseHandle(reinterpret_cast<HANDLE>(thread));
  w.mapRunning = true;
  ::SetWindowTextW(Control(w, ID_STATUS), L"Drawing the map...");
}

void OnBookMapDone(MainWindow& w, LPARAM result) {
  std::unique_ptr<MapJob> job(reinterpret_cast<MapJob*>(result));
  w.mapRunning = false;
  if (!WorkerRunning(w.worker)) ::SetWindowTextW(Control(w, ID_STATUS), WideFromUtf8(kReadyStatus).c_str());
  if (!job->problems.empty()) {
    BoxLines lines{"The map could not be made:"};
    lines.insert(lines.end(), job->problems.begin(), job->problems.end());
    ProgramBox(w.hwnd, lines, MB_ICONWARNING | MB_OK);
    return;
  }
  const std::wstring path = WideFromUtf8(job->mapPath);
  if (job->noLinks.empty() && HasViewer(path) && OpenWithShell(w.hwnd, path)) return;
  BoxLines lines{"The map of the book is written as a Graphviz graph to", job->mapPath};
  if (!job->noLinks.empty()) lines.insert(lines.end(), {"", job->noLinks});
  ProgramBox(w.hwnd, lines, MB_ICONINFORMATION | MB_OK);
}

}  // namespace tw::win32
