// talewright-cli check: the book check alone.  Writes nothing; prints the
// findings in the form compilers use, or as one JSON document.
#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "conversion/book_job.h"

namespace tw::cli {
namespace {

struct CheckOptions {
  BookOptions book;
  std::string format = "text";
  bool notes = false;
};

// The findings, and under "more" the count of each code's findings that
// were not listed (only when there are such).
std::string Json(const std::string& rawName, const CheckReport& report) {
  nlohmann::json list = nlohmann::json::array();
  for (const Finding& f : report.findings) {
    list.push_back({{"line", f.line},
                    {"column", f.column},
                    {"severity", std::string(SeverityName(f.severity))},
                    {"code", f.code},
                    {"message", f.message},
                    {"hint", f.hint}});
  }
  nlohmann::json document = {{"file", rawName}, {"findings", list}};
  if (!report.unlisted.empty()) {
    nlohmann::json more = nlohmann::json::object();
    for (const UnlistedFindings& u : report.unlisted) more[u.code] = u.count;
    document["more"] = more;
  }
  // Invalid UTF-8 in a path is replaced rather than thrown on.
  return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

int RunCheck(const CheckOptions& o) {
  BookJob job;
  if (!RequestFor(o.book, job.book)) return kExitUsage;
  WarnOfLeftOutPairs(job.book);
  job.kind = BookJobKind::CheckOnly;
  job.limits = {o.book.maxFindings, o.notes};
  BookJobResults r = RunBookJob(job);
  if (r.Refused()) {
    for (const std::string& refusal : r.refusals) Fail(refusal);
    return kExitUsage;
  }
  if (o.format == "json") {
    std::cout << Json(o.book.rawPath, r.check);
  } else {
    std::cout << ReportText(o.book.rawPath, r.check);
  }
  std::cout << std::flush;
  return r.check.Has(true) ? kExitFindings : kExitOk;
}

}  // namespace

std::function<int()> AddCheckCommand(CLI::App& app) {
  auto o = std::make_shared<CheckOptions>();
  auto* c = app.add_subcommand("check", "Check a raw gamebook for what the conversion would get wrong; writes nothing");
  AddBookOptions(*c, o->book);
  AddFindingsOption(*c, o->book);
  c->add_option("--format", o->format, "text: RAW:LINE:COLUMN: SEVERITY: MESSAGE [CODE] lines; json: one document")
      ->check(CLI::IsMember({"text", "json"}))
      ->capture_default_str();
  c->add_flag("--notes", o->notes, "Also show notes: paragraphs no link leads to, paragraphs with no way on");
  return [o] { return RunCheck(*o); };
}

}  // namespace tw::cli
