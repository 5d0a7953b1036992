// The build log: a report of one conversion beside its output.  Every line
// ends with CR LF.  The job writes it in one piece once the book's files are
// in place, so a log always describes the files beside it: a job that stops
// early leaves the log of the one before.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tw {

struct LocalTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// "[log created on 2016.03.21.14.05.09]"
std::string FirstLogLine(const LocalTime& time);

// The whole log of a job started at `time`: its first line, then `lines`,
// each ending with CR LF.
std::string LogFileText(const LocalTime& time, const std::vector<std::string>& lines);

// The local time now, and a Unix time in UTC (for SOURCE_DATE_EPOCH).
LocalTime CurrentLocalTime();
LocalTime UtcTime(long long secondsSinceEpoch);

}  // namespace tw
