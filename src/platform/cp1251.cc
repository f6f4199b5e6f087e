/*
 * Converts between Unicode text and windows-1251 bytes, and folds letter case directly on those
 * bytes. The UTF-8 and UTF-16 readers reduce their input to code points and hand them to Put,
 * which finds the byte through a sorted reverse map and records substitutions. ToUtf8 goes the
 * other way, byte by byte. Case folding reads a 256-entry table computed while compiling.
 */
#include "platform/cp1251.h"

namespace cp1251 {
namespace {

// Reverse map of the high half, built once; a linear search per character
// would make decoding a large file needlessly slow.
struct ReverseMap {
  std::array<char32_t, 128> sorted_cp{};
  std::array<unsigned char, 128> byte{};

  // Insertion sort of the high half by code point. The bytes move along with the code points, so
  // both arrays stay paired by position; the binary search in Find depends on that order.
  ReverseMap() {
    for (std::size_t i = 0; i < 128; ++i) {
      std::size_t j = i;
      while (j > 0 && sorted_cp[j - 1] > kHighHalf[i]) {
        sorted_cp[j] = sorted_cp[j - 1];
        byte[j] = byte[j - 1];
        --j;
      }
      sorted_cp[j] = kHighHalf[i];
      byte[j] = static_cast<unsigned char>(0x80 + i);
    }
  }

  char Find(char32_t cp) const {
    if (cp < 0x80) return static_cast<char>(cp);
    std::size_t lo = 0, hi = sorted_cp.size();
    while (lo < hi) {
      const std::size_t mid = (lo + hi) / 2;
      if (sorted_cp[mid] < cp) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    // The search ends at the first entry not below cp, or at 128 when all are smaller, so the
    // bound must be tested before the entry is read.
    return lo < sorted_cp.size() && sorted_cp[lo] == cp ? static_cast<char>(byte[lo]) : '?';
  }
};

const ReverseMap& Reverse() {
  // A local static is initialized once, even when several threads make the first call together.
  static const ReverseMap map;
  return map;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // For example, U+20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

namespace {

// Appends the byte of cp, noting a '?' that stands for another character.
void Put(std::string& out, char32_t cp, std::vector<Substitution>* substituted) {
  const char byte = cp == kNoCharacter ? '?' : Reverse().Find(cp);
  // The size is read before the byte is appended, so it is the position the '?' is about to take.
  if (byte == '?' && cp != U'?' && substituted != nullptr) substituted->push_back({out.size(), cp});
  out += byte;
}

}  // namespace

std::string FromUtf8(std::string_view utf8, std::vector<Substitution>* substituted) {
  std::string out;
  // Enough for the whole result: each step consumes at least one byte and appends exactly one.
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const int32_t cp = DecodeUtf8(utf8, pos);
    Put(out, cp < 0 ? kNoCharacter : static_cast<char32_t>(cp), substituted);
  }
  return out;
}

std::string FromUtf16(std::string_view bytes, bool big_endian,
                      std::vector<Substitution>* substituted) {
  std::string out;
  out.reserve(bytes.size() / 2 + 1);
  const std::size_t units = bytes.size() / 2;
  auto unit = [&](std::size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[2 * i]);
    const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
    return big_endian ? char32_t(a << 8 | b) : char32_t(b << 8 | a);
  };
  for (std::size_t i = 0; i < units; ++i) {
    const char32_t u = unit(i);
    // The index is tested before the next unit is read. The pair D83D DE00 gives 0x10000 + 0xF400
    // + 0x200 = U+1F600 and a single '?', because the extra step skips its second half.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 &&
        unit(i + 1) <= 0xDFFF) {
      // a character beyond the basic plane: windows-1251 has none
      Put(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00), substituted);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      Put(out, kNoCharacter, substituted);
    } else {
      Put(out, u, substituted);
    }
  }
  if (bytes.size() % 2 != 0) Put(out, kNoCharacter, substituted);
  return out;
}

std::string ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) AppendUtf8(out, ToCodePoint(c));
  return out;
}

namespace {

// Each range shifts by a fixed distance, so ё at U+0451 becomes Ё at U+0401. The letter ґ lies
// outside these ranges and needs its own case.
constexpr char32_t UpperCodePoint(char32_t cp) {
  if (cp >= U'a' && cp <= U'z') return cp - U'a' + U'A';
  if (cp >= U'а' && cp <= U'я') return cp - U'а' + U'А';
  if (cp >= U'ѐ' && cp <= U'џ') return cp - U'ѐ' + U'Ѐ';  // ё, є, ї, ў, ...
  if (cp == U'ґ') return U'Ґ';
  return cp;
}

constexpr std::array<char, 256> MakeUpperTable() {
  std::array<char, 256> table{};
  for (int b = 0; b < 256; ++b) {
    table[b] = FromCodePoint(UpperCodePoint(ToCodePoint(static_cast<char>(b))));
  }
  return table;
}

constexpr std::array<char, 256> kUpper = MakeUpperTable();

}  // namespace

char ToUpper(char c) {
  // Where char is signed, bytes from 0x80 up would be negative indices without the cast.
  return kUpper[static_cast<unsigned char>(c)];
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // Each character is one byte here and folding keeps the length, so texts of different sizes
  // cannot match.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ToUpper(a[i]) != ToUpper(b[i])) return false;
  }
  return true;
}

}  // namespace cp1251
