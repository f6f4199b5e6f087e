// The rooms under src/ include one way: from the command line down to the
// outputs, the scenario and the records, the analysis, the simulation, then
// freq, messages and platform. An include that climbs, or one between two
// outputs, fails here with the file and the line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace {

const std::filesystem::path kSource = STAFFPLAN_SOURCE_DIR "/src";

// A room may include rooms of a lower floor only; rooms on one floor are
// peers and include none of each other.
const std::map<std::string, int> kFloors = {
    {"platform", 0}, {"freq", 1},   {"messages", 1}, {"sim", 2},  {"analysis", 3}, {"records", 4},
    {"scenario", 5}, {"report", 6}, {"summary", 6},  {"page", 6}, {"cli", 7},
};

TEST(Rooms, EveryRoomIsOnAFloor) {
  for (const auto& entry : std::filesystem::directory_iterator(kSource)) {
    if (entry.is_directory()) {
      EXPECT_TRUE(kFloors.count(entry.path().filename().string()))
          << entry.path() << " is a room the layering does not know";
    }
  }
}

TEST(Rooms, IncludesPointDown) {
  const std::regex include(R"re(^#include "([a-z_]+)/[^"]+")re");
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource)) {
    const std::string name = entry.path().filename().string();
    const bool source = name.ends_with(".h") || name.ends_with(".cc");
    if (!entry.is_regular_file() || !source || name.ends_with("_test.cc")) continue;
    const std::string room = entry.path().parent_path().filename().string();
    if (!kFloors.count(room)) continue;
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      const std::string to = match[1];
      if (to == room) continue;
      ASSERT_TRUE(kFloors.count(to)) << entry.path() << ":" << number << ": unknown room " << to;
      EXPECT_LT(kFloors.at(to), kFloors.at(room))
          << entry.path().lexically_relative(kSource).string() << ":" << number << ": " << room
          << " includes " << to << ", which is not below it";
    }
  }
  EXPECT_GT(files, 50);  // the walk found the sources at all
}

}  // namespace
