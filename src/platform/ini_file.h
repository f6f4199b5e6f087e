// A read-only INI reader. The whole file is read and indexed when the reader
// is opened; reading a key never touches the file again, and closing the
// reader writes nothing.
#ifndef STAFFPLAN_PLATFORM_INI_FILE_H_
#define STAFFPLAN_PLATFORM_INI_FILE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp1251.h"
#include "platform/text_decode.h"

class IniFile {
 public:
  // A missing or unreadable file, and the empty path, read as a file without
  // sections.
  explicit IniFile(const std::string& path);

  // Parses text that is already windows-1251 (used by tests and fuzzers).
  static IniFile FromText(std::string_view text);

  // The key's value, at most kMaxValueSize characters; default_value when the
  // section or the key is missing. Names compare without regard to case.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view default_value) const;

  // The value converted by the text-to-integer conversion; default_value when
  // the key is missing or its text is rejected.
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t default_value) const;

  // Where things stand in the file, for diagnostics. Lines count from 1.
  struct KeyLine {
    std::string_view key;
    std::string_view value;  // as ReadString would return it
    int line = 0;
  };
  struct SectionLines {
    std::string_view name;
    int line = 0;
    std::vector<KeyLine> keys;
  };
  // A non-blank, non-comment line that is read as nothing.
  struct StrayLine {
    int line = 0;
    bool before_first_section = false;  // otherwise: a line without "="
  };

  // Every section and key in file order, repeats included. The views live
  // as long as the reader.
  std::vector<SectionLines> Outline() const;
  const std::vector<StrayLine>& StrayLines() const { return stray_lines_; }
  // The key that ReadString would read, as Outline gives it.
  std::optional<KeyLine> Lookup(std::string_view section, std::string_view key) const;
  // The line of the key that ReadString would return; 0 when it is missing.
  int LineOf(std::string_view section, std::string_view key) const;
  bool HasSection(std::string_view section) const;
  // Whether a line starts with ";".
  bool HasComments() const { return has_comments_; }

  // What the file's bytes were taken for. A file taken for windows-1251
  // holds exactly the bytes of the reader's text.
  TextEncoding Encoding() const { return encoding_; }
  // The character of the file that the "?" at piece[index] stands for, where
  // piece is a view into the reader's text (from Outline or Lookup): one
  // windows-1251 lacks, or cp1251::kNoCharacter for bytes that were none.
  // 0 for a "?" the file holds itself, and for any other piece.
  char32_t Substituted(std::string_view piece, std::size_t index) const;

  // A longer value is cut after this many characters.
  static constexpr std::size_t kMaxValueSize = 2047;
  // A larger file is read only this far.
  static constexpr std::size_t kMaxFileSize = 16 << 20;

 private:
  // A piece of text_, kept as offsets so that the reader can be moved.
  struct Span {
    std::size_t pos = 0;
    std::size_t size = 0;
  };
  struct Entry {
    Span key;
    Span value;
    int line = 0;
  };
  struct Section {
    Span name;
    int line = 0;
    std::vector<Entry> entries;
  };

  IniFile() = default;
  void Parse();
  void ParseLine(std::string_view line, std::size_t line_pos, int line_number);
  std::string_view View(Span span) const {
    return std::string_view(text_).substr(span.pos, span.size);
  }
  const Section* FindSection(std::string_view section) const;
  const Entry* Find(std::string_view section, std::string_view key) const;

  std::string text_;
  TextEncoding encoding_ = TextEncoding::kCp1251;
  std::vector<cp1251::Substitution> substituted_;
  std::vector<Section> sections_;
  std::vector<StrayLine> stray_lines_;
  bool has_comments_ = false;
};

#endif  // STAFFPLAN_PLATFORM_INI_FILE_H_
