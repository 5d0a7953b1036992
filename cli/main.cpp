// talewright-cli: converts a raw gamebook from the command line, checks one,
// maps its links, playtests it, and prints the user manual.  All the work is done by the core libraries.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "text/files.h"
#include "text/memory_use.h"
#include "text/version.h"

namespace {

std::vector<std::string> CommandNames(CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
    names.push_back(command->get_name());
  }
  return names;
}

// "convert, check, map, screens, playtest and manual"
std::string ListOfCommands(const std::vector<std::string>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
    list += names[i];
  }
  return list;
}

// What is wrong with the command line before its command, or empty when the
// parser may take it (a known command, a request for help or the version).
// The program itself takes only --help and --version, so its first other
// argument must be the command.
std::string CommandProblem(CLI::App& app, int argc, char** argv) {
  std::vector<std::string> names = CommandNames(app);
  std::string commands = ListOfCommands(names);
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "-h" || arg == "--help" || arg == "--version") return "";
    if (arg == "--") continue;  // what follows is taken as it is
    if (std::find(names.begin(), names.end(), arg) != names.end()) return "";
    if (arg.front() == '-') return "unknown option \"" + arg + "\" before the command; the commands are " + commands;
    return "unknown command \"" + arg + "\"; the commands are " + commands;
  }
  return "a command is required: " + commands;
}

}  // namespace

int main(int argc, char** argv) {
  tw::HandLargeBuffersBack();
  // UTF-8 arguments and output on every platform; "/x" is a path, never an option.
  tw::UseUtf8Console();
  std::vector<std::string> arguments = tw::ProgramArguments(argc, argv);
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  argc = static_cast<int>(pointers.size());
  argv = pointers.data();
  CLI::App app{"Talewright: turns a raw gamebook into a book file for the handheld reader."};
  app.allow_windows_style_options(false);
  app.set_version_flag("--version", "talewright-cli " + std::string(tw::kVersion));
  app.require_subcommand(1);
  auto convert = tw::cli::AddConvertCommand(app);
  auto check = tw::cli::AddCheckCommand(app);
  auto map = tw::cli::AddMapCommand(app);
  auto screens = tw::cli::AddScreensCommand(app);
  auto playtest = tw::cli::AddPlaytestCommand(app);
  auto manual = tw::cli::AddManualCommand(app);
  std::string problem = CommandProblem(app, argc, argv);
  if (!problem.empty()) {
    std::cerr << "talewright-cli: " << problem << "\nRun with --help for more information.\n";
    return tw::cli::kExitUsage;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    return code == 0 ? 0 : tw::cli::kExitUsage;
  }
  try {
    if (app.got_subcommand("convert")) return convert();
    if (app.got_subcommand("check")) return check();
    if (app.got_subcommand("map")) return map();
    if (app.got_subcommand("screens")) return screens();
    if (app.got_subcommand("playtest")) return playtest();
    return manual();
  } catch (const std::exception& e) {
    // Only running out of memory gets here; every file is written whole or not at all.
    std::cerr << "talewright-cli: " << e.what() << "\n";
    return tw::cli::kExitNotWritten;
  }
}
