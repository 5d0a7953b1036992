/*
 * Decides from one fixed array which controls a conversion locks and whether a given control is
 * enabled. Both functions read that array, so an id added to it is covered by both.
 */
#include "window_core/busy_controls.h"

#include <algorithm>

namespace tw {
namespace {

// The inputs of a conversion and the result boxes, whose texts the
// conversion is about to replace.
constexpr ControlId kDisabledWhileConverting[] = {
    ControlId::InputPath,   ControlId::Browse,      ControlId::BookCode,     ControlId::Language,
    ControlId::SaveLanguage, ControlId::Help,       ControlId::LongTitle,    ControlId::Ligatures,
    ControlId::Accents,     ControlId::Tabs,        ControlId::ReplaceGrid,  ControlId::SkillWord,
    ControlId::StaminaWord, ControlId::LuckWord,    ControlId::Delimiters,   ControlId::LuckPhrase,
    ControlId::EditStrings, ControlId::Create,      ControlId::CodeBox,      ControlId::TocBox,
    ControlId::PreviewBox,
};

}  // namespace

std::span<const ControlId> ControlsDisabledWhileConverting() { return kDisabledWhileConverting; }

bool ControlEnabled(ControlId id, bool converting, bool languageDirty) {
  if (std::ranges::find(kDisabledWhileConverting, id) == std::end(kDisabledWhileConverting)) return true;
  if (converting) return false;
  // Reached just for listed controls with no conversion running: SaveLanguage follows
  // languageDirty, while the others are enabled whatever its value.
  return id != ControlId::SaveLanguage || languageDirty;
}

}  // namespace tw
