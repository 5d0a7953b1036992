#include "map/render_map.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>
#include <pthread.h>

#include <cstddef>
#include <mutex>

#include "text/text.h"

namespace tw {
namespace {

std::mutex& GraphvizLock() {
  static std::mutex lock;
  return lock;
}

// What Graphviz says while the lock is held, instead of its printing on stderr.
std::string& Messages() {
  static std::string messages;
  return messages;
}

int KeepMessage(char* message) {
  std::string& m = Messages();
  if (m.size() < 2000) m += message;
  return 0;
}

// One context for the process: loading the plugins is the slow part.
GVC_t* Context() {
  static GVC_t* context = [] {
    agseterrf(KeepMessage);
    return gvContext();
  }();
  return context;
}

// "Graphviz could not read the map: syntax error in line 2"
std::string WithMessages(std::string what) {
  std::string said = Messages();
  while (!said.empty() && (said.back() == '\n' || said.back() == ' ')) said.pop_back();
  if (said.rfind("Error: ", 0) == 0) said.erase(0, 7);
  return said.empty() ? what : what + ": " + said;
}

void SetError(std::string* error, std::string message) {
  if (error != nullptr) *error = std::move(message);
}

// Graphviz's layout recurses once per edge of a node in places, so a
// paragraph with hundreds of thousands of links needs far more stack than a
// thread has by default.  The work runs on a thread with room for that: the
// room is only reserved, and its pages are used as the recursion reaches
// them.  Without such a thread the work runs where it is.
constexpr std::size_t kLayoutStack = std::size_t{1} << 30;

template <typename Work>
void RunWithLargeStack(Work& work) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) {
    work();
    return;
  }
  pthread_t thread;
  auto run = +[](void* w) -> void* {
    (*static_cast<Work*>(w))();
    return nullptr;
  };
  const bool started = pthread_attr_setstacksize(&attributes, kLayoutStack) == 0 &&
                       pthread_create(&thread, &attributes, run, &work) == 0;
  pthread_attr_destroy(&attributes);
  if (started) {
    pthread_join(thread, nullptr);
  } else {
    work();
  }
}

bool RenderWithGraphviz(const std::string& dot, MapFormat format, std::string& bytes, std::string* error) {
  GVC_t* gvc = Context();
  Messages().clear();
  if (gvc == nullptr) {
    SetError(error, "Graphviz could not start");
    return false;
  }
  Agraph_t* graph = agmemread(dot.c_str());
  if (graph == nullptr) {
    SetError(error, WithMessages("Graphviz could not read the map"));
    return false;
  }
  const char* layout = agget(graph, const_cast<char*>("layout"));
  const std::string engine = layout != nullptr && *layout != '\0' ? layout : "dot";
  if (gvLayout(gvc, graph, engine.c_str()) != 0) {
    agclose(graph);
    SetError(error, WithMessages("Graphviz could not lay out the map with \"" + engine + "\""));
    return false;
  }
  char* data = nullptr;
  unsigned int length = 0;
  const char* device = format == MapFormat::Png ? "png" : "svg";
  const int rendered = gvRenderData(gvc, graph, device, &data, &length);
  if (rendered == 0 && data != nullptr) bytes.assign(data, length);
  if (data != nullptr) gvFreeRenderData(data);
  gvFreeLayout(gvc, graph);
  agclose(graph);
  if (rendered != 0) {
    SetError(error, WithMessages(std::string("Graphviz could not draw the map as ") + device));
    return false;
  }
  return true;
}

}  // namespace

bool MapRenderingAvailable() { return true; }

bool RenderDot(const std::string& dot, MapFormat format, std::string& bytes, std::string* error) {
  if (format == MapFormat::Dot) {
    bytes = dot;
    return true;
  }
  std::lock_guard<std::mutex> hold(GraphvizLock());
  bool rendered = false;
  auto work = [&] { rendered = RenderWithGraphviz(dot, format, bytes, error); };
  RunWithLargeStack(work);
  return rendered;
}

}  // namespace tw
