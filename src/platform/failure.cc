/*
 * Builds the fixed class names and the message texts of the failures, handing both to the Failure
 * base. Messages are put together here in full, so the code that throws supplies only the varying
 * part.
 */
#include "platform/failure.h"

namespace {

std::string Quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '\'';
  out += text;
  out += '\'';
  return out;
}

// The system's descriptions end without blanks or full stops, so that the
// message's own full stop is not doubled.
std::string_view TrimReason(std::string_view reason) {
  // Blanks and full stops go in any mixture: "Access is denied. " becomes "Access is denied", and
  // a reason of nothing else becomes empty.
  while (!reason.empty() && (reason.back() == ' ' || reason.back() == '.')) {
    reason.remove_suffix(1);
  }
  return reason;
}

}  // namespace

ConvertError::ConvertError(std::string_view text)
    : Failure("EConvertError", Quoted(text) + " is not a valid integer value") {}

CreateError::CreateError(std::string_view full_path, std::string_view reason, bool refused)
    : Failure("EFCreateError", "Cannot create file \"" + std::string(full_path) + "\". " +
                                   std::string(TrimReason(reason))),
      refused_(refused) {}

WriteError::WriteError() : Failure("EWriteError", "Stream write error") {}

OutOfMemory::OutOfMemory() : Failure("EOutOfMemory", "Out of memory") {}

OverflowError::OverflowError() : Failure("EIntOverflow", "Arithmetic overflow") {}
