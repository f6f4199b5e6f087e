#include "cli/text_inventory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "style_sheet.h"
#include "test_util.h"

namespace {

const std::string kSourceDir = STAFFPLAN_SOURCE_DIR;

// Running text: what lies outside «...» (keys, column names and values as
// the program reads them) and outside a scenario's key lines, which keep
// the spelling and the digits the reader takes.
std::string Running(const std::string& text) {
  std::string out;
  std::istringstream lines(text);
  const std::regex key_line(R"re(^[^;=\s][^=]*[^=\s]=\S.*$)re");  // "Мин водителей=8"
  for (std::string line; std::getline(lines, line);) {
    if (std::regex_match(line, key_line)) continue;
    for (std::size_t open = line.find("«"); open != std::string::npos;
         open = line.find("«", open)) {
      const std::size_t close = line.find("»", open);
      if (close == std::string::npos) break;
      line.erase(open, close + std::string("»").size() - open);
    }
    out += line + "\n";
  }
  return out;
}

// The inventory's faults in Russian, one line each.
std::vector<std::string> RussianFaults(const std::vector<InventoryText>& texts,
                                       const std::string& po) {
  const std::vector<std::string> yo = StyleWords(po, "ё:");
  const std::vector<std::string> counted = StyleWords(po, "Считаемые:");
  const std::vector<std::string> avoided =
      StyleWords(po, "Не пишем (вместо них — слова из списка выше):");
  // A minus typed as a hyphen: "-22" standing alone, not "2024-02" or the
  // options' "-v"; in running text an input syntax stands in «».
  const std::regex hyphen_minus("(^|[\\s(—])-[0-9]");
  const std::regex decimal_point("[0-9]\\.[0-9]");
  std::string figures;
  {
    const ScopedMessageLanguage russian(Language::kRussian);
    for (const std::string& figure : SampleFigures()) {
      if (!figures.empty()) figures += '|';
      figures += std::regex_replace(figure, std::regex("[.+]"), "\\$&");
    }
  }
  std::vector<std::string> faults;
  for (const InventoryText& t : texts) {
    // The options' syntax and the bounds of a typed integer are typed.
    if (t.where == "--help" || t.where.starts_with("usage")) continue;
    const std::string running = ReplaceAll(Running(t.text), "-2147483648", "");
    const std::string at = " in \"" + t.where + "\": " + t.text;
    if (t.text.find_first_of("'\"") != std::string::npos) faults.push_back("straight quote" + at);
    if (ReplaceAll(t.text, "ОТ..ДО", "").find("..") != std::string::npos) {
      faults.push_back("a range written \"..\"" + at);
    }
    if (std::regex_search(running, hyphen_minus)) faults.push_back("a hyphen for a minus" + at);
    if (std::regex_search(running, decimal_point)) faults.push_back("a decimal point" + at);
    for (const std::string& listed : yo) {
      const bool prefix = listed.ends_with('*');
      const std::string word = prefix ? listed.substr(0, listed.size() - 1) : listed;
      if (HasWord(running, ReplaceAll(word, "ё", "е"), prefix)) {
        faults.push_back("\"" + word + "\" without ё" + at);
      }
    }
    for (const std::string& listed : avoided) {
      const bool prefix = listed.ends_with('*');
      if (HasWord(running, prefix ? listed.substr(0, listed.size() - 1) : listed, prefix)) {
        faults.push_back("\"" + listed + "\", which the sheet sets aside," + at);
      }
    }
    if (t.counted) continue;
    // A figure filled in by the program must not stand right before a
    // counted noun: only a plural message agrees the noun with it.
    for (const std::string& noun : counted) {
      std::string pattern = "(";
      pattern += figures;
      pattern += ")\\s";
      pattern += ReplaceAll(noun, "ё", "[её]");
      const std::regex before(pattern);
      if (std::regex_search(running, before)) {
        faults.push_back("a figure before \"" + noun + "…\" without plural forms" + at);
      }
    }
  }
  return faults;
}

// The forms of the counted nouns (and of the adjectives before them) after
// 1 and 21, after 2 to 4, and after 5 and more.
const std::vector<std::array<const char*, 3>> kForms = {
    {"неделя", "недели", "недель"},
    {"водитель", "водителя", "водителей"},
    {"постоянный", "постоянных", "постоянных"},
    {"день", "дня", "дней"},
    {"число", "числа", "чисел"},
    {"предупреждение", "предупреждения", "предупреждений"},
    {"значение", "значения", "значений"},
    {"строка", "строки", "строк"},
    {"заказ", "заказа", "заказов"},
    {"наёмник", "наёмника", "наёмников"},
    {"воскресенье", "воскресенья", "воскресений"},
    {"ячейка", "ячейки", "ячеек"},
    {"символ", "символа", "символов"},
    {"точка", "точки", "точек"},
    {"выборка", "выборки", "выборок"},
    {"сочетание", "сочетания", "сочетаний"},
    {"вариант", "варианта", "вариантов"},
    {"запись", "записи", "записей"},
    {"раз", "раза", "раз"},
};

// A word in the text at 1, 2, 5 or 21 that takes another number's form:
// "2 недель", "21 водителей". After a preposition that governs the
// genitive ("от 21 недели") the forms differ, and the check stands aside.
std::vector<std::string> AgreementFaults(const std::string& text) {
  std::vector<std::string> faults;
  const std::regex counted("(^|[^0-9\u00A0,])(1|2|5|21) ([^ ,.;:()]+)");
  const std::regex genitive("(от|из|до|с|для|около|более|менее|больше|меньше) $");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), counted);
       it != std::sregex_iterator(); ++it) {
    const std::string before = text.substr(0, static_cast<std::size_t>(it->position(2)));
    if (std::regex_search(before, genitive)) continue;
    const int n = std::stoi((*it)[2]);
    const std::size_t wanted = n == 1 || n == 21 ? 0 : n == 2 ? 1 : 2;
    for (const auto& forms : kForms) {
      for (std::size_t i = 0; i < 3; ++i) {
        if ((*it)[3] == forms[i] && std::string(forms[wanted]) != forms[i]) {
          std::string fault = "\"";
          fault.append(it->str(2)).append(" ").append(it->str(3)).append("\" in ").append(text);
          faults.push_back(fault);
        }
      }
    }
  }
  return faults;
}

