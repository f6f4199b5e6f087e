/*
 * Writes the fixed one-line error note through a LineWriter and finishes it.
 */
#include "report/error_note.h"

#include "platform/file_save.h"
#include "platform/line_writer.h"

void WriteErrorNote(std::string_view file_name) {
  FileSave file(file_name);
  LineWriter report(file);
  report.AppendLine(kErrorNoteText);
  report.Finish();
}
