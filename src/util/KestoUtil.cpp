/*
 * Converts between text, bytes and printable forms, and wraps a few file, locale and random-seed
 * calls. Unicode handling rests on two private helpers: NextCodePoint reads one code point and
 * turns malformed input into U+FFFD, and AppendUtf8 writes one back. Base64 and byte decoding pass
 * their result through both, so what they return is well-formed UTF-8. The strict decoders answer
 * bad input with nullopt, while the file helpers drop the error and report at most a zero size.
 */
#include "util/KestoUtil.h"

#include <langinfo.h>
#include <locale.h>
#include <openssl/evp.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "BuildSettings.h"

namespace util {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Picks the sequence length from the size of the code point, then stores six bits in each
// continuation byte. U+20AC falls in the three-byte branch and gives E2 82 AC. Surrogates and
// values above U+10FFFF have no UTF-8 form, so they are replaced first.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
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

// Reads one code point at `i` and moves past it; an invalid sequence reads as U+FFFD and
// moves past its first byte.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  // The caller must ensure i < s.size(). Every path below advances i by at least one, which is
  // what lets the calling loops end.
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int length = 0;
  char32_t cp = 0;
  // Smallest code point that needs this length; a smaller result is an overlong form. C0 80
  // decodes to 0, below 0x80, and is refused.
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    length = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  // A sequence cut off by the end of the text must be refused before the loop reads its
  // continuation bytes.
  if (i + length > s.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      // Moves past the lead byte only, so a valid character starting at the offending byte is
      // still read.
      ++i;
      return kReplacement;
    }
    // For E2 82 AC, cp goes from 2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += length;
  return cp;
}

// Rebuilds the text code point by code point. Valid input comes back unchanged; a bad byte grows
// to the three bytes of U+FFFD, so the result can be longer than the reserved size.
std::string SanitiseUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) AppendUtf8(out, NextCodePoint(s, i));
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Six characters and the terminator fit the buffer because the mask limits the value to four hex
// digits.
void AppendEscape(std::string& out, unsigned unit) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\u%04x", unit & 0xFFFF);
  out += buf;
}

const char* PictureTypeName(PictureType type) {
  switch (type) {
    case PictureType::Normal:
      return "Normal";
    case PictureType::Large:
      return "Large";
    case PictureType::Square:
      return "Square";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "Normal";
}

}  // namespace

std::string KestoUtil::EncodeBase64(std::string_view text) {
  if (text.empty()) return "";
  // Four characters for each started group of three bytes, plus one for the terminating NUL that
  // EVP_EncodeBlock writes: 4 bytes need 8 + 1. The resize below drops the NUL.
  std::string out(4 * ((text.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  out.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
  return out;
}

std::optional<std::string> KestoUtil::DecodeBase64(std::string_view text) {
  if (text.empty()) return std::string();
  if (text.size() % 4 != 0) return std::nullopt;
  // Only the standard alphabet, with at most two "=" at the very end.
  std::size_t padding = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '=') {
      // "=" may stand only in the last two positions, and the padding test below refuses data
      // after it, as in "QQ=A".
      if (i + 2 < text.size()) return std::nullopt;
      ++padding;
      continue;
    }
    if (padding > 0) return std::nullopt;
    // Checked here because EVP_DecodeBlock itself trims surrounding whitespace, which would upset
    // the size arithmetic.
    if (!IsAsciiAlnum(c) && c != '+' && c != '/') return std::nullopt;
  }
  std::string bytes(3 * (text.size() / 4), '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  if (n < 0 || static_cast<std::size_t>(n) < padding) return std::nullopt;
  // "TQ==" decodes to 3 bytes, of which 2 are padding, leaving the single byte "M".
  bytes.resize(static_cast<std::size_t>(n) - padding);  // the block form counts padding bytes
  return SanitiseUtf8(bytes);
}

std::vector<std::uint8_t> KestoUtil::StringToByte(std::string_view str) {
  return {str.begin(), str.end()};
}

std::string KestoUtil::ByteToString(const std::vector<std::uint8_t>& bytes) {
  return SanitiseUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// One bad digit discards the whole result, while empty text gives an empty vector rather than
// nullopt. Both letter cases are accepted, so the output of byte2Hex reads back.
std::optional<std::vector<std::uint8_t>> KestoUtil::hex2Byte(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = HexDigit(hex[i]);
    const int lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
  }
  return out;
}

std::string KestoUtil::byte2Hex(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

std::string KestoUtil::EncodeNonAsciiCharacters(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size();) {
    const char32_t cp = NextCodePoint(value, i);
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x10000) {
      AppendEscape(out, static_cast<unsigned>(cp));
    } else {
      const char32_t v = cp - 0x10000;
      AppendEscape(out, static_cast<unsigned>(0xD800 + (v >> 10)));
      AppendEscape(out, static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
    }
  }
  return out;
}

std::string KestoUtil::DecodeEncodedNonAsciiCharacters(std::string_view value) {
  // The escape at `i`: "\u" and four letters or digits; the unit they give, or -1 when the
  // four are not all hex digits (then the text stays as written); -2 when no escape.
  auto escapeAt = [&](std::size_t i) -> long {
    if (i + 6 > value.size() || value[i] != '\\' || value[i + 1] != 'u') return -2;
    long unit = 0;
    bool hex = true;
    for (std::size_t k = i + 2; k < i + 6; ++k) {
      if (!IsAsciiAlnum(value[k])) return -2;
      const int d = HexDigit(value[k]);
      if (d < 0) hex = false;
      unit = unit * 16 + (d < 0 ? 0 : d);
    }
    return hex ? unit : -1;
  };
  std::string out;
  for (std::size_t i = 0; i < value.size();) {
    const long unit = escapeAt(i);
    if (unit < 0) {
      // Copying single bytes keeps multi-byte characters whole, since a backslash byte never
      // occurs inside a UTF-8 sequence.
      out += value[i];
      ++i;
      continue;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      // Near the end of the text this returns -2, because escapeAt checks the remaining length
      // before reading.
      const long low = escapeAt(i + 6);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Inverse of the split in EncodeNonAsciiCharacters: D83D and DE00 give 0x10000 + 0xF400 +
        // 0x200 = 0x1F600.
        AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                            (static_cast<char32_t>(low) - 0xDC00));
        i += 12;
        continue;
      }
    }
    AppendUtf8(out, static_cast<char32_t>(unit));  // a lone surrogate becomes U+FFFD
    // Only the first escape is consumed, so whatever follows a lone high surrogate is decoded on
    // its own.
    i += 6;
  }
  return out;
}

