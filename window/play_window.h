// The play window (Ctrl+P in the main window): the book of the last
// conversion played as the handheld would, from its book file.  The screen
// at 4 × (it grows with the window), the adventure sheet and the paragraph
// beside it, the dice of the last steps under it.
//
// Keys: Up/Down the paragraph's screens, Left/Right the marks of the screen,
// Enter follows a link, F fights a round, L tests the luck, Backspace goes
// back a step, Ctrl+G goes to a paragraph, Ctrl+R starts again with new
// scores, Ctrl+Shift+R with a seed typed in.  The rules are the core's
// (window_core/play_state.h); this window draws and maps keys.  Main thread.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>

#include "conversion/book_file_reader.h"
#include "window_core/play_state.h"

class QLabel;

namespace tw::ui {

class MainWindow;
class PlayScreenView;

class PlayWindow : public QDialog {
  Q_OBJECT
 public:
  PlayWindow(std::shared_ptr<const BookFileContents> book, std::uint64_t seed, QWidget* parent = nullptr);

  void Restart(std::uint64_t seed);
  // The raw file's name, which the playtest's report starts its lines with.
  void SetBookName(std::string name) { bookName_ = std::move(name); }
  // Ctrl+T: plays the book many times off the window's thread, then shows
  // the report, whose paragraph numbers lead back here.
  void StartPlaytest();
  bool GoTo(std::int64_t paragraph);  // false, with a beep, for a number the book lacks
  const PlayState& State() const { return play_; }
  PlayScreenView* ScreenView() const { return screen_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void AskParagraph();
  void AskSeed();
  void ShowState();

  std::shared_ptr<const BookFileContents> book_;
  std::string bookName_ = "book";
  bool playtesting_ = false;
  PlayState play_;
  PlayScreenView* screen_ = nullptr;
  QLabel* paragraph_ = nullptr;
  QLabel* skill_ = nullptr;
  QLabel* stamina_ = nullptr;
  QLabel* luck_ = nullptr;
  QLabel* enemy_ = nullptr;
  QLabel* dice_ = nullptr;
};

// Opens the play window on the main window's book file, read on another
// thread; says so in a box when there is none or it cannot be read.  A play
// window already open is replaced.
void ShowPlayWindow(MainWindow* window);

// A seed for a new play.
std::uint64_t FreshSeed();

}  // namespace tw::ui
