// The build log: a report of one conversion beside its output.  Every line
// ends with CR LF; the file is opened, written and closed for each append, so
// what was written survives whatever happens later in the job.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tw {

struct LocalTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

struct BuildLog {
  std::string path;
  bool failed = false;  // a line could not be written
};

// "[log created on 2016.03.21.14.05.09]"
std::string FirstLogLine(const LocalTime& time);

// Creates (or empties) the log and writes its first line.
void StartLog(BuildLog& log, const LocalTime& time);

// Appends one line and CR LF.
void AppendLog(BuildLog& log, std::string_view line);

// Appends each line and CR LF in one write: a book with a thousand pictures
// has thousands of lines, and opening the file for each costs more than the
// stage that made them.
void AppendLogLines(BuildLog& log, const std::vector<std::string>& lines);

// The local time now, and a Unix time in UTC (for SOURCE_DATE_EPOCH).
LocalTime CurrentLocalTime();
LocalTime UtcTime(long long secondsSinceEpoch);

}  // namespace tw
