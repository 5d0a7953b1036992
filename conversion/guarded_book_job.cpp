/*
 * Passes the job's results through when it returns; a standard exception becomes a message, given
 * back as a refusal in results made afresh.
 */
#include "conversion/guarded_book_job.h"

#include <exception>
#include <new>

namespace tw {

BookJobResults RunGuardedBookJob(const BookJob& job, const ConversionSink& sink, const JobOptions& options) {
  std::string problem;
  try {
    return RunBookJob(job, sink, options);
  } catch (const std::bad_alloc&) {
    // bad_alloc is itself a std::exception, so its handler must stay first.
    problem = "The conversion stopped: there was not enough memory for this book.";
  } catch (const std::exception& e) {
    problem = std::string("The conversion stopped: ") + e.what();
  }
  BookJobResults results;
  results.refusals.push_back(problem);
  return results;
}

}  // namespace tw
