/*
 * Builds the user manual from one constant table of text pieces and hands it out in two forms, as
 * markup and as RTF. The wording is settled at compile time: the preprocessor picks the platform
 * phrase and the web addresses, and the compiler joins them with the neighbouring string literals.
 * At run time the pieces are strung together, their line feeds become markup tags, and an ending
 * is added. The RTF form is converted from that same markup, so an edit to the table reaches both.
 * Nothing is cached, so each call assembles the text again.
 */
#include "editors/help_document.h"

#include <string>

#include "editors/markup_to_rtf.h"
#include "text/text.h"

#ifndef TALEWRIGHT_SITE_URL
// A default only: a definition given by the build wins because of the #ifndef. The value has to be
// a quoted string literal, since it is pasted between other literals at compile time; a bare word
// or a variable would not compile there. It closes the last piece with nothing after it, so in the
// assembled markup the address is followed directly by the "[eol]" that HelpDocumentMarkup
// appends.
#define TALEWRIGHT_SITE_URL "https://talewright.example.org/"
#endif
#ifndef TALEWRIGHT_MAKER_URL
// Used once, inside the parentheses of the introduction, so a closing parenthesis and a full stop
// follow the address with no space between. A replacement should therefore bring no punctuation or
// blank of its own at the end.
#define TALEWRIGHT_MAKER_URL "https://handheld-maker.example.org/"
#endif
#ifndef TALEWRIGHT_ENGINE_URL
// Spelled out in full, not built from TALEWRIGHT_SITE_URL: a build that overrides only the site
// address still gets this default for the engine, so the two have to be set together when both
// move. In the introduction a line feed follows it at once, which becomes "[eol]" in the markup.
#define TALEWRIGHT_ENGINE_URL "https://talewright.example.org/engine"
#endif

