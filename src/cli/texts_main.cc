// make texts: the inventory of every text, one file per language, for a
// reviewer to read whole.
#include <cstdio>
#include <fstream>

#include "cli/text_inventory.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: staffplan_texts ENGLISH.txt RUSSIAN.txt\n");
    return 2;
  }
  const Language languages[] = {Language::kEnglish, Language::kRussian};
  for (int i = 0; i < 2; ++i) {
    std::ofstream out(argv[i + 1], std::ios::binary);
    out << InventoryFile(TextInventory(languages[i]));
    if (!out.flush()) {
      std::fprintf(stderr, "staffplan_texts: cannot write %s\n", argv[i + 1]);
      return 1;
    }
  }
  return 0;
}
