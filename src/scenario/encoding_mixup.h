// A scenario an editor has garbled by taking its text for another encoding
// than its own and saving it so: every Cyrillic key then reads as Latin
// letters ("Ñîäåðæàíèå âîäèòåëÿ") or as other Cyrillic ones
// ("РЎРѕРґРµСЂР¶Р°РЅРёРµ"), and is unknown. The bytes are all still there, so
// iconv gives the file back.
#ifndef STAFFPLAN_SCENARIO_ENCODING_MIXUP_H_
#define STAFFPLAN_SCENARIO_ENCODING_MIXUP_H_

#include <optional>
#include <string>
#include <string_view>

#include "messages/diagnostics.h"

// raw holds the file's bytes, path its name as the user wrote it. One error
// that says what happened to the file and the iconv command that mends it,
// when the mended text names more of the scenario's keys than the file
// does; none otherwise, and never for a file whose keys all read.
std::optional<Diagnostic> EncodingMixupError(std::string_view raw, const std::string& path);

#endif  // STAFFPLAN_SCENARIO_ENCODING_MIXUP_H_
