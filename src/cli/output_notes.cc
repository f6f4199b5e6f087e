/*
 * Turns the records of the output ledger into warnings, notes and errors about what became of the
 * files. PrepareOutputNotes must come before the run's files are recorded, because it empties the
 * ledger, and before SetReportNameForNotes, because it clears that name. The later functions each
 * take the records afresh. FateText serves both the notes reported here and the wording callback,
 * so a fate reads the same from either.
 */
#include "cli/output_notes.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "messages/diagnostics.h"
#include "messages/figures.h"
#include "platform/output_ledger.h"
#include "platform/process.h"
#include "platform/shown_text.h"
#include "platform/translation.h"

namespace {

std::string g_report_name;  // UTF-8

// Compares text, not file identity, so the name has to be spelled as the ledger records the path.
// Until a name is set nothing counts as the report, not even an empty path.
bool IsReport(std::string_view path) {
  return !g_report_name.empty() && path == g_report_name;
}

std::string FateText(std::string_view path, OutputFate fate) {
  const std::string shown = ShownText(path);
  const bool report = IsReport(path);
  switch (fate) {
    case OutputFate::kReplaced:
      return Format(report ? Tr("the report '{1}' is replaced by this run's report")
                           : Tr("'{1}' is replaced by this run's file"),
                    shown);
    case OutputFate::kWritten:
      return Format(Tr("'{1}' is written"), shown);
    case OutputFate::kKept:
      return Format(report ? Tr("the older report '{1}' is kept") : Tr("'{1}' is kept as it was"),
                    shown);
    case OutputFate::kNotWritten:
      return Format(Tr("'{1}' is not written"), shown);
    case OutputFate::kCut:
      return Format(Tr("'{1}' is cut short: it was rewritten in place, so the older file is lost "
                       "and this run's is incomplete"),
                    shown);
    case OutputFate::kEmptied:
      return Format(Tr("'{1}' is lost: it was rewritten in place and is now empty"), shown);
    case OutputFate::kPartial:
      return Format(Tr("'{1}' holds only the start of this run's file"), shown);
  }
  return {};
}

void Note(const std::string& message) {
  ReportDiagnostic(Diagnostic{Severity::kNote, "", 0, message});
}

// Formats a note without reporting it, since the wording callback has to return its text.
std::string NoteLine(std::string_view message) {
  return FormatDiagnostic(Diagnostic{Severity::kNote, "", 0, std::string(message)});
}

// The cause of a failed write in the user's words.
std::string Cause(int error) {
  switch (error) {
    case ENOSPC:
      return std::string(Tr("no space left on the device"));
    case EFBIG: {
      // EFBIG can also come from the file system's own maximum, so ulimit is named only when a
      // limit is set.
      const std::optional<uint64_t> limit = FileSizeLimit();
      if (!limit) return std::string(Tr("the file is larger than the system allows"));
      // A signed 128-bit integer holds every uint64_t, so a limit above 2^63 - 1 does not turn
      // negative.
      return Format(Tr("the file-size limit (ulimit -f) of {1} bytes"),
                    MessageInteger(static_cast<__int128>(*limit)));
    }
#ifdef EDQUOT
    case EDQUOT:
      return std::string(Tr("the disk quota is used up"));
#endif
    case EPIPE:
      return std::string(Tr("the program reading the pipe has quit"));
    default:
      return std::strerror(error);
  }
}

void TellWriteFailures(const std::vector<OutputRecord>& outputs) {
  for (const OutputRecord& output : outputs) {
    if (output.write_error == 0) continue;
    Note(Format(Tr("writing '{1}' failed after {2} bytes: {3}"), ShownText(output.path),
                MessageInteger(output.bytes), Cause(output.write_error)));
  }
}

void TellFates(const std::vector<OutputRecord>& outputs) {
  for (const OutputRecord& output : outputs) {
    // Outputs that are not regular files get no fate, though TellWriteFailures still tells of a
    // failed write to them.
    if (output.regular) Note(FateText(output.path, output.fate));
  }
}

}  // namespace

void PrepareOutputNotes() {
  ClearOutputLedger();
  g_report_name.clear();
  // The callback reads g_report_name when it is called, so a name set after this point still
  // changes its words.
  SetOutputWording([](std::string_view path, OutputFate fate) {
    return NoteLine(FateText(path, fate));
  });
}

void SetReportNameForNotes(std::string_view report_utf8) {
  g_report_name = std::string(report_utf8);
}

void WarnOfInPlaceRewrites() {
  for (const OutputRecord& output : RecordedOutputs()) {
    // Only an older regular file has contents to lose, so a new file or a device written in place
    // gets no warning.
    if (!output.in_place || !output.older || !output.regular) continue;
    Warn(Format(Tr("'{1}' is rewritten in place, since its folder takes no new file or is shared: "
                   "if the run fails or is interrupted, the older file is lost"),
                ShownText(output.path)));
  }
}

bool TellOutputsAfterFailure() noexcept {
  // An exception leaving a noexcept function would terminate the process, so it is swallowed: the
  // remaining notes are dropped and the answer is false.
  try {
    const std::vector<OutputRecord> outputs = RecordedOutputs();
    TellWriteFailures(outputs);
    TellFates(outputs);
    for (const OutputRecord& output : outputs) {
      if (IsReport(output.path)) return true;
    }
  } catch (...) {
  }
  return false;
}

void EndIfAFileMetTheSizeLimit() noexcept {
  try {
    // Past this test a limit is set, so Cause(EFBIG) below gives the words with its size, which
    // fit after "meets".
    if (!FileSizeLimit() || !FileSizeLimitEndsTheRun()) return;
    const std::vector<OutputRecord> outputs = RecordedOutputs();
    for (const OutputRecord& output : outputs) {
      if (output.write_error != EFBIG) continue;
      ReportDiagnostic(Diagnostic{
          Severity::kError, "", 0,
          Format(Tr("'{1}' meets {2} after {3} bytes; the run ends as the limit ends it"),
                 ShownText(output.path), Cause(EFBIG), MessageInteger(output.bytes))});
      // The first record with EFBIG gets the error, then every regular file's fate is told. This
      // has to precede the next call, which ends the process.
      TellFates(outputs);
      EndAsTheFileSizeLimitDoes();
    }
  } catch (...) {
  }
}
