// The Windows editors on real controls, driven by real keys and clicks.
#include <windows.h>
// After windows.h, which they build on.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "tests/win32_editors/real_input.h"
#include "win32/editors/book_characters.h"
#include "win32/editors/editors.h"

namespace tw::win32 {
namespace {

using namespace test;

// Given to the list as its child-window id and to AttachGrid and ReadCell, which find the list by
// owner and id instead of by handle.
constexpr int kListId = 1010;

// One call of the grid's callback. The defaulted comparison lets std::count and EXPECT_EQ match
// whole events.
struct Event {
  std::int32_t event, row, column;
  bool operator==(const Event&) const = default;
};

// Shared by all tests because Record is a plain function with no object to write into. SetUp
// empties it, so a test sees only its own events.
std::vector<Event>& Events() {
  static std::vector<Event> events;
  return events;
}

// Leaves out the window and the list id, since a test has a single list. Rows and columns count
// from 1; an event about a whole row carries column 0.
std::int32_t Record(HWND, std::int32_t, std::int32_t event, std::int32_t row, std::int32_t column) {
  Events().push_back({event, row, column});
  return 1;  // every move and row change allowed, as the main window answers
}

// The main window's services as a test has them: centring by the outer
// frames, boxes recorded and answered OK without showing.
std::vector<std::wstring>& Boxes() {
  static std::vector<std::wstring> boxes;
  return boxes;
}
// The playing thread polls this counter and leaves the vector alone, which has no locking of its
// own. The test reads the vector after joining that thread.
std::atomic<int> boxesShown{0};  // for the thread that plays the user

// Adds the two edges of the reference and halves last: a 200-pixel-wide window over a frame from
// 100 to 700 gets (100 + 700 - 200) / 2 = 300 and spans 300 to 500. SWP_NOSIZE makes the two zeros
// for the size count for nothing.
void CentreForTest(HWND window, HWND reference) {
  RECT r{}, w{};
  GetWindowRect(reference, &r);
  GetWindowRect(window, &w);
  SetWindowPos(window, HWND_TOP, (r.left + r.right - (w.right - w.left)) / 2,
               (r.top + r.bottom - (w.bottom - w.top)) / 2, 0, 0, SWP_NOSIZE);
}

// Passes each message except WM_INITDIALOG to the grid first, which works through the
// notifications its list sends to the parent. What the grid does not handle falls back to the
// dialog's default handling.
INT_PTR CALLBACK OwnerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return TRUE;
  NotifyOutcome outcome = GridHandleNotify(dialog, message, wParam, lParam);
  if (outcome.handled) {
    // A dialog procedure's return value only says whether the message was handled. The answer to
    // the notification travels in DWLP_MSGRESULT and counts only together with TRUE.
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, outcome.result);
    return TRUE;
  }
  return FALSE;
}

