/*
 * Holds the wording of the message boxes and tooltips. Each box function returns its lines
 * unjoined, with an empty string standing for a blank line, and JoinBoxLines makes one text of
 * them for a window that needs it. Paths, addresses and error texts are inserted just as the
 * caller passes them, so they must already be UTF-8.
 */
#include "window_core/window_texts.h"

#include "conversion/marks.h"

namespace tw {

std::string JoinBoxLines(const BoxLines& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The CR goes before every line but the first, so none trails at the end. An empty line shows
    // as two CRs in a row: "a", "", "b" becomes a, CR, CR, b.
    if (i > 0) text += '\r';
    text += lines[i];
  }
  return text;
}

// The base name is completed to a file pattern: "abc" is shown as "abc_*.ini".
BoxLines MissingLanguageFilesBox(std::string_view baseName, std::string_view webAddress) {
  return {"Fatal error - Talewright misses", "its language files :", std::string(baseName) + "_*.ini", "",
          "Please reinstall program from", std::string(webAddress)};
}

BoxLines SettingsFolderNotWritableBox(std::string_view folder) {
  return {"Talewright doesn't have the rights to", "write in its settings folder...", std::string(folder), "",
          "Please give it the right to write there,", "or set TEMP to a folder that it can write in."};
}

BoxLines ReplacementTableUnreadableBox(std::string_view path) {
  return {"The replacement table file", std::string(path), "exists but cannot be read. The built-in pairs are shown;",
          "the file will not be replaced when Talewright closes."};
}

// Each failure keeps a line of its own below the headline; an empty list would leave the headline
// alone, so call it only when something failed.
BoxLines SettingsNotSavedBox(const std::vector<std::string>& failures) {
  BoxLines lines{"Talewright could not save its settings:"};
  lines.insert(lines.end(), failures.begin(), failures.end());
  return lines;
}

BoxLines LanguageNotSavedBox(std::string_view error) { return {"The language could not be saved:", std::string(error)}; }

BoxLines TextEditorFailedBox(std::string_view path) {
  return {"Talewright could not open a text editor on", std::string(path)};
}

BoxLines WebAddressFailedBox(std::string_view address) { return {"Talewright could not open", std::string(address)}; }

BoxLines ConversionNotStartedBox() {
  return {"The conversion could not be started:", "the system has no thread left for it."};
}

// Two lines, not three: the adjacent literals of the second join into one string, and a comma
// between them would split it.
BoxLines NewLanguageInformation() {
  return {"Enter the 2-letter code of the new language.",
          "A new file will be created with the English strings by default, you can then edit the file with the "
          "\"Edit in-game strings\" button to translate all the strings."};
}

// Always three lines, the middle one blank, even when either text is empty.
BoxLines NewLanguageProblemBox(std::string_view first, std::string_view second) {
  return {std::string(first), "", std::string(second)};
}

// The quoted characters are typed out here, while the image mark comes from the constant that the
// preview search looks for. A change to one of the single-character marks therefore has to be
// repeated in these texts.
std::string NavigationTooltip(ControlId button) {
  const std::string image(kPreviewImage);
  switch (button) {
    case ControlId::GotoPrev: return "Previous \">\" Turn to";
    case ControlId::GotoNext: return "Next \">\" Turn to";
    case ControlId::FightPrev: return "Previous \"^\" Fight";
    case ControlId::FightNext: return "Next \"^\" Fight";
    case ControlId::LuckPrev: return "Previous \"<\" Test your Luck";
    case ControlId::LuckNext: return "Next \"<\" Test your Luck";
    case ControlId::ImagePrev: return "Previous " + image;
    case ControlId::ImageNext: return "Next " + image;
    // Controls outside the navigation row get an empty string, so a caller may ask for any
    // control.
    default: return {};
  }
}

std::string CodeBoxTooltip() {
  return "This is the C++ code : use Ctl+A - Ctl+C to copy it, then paste it with Ctl+V in your Arduino sketch";
}

std::string TocBoxTooltip() {
  return "This is the table-of-content, double-click a paragraph number to navigate in the book -->";
}

std::string PreviewBoxTooltip() {
  return "This is the output LDV, as rendered on your Gamebuino (with the '>^<' markers apparent)";
}

}  // namespace tw
