// What the program tells about a scenario file on standard error, line for
// line, run as a process on files with the mistakes users make.
#include "scenario/scenario_diagnostics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "test_util.h"

namespace {

using Lines = std::vector<std::string>;

// "[DATA]" on line 1, then the usable keys on lines 2 to 10, changed.
Lines Data(const Lines& changes = {}) {
  Lines lines = {"[DATA]"};
  for (const std::string& line : ChangeKeys(UsableScenarioData(), changes)) lines.push_back(line);
  return lines;
}

// Takes the first list by value and extends that copy, so a shared list such as week in DayTables
// can be the base of several cases and stay as it was.
Lines Join(Lines first, const Lines& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// One scenario file, one run of the program and what that run must give. It is filled by position,
// so a case that sets utf8 has to spell out args as well, even when they are the default ones.
struct Case {
  const char* name;
  Lines file;  // UTF-8 lines
  // The expected exit status: 0 when the scenario is accepted, with or without warnings, and 1
  // when it is rejected or a table does not convert.
  int status;
  // All of standard error, compared as one string with its line ends, so an extra, absent or
  // reordered message fails the case. The verdict line of a passing check is left out here,
  // because ExpectDiagnostics cuts it off first.
  std::string err;
  Lines args = {"--check", "s.ini"};
  bool utf8 = false;  // write the file as UTF-8, not windows-1251
};

// Writes the case's file into its own temporary directory, runs the program there and compares the
// exit status, standard output and standard error. The checks are EXPECT ones, which do not stop
// the test, so the remaining cases still run after a failure; c.name tells which case it was.
void ExpectDiagnostics(const Case& c) {
  TempDir dir;
  std::string text;
  // The last line gets its line end too. A case with no lines leaves the text empty, which is how
  // the case of an empty file comes to write one of zero bytes.
  for (const std::string& line : c.file) text += line + "\r\n";
  WriteFile(dir / "s.ini", c.utf8 ? text : Cp(text));
  const std::string older = "<p>older report</p>\r\n";
  // A report stands under the default report name before the run, so that a check that writes a
  // report would be caught by the comparison at the end.
  WriteFile(dir / "output.htm", older);
  const ProcessResult r = RunStaffplan(dir.path(), c.args);
  EXPECT_EQ(r.exit_status, c.status) << c.name;
  // Diagnostics belong on standard error alone. This holds for the runs without --check as well.
  EXPECT_EQ(r.out, "") << c.name;
  // A --check that passes ends with its verdict line (its wording is the
  // run's to test); the diagnostics are what comes before it.
  std::string err = r.err;
  // With either spelling of the quiet option there is no verdict line to cut, so standard error is
  // compared whole; for the case "quiet" it must be empty.
  const bool quiet = std::find(c.args.begin(), c.args.end(), "-q") != c.args.end() ||
                     std::find(c.args.begin(), c.args.end(), "--quiet") != c.args.end();
  // The && is evaluated before the ?:, so the index is 2 when the arguments open with --lang and
  // its value, and 0 otherwise. For "--lang ru --check s.ini" it looks at argument 2. The size
  // test comes first so that argument 2 is read only where it exists.
  if (c.args[c.args.size() > 2 && c.args[0] == "--lang" ? 2 : 0] == "--check" && c.status == 0 &&
      !quiet) {
    // The search starts one character before the final line end, so it finds the end of the line
    // before the verdict. For "w\nv\n", of size 4, it starts at 2 and finds position 1. Text
    // shorter than two characters is searched from 0, which keeps the unsigned subtraction from
    // wrapping round.
    const std::size_t last = err.rfind('\n', err.size() >= 2 ? err.size() - 2 : 0);
    // With no earlier line end the verdict is the only line and is taken from position 0.
    // Otherwise it starts just after the line end found, and it keeps its own.
    const std::string verdict = err.substr(last == std::string::npos ? 0 : last + 1);
    EXPECT_TRUE(verdict.starts_with("s.ini: ") && verdict.find(" × ") != std::string::npos)
        << c.name << "\n" << r.err;
    // Cuts exactly the verdict from the end, so a passing scenario without mistakes is left with
    // an empty string to compare.
    err.resize(err.size() - verdict.size());
  }
  EXPECT_EQ(err, c.err) << c.name;
  if (c.args[0] == "--check") {
    // A check creates nothing beside the two files written above, and the next comparison shows
    // that it left the older report byte for byte.
    EXPECT_EQ(ListDir(dir.path()), (Lines{"output.htm", "s.ini"})) << c.name;
    EXPECT_EQ(ReadFile(dir / "output.htm"), older) << c.name;
  }
}

// The tail of the warning for an integer key whose default is 0, starting with the blank after the
// quoted value. The tables setting has the default 1, so its case writes the sentence out. This is
// a char array, and two of those cannot be added, so the cases that use it begin with a
// std::string.
const char kNotInteger[] = " is not an integer, so the default 0 is taken";

// Every case here exits with 0, since a warning alone does not reject a scenario. Under an ignored
// section only the header is reported: "a=1" below [Прочее], or below the second [DATA], gets no
// warning of its own. The quiet case drops both the warning about the key and the one about the
// extra argument.
TEST(ScenarioDiagnostics, Warnings) {
  // The NUL is added as a single character because a string literal turned into a std::string
  // would end there. The arrow in "план→2.htm" needs a UTF-8 file, since Cp could not write it in
  // windows-1251; the report name then holds "?" in its place.
  const Case cases[] = {
      {"a scenario without mistakes", Data(), 0, ""},
      {"misspelt key", Join(Data({"Содержание водителя"}), {"Содержание водитела=2500"}), 0,
       "s.ini:10: warning: unknown key \"Содержание водитела\" in [DATA] is ignored; did you mean "
       "\"Содержание водителя\"?\n"},
      {"ё for е", Join(Data(), {"расчётных недель=52"}), 0,
       "s.ini:11: warning: unknown key \"расчётных недель\" in [DATA] is ignored; did you mean "
       "\"Расчетных недель\"?\n"},
      // ё against е and two typos more: within two edits only when ё counts as е
      {"ё for е and two typos", Join(Data(), {"Расчётных нидел=52"}), 0,
       "s.ini:11: warning: unknown key \"Расчётных нидел\" in [DATA] is ignored; did you mean "
       "\"Расчетных недель\"?\n"},
      {"unknown key", Join(Data(), {"Цвет=синий"}), 0,
       "s.ini:11: warning: unknown key \"Цвет\" in [DATA] is ignored\n"},
      {"misspelt section", Join(Data(), {"[OPTIONZ]", "Выводить таблицы=0"}), 0,
       "s.ini:11: warning: unknown section [OPTIONZ] is ignored; did you mean [OPTIONS]?\n"},
      {"unknown section", Join(Data(), {"[Прочее]", "a=1"}), 0,
       "s.ini:11: warning: unknown section [Прочее] is ignored\n"},
      {"line before the first section", Join({"; заметка", "Сценарий на год"}, Data()), 0,
       "s.ini:2: warning: line before the first section is ignored\n"},
      {"line that is not a key", Join(Data(), {"Макс водителей 9"}), 0,
       "s.ini:11: warning: line is neither [section], key=value nor ;comment and is ignored\n"},
      {"no [OPTIONS] header", Join(Data(), {"Выводить таблицы=0", "Имя файла=plan.htm"}), 0,
       "s.ini:11: warning: \"Выводить таблицы\" belongs in [OPTIONS], not [DATA], and is ignored "
       "here; is the [OPTIONS] line missing?\n"
       "s.ini:12: warning: \"Имя файла\" belongs in [OPTIONS], not [DATA], and is ignored here; "
       "is the [OPTIONS] line missing?\n"},
      {"key of [DATA] under [OPTIONS]", Join(Data(), {"[OPTIONS]", "Мин водителей=1"}), 0,
       "s.ini:12: warning: \"Мин водителей\" belongs in [DATA], not [OPTIONS], and is ignored "
       "here\n"},
      {"integers that are not",
       Data({"Содержание водителя=2 500", "Содержание наемника=3500.50",
             "Невыполненный заказ=5000 руб"}),
       0,
       std::string("s.ini:8: warning: \"Содержание водителя\" = \"2 500\"") + kNotInteger +
           "; write the digits without grouping: 2500\n"
           "s.ini:9: warning: \"Содержание наемника\" = \"3500.50\"" +
           kNotInteger +
           "; only whole numbers are read, such as 3500\n"
           "s.ini:10: warning: \"Невыполненный заказ\" = \"5000 руб\"" +
           kNotInteger + "; write the number alone, without a unit: 5000\n"},
      {"comment after an integer", Data({"Невыполненный заказ=50 ; руб"}), 0,
       std::string("s.ini:10: warning: \"Невыполненный заказ\" = \"50 ; руб\"") + kNotInteger +
           "; a comment must stand on a line of its own\n"},
      {"comment after a TAB", Data({"Невыполненный заказ=50\t; руб"}), 0,
       std::string("s.ini:10: warning: \"Невыполненный заказ\" = \"50\\t; руб\"") + kNotInteger +
           "; a comment must stand on a line of its own\n"},
      {"comment after a text", Join(Data(), {"[OPTIONS]", "Имя файла=plan.htm ; отчёт"}), 0,
       "s.ini:12: warning: the value of \"Имя файла\" seems to end in a comment, \"; отчёт\", "
       "which is read as part of the value; a comment must stand on a line of its own\n"},
      {"tables setting 2", Join(Data(), {"[OPTIONS]", "Выводить таблицы=2"}), 0,
       "s.ini:12: warning: \"Выводить таблицы\" is 2; only 1 writes the weekly tables, so none "
       "are written\n"},
      {"tables setting in words", Join(Data(), {"[OPTIONS]", "Выводить таблицы=нет"}), 0,
       "s.ini:12: warning: \"Выводить таблицы\" = \"нет\" is not an integer, so the default 1 is "
       "taken; write 1 for the weekly tables, 0 for none\n"},
      {"key and section given twice", Join(Data(), {"мин водителей=4", "[DATA]", "a=1"}), 0,
       "s.ini:11: warning: \"мин водителей\" is given again in [DATA]; the first one (line 5) "
       "counts\n"
       "s.ini:12: warning: [DATA] is given again; the first one (line 1) counts and the keys "
       "here are ignored\n"},
      {"entry never drawn", Data({"Ежедневный спрос=10-2\t11-0\t12-5"}), 0,
       "s.ini:2: warning: entry 2 of \"Ежедневный спрос\", \"11-0\", has the frequency 0: it is "
       "listed in the report but never drawn\n"},
      {"report name with a character windows-1251 lacks",
       Join(Data(), {"[OPTIONS]", "Имя файла=план→2.htm"}),
       0,
       "s.ini:12: warning: \"Имя файла\" = \"план?2.htm\" holds \"?\", which is what a character "
       "that windows-1251 lacks becomes; the file gets this name\n",
       {"--check", "s.ini"},
       true},
      {"report name with a NUL",
       Join(Data(), {"[OPTIONS]", std::string("Имя файла=a") + '\0' + "b.htm"}), 0,
       "s.ini:12: warning: \"Имя файла\" holds a NUL character, where the file name ends: "
       "\"a\"\n"},
      {"argument after the path",
       Data(),
       0,
       "staffplan: warning: argument 'more.ini' after the scenario path is ignored\n",
       {"--check", "s.ini", "more.ini"}},
      {"quiet", Join(Data(), {"Цвет=синий"}), 0, "", {"--check", "-q", "s.ini", "more.ini"}},
  };
  for (const Case& c : cases) ExpectDiagnostics(c);
}

// Every case exits with 1. A value that is absent or not an integer counts as its default before
// the rules are applied, so the error has to say both what stood in the file and what was taken
// for it.
TEST(ScenarioDiagnostics, RejectionReasons) {
  // What follows the key's name for each of the three tables of every scenario. These errors carry
  // no line number, as the file has no line to point to.
  const std::string missing =
      " is missing (there is no section [DATA]), so its table is empty; a table needs "
      "frequencies that add up to at least 2\n";
  // The error that the last two cases share: "52 ; год" is not an integer, so the weeks are 0, and
  // 0 is not above 0. Without --quiet the warning about the same line comes before it; with
  // --quiet the error stands alone.
  const std::string weeks_comment =
      "s.ini:7: error: \"Расчетных недель\" must be above 0, but it is \"52 ; год\" (line 7), not "
      "an integer, so 0\n";
  // Without [DATA] five rules fail at once: the three tables are empty, 0 drivers is not less than
  // 0, and 0 weeks is not above 0. The absent costs also count as 0 but break no rule, so no error
  // names them. The day tables may be absent and are not mentioned.
  const Case cases[] = {
      {"no [DATA]",
       {"[OPTIONS]", "Выводить таблицы=0"},
       1,
       "s.ini: error: \"Ежедневный спрос\"" + missing + "s.ini: error: \"Предложение в будни\"" +
           missing + "s.ini: error: \"Предложение в выходные\"" + missing +
           "s.ini: error: \"Мин водителей\" must be less than \"Макс водителей\", but \"Мин "
           "водителей\" is missing (there is no section [DATA]), so 0 and \"Макс водителей\" is "
           "missing (there is no section [DATA]), so 0\n"
           "s.ini: error: \"Расчетных недель\" must be above 0, but it is missing (there is no "
           "section [DATA]), so 0\n"},
      {"empty table", Data({"Ежедневный спрос="}), 1,
       "s.ini:2: error: \"Ежедневный спрос\" is empty; a table needs frequencies that add up to "
       "at least 2\n"},
      {"weeks with a comment", Data({"Расчетных недель=52 ; год"}), 1,
       std::string("s.ini:7: warning: \"Расчетных недель\" = \"52 ; год\"") + kNotInteger +
           "; a comment must stand on a line of its own\n" + weeks_comment},
      // Errors stay when warnings go.
      {"weeks with a comment, quiet",
       Data({"Расчетных недель=52 ; год"}),
       1,
       weeks_comment,
       {"--check", "--quiet", "s.ini"}},
  };
  for (const Case& c : cases) ExpectDiagnostics(c);
}

// Standard error holds two lines in each case: the conversion error, which quotes only the text
// that failed, and a note that gives the key, the entry and the cause. Every case exits with 1,
// and no list of broken rules follows.
TEST(ScenarioDiagnostics, TableThatDoesNotConvert) {
  // An entry without a plain hyphen and an empty entry both fail on the empty text, so this line
  // is the same for the dashes and for two TABs in a row. Only the note tells them apart.
  const std::string empty_text = "staffplan: EConvertError: '' is not a valid integer value.\n";
  // With no TAB the whole value is one entry, hence "entry 1 of 1", and the text quoted is what
  // stands between its two hyphens. The same lines are expected from a check and from a plain run.
  const std::string blanks =
      "staffplan: EConvertError: '2    11' is not a valid integer value.\n"
      "s.ini:2: note: in \"Ежедневный спрос\", entry 1 of 1, \"10-2    11-3\", does not convert: "
      "entries are separated by TAB characters, and this one holds blanks (an editor may have "
      "turned the TABs into blanks)\n";
  const Case cases[] = {
      {"blanks for TABs", Data({"Ежедневный спрос=10-2    11-3"}), 1, blanks},
      {"blanks for TABs, in a run", Data({"Ежедневный спрос=10-2    11-3"}), 1, blanks, {"s.ini"}},
      {"an en dash for the hyphen", Data({"Предложение в будни=0–1\t1-2"}), 1,
       empty_text +
           "s.ini:3: note: in \"Предложение в будни\", entry 1 of 2, \"0–1\", does not convert: "
           "character 2 is an en dash \"–\" (U+2013); value and frequency are separated by a "
           "plain hyphen \"-\"\n"},
      {"an em dash for the hyphen", Data({"Предложение в будни=0-1\t1—2"}), 1,
       empty_text +
           "s.ini:3: note: in \"Предложение в будни\", entry 2 of 2, \"1—2\", does not convert: "
           "character 2 is an em dash \"—\" (U+2014); value and frequency are separated by a "
           "plain hyphen \"-\"\n"},
      // windows-1251 has no minus sign: the file's UTF-8 names it.
      {"a minus sign from a UTF-8 file",
       Data({"Ежедневный спрос=10−2\t11-3"}),
       1,
       empty_text +
           "s.ini:2: note: in \"Ежедневный спрос\", entry 1 of 2, \"10−2\", does not convert: "
           "character 3 is a minus sign \"−\" (U+2212); value and frequency are separated by a "
           "plain hyphen \"-\"\n",
       {"--check", "s.ini"},
       true},
      {"a no-break space in a number", Data({"Ежедневный спрос=10-2\t1\u00A0000-3"}), 1,
       "staffplan: EConvertError: '1\u00A0000' is not a valid integer value.\n"
       "s.ini:2: note: in \"Ежедневный спрос\", entry 2 of 2, \"1\u00A0000-3\", does not "
       "convert: character 2 is a no-break space (U+00A0); entries are separated by TAB "
       "characters, and a number holds no blanks\n"},
      // Not TABs turned into blanks: blanks where the value ends.
      {"blanks around the hyphen", Data({"Предложение в будни=0 - 3\t1-2"}), 1,
       "staffplan: EConvertError: '0 ' is not a valid integer value.\n"
       "s.ini:3: note: in \"Предложение в будни\", entry 1 of 2, \"0 - 3\", does not convert: "
       "character 2 is a blank before the hyphen, where a value may not end in blanks: write "
       "0-3\n"},
      {"two TABs in a row", Data({"Предложение в выходные=0-3\t\t1-1"}), 1,
       empty_text +
           "s.ini:4: note: in \"Предложение в выходные\", entry 2 of 3, \"\", does not convert: "
           "an empty entry: two TABs in a row, or a TAB at either end\n"},
      {"a word", Data({"Предложение в выходные=0-3\tx-1"}), 1,
       "staffplan: EConvertError: 'x' is not a valid integer value.\n"
       "s.ini:4: note: in \"Предложение в выходные\", entry 2 of 2, \"x-1\", does not convert: "
       "each entry is a whole value, a hyphen and a whole frequency, such as 10-2\n"},
  };
  for (const Case& c : cases) ExpectDiagnostics(c);
}

// A day's own table is read, warned about and rejected as the three of
// every scenario are, in either encoding.
TEST(ScenarioDiagnostics, DayTables) {
  const Lines week = Join(Data(), {"Спрос в воскресенье=3-2\t4-1", "Предложение в пятницу=0-2"});
  // A day's key may be absent, but once given it has to hold a usable table: an empty one is
  // rejected, and so is "4-1", whose frequencies add up to 1. The repeated Sunday key differs in
  // case from the first and is still recognised as the same key.
  const Case cases[] = {
      {"a Sunday and a Friday", week, 0, ""},
      {"a Sunday and a Friday, UTF-8", week, 0, "", {"--check", "s.ini"}, true},
      {"a misspelt day", Join(Data(), {"Спрос в воскресение=3-2"}), 0,
       "s.ini:11: warning: unknown key \"Спрос в воскресение\" in [DATA] is ignored; did you mean "
       "\"Спрос в воскресенье\"?\n"},
      {"a misspelt day, UTF-8",
       Join(Data(), {"Предложение в четверк=3-2"}),
       0,
       "s.ini:11: warning: unknown key \"Предложение в четверк\" in [DATA] is ignored; did you "
       "mean \"Предложение в четверг\"?\n",
       {"--check", "s.ini"},
       true},
      {"a day given twice", Join(week, {"спрос в воскресенье=9-9"}), 0,
       "s.ini:13: warning: \"спрос в воскресенье\" is given again in [DATA]; the first one (line "
       "11) counts\n"},
      {"an entry never drawn", Join(Data(), {"Спрос в среду=3-2\t9-0"}), 0,
       "s.ini:11: warning: entry 2 of \"Спрос в среду\", \"9-0\", has the frequency 0: it is "
       "listed in the report but never drawn\n"},
      {"an empty day", Join(Data(), {"Спрос в воскресенье="}), 1,
       "s.ini:11: error: \"Спрос в воскресенье\" is empty; a table needs frequencies that add up "
       "to at least 2\n"},
      {"a day of one draw", Join(Data(), {"Предложение в субботу=4-1"}), 1,
       "s.ini:11: error: the frequencies of \"Предложение в субботу\" add up to 1; at least 2 are "
       "needed\n"},
      {"a day that does not convert", Join(Data(), {"Спрос в понедельник=3-2\t4–1"}), 1,
       "staffplan: EConvertError: '' is not a valid integer value.\n"
       "s.ini:11: note: in \"Спрос в понедельник\", entry 2 of 2, \"4–1\", does not convert: "
       "character 2 is an en dash \"–\" (U+2013); value and frequency are separated by a plain "
       "hyphen \"-\"\n"},
      {"a Friday that does not convert", Join(Data(), {"Спрос в пятницу=3-2\tx-1"}), 1,
       "staffplan: EConvertError: 'x' is not a valid integer value.\n"
       "s.ini:11: note: in \"Спрос в пятницу\", entry 2 of 2, \"x-1\", does not convert: "
       "each entry is a whole value, a hyphen and a whole frequency, such as 10-2\n"},
      // Sunday's hired drivers keep their one key.
      {"no Sunday supply key", Join(Data(), {"Предложение в воскресенье=1-2"}), 0,
       "s.ini:11: warning: unknown key \"Предложение в воскресенье\" in [DATA] is ignored; did "
       "you mean \"Предложение в выходные\"?\n"},
  };
  for (const Case& c : cases) ExpectDiagnostics(c);
}

// Mistakes the eye does not see on screen, named with where they stand.
TEST(ScenarioDiagnostics, LookAlikesDashesAndEncodings) {
  // The bytes of a UTF-8 line, written into a windows-1251 file.
  const std::string pasted = cp1251::ToUtf8("Содержание наемника=3500");
  // ToUtf8 takes the UTF-8 bytes of pasted for windows-1251 characters, and Cp turns those
  // characters back into the same bytes, so one line of the file is UTF-8 and the rest is not. The
  // warning quotes the key as it looks in windows-1251, then as it was meant. An empty file, blank
  // lines or comments alone give one error in place of one for each broken rule.
  const Case cases[] = {
      {"a Latin M", Join(Data({"Мин водителей"}), {"Mин водителей=3"}), 0,
       "s.ini:10: warning: unknown key \"Mин водителей\" in [DATA] is ignored; it reads \"Мин "
       "водителей\", but its \"M\" (character 1) is a Latin letter\n"},
      {"two Latin letters", Join(Data({"Содержание водителя"}), {"Cодержание вoдителя=2500"}), 0,
       "s.ini:10: warning: unknown key \"Cодержание вoдителя\" in [DATA] is ignored; it reads "
       "\"Содержание водителя\", but its \"C\" (character 1) and \"o\" (character 13) are "
       "Latin letters\n"},
      {"a minus sign from a UTF-8 file",
       Data({"Мин водителей=−8"}),
       0,
       "s.ini:5: warning: \"Мин водителей\" = \"−8\" is not an integer, so the default 0 is "
       "taken; character 1 is a minus sign \"−\" (U+2212), where a plain hyphen-minus \"-\" is "
       "meant: write -8\n",
       {"--check", "s.ini"},
       true},
      {"an em dash for a minus", Data({"Невыполненный заказ=—5000"}), 0,
       "s.ini:10: warning: \"Невыполненный заказ\" = \"—5000\" is not an integer, so the "
       "default 0 is taken; character 1 is an em dash \"—\" (U+2014), where a plain "
       "hyphen-minus \"-\" is meant: write -5000\n"},
      {"a no-break space between digit groups", Data({"Содержание водителя=2\u00A0500"}), 0,
       "s.ini:8: warning: \"Содержание водителя\" = \"2\u00A0500\" is not an integer, so the "
       "default 0 is taken; character 2 is a no-break space (U+00A0); write the digits without "
       "grouping: 2500\n"},
      {"a UTF-8 line in a windows-1251 file", Join(Data({"Содержание наемника"}), {pasted}), 0,
       "s.ini:10: warning: unknown key \"" + cp1251::ToUtf8("Содержание наемника") +
           "\" in [DATA] is ignored; this line is UTF-8, where it reads \"Содержание "
           "наемника\", but the rest of the file is windows-1251: save the whole file in one "
           "encoding\n"},
      {"an empty file",
       {},
       1,
       "s.ini: error: the file is empty, so every key takes its default and the scenario is "
       "rejected\n"},
      {"blank lines only",
       {"", "  \t"},
       1,
       "s.ini: error: the file is empty, so every key takes its default and the scenario is "
       "rejected\n"},
      {"comments only",
       {"; Ежедневный спрос=10-2"},
       1,
       "s.ini: error: the file holds only comments, so every key takes its default and the "
       "scenario is rejected\n"},
  };
  for (const Case& c : cases) ExpectDiagnostics(c);
}

// A garbled file shows its first hundred warnings, by line, and a count.
TEST(ScenarioDiagnostics, ManyWarningsAreCounted) {
  Lines file(120, "x");  // lines 1 to 120 before the first section
  for (const std::string& line : Data()) file.push_back(line);
  for (int i = 0; i < 30; ++i) file.push_back("y");  // lines 131 to 160 without "="
  std::string err;
  // The warnings shown are the first by line, so all hundred come from the lines before [DATA] and
  // none from the "y" lines at the end.
  for (int line = 1; line <= 100; ++line) {
    err +=
        "s.ini:" + std::to_string(line) + ": warning: line before the first section is ignored\n";
  }
  // The count speaks for many lines, so it has the file name but no line number.
  err += "s.ini: warning: 50 more warnings are not shown\n";
  ExpectDiagnostics({"many", file, 0, err});
}

// In Russian the names stand in «», a story reads as one sentence and the
// count of the warnings not shown agrees with its number.
TEST(ScenarioDiagnostics, InRussian) {
  // The language comes before --check here, which is why ExpectDiagnostics has to look for --check
  // at argument 2.
  const Lines russian = {"--lang", "ru", "--check", "s.ini"};
  ExpectDiagnostics(
      {"drivers and weeks", Data({"Мин водителей=5", "Макс водителей", "Расчетных недель=ноль"}), 1,
       "s.ini:6: warning: «Расчетных недель» = «ноль» — не целое число, поэтому берётся значение "
       "по умолчанию, 0\n"
       "s.ini:5: error: значение ключа «Мин водителей» должно быть меньше значения ключа «Макс "
       "водителей», а сейчас «Мин водителей»: 5 (строка 5); «Макс водителей»: ключ не задан, "
       "поэтому берётся 0\n"
       "s.ini:6: error: ключ «Расчетных недель» должен быть больше 0, а сейчас: «ноль» "
       "(строка 6) — не целое число, поэтому берётся 0\n",
       russian});
  // The count is the number of lines less the 100 shown: 1, 3 and 11. Russian has a separate form
  // for each, and 11 does not take the form of 1 although it ends in the same digit.
  const struct {
    int lines;
    const char* count;
  } counts[] = {{101, "ещё 1 предупреждение не показано"},
                {103, "ещё 3 предупреждения не показаны"},
                {111, "ещё 11 предупреждений не показано"}};
  for (const auto& c : counts) {
    // Parentheses choose the constructor that makes this many copies of "x". Every copy stands
    // before [DATA] and gives one warning; the lines of Data() add none.
    Lines file(static_cast<std::size_t>(c.lines), "x");
    for (const std::string& line : Data()) file.push_back(line);
    std::string err;
    for (int line = 1; line <= 100; ++line) {
      err +=
          "s.ini:" + std::to_string(line) + ": warning: строка до первого раздела не учитывается\n";
    }
    err += std::string("s.ini: warning: ") + c.count + "\n";
    // The expected wording also serves as the case's name, so a failure shows which of the three
    // forms was wrong.
    ExpectDiagnostics({c.count, file, 0, err, russian});
  }
}

}  // namespace
