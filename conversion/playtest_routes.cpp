/*
 * Works out, from the links alone, which paragraphs a play can reach, the shortest way to the
 * victory and the loops that hold a reader for good. A forward search from paragraph 1 gives each
 * reached paragraph a parent, and a backward search from the endings marks those that can still
 * finish. Paragraphs reached but not marked go to the component search, whose groups become the
 * traps. Everything works on indices into the book and turns them into paragraph numbers only in
 * the result. Links serve as indices unchecked, so each must lie within the book.
 */
#include "conversion/playtest_routes.h"

#include <algorithm>

namespace tw {
namespace {

using Graph = std::vector<PlaytestParagraph>;

// A negative `victory` matches no paragraph, which leaves only those without choices as endings.
bool IsEnding(const Graph& g, std::int32_t i, std::int32_t victory) {
  return i == victory || g[static_cast<std::size_t>(i)].choices.empty();
}

// Breadth first from paragraph index `start`; each reached paragraph's
// parent on a shortest way (itself for the start, -1 when not reached).
// The victory is not left: the play ends there.
std::vector<std::int32_t> ShortestWays(const Graph& g, std::int32_t start, std::int32_t victory) {
  std::vector<std::int32_t> parent(g.size(), -1);
  // With no start every parent stays -1, so the caller lists the whole book as unreachable.
  if (start < 0) return parent;
  std::vector<std::int32_t> queue{start};
  // Being its own parent marks the start as reached, so a link back to it cannot give it another
  // parent.
  parent[static_cast<std::size_t>(start)] = start;
  // The queue grows inside the loop, so it is walked by index: push_back may move the elements and
  // would invalidate an iterator.
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const std::int32_t at = queue[head];
    // A paragraph linked only from the victory therefore counts as unreachable.
    if (at == victory) continue;
    for (std::int32_t to : g[static_cast<std::size_t>(at)].choices) {
      if (parent[static_cast<std::size_t>(to)] >= 0) continue;
      parent[static_cast<std::size_t>(to)] = at;
      queue.push_back(to);
    }
  }
  return parent;
}

// The paragraphs from which some way leads to an ending: backwards from the
// endings over the reversed links.
std::vector<bool> CanEnd(const Graph& g, std::int32_t victory) {
  const std::size_t n = g.size();
  // Predecessors lie packed in `from`: those of p fill firstIn[p] up to, not including, firstIn[p
  // + 1]. With links 0 to 1, 0 to 2 and 1 to 2, the counts 0, 0, 1, 2 sum to 0, 0, 1, 3, so
  // paragraph 1 owns slot 0 and paragraph 2 owns slots 1 and 2.
  std::vector<std::int32_t> firstIn(n + 1, 0), from;
  for (std::size_t i = 0; i < n; ++i) {
    if (static_cast<std::int32_t>(i) == victory) continue;
    for (std::int32_t to : g[i].choices) ++firstIn[static_cast<std::size_t>(to) + 1];
  }
  for (std::size_t i = 0; i < n; ++i) firstIn[i + 1] += firstIn[i];
  from.resize(static_cast<std::size_t>(firstIn[n]));
  // A separate write position for each paragraph, since firstIn must keep the range starts for the
  // search below.
  std::vector<std::int32_t> fill(firstIn.begin(), firstIn.end() - 1);
  for (std::size_t i = 0; i < n; ++i) {
    // Must skip the same links as the counting pass, or the entries would overrun their ranges.
    if (static_cast<std::int32_t>(i) == victory) continue;
    for (std::int32_t to : g[i].choices) from[static_cast<std::size_t>(fill[static_cast<std::size_t>(to)]++)] = static_cast<std::int32_t>(i);
  }
  std::vector<bool> canEnd(n, false);
  std::vector<std::int32_t> queue;
  for (std::size_t i = 0; i < n; ++i) {
    if (IsEnding(g, static_cast<std::int32_t>(i), victory)) {
      canEnd[i] = true;
      queue.push_back(static_cast<std::int32_t>(i));
    }
  }
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const auto at = static_cast<std::size_t>(queue[head]);
    for (std::int32_t k = firstIn[at]; k < firstIn[at + 1]; ++k) {
      const std::int32_t pred = from[static_cast<std::size_t>(k)];
      if (canEnd[static_cast<std::size_t>(pred)]) continue;
      canEnd[static_cast<std::size_t>(pred)] = true;
      queue.push_back(pred);
    }
  }
  return canEnd;
}

