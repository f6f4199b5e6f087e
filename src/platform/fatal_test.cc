/*
 * Checks the report's texts and the choice of a message box as plain functions of their arguments,
 * so no console or window is needed. Cyrillic messages go in as windows-1251 and are expected back
 * as UTF-8, which covers the conversion along with the punctuation.
 */
#include "platform/fatal.h"

#include <gtest/gtest.h>

#include "platform/cp1251.h"

namespace {

TEST(FatalReport, LineAddsTheFullStopOnlyWhereMissing) {
  EXPECT_EQ(FatalReportLine("EConvertError", "'1x' is not a valid integer value"),
            "staffplan: EConvertError: '1x' is not a valid integer value.\n");
  EXPECT_EQ(FatalReportLine("EFCreateError", "Нет места."_cp),
            "staffplan: EFCreateError: Нет места.\n");
  // An empty message gets no full stop, so the line ends with the blank after the second colon.
  EXPECT_EQ(FatalReportLine("Exception", ""), "staffplan: Exception: \n");
}

// A box waits for a click: only a user with nothing else to read gets one.
TEST(FatalReport, MessageBoxOnlyForAConsoleOfItsOwn) {
  struct Case {
    const char* name;
    ConsoleFacts console;
    bool box;
  };
  // The facts stand in the order attached processes, standard error is a console, window visible;
  // only 1, true, true meets all three conditions.
  const Case cases[] = {
      {"started from Explorer or a shortcut", {1, true, true}, true},
      {"started from a terminal", {2, true, true}, false},
      {"a terminal with a second program attached", {3, true, true}, false},
      {"no console (a service, a GUI parent)", {0, false, false}, false},
      {"own console, standard error redirected", {1, false, true}, false},
      {"own console started hidden (a scheduled task)", {1, true, false}, false},
      {"own console without a window (Wine from a terminal)", {1, true, false}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShowsFailureBox(c.console), c.box) << c.name;
  }
}

TEST(FatalReport, BoxTextNamesClassModuleAndOffset) {
  EXPECT_EQ(FailureBoxText("EConvertError", "'1x' is not a valid integer value", "staffplan.exe",
                           0x1A2B3),
            "Exception EConvertError in module staffplan.exe at 0001A2B3.\n"
            "'1x' is not a valid integer value.\n");
  // Ten digits exceed the padding width of eight, and none may be dropped.
  EXPECT_EQ(FailureBoxText("EFCreateError", "Cannot create file \"C:\\отчет.htm\". Отказано"_cp,
                           "staffplan.exe", 0x123456789A),
            "Exception EFCreateError in module staffplan.exe at 123456789A.\n"
            "Cannot create file \"C:\\отчет.htm\". Отказано.\n");
  // Without an offset the " at " goes too, and the message's own full stop is not doubled.
  EXPECT_EQ(FailureBoxText("EOutOfMemory", "Out of memory.", "s.exe", std::nullopt),
            "Exception EOutOfMemory in module s.exe.\nOut of memory.\n");
}

}  // namespace