// A dialog of its own as the owner, with a two-column list of three rows.
class EditorsTest : public ::testing::Test {
 protected:
  // Builds from the outside in: services, owner, list, columns, rows, and then the grid, which
  // looks the list up by its id. A failed assertion here keeps the test body from running, but
  // TearDown still follows.
  void SetUp() override {
    SetEditorServices({CentreForTest, [](HWND, const std::wstring& text, const std::wstring&, UINT) {
                         Boxes().push_back(text);
                         ++boxesShown;
                         return IDOK;
                       }});
    Events().clear();
    Boxes().clear();
    // An empty template; the list is added in pixels.
    struct {
      // Windows expects menu, class and title directly behind the template. A zero word in each
      // means no menu, the standard dialog class and an empty title.
      DLGTEMPLATE dialog;
      WORD menu, windowClass, title;
    } layout{{WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0, 40, 40, 400, 250}, 0, 0, 0};
    owner_ = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &layout.dialog, nullptr, OwnerProc, 0);
    ASSERT_NE(owner_, nullptr);
    // The template's size is in dialog units, which depend on the font, so the frame is set again
    // in pixels.
    SetWindowPos(owner_, nullptr, 100, 100, 600, 400, SWP_NOZORDER);
    list_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT,
                            10, 10, 400, 200, owner_, reinterpret_cast<HMENU>(kListId), GetModuleHandleW(nullptr),
                            nullptr);
    for (int c = 0; c < 2; ++c) {
      LVCOLUMNW column{};
      column.mask = LVCF_WIDTH | LVCF_TEXT;
      column.cx = 150;
      column.pszText = const_cast<wchar_t*>(c == 0 ? L"Search" : L"Replace");
      SendMessageW(list_, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
    }
    // Fills the rows with a1 and b1 to a3 and b3, the texts the tests compare against.
    for (int r = 0; r < 3; ++r) {
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = r;
      std::wstring first = L"a" + std::to_wstring(r + 1);
      item.pszText = first.data();
      SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
      std::wstring second = L"b" + std::to_wstring(r + 1);
      // Inserting an item sets the first column only, so the second text needs a message of its
      // own.
      item.iSubItem = 1;
      item.pszText = second.data();
      SendMessageW(list_, LVM_SETITEMTEXTW, r, reinterpret_cast<LPARAM>(&item));
    }
    AttachGrid(grid_, owner_, kListId, Record);
    SetForegroundWindow(owner_);
    SetFocus(list_);
    // SendInput delivers to whichever window is in front. Without this wait the first keys could
    // land in another program.
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == owner_; }));
  }

  // The owner is still null if creating it failed. The condition that never holds turns the pump
  // into a fixed 20 milliseconds, in which messages left behind by this test are handled before
  // the next one starts.
  void TearDown() override {
    if (owner_ != nullptr) DestroyWindow(owner_);
    PumpUntil([] { return false; }, std::chrono::milliseconds(20));
  }

  std::wstring Cell(int row, int column) const { return ReadCell(owner_, kListId, row, column); }
  int Rows() const { return static_cast<int>(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0)); }

  // Clicks the middle of a cell and waits for its editor.
  void ClickCell(int row, int column) {
    // The message reads its input from the rectangle it fills: the column from top, the wanted
    // part from left, both counted from 0. LVIR_LABEL matters in the first column, where the full
    // bounds cover the entire row and their middle would fall between the two columns.
    RECT bounds{};
    bounds.top = column - 1;
    bounds.left = LVIR_LABEL;
    SendMessageW(list_, LVM_GETSUBITEMRECT, row - 1, reinterpret_cast<LPARAM>(&bounds));
    POINT at{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    ClientToScreen(list_, &at);
    ClickAt(at);
    ASSERT_TRUE(PumpUntil([&] { return EditorOn(row, column); })) << "no editor on " << row << "," << column;
  }

  // Asks for the real focus as well as the grid's own record, because the next keys go where the
  // focus is.
  bool EditorOn(int row, int column) const {
    return grid_.editing == 1 && grid_.row == row && grid_.column == column && grid_.edit != nullptr &&
           GetFocus() == grid_.edit;
  }

  std::wstring EditorText() const {
    wchar_t text[256] = {};
    GetWindowTextW(grid_.edit, text, 256);
    return text;
  }

  HWND owner_ = nullptr;
  HWND list_ = nullptr;
  // Must outlive the list it is attached to. As a member it does, since TearDown destroys the
  // windows before the fixture goes.
  EditableGrid grid_;
};

// The steps form one path: each starts on the cell where the one before it ended, so they cannot
// be reordered or left out singly.
TEST_F(EditorsTest, KeysMoveTheCellEditorAndChangeRows) {
  ClickCell(1, 1);
  EXPECT_EQ(Events().front(), (Event{GRID_CELL_CLICKED, 1, 1}));

  struct Step {
    const char* what;
    std::function<void()> keys;
    int row, column, rows;
  };
  const Step steps[] = {
      {"typing, then Tab stores the text and moves right",
       [] {
         // End puts the caret behind a1, so the typed x gives a1x wherever the caret stood before.
         Press(VK_END);
         TypeCharacters(L"x");
         Press(VK_TAB);
       },
       1, 2, 3},
      {"Tab in the last column stays", [] { Press(VK_TAB); }, 1, 2, 3},
      {"Enter moves down", [] { Press(VK_RETURN); }, 2, 2, 3},
      {"Shift+Tab moves left", [] { Press(VK_TAB, {VK_SHIFT}); }, 2, 1, 3},
      {"Insert puts an empty row above", [] { Press(VK_INSERT); }, 2, 1, 4},
      {"Ctrl+Delete removes it again", [] { Press(VK_DELETE, {VK_CONTROL}); }, 2, 1, 3},
      {"Ctrl+End goes to the last column", [] { Press(VK_END, {VK_CONTROL}); }, 2, 2, 3},
  };
  for (const Step& step : steps) {
    step.keys();
    // Keys are only queued by SendInput, so the outcome is awaited. The row count belongs to the
    // condition because Insert and Ctrl+Delete both leave the editor on row 2, column 1.
    EXPECT_TRUE(PumpUntil([&] { return EditorOn(step.row, step.column) && Rows() == step.rows; })) << step.what;
  }
  EXPECT_EQ(Cell(1, 1), L"a1x");
  EXPECT_EQ(Cell(2, 1), L"a2");
  EXPECT_EQ(std::count(Events().begin(), Events().end(), Event{GRID_CELL_CHANGED, 1, 1}), 1);
  EXPECT_EQ(std::count(Events().begin(), Events().end(), Event{GRID_ROW_INSERTED, 2, 0}), 1);

  // Escape drops what was typed and sends nothing.
  std::size_t before = Events().size();
  TypeCharacters(L"zz");
  // Either caret position is accepted. Waiting for the text makes sure Escape has something to
  // drop.
  ASSERT_TRUE(PumpUntil([&] { return EditorText() == L"zzb2" || EditorText() == L"b2zz"; }));
  Press(VK_ESCAPE);
  EXPECT_TRUE(PumpUntil([&] { return grid_.editing == 0; }));
  EXPECT_EQ(Cell(2, 2), L"b2");
  EXPECT_EQ(Events().size(), before);
}

