/*
 * Checks number formatting, encodings, range tests, shuffles and file helpers, mostly through
 * tables of inputs and exact outputs. Encoders and decoders are also run against each other, and
 * malformed input has to give an empty result or stay as written. The shuffle test relies on a
 * fixed seed where it counts orders and on sorting where it does not. The file test works in a
 * directory of its own, which it clears first and deletes at the end.
 */
#include "util/KestoUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace util {
namespace {

TEST(KestoUtil, OrdinalsAndTheirSuffixes) {
  struct Case {
    long long num;
    const char* ordinal;
    const char* suffix;
  };
  // The last two digits are looked at before the last one: 11, 111 and 1013 take "th" although
  // they end in 1 or 3, while 21 and 101 take "st". Negative numbers get no suffix.
  const std::vector<Case> cases = {
      {0, "0th", "th"},     {1, "1st", "st"},       {2, "2nd", "nd"},     {3, "3rd", "rd"},
      {4, "4th", "th"},     {11, "11th", "th"},     {12, "12th", "th"},   {13, "13th", "th"},
      {21, "21st", "st"},   {22, "22nd", "nd"},     {101, "101st", "st"}, {111, "111th", "th"},
      {112, "112th", "th"}, {1013, "1013th", "th"}, {-3, "-3", ""},       {-11, "-11", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.num);
    EXPECT_EQ(KestoUtil::ToOrdinal(c.num), c.ordinal);
    EXPECT_EQ(KestoUtil::GetOrdinalSuffix(c.num), c.suffix);
  }
}

TEST(KestoUtil, TimeAndNumberStrings) {
  // 3725 = 1 × 3600 + 2 × 60 + 5.
  EXPECT_EQ(KestoUtil::ToTimeString(3725), "01:02:05");
  EXPECT_EQ(KestoUtil::ToTimeString(0), "00:00:00");
  EXPECT_EQ(KestoUtil::ToTimeString(59), "00:00:59");
  // Hours neither wrap into days nor stop at two digits.
  EXPECT_EQ(KestoUtil::ToTimeString(100 * 3600), "100:00:00");
  EXPECT_EQ(KestoUtil::ToTimeString(-5), "00:00:00");  // no negative durations on screen

  struct Case {
    long long num;
    const char* text;
  };
  // -100 checks that no separator lands right after the sign. The last entry is the smallest long
  // long, whose negation does not fit the type; it is written as a subtraction because its digits
  // alone would overflow the literal.
  const std::vector<Case> numbers = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {1234567, "1,234,567"},
      {-1234, "-1,234"},
      {-100, "-100"},
      {-9223372036854775807LL - 1, "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : numbers) EXPECT_EQ(KestoUtil::ToNumberString(c.num, ","), c.text);
  EXPECT_EQ(KestoUtil::ToNumberString(1234567, "."), "1.234.567");
  // The separator's value is not pinned, only that there is one.
  EXPECT_FALSE(KestoUtil::CultureGroupSeparator().empty());
}

TEST(KestoUtil, Base64AndMd5AreTheStandardOnes) {
  struct Case {
    std::string text;
    const char* base64;
  };
  // Lengths of one, two and three bytes cover both paddings and none. The last entry is not valid
  // UTF-8 and must still be encoded byte by byte; ff fe 3f splits into the six-bit groups 63, 63,
  // 56, 63, giving "//4/".
  const std::vector<Case> cases = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"{\"stage\":12}", "eyJzdGFnZSI6MTJ9"},
      {"\xea\xb0\x80\xeb\x82\x98", "6rCA64KY"},
      {"\xff\xfe?>", "//4/Pg=="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base64);
    EXPECT_EQ(KestoUtil::EncodeBase64(c.text), c.base64);
  }
  EXPECT_EQ(KestoUtil::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(KestoUtil::Md5Sum("The quick brown fox jumps over the lazy dog"),
            "9e107d9d372bb6826bd81d3542a419d6");
  EXPECT_EQ(KestoUtil::Md5Sum("f"), "8fa14cdd754f91cc6554c9e71929cce7");

  // The empty text must decode to a present but empty string, which differs from the missing value
  // that malformed input gives below.
  for (const char* text : {"", "f", "fo", "foo", "{\"a\":[1,2]}", "\xea\xb0\x80"})
    EXPECT_EQ(KestoUtil::DecodeBase64(KestoUtil::EncodeBase64(text)), std::string(text));
  // Bytes that are not UTF-8 read as the replacement character.
  EXPECT_EQ(KestoUtil::DecodeBase64("//4/Pg=="), "\xef\xbf\xbd\xef\xbf\xbd?>");
  // Not Base64: nothing, never a crash.
  for (const char* bad : {"Zg=", "Zg=a", "Z===", "Zm9v!", "Zm 9", "=Zm9", "Zm9v\n"})
    EXPECT_FALSE(KestoUtil::DecodeBase64(bad)) << bad;
}

TEST(KestoUtil, HexadecimalBytes) {
  // Each byte takes two upper-case digits, so 0x0f keeps its leading zero; reading back accepts
  // either case.
  EXPECT_EQ(KestoUtil::byte2Hex({0x00, 0x0f, 0xab, 0xff}), "000FABFF");
  EXPECT_EQ(KestoUtil::byte2Hex({}), "");
  EXPECT_EQ(KestoUtil::hex2Byte("000FabFF"), (std::vector<std::uint8_t>{0x00, 0x0f, 0xab, 0xff}));
  // Empty input is valid and gives an empty vector, unlike the odd length and the non-hex digits,
  // which give no value.
  EXPECT_EQ(KestoUtil::hex2Byte(""), std::vector<std::uint8_t>{});
  EXPECT_FALSE(KestoUtil::hex2Byte("abc"));  // odd length
  EXPECT_FALSE(KestoUtil::hex2Byte("zz"));
  EXPECT_EQ(KestoUtil::ByteToString(KestoUtil::StringToByte("h\xc3\xa9")), "h\xc3\xa9");
  // 0xc3 opens a two-byte sequence that never ends, so it reads as U+FFFD.
  EXPECT_EQ(KestoUtil::ByteToString({0x61, 0xc3}), "a\xef\xbf\xbd");
}

TEST(KestoUtil, NonAsciiEscapesRoundTrip) {
  struct Case {
    const char* text;
    const char* escaped;
  };
  // Backslashes already in the text pass through unescaped. The last entry is U+1F3AF: less
  // 0x10000 it is 0xF3AF, whose upper ten bits 0x3C give d83c and lower ten bits 0x3AF give dfaf.
  const std::vector<Case> cases = {
      {"plain ASCII \\n", "plain ASCII \\n"},         {"caf\xc3\xa9", "caf\\u00e9"},
      {"\xea\xb0\x80\xeb\x82\x98", "\\uac00\\ub098"}, {"\xc2\x80", "\\u0080"},
      {"\xf0\x9f\x8e\xaf!", "\\ud83c\\udfaf!"},  // beyond U+FFFF: a surrogate pair
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.escaped);
    EXPECT_EQ(KestoUtil::EncodeNonAsciiCharacters(c.text), c.escaped);
    EXPECT_EQ(KestoUtil::DecodeEncodedNonAsciiCharacters(c.escaped), c.text);
  }
  // Upper-case digits decode too; escapes whose letters are not hex digits stay as written
  // (instead of failing); a lone surrogate cannot be UTF-8 and reads as U+FFFD.
  EXPECT_EQ(KestoUtil::DecodeEncodedNonAsciiCharacters("\\u00E9"), "\xc3\xa9");
  EXPECT_EQ(KestoUtil::DecodeEncodedNonAsciiCharacters("\\uzzzz and \\u12"), "\\uzzzz and \\u12");
  EXPECT_EQ(KestoUtil::DecodeEncodedNonAsciiCharacters("\\ud83c!"), "\xef\xbf\xbd!");
  EXPECT_TRUE(KestoUtil::IsLatinString("Volley 1.0!"));
  // An accented letter already makes the answer false, so the test is for ASCII rather than for
  // the Latin script.
  EXPECT_FALSE(KestoUtil::IsLatinString("caf\xc3\xa9"));
}

