// One answer and one set of findings, said the same way on every channel a
// planner looks at: a plain run's standard error, the verbose line, the JSON
// summary and the page; and a plain run silent under --quiet.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "test_util.h"

namespace {

const std::string kExamples = STAFFPLAN_TEST_DATA "/../../examples";

std::string Example(std::string_view min, std::string_view max) {
  std::string text = ReadFile(kExamples + "/scenario.ini");
  for (const auto& [key, value] : {std::pair{"Мин водителей=", min}, {"Макс водителей=", max}}) {
    const std::size_t at = text.find(Cp(key));
    const std::size_t end = text.find('\r', at);
    text.replace(at, end - at, Cp(std::string(key) + std::string(value)));
  }
  return text;
}

// The text between the first `from` at or after `at` and the next `to`.
std::string Between(const std::string& text, const std::string& from, const std::string& to,
                    std::size_t& at) {
  const std::size_t start = text.find(from, at);
  if (start == std::string::npos) return at = std::string::npos, "";
  const std::size_t end = text.find(to, start + from.size());
  at = end;
  return text.substr(start + from.size(), end - start - from.size());
}

std::string Unescaped(std::string text) {
  for (const auto& [entity, c] :
       {std::pair{"&quot;", "\""}, {"&#39;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
    for (std::size_t at; (at = text.find(entity)) != std::string::npos;) {
      text.replace(at, std::string_view(entity).size(), c);
    }
  }
  return text;
}

// The page's findings: their codes and their texts.
void PageFindings(const std::string& html, std::vector<std::string>& codes,
                  std::vector<std::string>& texts) {
  for (std::size_t at = 0;;) {
    const std::string code = Between(html, "<p class=\"finding warning\" data-code=\"", "\"", at);
    if (at == std::string::npos) return;
    codes.push_back(code);
    std::string text = Between(html, "<b>⚠ Предупреждение:</b> ", ".</p>\n", at);
    texts.push_back(Unescaped(text));
  }
}

std::vector<std::string> WarningLines(const std::string& err) {
  std::vector<std::string> lines;
  const std::string prefix = "staffplan: warning: ";
  for (std::size_t at = 0; at < err.size();) {
    const std::size_t end = err.find('\n', at);
    const std::string line = err.substr(at, end - at);
    if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
    at = end == std::string::npos ? err.size() : end + 1;
  }
  return lines;
}

// The example cut to 8..16 with drivers at 2,490: 17 is then 0.09 % dearer
// than 16, practically optimal beyond the range's end.
std::string PracticalPastTheEnd() {
  std::string text = Example("8", "16");
  const std::string key = Cp("Содержание водителя=");
  const std::size_t at = text.find(key) + key.size();
  text.replace(at, text.find('\r', at) - at, "2490");
  return text;
}

TEST(OneAnswer, EveryChannelNamesTheSameCountAndTheSameFindings) {
  struct Case {
    const char* name;
    std::string scenario;
    const char* seed;
    int64_t recommended;
    std::vector<std::string> codes;
    int64_t outside = -1;  // the tables' optimum where the range does not hold it
  };
  const Case cases[] = {
      {"the example, its run agreeing", Example("8", "20"), "1", 16, {}},
      {"the example, its run naming 17", Example("8", "20"), "1765", 16, {"run_misses_optimum"}},
      {"counts 8..14", Example("8", "14"), "3", 14, {"optimum_at_range_edge"}, 16},
      {"counts 8..12", Example("8", "12"), "1", 12, {"optimum_at_range_edge"}, 16},
      {"counts 18..20", Example("18", "20"), "1", 18, {"optimum_at_range_edge"}, 16},
      {"a rare day", RareDayScenario(), "18", 29, {"rare_days_move_answer", "run_misses_optimum"}},
      {"counts 8..16, 17 as good", PracticalPastTheEnd(), "1", 16, {"optimum_at_range_edge"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir / "s.ini", c.scenario);
    const ProcessResult plain = RunStaffplan(dir.path(), {"--seed", c.seed, "s.ini"});
    ASSERT_EQ(plain.exit_status, 0) << plain.err;
    const ProcessResult full =
        RunStaffplan(dir.path(), {"--seed", c.seed, "s.ini", "--summary", "s.json"});
    ASSERT_EQ(full.exit_status, 0) << full.err;
    const nlohmann::json json = nlohmann::json::parse(ReadFile(dir / "s.json"));
    EXPECT_EQ(json["recommendation"], c.recommended);
    const bool inside = c.outside < 0;
    EXPECT_EQ(json["tables_optimum"]["drivers"], inside ? c.recommended : c.outside);
    EXPECT_EQ(json["tables_optimum"]["inside_range"], inside);
    EXPECT_EQ(json["tables_optimum"]["day_cost"].get<double>() <=
                  json["optimum_day_cost"].get<double>(),
              true);
    std::vector<std::string> codes, messages;
    for (const auto& finding : json["findings"]) {
      codes.push_back(finding["code"]);
      messages.push_back(finding["message"]);
    }
    EXPECT_EQ(codes, c.codes);
    for (const auto& finding : json["findings"]) {
      if (finding["code"] != "optimum_at_range_edge" || !inside) continue;
      EXPECT_EQ(finding["values"]["practically_optimal_up_to"], 17) << finding;
      EXPECT_FALSE(finding["values"].contains("practically_optimal_down_to")) << finding;
    }
    // The summary words the findings as standard error does, in any run.
    EXPECT_EQ(WarningLines(plain.err), messages) << plain.err;
    EXPECT_EQ(WarningLines(full.err), messages) << full.err;
    EXPECT_EQ(RunStaffplan(dir.path(), {"--seed", c.seed, "-q", "s.ini"}).err, "");
    // Where the range misses the tables' optimum, every line leads with it.
    const std::string lead = "the optimum is " + std::to_string(c.outside) + " drivers (";
    if (!inside) {
      EXPECT_EQ(WarningLines(plain.err).at(0).rfind(lead, 0), 0u) << plain.err;
      const ProcessResult check = RunStaffplan(dir.path(), {"--check", "-v", "s.ini"});
      EXPECT_NE(check.err.find("staffplan: " + lead), std::string::npos) << check.err;
    }

    // The verbose line and the page, in Russian, say the same.
    const ProcessResult ru = RunStaffplan(
        dir.path(), {"--lang", "ru", "--seed", c.seed, "-v", "s.ini", "--html", "p.html"});
    ASSERT_EQ(ru.exit_status, 0) << ru.err;
    const std::string html = ReadFile(dir / "p.html");
    std::size_t at = 0;
    EXPECT_EQ(Between(html, "<strong id=\"answer\">", "<", at), std::to_string(c.recommended));
    at = 0;
    if (inside) {
      EXPECT_EQ(Between(ru.err, "staffplan: рекомендуется: ", " ", at),
                std::to_string(c.recommended))
          << ru.err;
    } else {
      EXPECT_EQ(Between(ru.err, "staffplan: оптимум — ", " ", at), std::to_string(c.outside))
          << ru.err;
      EXPECT_EQ(Between(ru.err, "; в диапазоне: ", " ", at), std::to_string(c.recommended))
          << ru.err;
    }
    std::vector<std::string> page_codes, page_texts;
    PageFindings(html, page_codes, page_texts);
    EXPECT_EQ(page_codes, c.codes);
    EXPECT_EQ(page_texts, WarningLines(ru.err)) << ru.err;
    // The check of the run is one sentence on both; where the range misses
    // the optimum the line checks the range's best, not the answer.
    if (!inside) continue;
    at = 0;
    const std::string check = Between(html, "<b>Проверка:</b> ", ".</p>", at);
    EXPECT_NE(ru.err.find(Unescaped(check)), std::string::npos) << check << "\n" << ru.err;
  }
}

// A figure the verbose line and the page both show is written the same way
// under ru_RU: grouped by a no-break space, a decimal comma, an en dash.
TEST(OneAnswer, TheVerboseLineAndThePageWriteAFigureAlike) {
  const struct {
    const char* name;
    std::string scenario;
    const char* seed;
  } cases[] = {
      {"the example", Example("8", "20"), "1765"},
      {"a rare day", RareDayScenario(), "18"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir / "s.ini", c.scenario);
    const ProcessResult ru = RunStaffplanInLocale(
        dir.path(), {"--seed", c.seed, "-v", "s.ini", "--html", "p.html"}, {"LANG=ru_RU.UTF-8"});
    ASSERT_EQ(ru.exit_status, 0) << ru.err;
    const std::string html = ReadFile(dir / "p.html");
    std::size_t at = 0;
    const std::string line = Between(ru.err, "staffplan: рекомендуется: ", "\n", at);
    ASSERT_FALSE(line.empty()) << ru.err;
    const auto in_line = [&line](const std::string& from, const std::string& to) {
      std::size_t from_at = 0;
      return Between(line, from, to, from_at);
    };
    const auto on_page = [&html](const std::string& from, const std::string& to) {
      std::size_t from_at = 0;
      return Unescaped(Between(html, from, to, from_at));
    };
    const std::string cost = in_line("оптимум в долгосрочной перспективе, ", " руб./день");
    EXPECT_NE(cost.find("\u00A0"), std::string::npos) << cost;  // grouped
    EXPECT_EQ(cost, on_page("Оптимум в долгосрочной перспективе обходится в ", " руб./день"));
    EXPECT_EQ(in_line("практически оптимальны: ", ")"),
              on_page("<span id=\"optimal-set\">", "</span>"));
    at = html.find("<span id=\"best\">");
    EXPECT_EQ(in_line("лучшее в моделировании: ", " ±"),
              Between(html, "</span>: ", " руб./день", at));
  }
}

}  // namespace

namespace {

// Where the tables' optimum lies outside the range, the page leads with it,
// as a warning, and the range's best follows as the count to keep within it.
TEST(OneAnswer, ThePageLeadsWithTheTablesOptimumOutsideTheRange) {
  const struct {
    const char* min;
    const char* max;
    const char* headline;
  } cases[] = {
      {"8", "12",
       "Оптимум — <strong id=\"tables-optimum\">16</strong> постоянных водителей, за пределами "
       "диапазона 8–12; в диапазоне лучше всего <strong id=\"answer\">12</strong>"},
      {"18", "20",
       "Оптимум — <strong id=\"tables-optimum\">16</strong> постоянных водителей, за пределами "
       "диапазона 18–20; в диапазоне лучше всего <strong id=\"answer\">18</strong>"},
      {"8", "20", "Держать постоянных водителей: <strong id=\"answer\">16</strong>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.max);
    TempDir dir;
    WriteFile(dir / "s.ini", Example(c.min, c.max));
    const ProcessResult run =
        RunStaffplan(dir.path(), {"--lang", "en", "--seed", "3", "s.ini", "--html", "p.html"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::string html = ReadFile(dir / "p.html");
    const std::size_t headline = html.find(c.headline);
    ASSERT_NE(headline, std::string::npos) << html.substr(0, 4000);
    EXPECT_LT(headline, html.find("id=\"sure\""));
    EXPECT_EQ(html.find("id=\"outside\"") != std::string::npos,
              std::string_view(c.headline).starts_with("Оптимум"));
  }
}

}  // namespace
