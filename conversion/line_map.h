// Where each line of a stage's output came from, as a line of its input.
//
// A stage keeps most lines as they were and drops or joins a few, so the
// input line mostly steps by one from one output line to the next: only the
// places where it does not are kept, and a book whose lines all stay costs
// nothing however many it has.
#pragma once

#include <cstddef>
#include <vector>

namespace tw {

class LineMap {
 public:
  LineMap() = default;
  // From the input line of every output line, in order.
  explicit LineMap(const std::vector<std::size_t>& inputLines);

  // The input line of the next output line.
  void Append(std::size_t inputLine) {
    if (!steps_.empty() && inputLine == FollowingInput()) {
      ++size_;  // the step goes on: nothing to keep
    } else {
      AppendStep(inputLine);
    }
  }

  // The input lines from `inputLine` on, for the next `count` output lines.
  void AppendRun(std::size_t inputLine, std::size_t count) {
    if (count == 0) return;
    Append(inputLine);
    size_ += count - 1;  // the step goes on
  }

  std::size_t size() const { return size_; }  // output lines
  // True when no output line comes from an input line before the one of the output line before it.
  bool Rises() const { return rises_; }
  // Every output line of `later`, after these.
  void Append(const LineMap& later);
  bool empty() const { return size_ == 0; }
  // The input line of every output line, in order.
  std::vector<std::size_t> InputLines() const;
  // The input line of an output line (below size()).
  std::size_t operator[](std::size_t outputLine) const;
  // For a map whose input lines never go down: the first input line above
  // `inputLine` that an output line comes from, or SIZE_MAX.
  std::size_t NextInputAfter(std::size_t inputLine) const;

 private:
  friend class LineMapCursor;
  friend LineMap ComposeLineMaps(const LineMap& first, const LineMap& second);
  struct Step {
    std::size_t output, input;  // from `output` on, line output + k came from input + k
  };
  // The input line that would go on from the last step (steps_ not empty).
  std::size_t FollowingInput() const { return steps_.back().input + (size_ - steps_.back().output); }
  void AppendStep(std::size_t inputLine);

  std::vector<Step> steps_;
  std::size_t size_ = 0;
  bool rises_ = true;
};

// The map of two steps one after the other: `first` leads the lines of the
// text between them back to the input, `second` the output's lines back to
// that text.  A line `second` leads past the end of `first` takes its last
// input line (0 when `first` is empty).  Linear in the steps of both.
LineMap ComposeLineMaps(const LineMap& first, const LineMap& second);

// map[line] for output lines asked for mostly in rising order: each is
// looked for from the step of the one before.
class LineMapCursor {
 public:
  explicit LineMapCursor(const LineMap& map) : map_(&map) {}
  std::size_t operator[](std::size_t outputLine);  // below map.size()

 private:
  const LineMap* map_;
  std::size_t step_ = 0;  // the step of the last line asked for
};

}  // namespace tw
