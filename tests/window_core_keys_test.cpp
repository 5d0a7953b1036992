/*
 * Checks the keyboard rules of the grid in three situations: the table itself, its cell editor and
 * the large editor. Each lookup takes a key with its modifiers and returns what should happen, so
 * the cases are independent and need no window. The same key can mean different things by place:
 * F2 passes through the table, opens the large editor from a cell and saves inside the large
 * editor.
 */
#include <gtest/gtest.h>

#include "window_core/grid_keys.h"

namespace tw {
namespace {

constexpr KeyModifiers kNone{}, kCtrl{true, false}, kShift{false, true};
// An effect tells three outcomes apart: the default lets the key through, true without an action
// takes the key and does nothing, and true with an action takes it and acts.
constexpr GridKeyEffect kPassed{};
constexpr GridKeyEffect kSwallowed{true, std::nullopt};
constexpr GridKeyEffect Act(GridActionKind a) { return {true, a}; }

// Shared by the table and the cell editor, whose lookups both return a GridKeyEffect; the large
// editor has another result type and its own case struct.
struct KeyCase {
  GridKey key;
  KeyModifiers modifiers;
  GridKeyEffect effect;
};

TEST(GridKeys, TheTableItself) {
  using enum GridActionKind;
  // Delete removes a row only together with Ctrl, and alone it passes through. Home and End are
  // taken without any action, with or without Ctrl in the cases here.
  const KeyCase cases[] = {
      {GridKey::Down, kNone, Act(NextRow)},     {GridKey::Up, kNone, Act(PrevRow)},
      {GridKey::PageDown, kNone, Act(PageDown)}, {GridKey::PageUp, kCtrl, Act(PageUp)},
      {GridKey::Home, kNone, kSwallowed},        {GridKey::End, kCtrl, kSwallowed},
      {GridKey::Insert, kNone, Act(InsertRow)},  {GridKey::Delete, kCtrl, Act(DeleteRow)},
      {GridKey::Delete, kNone, kPassed},         {GridKey::Tab, kNone, kPassed},
      {GridKey::F2, kNone, kPassed},             {GridKey::Enter, kNone, kPassed},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(TableKeyEffect(c.key, c.modifiers), c.effect) << static_cast<int>(c.key) << " ctrl " << c.modifiers.control;
  }
}

TEST(GridKeys, TheCellEditor) {
  using enum GridActionKind;
  // Home, End, Left, Right and Delete act on the grid only with Ctrl; otherwise they pass through
  // for use within the cell's text. For Tab, Shift sets the direction, and Ctrl alone still means
  // the next column.
  const KeyCase cases[] = {
      {GridKey::F2, kNone, Act(LargeEditor)},       {GridKey::Escape, kNone, Act(Cancel)},
      {GridKey::Enter, kNone, Act(NextRow)},        {GridKey::Tab, kNone, Act(NextColumn)},
      {GridKey::Tab, kShift, Act(PrevColumn)},      {GridKey::Tab, kCtrl, Act(NextColumn)},
      {GridKey::Up, kCtrl, Act(PrevRow)},           {GridKey::Down, kNone, Act(NextRow)},
      {GridKey::PageUp, kNone, Act(PageUp)},        {GridKey::PageDown, kNone, Act(PageDown)},
      {GridKey::Insert, kNone, Act(InsertRow)},     {GridKey::Home, kCtrl, Act(FirstColumn)},
      {GridKey::End, kCtrl, Act(LastColumn)},       {GridKey::Left, kCtrl, Act(PrevColumn)},
      {GridKey::Right, kCtrl, Act(NextColumn)},     {GridKey::Delete, kCtrl, Act(DeleteRow)},
      {GridKey::Home, kNone, kPassed},              {GridKey::End, kShift, kPassed},
      {GridKey::Left, kNone, kPassed},              {GridKey::Right, kShift, kPassed},
      {GridKey::Delete, kNone, kPassed},            {GridKey::S, kCtrl, kPassed},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(CellEditorKeyEffect(c.key, c.modifiers), c.effect)
        << static_cast<int>(c.key) << " ctrl " << c.modifiers.control << " shift " << c.modifiers.shift;
  }
}

TEST(GridKeys, TheLargeEditor) {
  using enum LargeEditorAction;
  struct Case {
    GridKey key;
    KeyModifiers modifiers;
    std::optional<LargeEditorAction> action;
  };
  // A nullopt means the lookup claims no action for the key. Letters need Ctrl, and Tab inserts a
  // tab with or without Shift but not with Ctrl.
  const Case cases[] = {
      {GridKey::S, kCtrl, Save},       {GridKey::F2, kNone, Save},          {GridKey::Escape, kNone, Cancel},
      {GridKey::A, kCtrl, SelectAll},  {GridKey::Tab, kNone, InsertTab},    {GridKey::Tab, kShift, InsertTab},
      {GridKey::S, kNone, std::nullopt}, {GridKey::A, kShift, std::nullopt}, {GridKey::Tab, kCtrl, std::nullopt},
      {GridKey::Enter, kNone, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(LargeEditorKeyAction(c.key, c.modifiers), c.action) << static_cast<int>(c.key);
}

}  // namespace
}  // namespace tw
