// talewright-cli check: the book check alone.  Writes nothing; prints the
// findings in the form compilers use, or as one JSON document.
#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "conversion/book_check.h"

namespace tw::cli {
namespace {

struct CheckOptions {
  BookOptions book;
  std::string format = "text";
  bool notes = false;
};

std::string Json(const std::string& rawName, const std::vector<Finding>& findings) {
  nlohmann::json list = nlohmann::json::array();
  for (const Finding& f : findings) {
    list.push_back({{"line", f.line},
                    {"column", f.column},
                    {"severity", std::string(SeverityName(f.severity))},
                    {"code", f.code},
                    {"message", f.message},
                    {"hint", f.hint}});
  }
  nlohmann::json document = {{"file", rawName}, {"findings", list}};
  // Invalid UTF-8 in a path is replaced rather than thrown on.
  return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

int RunCheck(const CheckOptions& o) {
  PreparedConversion prepared;
  if (!PrepareBook(o.book, prepared)) return kExitUsage;
  std::vector<Finding> findings = CheckBook(prepared.settings, &prepared.fileBytes, EncodingOf(o.book));
  if (!o.notes) findings = WithoutNotes(std::move(findings));
  if (o.format == "json") {
    std::cout << Json(o.book.rawPath, findings);
  } else {
    for (const Finding& f : findings) std::cout << FindingText(o.book.rawPath, f);
  }
  std::cout << std::flush;
  return HasFindings(findings, true) ? kExitFindings : kExitOk;
}

}  // namespace

std::function<int()> AddCheckCommand(CLI::App& app) {
  auto o = std::make_shared<CheckOptions>();
  auto* c = app.add_subcommand("check", "Check a raw gamebook for what the conversion would get wrong; writes nothing");
  AddBookOptions(*c, o->book);
  c->add_option("--format", o->format, "text: RAW:LINE:COLUMN: SEVERITY: MESSAGE [CODE] lines; json: one document")
      ->check(CLI::IsMember({"text", "json"}))
      ->capture_default_str();
  c->add_flag("--notes", o->notes, "Also show notes: paragraphs no link leads to, paragraphs with no way on");
  return [o] { return RunCheck(*o); };
}

}  // namespace tw::cli