TEST(KestoUtil, BetweenIntHonoursEachEnd) {
  struct Case {
    int target, min, max;
    bool includeMin, includeMax, expected;
  };
  // Each end is tried with its flag on and off while the other flag has the opposite value or is
  // on too. 7 passes with both flags off, and 4 and 11 fail with both on, so the flags matter only
  // at the ends.
  const std::vector<Case> cases = {
      {5, 5, 10, false, true, false}, {10, 5, 10, true, true, true},
      {5, 5, 10, true, false, true},  {10, 5, 10, true, false, false},
      {7, 5, 10, false, false, true}, {4, 5, 10, true, true, false},
      {11, 5, 10, true, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KestoUtil::BetweenInt(c.target, c.min, c.max, c.includeMin, c.includeMax), c.expected)
        << c.target << " in " << c.min << ".." << c.max;
}

TEST(KestoUtil, ShufflesArePermutationsAndReachEveryOrder) {
  // The fixed seed makes every run draw the same sequence. Three items have 3! = 6 orders, and 200
  // even shuffles would miss one with negligible probability.
  std::mt19937_64 rng(42);
  std::set<std::vector<int>> listOrders;
  std::set<std::array<int, 3>> arrayOrders;
  for (int i = 0; i < 200; ++i) {
    std::vector<int> list = {1, 2, 3};
    KestoUtil::Shuffle(list, rng);
    listOrders.insert(list);
    std::array<int, 3> array = {1, 2, 3};
    KestoUtil::Shuffle(array, rng);
    arrayOrders.insert(array);
  }
  EXPECT_EQ(listOrders.size(), 6u);
  EXPECT_EQ(arrayOrders.size(), 6u);
  std::vector<int> big(100);
  for (int i = 0; i < 100; ++i) big[i] = i;
  // Without a generator passed in, the order cannot be predicted, so only the contents are
  // checked: sorted again, they must be 0 to 99 with nothing lost or doubled.
  KestoUtil::Shuffle(big);
  std::vector<int> sorted = big;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 100; ++i) EXPECT_EQ(sorted[i], i);
  // Nothing can be swapped in an empty or one-element container, and the call must cope with both.
  std::vector<int> empty;
  KestoUtil::Shuffle(empty);
  std::array<int, 1> one = {7};
  KestoUtil::Shuffle(one);
  EXPECT_EQ(one[0], 7);
}

