/*
 * Formats the build log in memory and supplies the times it can be stamped with; writing the file
 * is left to the caller.
 */
#include "conversion/build_log.h"

#include <cstdio>
#include <ctime>


namespace tw {
namespace {

// std::tm counts years from 1900 and months from 0, so 116 and 2 become 2016 and 3.
LocalTime FromTm(const std::tm& tm) {
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace

std::string FirstLogLine(const LocalTime& t) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "[log created on %04d.%02d.%02d.%02d.%02d.%02d]", t.year, t.month, t.day,
                t.hour, t.minute, t.second);
  return buffer;
}

std::string LogFileText(const LocalTime& time, const std::vector<std::string>& lines) {
  std::string text = FirstLogLine(time) + "\r\n";
  std::size_t size = text.size();
  // The 2 is the CR LF after each line.
  for (const std::string& line : lines) size += line.size() + 2;
  text.reserve(size);
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

LocalTime CurrentLocalTime() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return FromTm(tm);
}

LocalTime UtcTime(long long secondsSinceEpoch) {
  std::time_t when = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm tm{};
  // A time whose year does not fit std::tm yields the default, midnight on 1 January 1970.
  if (gmtime_r(&when, &tm) == nullptr) return LocalTime{};
  return FromTm(tm);
}

}  // namespace tw
