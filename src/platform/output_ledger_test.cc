#include "platform/output_ledger.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/process.h"

namespace {

class OutputLedgerTest : public testing::Test {
 protected:
  void SetUp() override { ClearOutputLedger(); }
  void TearDown() override { ClearOutputLedger(); }
};

// What a file's older namesake became, from how it was opened and how far
// the run got with it.
TEST_F(OutputLedgerTest, FateFollowsTheOlderFileAndTheRunsProgress) {
  struct Case {
    const char* name;
    bool older, in_place;
    uint64_t bytes;
    bool placed;
    OutputFate fate;
    bool begun = true;  // an in-place rewrite has begun to change the older file
  };
  const Case cases[] = {
      {"beside an older file, not finished", true, false, 100, false, OutputFate::kKept},
      {"beside an older file, put in place", true, false, 100, true, OutputFate::kReplaced},
      {"a new name, not finished", false, false, 100, false, OutputFate::kNotWritten},
      {"a new name, put in place", false, false, 0, true, OutputFate::kWritten},
      {"in place, a byte written", true, true, 1, false, OutputFate::kCut},
      {"in place, nothing written", true, true, 0, false, OutputFate::kEmptied},
      {"in place, finished", true, true, 100, true, OutputFate::kReplaced},
      {"made through a link, not finished", false, true, 100, false, OutputFate::kPartial},
      {"made through a link, finished", false, true, 100, true, OutputFate::kWritten},
      {"in place, not begun", true, true, 0, false, OutputFate::kKept, false},
      {"through a link, not begun", false, true, 0, false, OutputFate::kNotWritten, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearOutputLedger();
    const OutputSlot slot = RegisterOutput("out.htm", c.older, c.in_place);
    if (!c.begun) NoteRewriteBegun(slot, false);
    NoteBytesWritten(slot, c.bytes);
    if (c.placed) NotePlaced(slot);
    const std::vector<OutputRecord> records = RecordedOutputs();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].fate, c.fate);
    EXPECT_EQ(records[0].bytes, c.bytes);
  }
}

TEST_F(OutputLedgerTest, KeepsEachFileInOrderWithItsWriteFailure) {
  RegisterOutput("r.htm", true, false);
  const OutputSlot page = RegisterOutput("p.html", false, true, false);
  NoteWriteFailure(page, 28);
  NotePlaced(-1);  // a file the ledger had no room for is passed over
  const std::vector<OutputRecord> records = RecordedOutputs();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].path, "r.htm");
  EXPECT_EQ(records[0].write_error, 0);
  EXPECT_EQ(records[1].path, "p.html");
  EXPECT_FALSE(records[1].regular);
  EXPECT_EQ(records[1].write_error, 28);
}

// The held files take their names in the order they were finished, and
// none before PlaceAll; a hold that ends without it places nothing.
TEST_F(OutputLedgerTest, HeldFilesArePlacedTogetherInTheirOrder) {
  std::vector<int> placed;
  {
    PlacementHold hold;
    ASSERT_TRUE(PlacementHeld());
    for (int i = 1; i <= 3; ++i) HoldPlacement([&placed, i] { placed.push_back(i); });
    EXPECT_TRUE(placed.empty());
    hold.PlaceAll();
  }
  EXPECT_EQ(placed, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(PlacementHeld());
  {
    PlacementHold hold;
    HoldPlacement([&placed] { placed.push_back(4); });
  }
  {
    PlacementHold hold;
    HoldPlacement([&placed] { placed.push_back(5); });
    hold.PlaceAll();
  }
  EXPECT_EQ(placed, (std::vector<int>{1, 2, 3, 5}));
}

// A signal that comes while the files are put in place waits until all of
// them are, so that the closing lines find them all replaced.
TEST_F(OutputLedgerTest, SignalWaitsForThePlacementToEnd) {
  for (const int signal : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(signal);
    EXPECT_EXIT(
      {
        SetOutputWording([](std::string_view path, OutputFate fate) {
          return std::string(path) + (fate == OutputFate::kReplaced ? " replaced\n" : " kept\n");
        });
        const OutputSlot first = RegisterOutput("first", true, false);
        const OutputSlot second = RegisterOutput("second", true, false);
        PlacementHold hold;
        HoldPlacement([first, signal] {
          NotePlaced(first);
          std::raise(signal);
        });
        HoldPlacement([second] { NotePlaced(second); });
        hold.PlaceAll();
        WriteStderr("not ended\n");
        std::_Exit(0);
      },
      testing::KilledBySignal(signal), "^first replaced\nsecond replaced\n$");
  }
}

}  // namespace
