// Crossings between the program's texts and Qt's.
//
// Inside the program texts are Windows-1252 byte strings; widgets hold
// QStrings.  Texts cross only through these functions, never through an
// implicit conversion: a character Windows-1252 lacks becomes "?", and every
// byte survives the way back.  Paths are the file system's bytes (UTF-8).
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "text/codepage.h"
#include "window_core/window_texts.h"

namespace tw::ui {

inline QString FromProgramText(std::string_view text) {
  return QString::fromStdU32String(Windows1252ToWide(text));
}

inline std::string ToProgramText(const QString& text) {
  return WideToWindows1252(text.toStdU32String());
}

inline QString FromPath(std::string_view path) { return QString::fromUtf8(path.data(), qsizetype(path.size())); }

inline std::string ToPath(const QString& path) { return path.toUtf8().toStdString(); }

// A box's lines (UTF-8) as the box's text, a single CR between lines.
inline QString BoxText(const BoxLines& lines) { return FromPath(JoinBoxLines(lines)); }

}  // namespace tw::ui