TEST(KestoUtil, FileHelpersAndPictureAddress) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "volley_kesto_util";
  // Leftovers of an interrupted run would otherwise upset the checks below.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "sub");
  // The temporary stream is closed at the end of this statement, so all five bytes are on disk
  // before the size is read.
  std::ofstream(dir / "sub" / "a.txt") << "12345";
  EXPECT_EQ(KestoUtil::GetFileSize((dir / "sub" / "a.txt").string()), 5u);
  // A missing path and a directory both report 0, the same as an empty file would.
  EXPECT_EQ(KestoUtil::GetFileSize((dir / "none").string()), 0u);
  EXPECT_EQ(KestoUtil::GetFileSize(dir.string()), 0u);
  KestoUtil::RemoveFile((dir / "none").string());
  KestoUtil::RemoveFile((dir / "sub").string());  // a directory is not a file
  EXPECT_TRUE(std::filesystem::exists(dir / "sub"));
  KestoUtil::RemoveFile((dir / "sub" / "a.txt").string());
  EXPECT_FALSE(std::filesystem::exists(dir / "sub" / "a.txt"));
  // The directory still holds "sub", so the removal has to be recursive. Repeating it on the
  // missing directory must do no harm.
  KestoUtil::RemoveDirecotry(dir.string());
  EXPECT_FALSE(std::filesystem::exists(dir));
  KestoUtil::RemoveDirecotry(dir.string());

  EXPECT_EQ(KestoUtil::GetProfilePictureURL("1234", PictureType::Large),
            "https://graph.facebook.com/1234/picture?type=Large");
  // This id is 2^53 + 1, which a double cannot hold, so it survives only if it is formatted as an
  // integer.
  EXPECT_EQ(KestoUtil::GetProfilePictureURL(std::int64_t{9007199254740993}, PictureType::Square),
            "https://graph.facebook.com/9007199254740993/picture?type=Square");
}

}  // namespace
}  // namespace util
