// What a run says of its output files when it cannot finish them: before
// it starts, that a file rewritten in place will be lost by a failure; after
// a failure or a signal, for each file, whether it was replaced, kept as it
// was, not written, or cut short, and why a write failed.
#ifndef STAFFPLAN_CLI_OUTPUT_NOTES_H_
#define STAFFPLAN_CLI_OUTPUT_NOTES_H_

#include <string>
#include <string_view>

// Sets the words of the closing lines for the run about to start, with the
// report's name (UTF-8) once the scenario gives it.
void PrepareOutputNotes();
void SetReportNameForNotes(std::string_view report_utf8);

// A warning for each file opened so far that is rewritten in place.
void WarnOfInPlaceRewrites();

// After a failure: the write that failed (file, bytes, cause), then each
// file's fate. Returns whether the report was among the files.
bool TellOutputsAfterFailure() noexcept;

// A file that met the file-size limit: its line, the files' fates, and the
// end of the process by that limit's signal. Returns when no file met it.
void EndIfAFileMetTheSizeLimit() noexcept;

#endif  // STAFFPLAN_CLI_OUTPUT_NOTES_H_
