// Each window test starts from nothing: its own folders for the program (with
// fresh copies of the language files), the settings, the user's data and the
// current folder; message boxes, file dialogs and desktop calls answered in
// advance; no pauses in the conversion.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "settings/preferences.h"
#include "tests/test_folder.h"
#include "text/files.h"
#include "window/conversion_worker.h"
#include "window/desktop_services.h"
#include "window/main_window.h"
#include "window/message_boxes.h"

namespace tw::ui {

class WindowTest : public ::testing::Test {
 protected:
  TestFolder folder;
  WindowEnvironment env;
  std::unique_ptr<MainWindow> window;

  std::string Program() const { return folder.path + "program/"; }
  std::string Settings() const { return folder.path + "settings/"; }
  std::string Data() const { return folder.path + "data/"; }
  std::string Books() const { return folder.path + "books/"; }

  void SetUp() override {
    MessageBoxAnswers::StartAnswering();
    DesktopAnswers::StartAnswering();
    for (const std::string& f : {Program(), Settings(), Data(), Books(), folder.path + "cwd/"}) {
      std::filesystem::create_directories(f);
    }
    for (const char* code : {"EN", "FR"}) {
      std::string name = std::string("talewright_") + code + ".ini";
      std::filesystem::copy_file(std::string(TW_SOURCE_DIR) + "/resources/" + name, Program() + name);
    }
    env.locations = {"talewright", Program(), Settings(), Data(), Data() + "talewright/"};
    env.currentFolder = folder.path + "cwd/";
    env.job = JobOptions{};
    env.donePauseMs = 0;
    env.webAddress = QStringLiteral("https://talewright.example.org/");
  }

  void TearDown() override {
    window.reset();
    ConversionWorker::WaitForAbandonedWorkers(30000);
    MessageBoxAnswers::StopAnswering();
    DesktopAnswers::StopAnswering();
  }

  MainWindow& Open() {
    window = std::make_unique<MainWindow>(env);
    window->show();
    QApplication::processEvents();
    return *window;
  }

  // Closes the window as the user does (the close button).
  void Close() {
    window->close();
    window.reset();
  }

  template <typename T>
  T* Find(const char* id) {
    T* w = window->findChild<T*>(QString::fromLatin1(id));
    if (w == nullptr) ADD_FAILURE() << "no control named " << id;
    return w;
  }

  void Click(const char* id) {
    auto* b = Find<QAbstractButton>(id);
    if (b) QTest::mouseClick(b, Qt::LeftButton);
  }

  // Writes a raw book into books/ and remembers it as the input.
  std::string WriteBook(const std::string& name, const std::string& utf8) {
    std::string path = Books() + name;
    EXPECT_TRUE(WriteFileAtomically(path, utf8));
    return path;
  }

  void Remember(const Preferences& prefs) { ASSERT_TRUE(SavePreferences(Settings() + "talewright.cfg", prefs)); }

  // Opens the window with the book remembered as its input.
  void OpenWithBook(const std::string& utf8, const std::string& language = "FR") {
    Preferences prefs;
    prefs.input = WriteBook("book.txt", utf8);
    prefs.language = language;
    Remember(prefs);
    Open();
  }

  // Clicks CREATE and waits for the summary.
  bool Convert(int milliseconds = 60000) {
    QSignalSpy finished(window.get(), &MainWindow::ConversionFinished);
    Click("ID_CREATE");
    return finished.count() > 0 || finished.wait(milliseconds);
  }

  const ShownBox* LastBox() const {
    const auto& shown = MessageBoxAnswers::Shown();
    return shown.empty() ? nullptr : &shown.back();
  }
};

}  // namespace tw::ui