TEST(TextInventory, CountedNounsAgreeAtOneTwoFiveAndTwentyOne) {
  EXPECT_EQ(AgreementFaults("за 21 неделю, из 21 недели, 2 постоянных водителя").size(), 0u);
  EXPECT_EQ(AgreementFaults("21 недель").size(), 1u);
  EXPECT_EQ(AgreementFaults("5 водителя; 2 дней").size(), 2u);
  EXPECT_EQ(AgreementFaults("48\u00A0884 5 дней").size(), 0u);
  for (const InventoryText& t : TextInventory(Language::kRussian)) {
    if (!t.counted) continue;
    for (const std::string& fault : AgreementFaults(t.text)) ADD_FAILURE() << fault;
  }
}

TEST(TextInventory, HoldsEveryMessageAtEachCountAndTheInitComments) {
  const std::vector<InventoryText> russian = TextInventory(Language::kRussian);
  const std::vector<InventoryText> english = TextInventory(Language::kEnglish);
  std::size_t plural = 0, single = 0;
  for (const CatalogEntry& entry : RussianCatalog()) ++(entry.plural_id ? plural : single);
  // The scenario's comments are Russian in both languages' runs, and listed
  // once, in the Russian file.
  EXPECT_EQ(english.size(), single + 4 * plural + 2) << single << " " << plural;
  EXPECT_EQ(russian.size(), english.size() + 2);
  // Only a plural message's texts are filled by a count; the checks of a
  // figure before a counted noun judge every other.
  for (const std::vector<InventoryText>* texts : {&russian, &english}) {
    EXPECT_EQ(std::count_if(texts->begin(), texts->end(),
                            [](const InventoryText& t) { return t.counted; }),
              static_cast<std::ptrdiff_t>(4 * plural));
  }
  const std::string file = InventoryFile(russian);
  for (const char* text :
       {"Содержание наёмника за день", "дней — 28, с 2024-02-01 по 2024-02-28",
        "показать эту справку и выйти", "1 неделя", "2 недели", "5 недель", "21 неделя",
        "48\u00A0884", "1\u00A0000\u00A0000", "Предложение в будни=0-6\t1-6\t2-6\t3-6\n",
        "Ежедневный спрос=10-4\t11-4\t12-4", "−22", "1,4\u00A0%"}) {
    EXPECT_NE(file.find(text), std::string::npos) << text;
  }
  const std::string english_file = InventoryFile(english);
  for (const char* text :
       {"1 week", "21 weeks", "48,884", "1,000,000", "1.4 %", "print this help"}) {
    EXPECT_NE(english_file.find(text), std::string::npos) << text;
  }
  // The figures with the decimals a message gives them: "0.05", not "0.050".
  EXPECT_TRUE(std::regex_search(english_file, std::regex("[^0-9.]0\\.05[^0-9]")));
  EXPECT_TRUE(std::regex_search(english_file, std::regex("[^0-9]-22[^0-9.]")));
  // The records' scenario is the one that says where its tables come from.
  for (const InventoryText& t : russian) {
    if (t.where.starts_with("--init")) {
      EXPECT_EQ(t.text.find("по записям records.csv") != std::string::npos,
                t.where == "--init --history")
          << t.where;
    }
  }
  // No place is left unfilled: a message with more places than the
  // inventory fills would show its "{N}".
  for (const std::vector<InventoryText>* texts : {&russian, &english}) {
    for (const InventoryText& t : *texts) {
      EXPECT_FALSE(std::regex_search(t.text, std::regex("\\{[0-9]+\\}"))) << t.text;
    }
  }
}