std::string KestoUtil::GetOrdinalSuffix(long long num) {
  if (num < 0) return "";
  // The teens are tested before the last digit: 111 gives 11 and "th", while 121 falls through to
  // 1 and "st".
  const long long lastTwo = num % 100;
  if (lastTwo == 11 || lastTwo == 12 || lastTwo == 13) return "th";
  switch (num % 10) {
    case 1:
      return "st";
    case 2:
      return "nd";
    case 3:
      return "rd";
    default:
      return "th";
  }
}

std::string KestoUtil::ToOrdinal(long long num) {
  return std::to_string(num) + GetOrdinalSuffix(num);
}

std::string KestoUtil::ToTimeString(long long ss) {
  if (ss < 0) ss = 0;
  char buf[48];
  // 3725 seconds give 01:02:05. Hours are not wrapped at 24, and the buffer has room for the
  // largest long long.
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", ss / 3600, (ss % 3600) / 60, ss % 60);
  return buf;
}

std::string KestoUtil::ToNumberString(long long num, std::string_view separator) {
  const bool negative = num < 0;
  // Digits of the magnitude, also for the smallest long long.
  unsigned long long magnitude =
      negative ? 0ULL - static_cast<unsigned long long>(num) : static_cast<unsigned long long>(num);
  const std::string digits = std::to_string(magnitude);
  std::string out = negative ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes where the digits still to come form whole groups: in 1234567 before indices
    // 1 and 4, giving 1,234,567. The test on i prevents a leading one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

std::string KestoUtil::CultureGroupSeparator() {
  // The user's numeric locale, read without changing the process's own locale.
  std::string separator;
  if (locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0))) {
    // The returned pointer belongs to the locale object, so the text is copied before freelocale.
    if (const char* sep = nl_langinfo_l(THOUSEP, loc)) separator = sep;
    freelocale(loc);
  }
  return separator.empty() ? "," : separator;
}

std::string KestoUtil::ToNumberString(long long num) {
  return ToNumberString(num, CultureGroupSeparator());
}

bool KestoUtil::IsLatinString(std::string_view str) {
  return std::all_of(str.begin(), str.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string KestoUtil::GetProfilePictureURL(std::string_view userId, PictureType type) {
  return std::string(build_settings::kProfilePictureBase) + "/" + std::string(userId) +
         "/picture?type=" + PictureTypeName(type);
}

std::string KestoUtil::GetProfilePictureURL(std::int64_t userId, PictureType type) {
  return GetProfilePictureURL(std::to_string(userId), type);
}

std::uintmax_t KestoUtil::GetFileSize(const std::string& path) {
  std::error_code ec;
  // Directories and paths that cannot be examined also count as 0, so 0 does not prove that a file
  // exists and is empty.
  if (!std::filesystem::is_regular_file(path, ec)) return 0;
  const auto size = std::filesystem::file_size(path, ec);
  return ec ? 0 : size;
}

void KestoUtil::RemoveDirecotry(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) std::filesystem::remove_all(path, ec);
}

void KestoUtil::RemoveFile(const std::string& path) {
  std::error_code ec;
  // std::filesystem::remove would also delete an empty directory, hence the test. A failed
  // deletion is not reported.
  if (!std::filesystem::is_directory(path, ec)) std::filesystem::remove(path, ec);
}

std::string KestoUtil::Md5Sum(std::string_view str) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // Returns an empty string if the digest fails, for instance when the library does not offer MD5.
  if (EVP_Digest(str.data(), str.size(), digest, &length, EVP_md5(), nullptr) != 1) return "";
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

std::uint64_t KestoUtil::FreshSeed() {
  std::random_device device;
  // Each draw gives an unsigned int, so two are joined to fill the upper and lower 32 bits.
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace util
