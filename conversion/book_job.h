// A book as the user asks for it, from the request to the files on disk:
// the one way every front end converts, checks and maps a book.
//
// RunBookJob reads the raw file once, when it starts, checks the book,
// applies --strict's rule, converts, and writes the three files, the check
// file and, when asked, the preview.  Everything that went wrong is in its
// results: the request's problems and refusals (nothing done), what could
// not be written.  CheckOnly stops after the check and writes nothing;
// MapRequestedBook is the sibling that the map uses.
//
// The functions touch no shared state but the sink (see conversion_job.h);
// any thread may call them.  RunBookJob never calls sink.done.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "conversion/book_check.h"
#include "conversion/book_map.h"
#include "conversion/conversion_job.h"
#include "conversion/conversion_request.h"

namespace tw {

enum class BookJobKind { Convert, CheckOnly };

struct BookJob {
  ConversionRequest book;
  BookJobKind kind = BookJobKind::Convert;
  std::string previewPath;  // Convert: also write the preview here (UTF-8, LF line ends); empty: none
  bool strict = false;      // Convert: an error of the check stops the job before anything is written
  FindingLimits limits;     // what the check lists (the check file never holds notes)
};

struct BookJobResults {
  std::vector<std::string> refusals;  // UTF-8; the request cannot be done: nothing was read or written
  CheckReport check;                  // by the job's limits
  bool strictStop = false;            // strict, and the check found an error: nothing was written
  ConversionResults conversion;       // Convert, once the check let it run
  std::string checkPath;              // Convert: CODE.check.txt
  std::string previewPath;
  std::vector<std::string> notWritten;  // UTF-8: why the check file or the preview could not be written
                                        // (the job's own files: conversion.errors)

  bool Refused() const { return !refusals.empty(); }
  // Convert: the three files, the check file and the preview all written.
  bool AllWritten() const;
  // Every reason why a file could not be written: the job's, then the others.
  std::vector<std::string> WriteErrors() const;
};

// Why the request cannot be done, checked before anything is read or
// written: the request's problems (see PrepareConversion) without reading
// the raw file, and outputs that would replace the raw file or each other.
// RunBookJob checks the same; a front end may ask first to answer at once.
std::vector<std::string> BookJobRefusals(const BookJob& job);

BookJobResults RunBookJob(const BookJob& job, const ConversionSink& sink = {}, const JobOptions& options = {});

// The preview as a file gives it to a reader: UTF-8, LF line ends.
std::string PreviewFileText(const std::string& previewText);

// Where the map goes: `path`, or when it is empty CODE.map.EXTENSION beside
// the other outputs; "-" for no file (standard output).
struct MapOutput {
  std::string path;
  std::string extension = "svg";
};

struct MappedBook {
  std::vector<std::string> refusals;  // as for RunBookJob; nothing was mapped
  std::string mapPath;                // where to write the map; empty for none
  BookMap map;                        // the book check's errors and warnings attached
  CheckReport check;
};

// The map of the requested book, refused when the map file would be the raw
// file; the findings the check lists go on its paragraphs.  The caller draws
// and writes it.
MappedBook MapRequestedBook(const ConversionRequest& request, const MapOutput& output = {"-", "svg"},
                            const FindingLimits& limits = {});

}  // namespace tw
