// Regional settings, handed to the core by its caller (the window takes them from the system
// locale, the command-line converter from the environment). The core never reads global locale
// state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace brenvale {

struct Reglages_Regionaux {
    // Decimal separator of the notes' depth text (the general conversion of a double).
    std::string Separateur_Decimal = ".";
    // Date and time text of Start record 2: the short date, a blank, then the time.
    std::string Date_Heure;
    // The moment the output is written, in seconds since 1970-01-01 00:00:00 UTC, for the formats
    // whose header holds a time stamp (STEP): SOURCE_DATE_EPOCH for reproducible outputs. None:
    // the clock's time when the output is written.
    std::optional<std::int64_t> Instant = std::nullopt;
};

}  // namespace brenvale
