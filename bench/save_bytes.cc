// Saves files of given sizes the way a run saves its outputs, and nothing
// else: each file is written as a temporary file in 512 KiB pieces, all of
// them at once as a run writes its report beside its other files; then each
// in the order given is flushed and renamed over the older file. The time a
// run that writes those files takes on this disk, less its computing.
//
//   staffplan_save_bytes NAME BYTES [NAME BYTES ...]
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/background_task.h"
#include "platform/file_save.h"

namespace {

constexpr std::size_t kPiece = 1 << 19;

void WriteBytes(FileSave& file, uint64_t bytes) {
  // Text like a summary's, not zeros, in case a file system treats those
  // apart.
  static const std::string piece = [] {
    std::string text;
    while (text.size() < kPiece) text += "123456,7890.125,0.4375,1\r\n";
    text.resize(kPiece);
    return text;
  }();
  while (bytes > 0) {
    const std::size_t size = bytes < kPiece ? static_cast<std::size_t>(bytes) : kPiece;
    file.Write(std::string_view(piece).substr(0, size));
    bytes -= size;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    std::fprintf(stderr, "usage: %s NAME BYTES [NAME BYTES ...]\n", argv[0]);
    return 2;
  }
  std::vector<uint64_t> sizes;
  for (int i = 2; i < argc; i += 2) {
    const std::string_view text = argv[i];
    uint64_t bytes = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bytes);
    if (error != std::errc() || end != text.data() + text.size()) {
      std::fprintf(stderr, "%s: not a byte count: %s\n", argv[0], argv[i]);
      return 2;
    }
    sizes.push_back(bytes);
  }
  try {
    std::vector<std::unique_ptr<FileSave>> files;
    std::vector<std::unique_ptr<BackgroundTask>> writers;
    for (std::size_t k = 0; k < sizes.size(); ++k) {
      files.push_back(std::make_unique<FileSave>(argv[1 + 2 * k], FileSave::NameText::kUtf8));
      writers.push_back(std::make_unique<BackgroundTask>(
          [&file = *files[k], bytes = sizes[k]] { WriteBytes(file, bytes); }));
    }
    for (const auto& writer : writers) writer->Wait();
    for (const auto& file : files) file->Commit();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s: %s\n", argv[0], failure.what());
    return 1;
  }
  return 0;
}
