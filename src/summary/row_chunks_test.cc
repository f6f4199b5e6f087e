#include "summary/row_chunks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/file_save.h"
#include "platform/line_writer.h"
#include "test_util.h"

namespace {

// A row names its number and its count; every 97th row takes its time, so
// that the two threads overtake each other.
void SlowRow(TextChunk& out, const TCountStats& count, std::size_t row) {
  if (row % 97 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
  out.Append(std::to_string(row) + ":" + std::to_string(count.Drivers));
  out.EndLine();
}

std::string Expected(std::size_t rows) {
  std::string text = "head\r\n";
  for (std::size_t i = 0; i < rows; ++i) {
    text += std::to_string(i) + ":" + std::to_string(1000 + i) + "\r\n";
  }
  return text + "tail\r\n";
}

// The file holds every row once, in order, with its own number, whether the
// rows fill no chunk, some or many, and end on a chunk's edge or inside one.
TEST(RowChunks, RowsReachTheFileInTheirOrder) {
  constexpr std::size_t kRows = RowChunks::kRows;
  for (const std::size_t rows : {std::size_t{0}, std::size_t{1}, kRows - 1, kRows, kRows + 1,
                                 RowChunks::kSlots * kRows + 7, 20 * kRows}) {
    TempDir dir;
    const std::string path = dir / "rows.txt";
    {
      FileSave file(path);
      LineWriter out(file);
      RowChunks chunks(out, SlowRow);
      out.AppendLine("head");
      for (std::size_t i = 0; i < rows; ++i) {
        TCountStats count;
        count.Drivers = static_cast<int32_t>(1000 + i);
        chunks.Add(count);
      }
      chunks.Finish();
      out.AppendLine("tail");
      out.Finish();
    }
    EXPECT_TRUE(ReadFile(path) == Expected(rows)) << rows << " rows";
  }
}

// A row that cannot be formatted, on whichever thread: its failure comes
// back from a later call, and the file is not put in place.
TEST(RowChunks, AFailureComesBackAndNothingIsPutInPlace) {
  for (const std::size_t bad : {std::size_t{3}, RowChunks::kRows + 5, 7 * RowChunks::kRows}) {
    TempDir dir;
    const std::string path = dir / "rows.txt";
    bool raised = false;
    try {
      FileSave file(path);
      LineWriter out(file);
      RowChunks chunks(out, [bad](TextChunk& text, const TCountStats& count, std::size_t row) {
        if (row == bad) throw std::runtime_error("row " + std::to_string(row));
        SlowRow(text, count, row);
      });
      for (std::size_t i = 0; i < 10 * RowChunks::kRows; ++i) chunks.Add(TCountStats{});
      chunks.Finish();
      out.Finish();
    } catch (const std::runtime_error& e) {
      raised = true;
      EXPECT_EQ(e.what(), "row " + std::to_string(bad));
    }
    EXPECT_TRUE(raised) << bad;
    EXPECT_FALSE(FileExists(path)) << bad;
    EXPECT_TRUE(ListDir(dir.path()).empty()) << bad;
  }
}

}  // namespace
