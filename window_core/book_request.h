// What a window hands the book job: the book and the settings it holds, and
// the pauses that let the user follow each step.  Both windows build their
// request here, so CREATE and the map convert the same book the same way.
#pragma once

#include "conversion/conversion_job.h"
#include "conversion/conversion_request.h"
#include "settings/language_file.h"
#include "settings/preferences.h"
#include "settings/replacement_table.h"
#include "settings/settings_locations.h"

namespace tw {

// After the log is started and before each later step.
JobOptions WindowJobOptions();

// After the job, before its results are taken.
inline constexpr int kWindowDonePauseMs = 200;

// The request for the window's settings: the remembered book, read as
// Windows-1252 when the user chose so for that very file, with the hints
// worded for the window.
ConversionRequest WindowBookRequest(const Preferences& prefs, const LanguagePack& pack, const ReplacementTable& table,
                                    const SettingsLocations& locations);

}  // namespace tw