TEST_F(EditorsTest, TypedCharacterWithoutBookFormIsRefusedWithATooltip) {
  ClickCell(2, 1);
  Press(VK_END);
  TypeCharacters(L"\u2192");
  ASSERT_TRUE(PumpUntil([] { return RefusalBalloon() != nullptr; })) << "no balloon";
  wchar_t said[512] = {};
  GetWindowTextW(RefusalBalloon(), said, 512);
  EXPECT_NE(std::wstring(said).find(L"\u201C\u2192\u201D cannot be used"), std::wstring::npos) << said;
  TypeCharacters(L"!");
  Press(VK_RETURN);
  // The editor on row 3 shows that Enter has stored row 2. The result a2! proves that the arrow
  // left nothing behind and that the cell still took the next character.
  ASSERT_TRUE(PumpUntil([&] { return EditorOn(3, 1); }));
  EXPECT_EQ(Cell(2, 1), L"a2!");
}

// The large editor runs its own modal loop inside the F2 key; a second
// thread plays the user meanwhile.
TEST_F(EditorsTest, F2OpensTheLargeEditorAndCtrlSSavesIntoTheCell) {
  ClickCell(3, 2);
  std::optional<RECT> opened;
  // Must start before F2 is handled, as the test's thread then stays in the large editor's loop
  // until that closes. It waits for the foreground too, since its keys go there.
  std::jthread user([&] {
    HWND large = nullptr;
    if (!WaitUntil([&] { return (large = ShownWindow(L"F2 - Save")) != nullptr && GetForegroundWindow() == large; })) {
      return;
    }
    RECT r{};
    GetWindowRect(large, &r);
    opened = r;
    // Typing behind the existing b3 gives b3, a tab, long, a line break and text. Tab is a
    // character here, and Enter arrives in the cell as a carriage return with a line feed.
    Press(VK_END, {VK_CONTROL});
    Press(VK_TAB);
    TypeCharacters(L"long");
    Press(VK_RETURN);
    TypeCharacters(L"text");
    Press('S', {VK_CONTROL});
  });
  Press(VK_F2);
  // Without the check on the recorded rectangle, the wait could end before the window has ever
  // shown, when no such window exists either.
  EXPECT_TRUE(PumpUntil([&] { return opened.has_value() && ShownWindow(L"F2 - Save") == nullptr; }));
  user.join();
  EXPECT_EQ(Cell(3, 2), L"b3\tlong\r\ntext");
  EXPECT_EQ(Events().back(), (Event{GRID_CELL_CHANGED, 3, 2}));
  EXPECT_EQ(grid_.editing, 0);
  EXPECT_EQ(GetFocus(), list_);
  // At the owner's client corner.
  ASSERT_TRUE(opened.has_value());
  POINT corner{0, 0};
  ClientToScreen(owner_, &corner);
  EXPECT_NEAR(opened->left, corner.x, 12);
  EXPECT_NEAR(opened->top, corner.y, 40);
}