TEST(TextInventory, FileNamesEachTextAboveIt) {
  EXPECT_EQ(InventoryFile({{"a", "one line", false}, {"b", "two\nlines\n", true}}),
            "### a\none line\n\n### b\ntwo\nlines\n\n");
}

// make texts: the program writes the two files the tests read, and says
// when it cannot.
TEST(TextInventory, MakeTextsWritesBothLanguages) {
  TempDir dir;
  const ProcessResult r = RunProcess(dir.path(), {STAFFPLAN_TEXTS_BINARY, "en.txt", "ru.txt"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(ReadFile(dir / "en.txt"), InventoryFile(TextInventory(Language::kEnglish)));
  EXPECT_EQ(ReadFile(dir / "ru.txt"), InventoryFile(TextInventory(Language::kRussian)));
  const ProcessResult usage = RunProcess(dir.path(), {STAFFPLAN_TEXTS_BINARY, "en.txt"});
  EXPECT_EQ(usage.exit_status, 2);
  const ProcessResult unwritable =
      RunProcess(dir.path(), {STAFFPLAN_TEXTS_BINARY, "en.txt", "no/such/ru.txt"});
  EXPECT_EQ(unwritable.exit_status, 1);
  EXPECT_EQ(unwritable.err, "staffplan_texts: cannot write no/such/ru.txt\n");
}

// The checks themselves, on texts with one fault each.
TEST(TextInventory, TheRussianChecksFindEachFault) {
  const std::string po = ReadFile(kSourceDir + "/po/ru.po");
  const struct {
    const char* text;
    bool fault;
  } cases[] = {
      {"оптимум — 16 постоянных водителей", false},
      {"ключ \"Мин водителей\"", true},
      {"диапазон 8..20", true},
      {"воскресенье -22 % к среднему", true},
      {"даты 2024-02-01 и ключ «Мин водителей=-5»", false},
      {"на 1.4 % дороже", true},
      {"на 1,4 % дороже", false},
      {"записанный отчет", true},
      {"«Содержание наемника»", false},
      {"Содержание наемника=3500", false},
      {"число прогонов", true},
      {"за 48\u00A0884 недель", true},         // a figure before a noun in a text with one form
      {"(12-5: 12 заказов в 5 днях)", false},  // written out, not filled in
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RussianFaults({{"case", c.text, false}}, po).empty(), !c.fault) << c.text;
  }
  EXPECT_TRUE(RussianFaults({{"case", "за 48\u00A0884 недели", true}}, po).empty());
}

TEST(TextInventory, RussianFollowsTheStyleSheet) {
  const std::string po = ReadFile(kSourceDir + "/po/ru.po");
  for (const std::string& fault : RussianFaults(TextInventory(Language::kRussian), po)) {
    ADD_FAILURE() << fault;
  }
}

// One English term for each notion, and figures by the English rule.
TEST(TextInventory, EnglishKeepsOneTermAndItsFigures) {
  const std::string po = ReadFile(kSourceDir + "/po/ru.po");
  std::string pairs;
  for (const std::string& word : StyleWords(po, "English:")) pairs += " " + word;
  std::vector<std::string> avoided;
  for (std::size_t at = 1; at < pairs.size();) {
    const std::size_t bar = std::min(pairs.find(" | ", at), pairs.size());
    const std::string pair = pairs.substr(at, bar - at);
    avoided.push_back(pair.substr(0, pair.find(" = ")));
    at = bar + 3;
  }
  ASSERT_GT(avoided.size(), 3u);
  const std::regex ungrouped("(^|[^0-9,.])[0-9]{4,}([^0-9]|$)");
  for (const InventoryText& t : TextInventory(Language::kEnglish)) {
    for (const std::string& term : avoided) {
      EXPECT_EQ(t.text.find(term), std::string::npos)
          << "\"" << term << "\", which the sheet sets aside, in " << t.text;
    }
    // "95 %", as the messages beside it write it, never "80% done".
    EXPECT_FALSE(std::regex_search(t.text, std::regex("[0-9]%"))) << t.text;
    if (t.where == "--help" || t.where == "usage") continue;
    EXPECT_EQ(ReplaceAll(t.text, "FROM..TO", "").find(".."), std::string::npos) << t.text;
    // Four digits and more are grouped, but for the bounds a user types.
    const std::string text = std::regex_replace(
        t.text,
        std::regex("'[^']*'|\"[^\"]*\"|windows-1251|U\\+[0-9A-F]{4}|[0-9]{4}-[0-9]{2}-[0-9]{2}"),
        "");
    EXPECT_FALSE(std::regex_search(text, ungrouped) &&
                 text.find("2147483647") == std::string::npos &&
                 text.find("18446744073709551615") == std::string::npos)
        << "ungrouped digits in " << t.text;
  }
}

}  // namespace
