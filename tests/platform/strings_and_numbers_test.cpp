#include <QString>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/cp932.h"
#include "platform/cstring.h"
#include "platform/numfmt.h"
#include "platform/wintypes.h"

namespace {

const char kMincho[] = "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9";  // "ＭＳ 明朝"

TEST(Cp932, RoundTripOfFaceName) {
  std::string bytes = cp932::FromUtf8("ＭＳ 明朝");
  EXPECT_EQ(bytes, std::string(kMincho));
  EXPECT_EQ(cp932::ToUtf8(bytes), "ＭＳ 明朝");
  EXPECT_EQ(CString(kMincho).ToQString(), QString::fromUtf8("ＭＳ 明朝"));
}

// A text of bytes below 0x80 is shown without the converter: the converter must read each of
// them as that very character, backslash and tilde included, wherever it stands.
TEST(Cp932, BytesBelow0x80AreTheirOwnCharacters) {
  std::string ascii;
  for (int c = 1; c < 0x80; ++c) ascii.push_back(static_cast<char>(c));
  EXPECT_EQ(cp932::ToUtf8(ascii), ascii);
  EXPECT_EQ(cp932::ToUtf8(ascii + "\x82\xA0"), ascii + "あ");
  EXPECT_EQ(cp932::ToUtf8("\x82\xA0" + ascii), "あ" + ascii);
  EXPECT_EQ(CString(ascii.c_str()).ToQString(), QString::fromLatin1(ascii.c_str()));
  EXPECT_EQ(cp932::ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Cp932, UnencodableCharactersBecomeQuestionMarks) {
  EXPECT_EQ(cp932::FromUtf8("a€b😀c"), "a?b?c");
  // A lone lead byte at the end does not swallow anything or crash.
  EXPECT_EQ(cp932::ToUtf8("A\x82"), "A\xEF\xBF\xBD");
}

// What input methods type for a code-page-932 character, next to the form the code page decodes
// to: both are held, as the same bytes, and shown back as the decoded form.
TEST(Cp932, EitherSpellingOfADoubleByteCharacterIsHeld) {
  struct Pair {
    char32_t typed, shown;
    const char* bytes;
  };
  const Pair pairs[] = {
      {U'\u301C', U'\uFF5E', "\x81\x60"}, {U'\u2212', U'\uFF0D', "\x81\x7C"}, {U'\u2016', U'\u2225', "\x81\x61"},
      {U'\u00A2', U'\uFFE0', "\x81\x91"}, {U'\u00A3', U'\uFFE1', "\x81\x92"}, {U'\u00AC', U'\uFFE2', "\x81\xCA"},
      {U'\u2014', U'\u2015', "\x81\x5C"},
  };
  for (const Pair& p : pairs) {
    for (char32_t c : {p.typed, p.shown}) {
      SCOPED_TRACE(static_cast<unsigned>(c));
      EXPECT_TRUE(cp932::HasForm(c));
      const QString one = QString::fromUcs4(&c, 1);
      EXPECT_EQ(cp932::FromQString(one), p.bytes);
      EXPECT_EQ(cp932::ToQString(p.bytes), QString::fromUcs4(&p.shown, 1));
    }
  }
  // Characters without a form stay refused; one that would come back as another single-byte
  // character (YEN SIGN as the backslash) too. The question mark itself is held.
  for (char32_t c : {U'\uD55C', U'\U0001F600', U'\u20AC', U'\u00A5', U'\u00A6'}) EXPECT_FALSE(cp932::HasForm(c)) << static_cast<unsigned>(c);
  for (char32_t c : {U'?', U'A', U'\uFF71', U'\u5C71', U'\u2460'}) EXPECT_TRUE(cp932::HasForm(c)) << static_cast<unsigned>(c);
}

TEST(CStringOps, SubstringsClampLikeTheFramework) {
  CString s("Hello");
  EXPECT_EQ(s.Mid(1, 3), "ell");
  EXPECT_EQ(s.Mid(3), "lo");
  EXPECT_EQ(s.Mid(9), "");
  EXPECT_EQ(s.Mid(-2, 2), "He");
  EXPECT_EQ(s.Left(10), "Hello");
  EXPECT_EQ(s.Right(2), "lo");
  EXPECT_EQ(s.Right(-1), "");
}

TEST(CStringOps, SearchStepsOverDoubleByteCharacters) {
  // 0x95 0x5C is a two-byte character whose trail byte is '\\'.
  CString s("a\x95\x5C\\b");
  EXPECT_EQ(s.Find('\\'), 3);
  EXPECT_EQ(s.ReverseFind('\\'), 3);
  CString path("C:\\dir\\file.mrk");
  EXPECT_EQ(path.ReverseFind('\\'), 6);
  EXPECT_EQ(path.Find(".mrk"), 11);
  // A trail byte in the lower-case range is not upper-cased.
  CString m("\x82\x61x");
  m.MakeUpper();
  EXPECT_EQ(m, "\x82\x61X");
}

TEST(CStringOps, ReplaceTrimAndCompare) {
  CString s("  a,b,,c \t");
  s.Trim();
  EXPECT_EQ(s, "a,b,,c");
  EXPECT_EQ(s.Replace(",", ";"), 3);
  EXPECT_EQ(s, "a;b;;c");
  EXPECT_EQ(s.Replace(';', ' '), 3);
  EXPECT_EQ(CString("Abc").CompareNoCase("aBC"), 0);
  EXPECT_LT(CString("abc").Compare("abd"), 0);
  CString t("xxhixx");
  t.Trim("x");
  EXPECT_EQ(t, "hi");
  EXPECT_EQ(CString("a") + "b" + CString("c"), "abc");
}

TEST(CStringOps, FormatUsesPointWhateverTheLocale) {
  CString s;
  s.Format("PU%d,%d;", -12, 340);
  EXPECT_EQ(s, "PU-12,340;");
  s.Format(" %.3f", 1.5);
  EXPECT_EQ(s, " 1.500");
  s.Format("%7.3f,", -12.3456);
  EXPECT_EQ(s, "-12.346,");
}

// Checks the decimal-comma run really is one, so it cannot pass vacuously.
TEST(Numbers, DecimalCommaLocaleIsInForceWhenAsked) {
  if (!std::getenv("KORVANE_EXPECT_DECIMAL_COMMA")) GTEST_SKIP() << "normal run";
  ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "de_DE.UTF-8 missing: run scripts/setup.sh";
}

TEST(Numbers, FormatsAreByteExact) {
  EXPECT_EQ(numfmt::Format(" %.3f", 0.0), " 0.000");
  EXPECT_EQ(numfmt::Format("%7.3f", 0.0), "  0.000");
  EXPECT_EQ(numfmt::Format("%7.3f", 100.0), "100.000");
  EXPECT_EQ(numfmt::Format("%7.3f", -12.345), "-12.345");
  EXPECT_EQ(numfmt::Format("%7.3f", 1234.5), "1234.500");
  EXPECT_EQ(numfmt::Format(" %d", 42), " 42");
  EXPECT_EQ(numfmt::Format("%d,", -7), "-7,");
  EXPECT_EQ(numfmt::Format(" %.1f", 0.25), " 0.2");  // binary 0.25 ties to even as printf does
  EXPECT_EQ(numfmt::Format(" %.2f", 2.675), " 2.67");
  EXPECT_EQ(numfmt::Format("%05.1f|%-6.1f|%+.0f", 3.14159, 2.5, 3.0), "003.1|2.5   |+3");
  EXPECT_EQ(numfmt::Format("%g %e", 0.0001, 12345.678), "0.0001 1.234568e+04");
  EXPECT_EQ(numfmt::Format("%*.*f", 8, 2, 3.14159), "    3.14");
  EXPECT_EQ(numfmt::Format("%s=%c%%", "k", 'v'), "k=v%");
  EXPECT_EQ(numfmt::Format("%03d|%x|%ld", 5, 255, 123456789L), "005|ff|123456789");
}

TEST(Numbers, AtofKeepsThePrefixRule) {
  EXPECT_DOUBLE_EQ(numfmt::Atof("  12.5mm"), 12.5);
  EXPECT_DOUBLE_EQ(numfmt::Atof("-0.025"), -0.025);
  EXPECT_DOUBLE_EQ(numfmt::Atof("+3"), 3.0);
  EXPECT_DOUBLE_EQ(numfmt::Atof(".5"), 0.5);
  EXPECT_DOUBLE_EQ(numfmt::Atof("5."), 5.0);
  EXPECT_DOUBLE_EQ(numfmt::Atof("1e3x"), 1000.0);
  EXPECT_DOUBLE_EQ(numfmt::Atof("1e"), 1.0);
  EXPECT_DOUBLE_EQ(numfmt::Atof("1,5"), 1.0);  // a decimal comma is not a decimal mark in files
  EXPECT_DOUBLE_EQ(numfmt::Atof("abc"), 0.0);
  EXPECT_DOUBLE_EQ(numfmt::Atof(""), 0.0);
  EXPECT_DOUBLE_EQ(numfmt::Atof(nullptr), 0.0);
}

TEST(Numbers, AtofNeverYieldsNanInfinityOrHex) {
  EXPECT_DOUBLE_EQ(numfmt::Atof("nan"), 0.0);
  EXPECT_DOUBLE_EQ(numfmt::Atof("inf"), 0.0);
  EXPECT_DOUBLE_EQ(numfmt::Atof("-infinity"), 0.0);
  EXPECT_DOUBLE_EQ(numfmt::Atof("0x1p3"), 0.0);
  EXPECT_TRUE(std::isfinite(numfmt::Atof("1e999")));
  EXPECT_GT(numfmt::Atof("1e999"), 1e300);
  EXPECT_LT(numfmt::Atof("-1e999"), -1e300);
  EXPECT_DOUBLE_EQ(numfmt::Atof("1e-999"), 0.0);
}

TEST(Numbers, AtoiSaturates) {
  EXPECT_EQ(numfmt::Atoi(" -42abc"), -42);
  EXPECT_EQ(numfmt::Atoi("99999999999"), 2147483647);
  EXPECT_EQ(numfmt::Atoi("-99999999999"), -2147483647 - 1);
  EXPECT_EQ(numfmt::Atoi("x1"), 0);
}

TEST(Numbers, DoubleToIntTruncatesAndSaturates) {
  EXPECT_EQ(DoubleToInt(2.9), 2);
  EXPECT_EQ(DoubleToInt(-2.9), -2);
  EXPECT_EQ(DoubleToInt(1e20), 2147483647);
  EXPECT_EQ(DoubleToInt(-1e20), -2147483647 - 1);
  EXPECT_EQ(DoubleToInt(std::nan("")), 0);
}

TEST(Colours, RgbPacksAsBgr) {
  COLORREF c = RGB(0x12, 0x34, 0x56);
  EXPECT_EQ(c, 0x00563412u);
  EXPECT_EQ(GetRValue(c), 0x12);
  EXPECT_EQ(GetGValue(c), 0x34);
  EXPECT_EQ(GetBValue(c), 0x56);
}

}  // namespace