TEST_F(EditorsTest, HelpWindowOpensCentredOnItsOwnerAndOkClosesIt) {
  std::optional<RECT> opened;
  int textLength = 0;
  bool closedByOk = false;
  std::jthread user([&] {
    HWND help = nullptr;
    if (!WaitUntil([&] { return (help = ShownWindow(L"Talewright Help")) != nullptr; })) return;
    // The click goes to a screen position, so the window must have stopped moving before the
    // button's place is read.
    WaitUntilSettled(help);
    RECT r{};
    GetWindowRect(help, &r);
    opened = r;
    textLength = GetWindowTextLengthW(GetDlgItem(help, ID_HELP_TEXT));
    ClickAt(CentreOf(GetDlgItem(help, IDOK)));
    closedByOk = WaitUntil([&] { return !IsWindow(help); }, std::chrono::seconds(3));
    if (!closedByOk) PostMessageW(help, WM_COMMAND, IDCANCEL, 0);  // so a failure does not hang the run
  });
  ShowHelp(owner_, "Talewright");
  user.join();
  ASSERT_TRUE(opened.has_value()) << "the help window did not show";
  RECT o{};
  GetWindowRect(owner_, &o);
  // Halving whole pixels can lose one, hence the tolerance of 1.
  EXPECT_NEAR((opened->left + opened->right) / 2, (o.left + o.right) / 2, 1);
  EXPECT_NEAR((opened->top + opened->bottom) / 2, (o.top + o.bottom) / 2, 1);
  EXPECT_GT(textLength, 2000);
  EXPECT_TRUE(closedByOk);
}

TEST_F(EditorsTest, NewLanguageDialogTakesATwoLetterCode) {
  // The process id keeps runs that share the temporary folder apart.
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("tw-new-language-" + std::to_string(GetCurrentProcessId()));
  std::filesystem::create_directories(folder);
  { std::ofstream(folder / "Talewright_EN.ini") << "[in-game strings]\r\nm1s1=Play\r\n"; }
  SettingsLocations locations;
  locations.baseName = "Talewright";
  locations.programFolder = folder.generic_string() + "/";
  locations.userLanguageFolder = (folder / "user").generic_string() + "/";

  struct Case {
    const wchar_t* typed;
    std::string created;
    const wchar_t* box;  // the first refusal told, if any
  };
  // The accepted code comes back in capitals. The refusals differ in kind: d is too short, e1 has
  // the right length but a digit, and en clashes with the EN file written above although it is
  // typed in small letters.
  const Case cases[] = {
      {L"de", "DE", nullptr},
      {L"d", "", L"Illegal language code.\r\rPlease use two (2) letters."},
      {L"e1", "", L"Illegal language code.\r\rPlease use only letters A to Z."},
      {L"en", "", L"This language already exists.\r\rPlease use another code."},
  };
  for (const Case& c : cases) {
    Boxes().clear();
    // A count left over from the case before would end the thread's wait at once, and Escape could
    // cancel the dialog before the code was judged.
    boxesShown = 0;
    std::jthread user([&] {
      HWND dialog = nullptr;
      if (!WaitUntil([&] { return (dialog = ShownWindow(L"New language")) != nullptr; })) return;
      WaitUntilSettled(dialog);
      // Selecting and deleting first makes the code exactly what is typed, whatever the field
      // held.
      Press('A', {VK_CONTROL});
      Press(VK_DELETE);
      TypeCharacters(c.typed);
      Press(VK_RETURN);
      // A refused code leaves the dialog open; Escape cancels it.
      WaitUntil([&] { return !IsWindow(dialog) || boxesShown > 0; });
      if (IsWindow(dialog)) Press(VK_ESCAPE);
      // Cancels as a last resort, because RunNewLanguageDialog would otherwise keep the test's
      // thread waiting.
      if (!WaitUntil([&] { return !IsWindow(dialog); }, std::chrono::seconds(3))) {
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      }
    });
    std::string created = RunNewLanguageDialog(owner_, locations);
    user.join();
    EXPECT_EQ(created, c.created) << c.typed;
    if (c.box == nullptr) {
      EXPECT_TRUE(Boxes().empty()) << c.typed;
    } else {
      // Stops here on an empty list, as front() may not be called on one.
      ASSERT_FALSE(Boxes().empty()) << c.typed;
      EXPECT_EQ(Boxes().front(), c.box);
    }
  }
  EXPECT_TRUE(std::filesystem::exists(folder / "Talewright_DE.ini"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tw::win32
