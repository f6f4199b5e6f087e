// Every text the program shows a person, in one language, filled with
// sample figures, so that a reviewer reads the whole program's words in one
// place and the editorial tests judge them together: each message of the
// catalog (a message with a count at 1, 2, 5 and 21), the help, and the
// comments --init writes (Russian, as the scenario file holds them).
#ifndef STAFFPLAN_CLI_TEXT_INVENTORY_H_
#define STAFFPLAN_CLI_TEXT_INVENTORY_H_

#include <string>
#include <vector>

#include "platform/translation.h"

struct InventoryText {
  std::string where;  // the message's English id, or the part it comes from
  std::string text;   // as shown, in the language asked for
  bool counted;       // filled by a count that chose the text's plural form
};

std::vector<InventoryText> TextInventory(Language language);

// The figures the inventory fills a message's places with, in the language
// set: a figure of these right before a counted noun is one the program
// wrote there, and needs the noun's plural forms.
std::vector<std::string> SampleFigures();

// The inventory as one file: each text after a line naming where it comes
// from.
std::string InventoryFile(const std::vector<InventoryText>& texts);

#endif  // STAFFPLAN_CLI_TEXT_INVENTORY_H_
