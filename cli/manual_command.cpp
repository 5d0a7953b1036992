/*
 * Registers the manual subcommand and returns the action that later prints the manual to standard
 * output in the requested form.
 */
#include <iostream>
#include <string>

#include "cli/commands.h"
#include "editors/help_document.h"
#include "editors/manual_text.h"

namespace tw::cli {

std::function<int()> AddManualCommand(CLI::App& app) {
  auto* command = app.add_subcommand("manual", "Print the user manual");
  // The parser writes into this string by reference, and the returned closure keeps it alive, so
  // that closure must exist until parsing is over.
  auto format = std::make_shared<std::string>("text");
  command->add_option("--format", *format, "text (for a terminal), markup (its source) or rtf (the help window's document)")
      ->check(CLI::IsMember({"text", "markup", "rtf"}));
  return [format] {
    std::string out;
    if (*format == "markup") out = HelpDocumentMarkup();
    else if (*format == "rtf") out = HelpDocumentRtf();
    else out = ManualPlainText(HelpDocumentMarkup());
    std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
    std::cout.flush();
    return std::cout ? kExitOk : kExitNotWritten;
  };
}

}  // namespace tw::cli
