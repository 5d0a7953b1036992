// A book job on a thread of its own, where nothing above it could catch
// what it throws: a book too large for the memory that is left must end as
// a failed job that the user is told about, not as the end of the process
// with the user's unsaved words.
#pragma once

#include "conversion/book_job.h"

namespace tw {

// RunBookJob, with anything it throws made into a refusal that says what
// happened.  The book's files are replaced together or not at all, so the
// folder holds the earlier pair or the new one.
BookJobResults RunGuardedBookJob(const BookJob& job, const ConversionSink& sink, const JobOptions& options);

}  // namespace tw
