#include "report/report_room.h"

#include <optional>
#include <string>

#include "messages/diagnostics.h"
#include "platform/cp1251.h"
#include "platform/failure.h"
#include "platform/file_save.h"
#include "platform/free_space.h"
#include "platform/translation.h"
#include "report/report_size.h"

namespace {

// A report this large is worth a word before the run.
constexpr unsigned __int128 kLargeReport = 1000000000;

std::string DecimalText(unsigned __int128 value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value != 0);
  return digits;
}

// "175.6 GB (175600016716 bytes)": a size a reader takes in at a glance,
// and the exact figure for the one who compares it with df.
std::string SizeText(unsigned __int128 bytes) {
  const bool giga = bytes >= 999950000;  // what would round to 1000.0 MB
  const unsigned __int128 unit = giga ? 1000000000 : 1000000;
  const unsigned __int128 tenths = (bytes * 10 + unit / 2) / unit;
  return DecimalText(tenths / 10) + "." + DecimalText(tenths % 10) + (giga ? " GB (" : " MB (") +
         DecimalText(bytes) + " bytes)";
}

}  // namespace

void CheckReportRoom(const TScenario& s) {
  const unsigned __int128 need = ReportSizeFloor(s);
  const std::string path = cp1251::ToUtf8(s.ReportFileName);
  if (path.empty()) return;  // the save names the failure
  if (const std::optional<uint64_t> free = FreeSpaceFor(path); free && need > *free) {
    throw CreateError(cp1251::FromUtf8(FullPathName(path)),
                      "Not enough free space: the report needs at least " + SizeText(need) + ", " +
                          SizeText(*free) + " are free");
  }
  if (need > kLargeReport) {
    Warn(Format(Tr("the report will take at least {1} MB"), DecimalText(need / 1000000)));
  }
}
