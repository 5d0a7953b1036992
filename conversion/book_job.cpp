#include "conversion/book_job.h"

#include <functional>
#include <utility>

#include "text/codepage.h"
#include "text/files.h"
#include "text/text.h"

namespace tw {
namespace {

// The request's problems, or else why its outputs may not be written: a
// conversion's with the preview when it makes one, else only `otherOutput`.
std::vector<std::string> Refusals(const PreparedConversion& prepared, bool converts, const std::string& otherOutput) {
  std::vector<std::string> refusals;
  for (const RequestProblem& problem : prepared.problems) refusals.push_back(problem.message);
  if (!refusals.empty()) return refusals;
  std::string refusal = converts ? OutputRefusal(prepared.settings, otherOutput)
                                 : OutputClash(prepared.settings.inputPath, {otherOutput});
  if (!refusal.empty()) refusals.push_back(std::move(refusal));
  return refusals;
}

bool Converts(const BookJob& job) { return job.kind == BookJobKind::Convert; }

// The convert job writes no notes: they are for the check on demand.
FindingLimits LimitsOf(const BookJob& job) {
  FindingLimits limits = job.limits;
  if (Converts(job)) limits.notes = false;
  return limits;
}

void Write(const std::string& path, std::string_view bytes, std::vector<std::string>& notWritten) {
  std::string error;
  if (!WriteFileAtomically(path, bytes, &error)) notWritten.push_back(std::move(error));
}

// The preview file and the check file, once the job has written its own.
void WriteCheckAndPreview(const BookJob& job, BookJobResults& r) {
  if (!r.previewPath.empty()) Write(r.previewPath, PreviewFileText(r.conversion.preview.text), r.notWritten);
  std::string error;
  if (!SaveCheckFile(r.checkPath, job.book.rawPath, r.check, &error)) r.notWritten.push_back(std::move(error));
}

// The check alone, the stages run once for it; `alsoRead` reads the same
// book (the map).  The file as read is let go before the stages run.
CheckReport CheckPrepared(PreparedConversion& prepared, const ConversionRequest& request, const FindingLimits& limits,
                          std::function<void(const CheckedBook&)> alsoRead = {}) {
  BookCheckRun check(prepared.settings, request.rawText ? nullptr : &prepared.fileBytes, request.encoding, limits);
  std::string().swap(prepared.fileBytes);
  StageTaps taps = check.Taps(false, std::move(alsoRead));
  if (taps.paragraphs) RunStages(prepared.settings, taps);
  return check.Take();
}

}  // namespace

bool BookJobResults::AllWritten() const {
  return !Refused() && !strictStop && !conversion.stopped && conversion.logWritten && conversion.cppWritten &&
         conversion.ldvWritten && notWritten.empty();
}

std::vector<std::string> BookJobResults::WriteErrors() const {
  std::vector<std::string> errors = conversion.errors;
  errors.insert(errors.end(), notWritten.begin(), notWritten.end());
  return errors;
}

std::vector<std::string> BookJobRefusals(const BookJob& job) {
  return Refusals(PrepareConversion(job.book, RawReading::Later), Converts(job), job.previewPath);
}

BookJobResults RunBookJob(const BookJob& job, const ConversionSink& sink, const JobOptions& options) {
  BookJobResults r;
  PreparedConversion prepared = PrepareConversion(job.book);
  r.refusals = Refusals(prepared, Converts(job), job.previewPath);
  if (r.Refused()) return r;

  if (!Converts(job)) {
    r.check = CheckPrepared(prepared, job.book, LimitsOf(job));
    return r;
  }
  // The check goes along with the conversion's stages; it reads the file as
  // read first, which is not needed past that.
  const ConversionSettings& settings = prepared.settings;
  BookCheckRun check(settings, job.book.rawText ? nullptr : &prepared.fileBytes, job.book.encoding, LimitsOf(job));
  std::string().swap(prepared.fileBytes);

  if (job.strict && check.NotText()) {
    r.check = check.Take();
    r.strictStop = true;
    return r;
  }
  r.checkPath = ConversionOutputPaths(settings).check;
  r.previewPath = job.previewPath;
  // Once the families have read the raw text, the rest of the job does not
  // carry it along.
  auto releaseRaw = [&prepared](const CheckedBook&) { std::string().swap(prepared.settings.rawText); };
  JobOptions jobOptions = options;
  if (!job.previewPath.empty()) jobOptions.buildPreview = true;  // the preview file is made from it
  r.conversion = ConvertBook(settings, sink, jobOptions, check.Taps(job.strict, releaseRaw));
  r.check = check.Take();
  if (r.conversion.refused) {
    r.refusals = r.conversion.errors;
    return r;
  }
  if (job.strict && r.check.Has(false)) {
    r.strictStop = true;
    return r;
  }
  if (r.conversion.stopped) return r;
  // Like the book's files, the preview and the findings are written only by
  // a job that was not told to stop.
  if (sink.stop == nullptr || !sink.stop->load(std::memory_order_acquire)) WriteCheckAndPreview(job, r);
  return r;
}

std::string PreviewFileText(const std::string& previewText) {
  // The CR of each CR LF goes where the text lies: a large preview is not
  // copied twice.  UTF-8 makes no CR or LF of other characters.
  std::string text = Windows1252ToUtf8(previewText);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    text[kept++] = text[i];
  }
  text.resize(kept);
  return text;
}

MappedBook MapRequestedBook(const ConversionRequest& request, const MapOutput& output, const FindingLimits& limits) {
  MappedBook mapped;
  PreparedConversion prepared = PrepareConversion(request);
  if (prepared.ok() && output.path != "-") {
    mapped.mapPath = output.path.empty() ? ConversionOutputPaths(prepared.settings).mapStem + "." + output.extension
                                         : output.path;
  }
  mapped.refusals = Refusals(prepared, false, mapped.mapPath);
  if (!mapped.refusals.empty()) return mapped;
  mapped.check = CheckPrepared(prepared, request, FindingLimits{limits.perCode, false},
                               [&mapped](const CheckedBook& book) { mapped.map = MapOfBook(book); });
  AttachFindings(mapped.map, mapped.check.findings);
  return mapped;
}

}  // namespace tw