// Tarjan's strongly connected components over the paragraphs in `keep`,
// with an explicit stack of (paragraph, next link to look at).  Returns the
// component of each kept paragraph (-1 for the others) and their count.
std::int32_t Components(const Graph& g, const std::vector<bool>& keep, std::vector<std::int32_t>& component) {
  const std::size_t n = g.size();
  component.assign(n, -1);
  std::vector<std::int32_t> index(n, -1), low(n, 0), stack;
  std::vector<bool> onStack(n, false);
  std::vector<std::pair<std::int32_t, std::size_t>> calls;
  std::int32_t nextIndex = 0, count = 0;
  for (std::size_t root = 0; root < n; ++root) {
    if (!keep[root] || index[root] >= 0) continue;
    calls.push_back({static_cast<std::int32_t>(root), 0});
    while (!calls.empty()) {
      // These references die when `calls` grows, so after the push below nothing touches them
      // until the next turn binds them afresh.
      auto& [v, next] = calls.back();
      const auto at = static_cast<std::size_t>(v);
      if (next == 0 && index[at] < 0) {
        index[at] = low[at] = nextIndex++;
        stack.push_back(v);
        onStack[at] = true;
      }
      const std::vector<std::int32_t>& out = g[at].choices;
      bool descended = false;
      while (next < out.size()) {
        // The position moves on before any descent, so the paragraph resumes at its following
        // link.
        const auto to = static_cast<std::size_t>(out[next++]);
        if (!keep[to]) continue;
        if (index[to] < 0) {
          calls.push_back({static_cast<std::int32_t>(to), 0});
          descended = true;
          break;
        }
        // A paragraph already off the stack belongs to a finished component, and must not lower
        // this one.
        if (onStack[to]) low[at] = std::min(low[at], index[to]);
      }
      if (descended) continue;
      // Nothing below reached an earlier paragraph on the stack, so `v` and all above it form one
      // component.
      if (low[at] == index[at]) {
        std::int32_t w;
        do {
          w = stack.back();
          stack.pop_back();
          onStack[static_cast<std::size_t>(w)] = false;
          component[static_cast<std::size_t>(w)] = count;
        } while (w != v);
        ++count;
      }
      calls.pop_back();
      if (!calls.empty()) {
        const auto parent = static_cast<std::size_t>(calls.back().first);
        // Does what the return from a recursive call would do: the parent inherits the earliest
        // index its child reached.
        low[parent] = std::min(low[parent], low[at]);
      }
    }
  }
  return count;
}

}  // namespace

PlaytestRoutes FindPlaytestRoutes(const PlaytestBook& book, std::int32_t victory) {
  const Graph& g = book.paragraphs;
  const std::size_t n = g.size();
  PlaytestRoutes routes;
  const std::int32_t start = book.IndexOf(1);
  const std::vector<std::int32_t> parent = ShortestWays(g, start, victory);
  for (std::size_t i = 0; i < n; ++i) {
    if (parent[i] < 0) routes.unreachable.push_back(g[i].number);
  }
  // The sign test comes first because a negative victory cannot be used as an index.
  if (victory >= 0 && parent[static_cast<std::size_t>(victory)] >= 0) {
    routes.victoryReachable = true;
    for (std::int32_t at = victory;; at = parent[static_cast<std::size_t>(at)]) {
      routes.shortestRoute.push_back(g[static_cast<std::size_t>(at)].number);
      // When paragraph 1 is itself the victory, the route holds just that one number.
      if (at == start) break;
    }
    std::reverse(routes.shortestRoute.begin(), routes.shortestRoute.end());
  }

  // Traps: among the reached paragraphs that cannot end, the groups that loop.
  const std::vector<bool> canEnd = CanEnd(g, victory);
  std::vector<bool> stuck(n, false);
  // Each such paragraph has links, and all of them lead to other stuck paragraphs or back to
  // itself, so the component search loses no loop by ignoring the rest.
  for (std::size_t i = 0; i < n; ++i) stuck[i] = parent[i] >= 0 && !canEnd[i];
  std::vector<std::int32_t> component;
  const std::int32_t count = Components(g, stuck, component);
  std::vector<std::vector<std::int64_t>> groups(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < n; ++i) {
    if (component[i] >= 0) groups[static_cast<std::size_t>(component[i])].push_back(g[i].number);
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (component[i] < 0) continue;
    std::vector<std::int64_t>& group = groups[static_cast<std::size_t>(component[i])];
    if (group.size() > 1) continue;
    // One paragraph is a loop only when it leads to itself.
    const auto& out = g[i].choices;
    // Drops a paragraph that merely leads into a trap without being part of a loop.
    if (std::find(out.begin(), out.end(), static_cast<std::int32_t>(i)) == out.end()) group.clear();
  }
  // Paragraphs stand in increasing order, so each group is sorted already.
  for (std::vector<std::int64_t>& group : groups) {
    if (!group.empty()) routes.traps.push_back(std::move(group));
  }
  // Components are numbered as they finish, the deepest first, so the groups need sorting; empty
  // ones are already gone, which makes front() valid.
  std::sort(routes.traps.begin(), routes.traps.end(),
            [](const auto& a, const auto& b) { return a.front() < b.front(); });
  return routes;
}

}  // namespace tw
