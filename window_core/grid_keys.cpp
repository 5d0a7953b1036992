#include "window_core/grid_keys.h"

#include <algorithm>

namespace tw {
namespace {

using A = GridActionKind;
constexpr std::optional<bool> kAny;
constexpr GridKeyEffect Act(A action) { return {true, action}; }
constexpr GridKeyEffect kSwallow{true, std::nullopt};

// The table itself, no cell editor open.  Home and End are the table's:
// without an effect of their own, they must not move the selection either.
constexpr GridKeyBinding kTableKeys[] = {
    {GridKey::PageUp, kAny, kAny, Act(A::PageUp)},
    {GridKey::PageDown, kAny, kAny, Act(A::PageDown)},
    {GridKey::Down, kAny, kAny, Act(A::NextRow)},
    {GridKey::Up, kAny, kAny, Act(A::PrevRow)},
    {GridKey::Home, kAny, kAny, kSwallow},
    {GridKey::End, kAny, kAny, kSwallow},
    {GridKey::Insert, kAny, kAny, Act(A::InsertRow)},
    {GridKey::Delete, true, kAny, Act(A::DeleteRow)},
};

// The cell editor.  Keys that move the caret within the text (Home, End,
// Left, Right, Delete) are the editor's own unless Control is down.
constexpr GridKeyBinding kCellEditorKeys[] = {
    {GridKey::F2, kAny, kAny, Act(A::LargeEditor)},
    {GridKey::Escape, kAny, kAny, Act(A::Cancel)},
    {GridKey::Enter, kAny, kAny, Act(A::NextRow)},
    {GridKey::Tab, kAny, false, Act(A::NextColumn)},
    {GridKey::Tab, kAny, true, Act(A::PrevColumn)},
    {GridKey::Up, kAny, kAny, Act(A::PrevRow)},
    {GridKey::Down, kAny, kAny, Act(A::NextRow)},
    {GridKey::PageUp, kAny, kAny, Act(A::PageUp)},
    {GridKey::PageDown, kAny, kAny, Act(A::PageDown)},
    {GridKey::Insert, kAny, kAny, Act(A::InsertRow)},
    {GridKey::Home, true, kAny, Act(A::FirstColumn)},
    {GridKey::End, true, kAny, Act(A::LastColumn)},
    {GridKey::Left, true, kAny, Act(A::PrevColumn)},
    {GridKey::Right, true, kAny, Act(A::NextColumn)},
    {GridKey::Delete, true, kAny, Act(A::DeleteRow)},
};

// The large cell editor's box.  S and A without Control are typed; Control
// with Tab is left to the platform, which moves between windows with it.
constexpr LargeEditorKeyBinding kLargeEditorKeys[] = {
    {GridKey::S, true, LargeEditorAction::Save},
    {GridKey::F2, kAny, LargeEditorAction::Save},
    {GridKey::Escape, kAny, LargeEditorAction::Cancel},
    {GridKey::A, true, LargeEditorAction::SelectAll},
    {GridKey::Tab, false, LargeEditorAction::InsertTab},
};

bool Matches(const GridKeyBinding& b, GridKey key, KeyModifiers m) {
  return b.key == key && (!b.control || *b.control == m.control) && (!b.shift || *b.shift == m.shift);
}

GridKeyEffect Look(std::span<const GridKeyBinding> table, GridKey key, KeyModifiers modifiers) {
  auto found = std::ranges::find_if(table, [&](const GridKeyBinding& b) { return Matches(b, key, modifiers); });
  return found == table.end() ? GridKeyEffect{} : found->effect;
}

}  // namespace

std::span<const GridKeyBinding> TableKeyBindings() { return kTableKeys; }
std::span<const GridKeyBinding> CellEditorKeyBindings() { return kCellEditorKeys; }

GridKeyEffect TableKeyEffect(GridKey key, KeyModifiers modifiers) { return Look(kTableKeys, key, modifiers); }

GridKeyEffect CellEditorKeyEffect(GridKey key, KeyModifiers modifiers) {
  return Look(kCellEditorKeys, key, modifiers);
}

std::span<const LargeEditorKeyBinding> LargeEditorKeyBindings() { return kLargeEditorKeys; }

std::optional<LargeEditorAction> LargeEditorKeyAction(GridKey key, KeyModifiers modifiers) {
  auto found = std::ranges::find_if(kLargeEditorKeys, [&](const LargeEditorKeyBinding& b) {
    return b.key == key && (!b.control || *b.control == modifiers.control);
  });
  if (found == std::end(kLargeEditorKeys)) return std::nullopt;
  return found->action;
}

}  // namespace tw
