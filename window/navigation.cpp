// Moving through the preview: the marks' previous and next buttons and the
// table of contents bring a place of the book to the top of the preview box.
#include <QPlainTextEdit>
#include <QTextBlock>

#include "window/main_window.h"
#include "window/message_boxes.h"

namespace tw::ui {

std::size_t MainWindow::PreviewCaret() const {
  QTextCursor cursor = previewBox->textCursor();
  int start = cursor.selectionStart();
  int line = previewBox->document()->findBlock(start).blockNumber();
  return ToPreviewPosition(static_cast<std::size_t>(start), static_cast<std::size_t>(std::max(0, line)));
}

void MainWindow::GoToPreviewPosition(std::size_t position) {
  if (!preview_.text.empty()) {
    auto place = [this](std::size_t p) {
      int last = std::max(0, previewBox->document()->characterCount() - 1);
      int view = static_cast<int>(std::min<std::size_t>(ToViewPosition(previewIndex_, p), static_cast<std::size_t>(last)));
      QTextCursor cursor = previewBox->textCursor();
      cursor.setPosition(view);
      previewBox->setTextCursor(cursor);
      previewBox->ensureCursorVisible();
    };
    // From the end back up, so the line comes to the top when it can.
    place(preview_.text.size() - 1);
    place(position);
  }
  previewBox->setFocus();
}

void MainWindow::JumpToMarker(const std::string& mark, SearchDirection direction) {
  std::size_t found = FindMark(preview_.text, mark, PreviewCaret(), direction);
  if (found == std::string::npos) {
    Beep();
    previewBox->setFocus();
    return;
  }
  GoToPreviewPosition(found);
}

}  // namespace tw::ui
