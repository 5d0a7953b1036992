/*
 * Holds the line mapping as steps, runs in which output and input lines rise together. Appending
 * lengthens the last step through size_ alone or opens a new one. A step's end is not stored: it
 * is the next step's output, or size_ for the last. Lookup, cursor and composition rely on steps_
 * being sorted by output, with the first step at output 0.
 */
#include "conversion/line_map.h"

#include <algorithm>
#include <cstdint>

namespace tw {

LineMap::LineMap(const std::vector<std::size_t>& inputLines) {
  for (std::size_t input : inputLines) Append(input);
}

void LineMap::AppendStep(std::size_t inputLine) {
  if (!steps_.empty() && inputLine + 1 < FollowingInput()) rises_ = false;  // below the line before
  steps_.push_back({size_, inputLine});
  ++size_;
}

void LineMap::Append(const LineMap& later) {
  for (std::size_t k = 0; k < later.steps_.size(); ++k) {
    const std::size_t end = k + 1 < later.steps_.size() ? later.steps_[k + 1].output : later.size_;
    // Going through Append lets the step join this map's last one when it follows on.
    Append(later.steps_[k].input);
    size_ += end - later.steps_[k].output - 1;  // the step's other lines follow on
  }
}

std::vector<std::size_t> LineMap::InputLines() const {
  std::vector<std::size_t> lines;
  lines.reserve(size_);
  for (std::size_t k = 0; k < steps_.size(); ++k) {
    const std::size_t end = k + 1 < steps_.size() ? steps_[k + 1].output : size_;
    for (std::size_t line = steps_[k].output; line < end; ++line) lines.push_back(steps_[k].input + (line - steps_[k].output));
  }
  return lines;
}

std::size_t LineMap::operator[](std::size_t outputLine) const {
  auto after = std::upper_bound(steps_.begin(), steps_.end(), outputLine,
                                [](std::size_t line, const Step& step) { return line < step.output; });
  const Step& step = *std::prev(after);
  return step.input + (outputLine - step.output);
}

std::size_t LineMapCursor::operator[](std::size_t outputLine) {
  // A few steps on are passed one by one; further, or back, they are searched for.
  constexpr std::size_t kStepsOn = 4;
  const std::vector<LineMap::Step>& steps = map_->steps_;
  auto startsAfter = [&](std::size_t k) { return k < steps.size() && steps[k].output <= outputLine; };
  if (steps[step_].output <= outputLine) {
    for (std::size_t k = 0; k < kStepsOn && startsAfter(step_ + 1); ++k) ++step_;
  }
  // True when the line lies before the current step, or still beyond it after the short walk.
  if (steps[step_].output > outputLine || startsAfter(step_ + 1)) {
    auto after = std::upper_bound(steps.begin(), steps.end(), outputLine,
                                  [](std::size_t line, const LineMap::Step& step) { return line < step.output; });
    step_ = static_cast<std::size_t>(after - steps.begin()) - 1;
  }
  return steps[step_].input + (outputLine - steps[step_].output);
}

std::size_t LineMap::NextInputAfter(std::size_t inputLine) const {
  auto lastInput = [this](std::size_t k) {
    const std::size_t end = k + 1 < steps_.size() ? steps_[k + 1].output : size_;
    return steps_[k].input + (end - 1 - steps_[k].output);
  };
  std::size_t low = 0, high = steps_.size();  // the first step that reaches past inputLine
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (lastInput(middle) > inputLine) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  if (low == steps_.size()) return SIZE_MAX;
  return std::max(steps_[low].input, inputLine + 1);
}

LineMap ComposeLineMaps(const LineMap& first, const LineMap& second) {
  LineMap composed;
  if (first.empty()) {
    for (std::size_t k = 0; k < second.size(); ++k) composed.Append(0);
    return composed;
  }
  const std::vector<LineMap::Step>& outer = second.steps_;
  const std::vector<LineMap::Step>& inner = first.steps_;
  auto innerEnd = [&](std::size_t k) { return k + 1 < inner.size() ? inner[k + 1].output : first.size_; };
  std::size_t k = 0;  // the step of `first` that holds the middle line asked for
  for (std::size_t j = 0; j < outer.size(); ++j) {
    std::size_t middle = outer[j].input;
    std::size_t count = (j + 1 < outer.size() ? outer[j + 1].output : second.size_) - outer[j].output;
    // Most maps rise, so the step is found on from the last one; a map that
    // goes back is searched.
    if (middle < inner[k].output) {
      auto after = std::upper_bound(inner.begin(), inner.end(), middle,
                                    [](std::size_t line, const LineMap::Step& step) { return line < step.output; });
      k = static_cast<std::size_t>(after - inner.begin()) - 1;
    }
    // The bound on middle also keeps k from running past the last inner step.
    while (count > 0 && middle < first.size_) {
      while (innerEnd(k) <= middle) ++k;
      // An outer step is cut where an inner one ends: 5 lines with 2 left in the inner step give
      // runs of 2 and 3 if the next step holds them.
      const std::size_t run = std::min(count, innerEnd(k) - middle);
      composed.AppendRun(inner[k].input + (middle - inner[k].output), run);
      middle += run;
      count -= run;
    }
    const std::size_t last = first[first.size_ - 1];
    for (; count > 0; --count) composed.Append(last);
  }
  return composed;
}

}  // namespace tw
