/*
 * Finds the previous or next mark around a caret in the preview text, and the places where its
 * lines start. A button's row in kMarkButtons supplies the mark and direction that FindMark takes.
 */
#include "window_core/preview_search.h"

#include <algorithm>

#include "conversion/marks.h"
#include "text/text.h"

namespace tw {
namespace {

// A mark is a single char with no terminating zero, so the length 1 is given explicitly.
constexpr std::string_view kGoto(&kGotoMark, 1);
constexpr std::string_view kFight(&kFightMark, 1);
constexpr std::string_view kLuck(&kLuckMark, 1);

constexpr MarkButton kMarkButtons[] = {
    {ControlId::GotoPrev, kGoto, SearchDirection::Previous},
    {ControlId::GotoNext, kGoto, SearchDirection::Next},
    {ControlId::FightPrev, kFight, SearchDirection::Previous},
    {ControlId::FightNext, kFight, SearchDirection::Next},
    {ControlId::LuckPrev, kLuck, SearchDirection::Previous},
    {ControlId::LuckNext, kLuck, SearchDirection::Next},
    {ControlId::ImagePrev, kPreviewImage, SearchDirection::Previous},
    {ControlId::ImageNext, kPreviewImage, SearchDirection::Next},
};

}  // namespace

std::size_t FindMark(std::string_view text, std::string_view mark, std::size_t caret, SearchDirection direction) {
  if (mark.empty()) return std::string_view::npos;
  if (direction == SearchDirection::Next) {
    if (caret >= text.size()) return std::string_view::npos;
    return FindText(text, mark, caret + 1);
  }
  // Keeps the subtraction below from wrapping. The latest start allowed is caret minus the mark's
  // length: with the caret at 10, "[IMAGE]" may start at 3 at the latest and so ends at 9.
  if (caret < mark.size()) return std::string_view::npos;
  return text.rfind(mark, std::min(caret, text.size()) - mark.size());
}

std::span<const MarkButton> MarkButtons() { return kMarkButtons; }

std::vector<std::size_t> PreviewLineStarts(std::string_view crlfText) {
  std::vector<std::size_t> starts{0};
  for (std::size_t i = crlfText.find("\r\n"); i != std::string_view::npos; i = crlfText.find("\r\n", i + 2)) {
    starts.push_back(i + 2);
  }
  return starts;
}

}  // namespace tw
