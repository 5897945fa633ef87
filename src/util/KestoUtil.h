// Static conversions and formats shared by the game: Base64 and MD5 (through OpenSSL's
// libcrypto), UTF-8 bytes, hexadecimal, the \uXXXX escapes of non-ASCII characters,
// ordinals, time and number strings, file helpers, a range test and shuffles. Texts are
// UTF-8; "characters" are Unicode code points, written as UTF-16 units in the escapes.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace util {

/// Kinds of profile pictures of the social network.
enum class PictureType { Normal, Large, Square };

class KestoUtil {
 public:
  /// Base64 (standard alphabet, padded) of the UTF-8 bytes of `text`.
  static std::string EncodeBase64(std::string_view text);
  /// The UTF-8 text of the decoded bytes (invalid sequences read as U+FFFD); nothing when
  /// `text` is not Base64.
  static std::optional<std::string> DecodeBase64(std::string_view text);

  /// UTF-8 encoding of a text.
  static std::vector<std::uint8_t> StringToByte(std::string_view str);
  /// UTF-8 decoding of bytes; invalid sequences read as U+FFFD.
  static std::string ByteToString(const std::vector<std::uint8_t>& bytes);

  /// Bytes from hexadecimal text of even length; nothing for odd length or a non-hex digit.
  static std::optional<std::vector<std::uint8_t>> hex2Byte(std::string_view hex);
  /// Each byte as two upper-case hexadecimal digits.
  static std::string byte2Hex(const std::vector<std::uint8_t>& bytes);

  /// Every character from U+0080 on as "\u" and four lower-case hex digits (characters
  /// beyond U+FFFF as their two UTF-16 surrogates); the rest unchanged.
  static std::string EncodeNonAsciiCharacters(std::string_view value);
  /// The reverse: "\u" and four hex digits become that character (a surrogate pair one
  /// character, a lone surrogate U+FFFD); "\u" followed by letters that are not hex digits
  /// is left as written.
  static std::string DecodeEncodedNonAsciiCharacters(std::string_view value);

  /// "1st", "2nd", "3rd", "4th", "11th", "21st"...; a negative number alone.
  static std::string ToOrdinal(long long num);
  /// The ordinal suffix alone; "" for a negative number.
  static std::string GetOrdinalSuffix(long long num);
  /// "hh:mm:ss" of a count of seconds (hours may have more digits; below 0 reads as 0).
  static std::string ToTimeString(long long ss);
  /// The number with the current culture's group separator ("#,##0").
  static std::string ToNumberString(long long num);
  /// The number with groups of three digits separated by `separator`.
  static std::string ToNumberString(long long num, std::string_view separator);
  /// The current culture's group separator ("," when the culture has none).
  static std::string CultureGroupSeparator();
  /// Whether every character is ASCII.
  static bool IsLatinString(std::string_view str);

  /// The social network's picture address of a user.
  static std::string GetProfilePictureURL(std::string_view userId, PictureType type);
  /// See above; the id as a number.
  static std::string GetProfilePictureURL(std::int64_t userId, PictureType type);

  /// Length of a file in bytes; 0 if it does not exist.
  static std::uintmax_t GetFileSize(const std::string& path);
  /// Deletes a directory and everything in it, if it exists.
  static void RemoveDirecotry(const std::string& path);
  /// Deletes a file if it exists.
  static void RemoveFile(const std::string& path);

  /// min ≤ target (or < when not includeMin) and target ≤ max (or < when not includeMax).
  static bool BetweenInt(int target, int min, int max, bool includeMin, bool includeMax) {
    return (includeMin ? target >= min : target > min) &&
           (includeMax ? target <= max : target < max);
  }

  /// MD5 of the UTF-8 bytes as 32 lower-case hexadecimal digits.
  static std::string Md5Sum(std::string_view str);

  /// Reorders a list by sorting on a fresh random 128-bit key drawn for each element.
  template <class T, class Rng>
  static void Shuffle(std::vector<T>& list, Rng& rng) {
    std::vector<std::pair<std::array<std::uint64_t, 2>, T>> keyed;
    keyed.reserve(list.size());
    std::uniform_int_distribution<std::uint64_t> draw;
    for (T& v : list) keyed.push_back({{draw(rng), draw(rng)}, std::move(v)});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < list.size(); ++i) list[i] = std::move(keyed[i].second);
  }
  /// See above, with a newly seeded generator.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    std::mt19937_64 rng(FreshSeed());
    Shuffle(list, rng);
  }
  /// Fisher–Yates: for n from the length down to 2, swap element n − 1 with element k,
  /// k drawn uniformly from 0 … n − 1.
  template <class T, std::size_t N, class Rng>
  static void Shuffle(std::array<T, N>& array, Rng& rng) {
    for (std::size_t n = N; n >= 2; --n) {
      std::uniform_int_distribution<std::size_t> draw(0, n - 1);
      std::swap(array[n - 1], array[draw(rng)]);
    }
  }
  /// See above, with a newly seeded generator.
  template <class T, std::size_t N>
  static void Shuffle(std::array<T, N>& array) {
    std::mt19937_64 rng(FreshSeed());
    Shuffle(array, rng);
  }

 private:
  static std::uint64_t FreshSeed();
};

}  // namespace util