namespace tw {
namespace {

// The manual names the system it is read on.
#ifdef _WIN32
#define TW_WHAT_IT_IS "is a Windows utility to convert"
#else
// Every build without _WIN32 takes this wording. Both variants carry their own verb form, "to
// convert" or "that converts", because the sentence runs on with " Fighting Fantasy (or other)
// gamebooks". The literal before the phrase ends with a space and the one after it starts with a
// space, so the phrase has none at either end; adding one would print a double space.
#define TW_WHAT_IT_IS "is a Linux desktop utility that converts"
#endif

// The pieces of the manual in reading order.  A line feed ends each
// paragraph; an empty line separates blocks.
constexpr const char* kPieces[] = {
    // Introduction.
    "[black][font:o,10]"
    "[b]Talewright[/b] " TW_WHAT_IT_IS " Fighting Fantasy (or other) gamebooks to a format "
    "readable by the Gamebuino handheld console (" TALEWRIGHT_MAKER_URL ").\n"
    "The resulting .LDV file must be read with the engine (Arduino sketch) available at " TALEWRIGHT_ENGINE_URL "\n"
    "\n",

    // Chapter 1.
    "[b]1. Basic usage[/b]\n"
    "[i]Step 1.[/i] Pick the raw gamebook with the \"...\" button at the top of the window. It must be a plain "
    "text file (.txt, UTF-8). A book kept in another format (word processor document, PDF...) is first copied "
    "as text into a plain-text editor and saved as a .txt file.\n"
    "[i]Step 2.[/i] Choose a book code made of two letters and a two-digit number, for example FF for the "
    "series and 01 for its first book, and write it in the \"Output book\" box. The code names the files that "
    "are created.\n"
    "[i]Step 3.[/i] Select the language of the book in the \"Target language\" list. English (EN) and French "
    "(FR) are supplied; \"<new>\" creates a new language from the English one, which is also the way to "
    "translate the menus and texts of the handheld application. Note that changing the words of the "
    "\"Post-processing\" boxes changes the language file: a red \"+\" then shows beside the SAVE button, and "
    "saving is offered before the .LDV is created or before you leave.\n"
    "[i]Step 4.[/i] Type the long title that the handheld shows on its title screen in the \"Long title\" box.\n"
    "[i]Step 5.[/i] Press \"CREATE GAMEBOOK !\". Three files appear beside the raw text:\n"
    "[*]the .LDV book file, to copy to the SD card of the handheld;\n"
    "[*]a .cpp file with the customised code for the engine sketch (the same text as the light-blue box at "
    "the top right of the window);\n"
    "[*]a .log file with the details of the build.\n"
    "\n",

    // Chapter 2.
    "[b]2. LDV emulator[/b]\n"
    "After a build the three boxes on the right of the window are filled.\n"
    "The light-blue on white box at the top holds the C++ code for the engine sketch: click into it, select "
    "everything with Ctrl+A and copy it with Ctrl+C.\n"
    "The gray on green box shows the book as the handheld will show it, with the same line length of 21 "
    "characters, plus three markers:\n"
    "[*]\">\" a redirection to another paragraph;\n"
    "[*]\"^\" a fight against an enemy, with his SKILL (s) and STAMINA (S) scores;\n"
    "[*]\"<\" a chance to Test your Luck.\n"
    "An [IMAGE] mark follows the number of each paragraph where a bitmap was embedded.\n"
    "The 8 buttons above the green box move between the markers, from left to right: previous and next Goto, "
    "previous and next Fight, previous and next Test your Luck, previous and next Bitmap. When there is no "
    "further marker, the button beeps.\n"
    "The orange box is the table of contents: it lists each paragraph with its offset in the .LDV file. "
    "Double-click a paragraph number, or type a number and press Enter, to show that paragraph at the top of "
    "the emulator.\n"
    "\n",

    // Chapter 3.
    "[b]3. Pre-processing options[/b]\n"
    "The options at the left (decompose ligatures, remove accents, convert tabulations to spaces) are "
    "self-explanatory. Two remarks:\n"
    "The \"Replace special characters\" table lists texts of the raw gamebook (left column) and what replaces "
    "them (right column). It can be edited:\n"
    "[*]Ins inserts a row at the current cell;\n"
    "[*]clicking a cell edits it, and F2 inside a cell opens a bigger edit box;\n"
    "[*]Ctrl+Del removes the whole row.\n"
    "A cell takes only characters that the book file can hold: one it cannot (an arrow, a thin space, an "
    "emoji) is refused, typed or pasted, and a tooltip names it.\n"
    "The \"max. consecutive empty lines\" value is the number of empty lines allowed one after the other on "
    "the screen of the handheld. 0 means no empty line at all (line feeds are still kept). Keep it low: the "
    "screen only has room for a few lines.\n"
    "\n",

    // Chapter 4.
    "[b]4. Post-processing options[/b]\n"
    "The SKILL and STAMINA boxes hold the words that detect the fights of the book (the LUCK box keeps the "
    "language's word for LUCK with them). Letter case does not matter. Two forms are recognised:\n"
    "[*]a fight against a single enemy, on one line, such as [b][i]ENEMY NAME SKILL 5 STAMINA 8[/i][/b] "
    "or [b][i]ENEMY NAME SKILL: 5 STAMINA: 8[/i][/b]; with the English words it becomes "
    "[b][i]^ENEMY NAME s05/S08[/i][/b] in the .LDV;\n"
    "[*]a fight against several enemies: a line [b][i]SKILL STAMINA[/i][/b] followed by one line per enemy "
    "with its name and its two scores, such as [b][i]First GOBLIN 5 4[/i][/b]; the list ends at the first "
    "empty line or paragraph number.\n"
    "[red]Raw texts rarely have exactly this form: check the fights of your book and edit the raw text where "
    "needed.[black]\n"
    "The paragraph delimiters are the words that stand before the number of a paragraph to turn to, followed "
    "by a digit or by one blank and a digit. Several words are separated by commas. Here letter case counts, "
    "and a word is found even inside a longer word: the English default \"to\" covers \"Turn to 1\", "
    "\"Go to 1\" and \"Run back to 1\" alike.\n"
    "Last, the \"Test your Luck\" passphrase is found without regard to letter case.\n"
    "The SAVE button writes these words into the language file. \"Edit in-game strings\" opens the language "
    "file in a text editor, where the texts that the handheld shows can be translated.\n"
    "\n",

    // Chapter 5.
    "[b]5. Advanced usage : Bitmaps[/b]\n"
    "Images can be embedded in the book. They must be 84x48 monochrome (1 bit per pixel) Windows bitmaps "
    "(.bmp), each named after the number of its paragraph: \"1.bmp\", \"32.bmp\" and \"400.bmp\"; a leading zero "
    "is read past, so \"032.bmp\" is paragraph 32 too, and only one file may name a paragraph. Put them in a folder named like the "
    "\"Output book\" code, beside the raw gamebook. \"CREATE GAMEBOOK !\" embeds them at the start of their "
    "paragraphs; the summary window tells how many were embedded, and the .log tells why any of them failed.\n"
    "\n",

    // Chapter 6.
    "[b]6. Command-line converter[/b]\n"
    "The program talewright-cli makes the same conversion without the window:\n"
    "[i]talewright-cli convert RAW.txt [--code CODE] [--title TEXT] [--language XX | --language-file PATH] "
    "[--skill WORD] [--stamina WORD] [--luck WORD] [--delimiters LIST] [--luck-phrase TEXT] "
    "[--replacements FILE] [--no-ligatures] [--no-accents] [--no-tabs] [--empty-lines N] [--output-dir DIR] "
    "[--preview FILE] [--quiet][/i]\n"
    "[*]--code, --title and --empty-lines are the \"Output book\" code, the long title and the maximum of "
    "consecutive empty lines (0 to 9);\n"
    "[*]--language picks the language file of code XX (FR unless told otherwise), and --language-file names one directly; --skill, "
    "--stamina, --luck, --delimiters and --luck-phrase replace its words for this conversion only;\n"
    "[*]--replacements reads a \"Replace special characters\" table file (default: the built-in pairs);\n"
    "[*]--no-ligatures, --no-accents and --no-tabs switch the pre-processing options off;\n"
    "[*]the .LDV, .cpp and .log files go beside RAW.txt, or into the folder given by --output-dir;\n"
    "[*]--preview also writes the emulator's text to a file; --quiet prints nothing but errors;\n"
    "[*]--encoding windows-1252 reads a raw text saved in that code page (UTF-8 is the default);\n"
    "[*]the conversion checks the book first and writes what it finds to CODE.check.txt; --strict writes "
    "nothing when it finds an error, and --max-findings N lists at most N findings of each kind (0: all).\n"
    "It exits with 0 when all is written, 1 when a file could not be written, 2 for a wrong option or an "
    "unreadable raw text, and 3 when --strict stopped it.\n"
    "The same options serve four more commands, which write no book file: [i]check[/i] lists what the "
    "conversion would get wrong, each at its line and column; [i]map[/i] draws the paragraphs and their links; "
    "[i]screens[/i] draws the handheld's screens as pictures; [i]playtest[/i] plays the book many times at "
    "random. [i]talewright-cli COMMAND --help[/i] lists the options of each.\n"
    "[i]talewright-cli manual [--format text|markup|rtf][/i] prints this manual: as plain text (the default), "
    "as its markup source, or as the RTF document that the help window shows.\n"
    "\n",

    // Chapter 7.
    "[b]7. Settings and language files[/b]\n"
    "The language files are named talewright_XX.ini, XX being the language code, and lie beside the "
    "programs. Each holds the detection words of the \"Post-processing\" boxes and the in-game strings of the "
    "handheld application.\n"
    "The window remembers its settings in the folder named by TEMP when it is set (on Windows TMP too), "
    "else in the user's settings folder ($XDG_CONFIG_HOME or ~/.config on Linux): talewright.cfg holds the preferences (the last raw gamebook, book code, language, long title and "
    "pre-processing options), talewright.rpl the \"Replace special characters\" table. At start-up the "
    "window shows the last book again from its .LDV and .cpp files. A table file edited by hand may be "
    "saved in UTF-8 with a byte-order mark; a pair of it that the book file cannot hold is left out, and a box at start-up names "
    "it.\n",

    // Closing: two empty lines, the credit and the web site.
    "\n"
    "\n"
    "Talewright was written for readers who like to carry their gamebooks in a pocket.\n"
    "More freeware at " TALEWRIGHT_SITE_URL,
};

}  // namespace

// Works in three steps: join the pieces, turn line feeds into tags, append the ending. The result
// holds no line feed at all, since the tags that replace them contain none; whoever wants lines
// back has to read the tags.
std::string HelpDocumentMarkup() {
  // A fresh local string for each call, so a caller may change its copy without touching the table
  // or a later call's result.
  std::string doc;
  // Nothing is put between pieces, so each one must bring the line feeds that separate it from the
  // next. The introduction ends with two, one closing its last paragraph and one making the empty
  // line before chapter 1. Where the table is cut into pieces thus has no effect on the text, only
  // their order has. Each piece is read up to its terminating zero, so a zero byte inside one
  // would drop the rest of it.
  for (const char* piece : kPieces) doc += piece;
  // Done once on the joined text, so line feeds that meet at a border between pieces are treated
  // like those within one. For example, chapter 7 ends with one line feed and the closing piece
  // starts with two, which gives "it.[eol][eol][eol]": the first ends the paragraph, the other two
  // are the empty lines above the credit.
  doc = ReplaceAll(doc, "\n", "[eol]");
  // The last piece stops right after the site address without a line feed, so this "[eol]" is what
  // ends its line. A line feed added at the end of that piece would give two in a row, and so an
  // extra empty line at the foot of the manual.
  doc += "[eol][eop]";
  return doc;
}

// Takes no text of its own: wording belongs in the table and its line ends in HelpDocumentMarkup,
// so that the printed markup and the displayed document cannot drift apart. Each call repeats both
// the assembly and the conversion, so a caller that needs the document several times should keep
// the returned string.
std::string HelpDocumentRtf() { return MarkupToRtf(HelpDocumentMarkup()); }

}  // namespace tw
