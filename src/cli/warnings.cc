/*
 * Sends findings to the shared warning count, which rises even under quiet, and tests it.
 */
#include "cli/warnings.h"

#include "analysis/finding_text.h"
#include "messages/diagnostics.h"

void TellFindings(std::span<const Finding> findings) {
  for (const Finding& finding : findings) Warn(FindingMessage(finding));
}

void StopOnWarnings() {
  if (WarningCount() > 0) throw StoppedByWarnings{};
}
