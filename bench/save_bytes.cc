// Saves files of given sizes the way a run saves its outputs (a temporary
// file written in 512 KiB pieces, flushed, renamed over the older file), and
// nothing else: the least time a run that writes those files can take on
// this disk, whatever its computing costs.
//
//   staffplan_save_bytes NAME BYTES [NAME BYTES ...]
//
// The files are saved in the order given.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "platform/file_save.h"

namespace {

constexpr std::size_t kPiece = 1 << 19;

void Save(std::string_view name, uint64_t bytes) {
  // Text like a summary's, not zeros, in case a file system treats those
  // apart.
  static const std::string piece = [] {
    std::string text;
    while (text.size() < kPiece) text += "123456,7890.125,0.4375,1\r\n";
    text.resize(kPiece);
    return text;
  }();
  FileSave file(name, FileSave::NameText::kUtf8);
  while (bytes > 0) {
    const std::size_t size = bytes < kPiece ? static_cast<std::size_t>(bytes) : kPiece;
    file.Write(std::string_view(piece).substr(0, size));
    bytes -= size;
  }
  file.Commit();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    std::fprintf(stderr, "usage: %s NAME BYTES [NAME BYTES ...]\n", argv[0]);
    return 2;
  }
  try {
    for (int i = 1; i + 1 < argc; i += 2) {
      const std::string_view size_text = argv[i + 1];
      uint64_t bytes = 0;
      const auto [end, error] =
          std::from_chars(size_text.data(), size_text.data() + size_text.size(), bytes);
      if (error != std::errc() || end != size_text.data() + size_text.size()) {
        std::fprintf(stderr, "%s: not a byte count: %s\n", argv[0], argv[i + 1]);
        return 2;
      }
      Save(argv[i], bytes);
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s: %s\n", argv[0], failure.what());
    return 1;
  }
  return 0;
}
