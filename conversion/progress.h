// Progress of the job's two long stages, as positions from 0 to 65535.
//
// A position is handed over only when its rounded value changes, so a stage
// may report after every byte without costing more than the work itself.
#pragma once

#include <cstdint>
#include <functional>

namespace tw {

inline constexpr std::int64_t kProgressRange = 65535;

struct ProgressReporter {
  std::function<void(int)> post;  // may be empty
  int last = -1;
};

// round(65535 * done / total), a half to the even neighbour.
int ProgressPosition(std::uint64_t done, std::uint64_t total);

// Posts ProgressPosition(done, total) when it differs from the last post.
void ReportProgress(ProgressReporter& reporter, std::uint64_t done, std::uint64_t total);

// The first `done` at which the position may pass the last one posted: a
// loop that reports only from there on posts exactly the same positions.
std::uint64_t NextProgressCheck(const ProgressReporter& reporter, std::uint64_t total);

}  // namespace tw
