#include "report/report_room.h"

#include <gtest/gtest.h>

#include <string>

#include "fault_env.h"
#include "messages/diagnostics.h"
#include "platform/failure.h"
#include "report/report_size.h"
#include "test_util.h"

namespace {

// Two drivers counts or more, one-entry tables; the weeks and counts set the
// size. The name is never created: the check comes before any file.
TScenario RoomScenario(int32_t max_drivers, int32_t weeks) {
  TScenario s;
  s.DemandTable.Add(5, 2);
  s.WeekdaySupply.Add(1, 2);
  s.WeekendSupply.Add(1, 2);
  s.MinDrivers = 1;
  s.MaxDrivers = max_drivers;
  s.WeekCount = weeks;
  s.ReportFileName = "never-written.htm";
  return s;
}

// What the refusal says after "Cannot create file "…". ", or "" when the
// report is let through.
std::string Refusal(const TScenario& s, uint64_t free_bytes) {
  FaultEnv env;
  env.SetFreeBytes(free_bytes);
  const ScopedEnv scoped(env);
  try {
    CheckReportRoom(s);
    return "";
  } catch (const CreateError& e) {
    const std::size_t reason = e.Message().find("\". ");
    return reason == std::string::npos ? e.Message() : e.Message().substr(reason + 3);
  }
}

class CheckReportRoomTest : public testing::Test {
 protected:
  // The warning of a report over 1 GB is not what these tests look at.
  void SetUp() override { SetQuiet(true); }
  void TearDown() override { SetQuiet(false); }
};

// The least size is a true floor (the report never comes out smaller), so a
// disk with exactly that much room must be let through.
TEST_F(CheckReportRoomTest, RefusesOnlyWhenTheLeastSizeExceedsTheFreeBytes) {
  for (const TScenario& s : {RoomScenario(2, 1), RoomScenario(40, 100000)}) {
    const auto floor = static_cast<uint64_t>(ReportSizeFloor(s));
    SCOPED_TRACE(floor);
    EXPECT_EQ(Refusal(s, floor), "");
    EXPECT_NE(Refusal(s, floor - 1), "");
  }
}

// Sizes a reader takes in at a glance, with the exact bytes beside them.
TEST_F(CheckReportRoomTest, SizesInMegabytesOrGigabytesWithTheBytes) {
  const TScenario small = RoomScenario(2, 1);
  const TScenario large = RoomScenario(40, 100000);
  const std::string refused = "Not enough free space: the report needs at least ";
  const std::string large_need = refused + "3.5 GB (3512006936 bytes), ";
  const struct {
    const TScenario& scenario;
    uint64_t free_bytes;
    std::string refusal;
  } kCases[] = {
      {small, 0, refused + "0.0 MB (2688 bytes), 0.0 MB (0 bytes) are free"},
      {large, 1050000, large_need + "1.1 MB (1050000 bytes) are free"},  // halves round up
      {large, 999949999, large_need + "999.9 MB (999949999 bytes) are free"},
      {large, 999950000, large_need + "1.0 GB (999950000 bytes) are free"},  // not 1000.0 MB
      // The bytes tell apart what the rounded sizes do not.
      {large, 3512006935, large_need + "3.5 GB (3512006935 bytes) are free"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Refusal(c.scenario, c.free_bytes), c.refusal) << c.free_bytes;
  }
}

}  // namespace
