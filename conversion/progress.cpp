#include "conversion/progress.h"

namespace tw {

int ProgressPosition(std::uint64_t done, std::uint64_t total) {
  if (total == 0) return 0;
  if (done > total) done = total;
  // 65535 * done fits in 64 bits for any text that fits in memory.
  std::uint64_t scaled = static_cast<std::uint64_t>(kProgressRange) * done;
  std::uint64_t whole = scaled / total;
  std::uint64_t rest = scaled % total;
  // Compare rest / total with one half, exactly.
  if (2 * rest > total || (2 * rest == total && (whole % 2) == 1)) ++whole;
  return static_cast<int>(whole);
}

void ReportProgress(ProgressReporter& reporter, std::uint64_t done, std::uint64_t total) {
  int position = ProgressPosition(done, total);
  if (position == reporter.last) return;
  reporter.last = position;
  if (reporter.post) reporter.post(position);
}

std::uint64_t NextProgressCheck(const ProgressReporter& reporter, std::uint64_t total) {
  if (reporter.last < 0) return 0;
  // round(65535 * done / total) passes p once 65535 * done / total reaches p + 1/2.
  const std::uint64_t p = static_cast<std::uint64_t>(reporter.last);
  return (2 * p + 1) * total / (2 * static_cast<std::uint64_t>(kProgressRange));
}

}  // namespace tw
