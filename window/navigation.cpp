// Moving through the preview: the marks' previous and next buttons and the
// table of contents bring a place of the book to the top of the preview box.
#include "window/main_window.h"
#include "window/message_boxes.h"

namespace tw::ui {

std::size_t MainWindow::PreviewCaret() const { return previewBox->SelectionStart(); }

void MainWindow::GoToPreviewPosition(std::size_t position) {
  if (!previewBox->Text().empty()) {
    auto place = [this](std::size_t p) {
      previewBox->SetCaret(p);
      previewBox->ScrollCaretIntoView();
    };
    // From the end back up, so the line comes to the top when it can.
    place(previewBox->Text().size() - 1);
    place(position);
  }
  previewBox->setFocus();
}

void MainWindow::JumpToMarker(const std::string& mark, SearchDirection direction) {
  std::size_t found = FindMark(previewBox->Text(), mark, PreviewCaret(), direction);
  if (found == std::string::npos) {
    Beep();
    previewBox->setFocus();
    return;
  }
  GoToPreviewPosition(found);
}

}  // namespace tw::ui
