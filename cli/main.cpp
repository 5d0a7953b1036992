// talewright-cli: converts a raw gamebook from the command line and prints
// the user manual.  All the work is done by the core libraries.
#include <iostream>

#include "cli/commands.h"

int main(int argc, char** argv) {
  CLI::App app{"Talewright: turns a raw gamebook into a book file for the handheld reader."};
  app.set_version_flag("--version", std::string("talewright-cli ") + TALEWRIGHT_VERSION);
  app.require_subcommand(1);
  auto convert = tw::cli::AddConvertCommand(app);
  auto manual = tw::cli::AddManualCommand(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    return code == 0 ? 0 : tw::cli::kExitUsage;
  }
  try {
    if (app.got_subcommand("convert")) return convert();
    return manual();
  } catch (const std::exception& e) {
    // Only running out of memory gets here; every file is written whole or not at all.
    std::cerr << "talewright-cli: " << e.what() << "\n";
    return tw::cli::kExitNotWritten;
  }
}
