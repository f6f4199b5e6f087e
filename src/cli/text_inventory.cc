#include "cli/text_inventory.h"

#include "cli/command_line.h"
#include "messages/figures.h"
#include "platform/cp1251.h"
#include "scenario/init_scenario.h"
#include "scenario/scenario_writer.h"

namespace {

// The counts every plural message is read at: one, few, many, and 21,
// where Russian takes the form of one again.
constexpr int64_t kCounts[] = {1, 2, 5, 21};

// Figures for the places that no count fills, in the language set, each
// written the way a message writes it.
}  // namespace

std::vector<std::string> SampleFigures() {
  return {MessageInteger(48884),   MessagePercent(MessageNumber(1.4, 1)),
          MessageInteger(1000000), MessageSigned(-22, 0),
          MessageInteger(3700),    MessageNumber(0.05, 2)};
}

namespace {

// The pattern with its places "{1}".."{12}" (the most a message has) filled
// by the pieces in turn, over again where there are fewer.
std::string Filled(std::string_view pattern, const std::vector<std::string>& pieces) {
  std::string_view p[12];
  for (std::size_t i = 0; i < 12; ++i) p[i] = pieces[i % pieces.size()];
  return FormatText(pattern,
                    {p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11]});
}

// The entry's text for the count n in the language set, as the catalog's
// look-up would give it.
std::string_view Form(const CatalogEntry& entry, int64_t n) {
  if (MessageLanguage() == Language::kRussian) {
    return entry.forms[entry.plural_id == nullptr ? 0 : RussianPluralForm(uint64_t(n))];
  }
  return entry.plural_id == nullptr || n == 1 ? entry.id : entry.plural_id;
}

void AddMessages(std::vector<InventoryText>& out) {
  const std::vector<std::string> figures = SampleFigures();
  for (const CatalogEntry& entry : RussianCatalog()) {
    if (entry.plural_id == nullptr) {
      out.push_back({entry.id, Filled(Form(entry, 0), figures), false});
      continue;
    }
    // Which place the count fills the catalog does not say: the count
    // fills them all, so that it stands before its noun wherever that is.
    for (const int64_t n : kCounts) {
      out.push_back({entry.id, Filled(Form(entry, n), {MessageInteger(n)}), true});
    }
  }
}

// Records of eight weeks, enough for --init to count tables from.
std::string SampleRecords() {
  std::string csv = "date;orders;hired\n";
  for (int day = 1; day <= 28; ++day) {
    csv += "2024-02-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + ";" +
           std::to_string(10 + day % 7) + ";" + std::to_string(day % 4) + "\n";
  }
  return csv;
}

void AddInitComments(std::vector<InventoryText>& out) {
  const InitDraft example = DraftScenario("", "", "");
  const InitDraft records = DraftScenario("records.csv", SampleRecords(), "");
  for (const InitDraft* draft : {&example, &records}) {
    std::string text = cp1251::ToUtf8(ScenarioFileText(draft->draft));
    std::erase(text, '\r');
    out.push_back({draft == &example ? "--init" : "--init --history", text, false});
  }
}

}  // namespace

std::vector<InventoryText> TextInventory(Language language) {
  const ScopedMessageLanguage scoped(language);
  std::vector<InventoryText> texts;
  AddMessages(texts);
  texts.push_back({"--help", HelpText(), false});
  texts.push_back({"usage", UsageLine(), false});
  // The scenario file is Russian whatever the language of the messages.
  if (language == Language::kRussian) AddInitComments(texts);
  return texts;
}

std::string InventoryFile(const std::vector<InventoryText>& texts) {
  std::string file;
  for (const InventoryText& t : texts) {
    file += "### " + t.where + "\n" + t.text;
    if (!t.text.ends_with('\n')) file += '\n';
    file += '\n';
  }
  return file;
}
