/*
 * Turns a failure's class name and windows-1251 message into UTF-8 text, as one line for standard
 * error or as the text of a message box, and decides whether the box is due. Both texts pass the
 * message through Sentence, so they word it alike.
 */
#include "platform/fatal.h"

#include <cstdio>

#include "platform/cp1251.h"
#include "platform/shown_text.h"

namespace {

// The message in UTF-8 with its closing full stop.
std::string Sentence(std::string_view message) {
  // A name or a table entry in the message may hold control bytes.
  std::string text = WithoutControls(cp1251::ToUtf8(message));
  // The test reads the message before conversion; a full stop is the same byte in both encodings.
  if (!message.empty() && message.back() != '.') text += '.';
  return text;
}

}  // namespace

std::string FatalReportLine(std::string_view class_name, std::string_view message) {
  std::string line = "staffplan: ";
  line += class_name;
  line += ": ";
  line += Sentence(message);
  line += '\n';
  return line;
}

bool ShowsFailureBox(const ConsoleFacts& console) {
  return console.attached_processes == 1 && console.stderr_is_console && console.window_visible;
}

std::string FailureBoxText(std::string_view class_name, std::string_view message,
                           std::string_view module, std::optional<uint64_t> offset) {
  std::string text = "Exception ";
  text += class_name;
  text += " in module ";
  text += module;
  if (offset) {
    // Sixteen digits of a 64-bit value and the closing zero. Eight is only the least width: 0x1A2B
    // gives "00001A2B", while a larger offset keeps all its digits.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%08llX", static_cast<unsigned long long>(*offset));
    text += " at ";
    text += hex;
  }
  text += ".\n";
  text += Sentence(message);
  text += '\n';
  return text;
}
