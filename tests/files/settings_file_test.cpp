/*
 * Tests that the settings file is written and read back as expected: the exact bytes of the
 * defaults, a round trip of every key, conversion and bounding of odd values, notes on values that
 * are replaced, CP932 bytes, cuts to length, line breaks and whole-file replacement. Each test
 * creates a TempDir before it touches the settings; the first test checks that SettingsFilePath
 * then names korvane.dat inside it, so ReadSettings and WriteSettings with no path use that
 * folder. EveryKeyChanged supplies a value for each key that differs from its default. Written
 * serialises a set of values so that two sets can be compared as file text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "files/settings.h"
#include "platform/archive.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "settings_test_util.h"
#include "temp_dir.h"

namespace {

// Expected strings are built with FromUtf8, the same way WriteFile turns its text into file bytes,
// so values read back compare in the same encoding.
CString J(const char* utf8) { return CString::FromUtf8(utf8); }

// A value of every key different from its default.
CKorvaneSettings EveryKeyChanged() {
  // EveryKeyRoundTrips needs each value here to differ from the golden default; a new key without
  // a changed value here makes that test fail, and its key count of 175 changes.
  CKorvaneSettings s;
  CSettingsSystem& y = s.System;
  y.Reset = 1;
  y.FontName = J("ＭＳ ゴシック");
  y.FontSize = 31;
  y.MoveStep = 14;
  y.ZoomStep = 25;
  y.GridShow = 0;
  y.V2004String = 1;
  y.DrawX = 10000;
  y.DrawY = -8000;
  // Lengths and scales are stored in thousandths, so 1.001 is written as 1001 and tests the
  // rounding that LengthsSurviveTheTripThroughThousandths checks.
  y.ModeSpan = 1.001;
  y.FixField = 1;
  y.FieldMachine = 2;
  y.FieldOriginX = 1234;
  y.FieldOriginY = 5678;
  y.Placesbar = 0;
  y.PlacesbarHistory = 0;
  // A digit suffix makes each of the five folders distinct, so a value written under the wrong
  // index would be caught.
  for (int i = 0; i < 5; ++i) y.PlacesFolder[i] = J("/home/操作員/図面") + CString(static_cast<char>('0' + i));

  CSettingsDrawingData& d = s.DrawingData;
  d.Area = 250.5;
  d.GridSize = 0.5;
  d.ScaleX = 1.001;
  d.ScaleY = 0.999;
  d.ChangeXY = 1;
  d.ChangeX = 1;
  d.ChangeY = 1;
  d.HOME = 0;
  d.HomeX = -12.345;
  d.HomeY = 67.891;
  d.ScanAngle = -90;
  d.LayerIndex = 7;
  for (int i = 0; i < 8; ++i) d.Layer[i] = {2 + i, 200 + i, 20 + i, 1};

  CSettingsDrawingArea& a = s.DrawingArea;
  a.OffsetX = -3.5;
  a.OffsetY = 4.25;
  a.Width = 41.001;
  a.Height = 39.999;
  a.DPM = 20;
  a.Span = 0.05;
  a.OutlineIndex = 5;
  a.ScanStyleIndex = 1;
  a.ScanDirectionIndex = 1;
  a.OutStyleIndex = 1;
  a.FileIndex = 3;
  // FrameSize and RoundSize are written (1.5 as 1500) but not taken back on reading;
  // EveryKeyRoundTrips relies on that.
  a.FrameSize = 1.5;
  a.RoundSize = 2.5;

  CSettingsDrawingField& f = s.DrawingField;
  f.FieldX = 180.0;
  f.FieldY = 240.0;
  f.OffsetX = 1.0;
  f.OffsetY = -1.0;
  f.PlotIndex = 8;

  CSettingsInkan& k = s.Inkan;
  k.Shape = 2;
  k.Width = 15.0;
  k.Height = 16.5;
  k.Round = 1.5;
  k.Frame = 0.6;
  k.Dir = 6;
  k.Font = J("ＭＳ 明朝");
  for (int i = 0; i < 10; ++i) k.FontHist[i] = CString::FromUtf8("書体") + CString(static_cast<char>('a' + i));

  CSettingsInkan2& c = s.Inkan2;
  c.Width = 21.0;
  c.Height = 22.0;
  c.Uchiwaku = 0;
  c.Tenmaru = 0;
  c.KaibunSize = 25.0;
  c.SotoSize = 0.3;
  c.UchiSize = 0.25;
  c.UchiImage = 1;
  c.SameFont = 1;
  c.Dir = 0;
  for (int i = 0; i < 10; ++i) {
    c.SotoFont[i] = CString("Soto") + CString(static_cast<char>('0' + i));
    c.UchiFont[i] = CString("Uchi") + CString(static_cast<char>('0' + i));
  }
  c.UchiText = {J("代表取締役之印"), J("表示")};
  c.UchiImageFile = {J("/tmp/印影.bmp"), CString("/tmp/b.bmp"), CString("/tmp/c.bmp")};

  // Mask.Use is another value that is written but not read back.
  s.Mask.Use = 1;
  s.Mask.Color = 0x123456;
  s.Mask.Order = 1;

  CSettingsObjectProperty& o = s.ObjectProperty;
  for (int kind = 0; kind < 10; ++kind) o.Object[kind] = {kind % 3 == 0 ? 1 : 2, 1, 50 + kind};
  o.Text1.Italic = 1;
  o.Text1.FontSize = 40;
  o.Text1.CharSet = 0;
  o.Text1.Weight = 700;
  o.Text1.SetFontName("Arial");
  o.Text2.Italic = 1;
  o.Text2.FontSize = 41;
  o.Text2.CharSet = 1;
  o.Text2.Weight = 100;
  o.Text2.SetFontName(J("ＭＳ Ｐゴシック"));
  return s;
}

// What a write of the values gives: two sets of values compared through every key they write.
std::string Written(const CKorvaneSettings& s) {
  // A sibling path ending in ".cmp" is removed before and after the write, so the text compared
  // comes from this write only and the settings file itself is left as it was.
  std::string path = SettingsFilePath() + ".cmp";
  fileio::Remove(path);
  EXPECT_TRUE(WriteSettings(s, path));
  std::string text = TempDir::Read(path);
  fileio::Remove(path);
  return text;
}

// Writes korvane.dat into the test folder, which is where SettingsFilePath points once that folder
// exists.
std::string WriteFile(const TempDir& dir, const std::string& utf8Lines) {
  std::string bytes = CString::FromUtf8(utf8Lines).str();
  return dir.Write("korvane.dat", bytes);
}

TEST(SettingsFile, DefaultsAreWrittenExactlyAsTheGoldenFile) {
  TempDir dir;
  CKorvaneSettings s;
  // With no path given, WriteSettings writes to SettingsFilePath.
  ASSERT_TRUE(WriteSettings(s));
  EXPECT_EQ(SettingsFilePath(), dir.File("korvane.dat"));
  std::string golden = TempDir::Read(GoldenPath("defaults.dat"));
  ASSERT_FALSE(golden.empty()) << "golden file missing";
  EXPECT_EQ(TempDir::Read(SettingsFilePath()), golden);

  // Reading the golden file gives the defaults back, and writing them again changes nothing.
  CKorvaneSettings back = EveryKeyChanged();
  ReadSettings(back, GoldenPath("defaults.dat"));
  back.System.Reset = 0;  // the reset request is the program's, never read back
  // Reading the golden file over non-default values and writing it again must give the golden
  // bytes, so every key of that file is read.
  EXPECT_EQ(Written(back), golden);
}

TEST(SettingsFile, EveryKeyRoundTrips) {
  TempDir dir;
  CKorvaneSettings s = EveryKeyChanged();
  ASSERT_TRUE(WriteSettings(s));

  // Every key of the defaults file now holds another value.
  CProfileFile golden, written;
  ASSERT_TRUE(golden.Load(GoldenPath("defaults.dat")));
  ASSERT_TRUE(written.Load(SettingsFilePath()));
  int keys = 0;
  // Each key listed by GoldenKeys must be present in the written file and hold a value different
  // from the golden one.
  for (const auto& [section, key] : GoldenKeys()) {
    ASSERT_TRUE(written.HasKey(section.c_str(), key.c_str())) << section << " " << key;
    EXPECT_NE(written.GetString(section.c_str(), key.c_str(), ""),
              golden.GetString(section.c_str(), key.c_str(), ""))
        << section << " " << key;
    ++keys;
  }
  EXPECT_EQ(keys, 175);

  CKorvaneSettings back;
  ReadSettings(back);
  // Written, but not taken back at start.
  EXPECT_EQ(written.GetString("MASK", "Use", ""), "1");
  EXPECT_EQ(back.Mask.Use, 0);
  EXPECT_EQ(written.GetString("DRAWING_AREA", "FrameSize", ""), "1500");
  EXPECT_EQ(written.GetString("DRAWING_AREA", "RoundSize", ""), "2500");
  EXPECT_EQ(back.DrawingArea.FrameSize, 0.0);
  EXPECT_EQ(back.DrawingArea.RoundSize, 0.0);
  EXPECT_EQ(written.GetString("INKAN2", "UchiText_1", ""), J("表示"));
  EXPECT_EQ(written.GetString("INKAN2", "UchiImageFile_2", ""), "/tmp/c.bmp");

  // Apart from those, every value read back is the one written.
  back.System.Reset = 1;
  back.Mask.Use = 1;
  back.DrawingArea.FrameSize = 1.5;
  back.DrawingArea.RoundSize = 2.5;
  EXPECT_EQ(Written(back), TempDir::Read(SettingsFilePath()));
  EXPECT_EQ(back.Inkan2.UchiText, s.Inkan2.UchiText);
  EXPECT_STREQ(back.ObjectProperty.Text2.FontName, s.ObjectProperty.Text2.FontName);
}

TEST(SettingsFile, MissingKeysTakeTheirDefaults) {
  TempDir dir;
  WriteFile(dir, "[DRAWING_DATA]\r\nScaleX=1500\r\n");
  CKorvaneSettings s = EveryKeyChanged();
  // Reading starts from changed values and still ends at the defaults, so a key missing from the
  // file is reset, not kept: ScaleX=1500 gives 1.5, and ScaleY returns to 1.0.
  ReadSettings(s);
  EXPECT_DOUBLE_EQ(s.DrawingData.ScaleX, 1.5);
  CKorvaneSettings expected;
  expected.DrawingData.ScaleX = 1.5;
  // The reset request is never read back, so it is cleared to match the default-built expected
  // set.
  s.System.Reset = 0;
  EXPECT_EQ(Written(s), Written(expected));
  EXPECT_DOUBLE_EQ(s.DrawingData.ScaleY, 1.0);
  EXPECT_DOUBLE_EQ(s.DrawingData.Area, 100.0);
  EXPECT_DOUBLE_EQ(s.DrawingArea.Width, 40.0);
  EXPECT_DOUBLE_EQ(s.DrawingArea.Height, 40.0);
  EXPECT_DOUBLE_EQ(s.DrawingArea.Span, 0.025);
  EXPECT_STREQ(s.ObjectProperty.Text1.FontName, J("ＭＳ 明朝").c_str());

  // Without a file nothing is read: the values stay as they were.
  TempDir empty;
  // The newest TempDir holds no korvane.dat, so ReadSettings finds no file and leaves every value
  // as it was, Mask.Use included, unlike the missing-key case above.
  CKorvaneSettings kept = EveryKeyChanged();
  ReadSettings(kept);
  EXPECT_EQ(Written(kept), Written(EveryKeyChanged()));
  EXPECT_EQ(kept.Mask.Use, 1);
}

TEST(SettingsFile, FlagsAndNumbersConvertAsThePlatformReadsThem) {
  TempDir dir;
  WriteFile(dir,
            "[SYSTEM]\r\nGridShow=7\r\nPlacesbar=7\r\nPlacesbarHistory=1\r\nV2004String=-1\r\n"
            "FontSize=  42pt\r\nDrawX=abc\r\nFixField=0x1\r\n"
            "[DRAWING_DATA]\r\nHOME=0\r\nScaleY=1.5\r\nHomeX=-2500\r\n"
            "[DRAWING_AREA]\r\nFrameSize=5000\r\nRoundSize=7000\r\n"
            "[MASK]\r\nUse=1\r\nOrder=3\r\n");
  CKorvaneSettings s;
  ReadSettings(s);
  // GridShow=7 reads as 1 while Placesbar=7 reads as 0 and V2004String=-1 as 1. "  42pt" gives 42,
  // "abc" gives 0, and "0x1" gives 0. ScaleY=1.5 reads as 1 thousandth, which is 0.001.
  // HomeX=-2500 gives -2.5. Order=3 becomes 1.
  EXPECT_EQ(s.System.GridShow, 1);
  EXPECT_EQ(s.System.Placesbar, 0);
  EXPECT_EQ(s.System.PlacesbarHistory, 1);
  EXPECT_EQ(s.System.V2004String, 1);
  EXPECT_EQ(s.System.FontSize, 42);
  EXPECT_EQ(s.System.DrawX, 0);
  EXPECT_EQ(s.System.FixField, 0);
  EXPECT_EQ(s.DrawingData.HOME, 0);
  EXPECT_DOUBLE_EQ(s.DrawingData.ScaleY, 0.001);
  EXPECT_DOUBLE_EQ(s.DrawingData.HomeX, -2.5);
  EXPECT_EQ(s.DrawingArea.FrameSize, 0.0);
  EXPECT_EQ(s.DrawingArea.RoundSize, 0.0);
  EXPECT_EQ(s.Mask.Use, 0);
  EXPECT_EQ(s.Mask.Order, 1);

  // The home flag is read under any spelling but written as "Home".
  ASSERT_TRUE(WriteSettings(s));
  std::string text = TempDir::Read(SettingsFilePath());
  EXPECT_NE(text.find("\r\nHome=0\r\n"), std::string::npos);
  EXPECT_EQ(text.find("HOME="), std::string::npos);
  // The written text must open SYSTEM with GridShow then Placesbar in this order, as the golden
  // file does.
  EXPECT_NE(text.find("[SYSTEM]\r\nGridShow=1\r\nPlacesbar=0\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nReset=0\r\n"), std::string::npos);
}

TEST(SettingsFile, LengthsSurviveTheTripThroughThousandths) {
  // 0.0499 gives 49, not 50, so a fraction of a thousandth is dropped toward zero. The loop below
  // still requires every n/1000.0 from -200 to 200 to come back as n exactly.
  EXPECT_EQ(ToThousandths(1.001), 1001);
  EXPECT_EQ(ToThousandths(-1.001), -1001);
  EXPECT_EQ(ToThousandths(0.0499), 49);
  EXPECT_EQ(ToThousandths(-0.0499), -49);
  EXPECT_EQ(ToThousandths(0.0), 0);
  // NaN gives 0, and values beyond the int range saturate at its ends instead of overflowing.
  EXPECT_EQ(ToThousandths(std::nan("")), 0);
  EXPECT_EQ(ToThousandths(1e12), std::numeric_limits<int>::max());
  EXPECT_EQ(ToThousandths(-1e12), std::numeric_limits<int>::min());
  for (int n = -200000; n <= 200000; ++n) ASSERT_EQ(ToThousandths(n / 1000.0), n) << n;
  for (int n : {2147483647, -2147483647, 999999999, 123456789, -987654321})
    EXPECT_EQ(ToThousandths(n / 1000.0), n) << n;

  TempDir dir;
  CKorvaneSettings s;
  s.System.ModeSpan = 0.0499;
  s.DrawingData.HomeX = 1.001;
  ASSERT_TRUE(WriteSettings(s));
  CProfileFile f;
  ASSERT_TRUE(f.Load(SettingsFilePath()));
  // ModeSpan 0.0499 is stored as "49", the same conversion the checks above pin down.
  EXPECT_EQ(f.GetString("SYSTEM", "ModeSpan", ""), "49");
  EXPECT_EQ(f.GetString("DRAWING_DATA", "HomeX", ""), "1001");
}

TEST(SettingsFile, CountsAndIndicesAreBoundedOnReading) {
  TempDir dir;
  WriteFile(dir,
            "[SYSTEM]\r\nMoveStep=99\r\nZoomStep=-4\r\n"
            "[DRAWING_DATA]\r\nLayerIndex=8\r\n"
            "[DRAWING_AREA]\r\nDPM=0\r\nSpan=-25\r\n"
            "[INKAN2]\r\nUchiTextCount=2147483647\r\nUchiText_0=a\r\nUchiImageFileCount=-3\r\n");
  CKorvaneSettings s;
  ReadSettings(s);
  // Observed bounds on reading: MoveStep 0 to 14, ZoomStep 0 to 25, LayerIndex 0 to 7, DPM at
  // least 1, Span at least 0. UchiTextCount is capped at 1000 entries, with missing entries empty,
  // and a negative count gives an empty list.
  EXPECT_EQ(s.System.MoveStep, 14);
  EXPECT_EQ(s.System.ZoomStep, 0);
  EXPECT_EQ(s.DrawingData.LayerIndex, 7);
  EXPECT_EQ(s.DrawingArea.DPM, 1);
  EXPECT_EQ(s.DrawingArea.Span, 0.0);
  ASSERT_EQ(s.Inkan2.UchiText.size(), 1000u);
  EXPECT_EQ(s.Inkan2.UchiText[0], "a");
  EXPECT_EQ(s.Inkan2.UchiText[999], "");
  EXPECT_TRUE(s.Inkan2.UchiImageFile.empty());

  WriteFile(dir, "[SYSTEM]\r\nMoveStep=-1\r\nZoomStep=26\r\n[DRAWING_DATA]\r\nLayerIndex=-2\r\n"
                 "[DRAWING_AREA]\r\nDPM=-40\r\n");
  // The same settings object is read again. The second file has no UchiTextCount, so the list
  // returns to its empty default.
  ReadSettings(s);
  EXPECT_EQ(s.System.MoveStep, 0);
  EXPECT_EQ(s.System.ZoomStep, 25);
  EXPECT_EQ(s.DrawingData.LayerIndex, 0);
  EXPECT_EQ(s.DrawingArea.DPM, 1);
  EXPECT_TRUE(s.Inkan2.UchiText.empty());
}

// The work area's values at the ends the program itself reaches, written out: lengths to
// ±10,000 mm (the fixed-field offsets' reach), scales from 0.001 to 1000, the field the K3 wizard
// makes at 99999 units, a scan interval of 0, the codes the engines and the page keep. They read
// back unchanged and unnamed; one thousandth or one past them is named, with the value used.
TEST(SettingsFile, TheProgramsOwnEndsReadUnchangedAndWhatLiesPastIsNamed) {
  TempDir dir;
  WriteFile(dir,
            "[DRAWING_DATA]\r\nScaleX=1000000\r\nScaleY=1\r\nHomeX=10000000\r\nHomeY=-10000000\r\n"
            "ScanAngle=-360\r\nLayerIndex=7\r\nTIMES 0=100\r\nPOWER 0=1000\r\nSPEED 0=100\r\n"
            "[DRAWING_AREA]\r\nOffsetX=10000000\r\nWidth=10000000\r\nDPM=100\r\nSpan=0\r\nOutlineIndex=5\r\n"
            "OutStyleIndex=2\r\nFileIndex=7\r\n"
            "[DRAWING_FIELD]\r\nFieldX=2499975\r\nFieldY=25\r\nPlotIndex=8\r\n"
            "[OBJECT_PROPERTY]\r\nObject 0_3=0\r\nObject 1_3=10000000\r\n");
  CKorvaneSettings s;
  std::vector<CSettingsNote> notes;
  // With a notes vector, ReadSettings adds one note per value it replaces; the first file holds
  // only the program's own ends, so no note is expected.
  ReadSettings(s, SettingsFilePath(), &notes);
  EXPECT_TRUE(notes.empty()) << SettingsNotesText(notes).ToUtf8();
  EXPECT_EQ(s.DrawingData.ScaleX, 1000.0);
  EXPECT_EQ(s.DrawingData.ScaleY, 0.001);
  EXPECT_EQ(s.DrawingData.HomeX, 10000.0);
  EXPECT_EQ(s.DrawingData.HomeY, -10000.0);
  EXPECT_EQ(s.DrawingData.ScanAngle, -360);
  EXPECT_EQ(s.DrawingData.LayerIndex, 7);
  EXPECT_EQ(s.DrawingData.Layer[0].POWER, 1000);
  EXPECT_EQ(s.DrawingArea.OffsetX, 10000.0);
  EXPECT_EQ(s.DrawingArea.Width, 10000.0);
  EXPECT_EQ(s.DrawingArea.DPM, 100);
  EXPECT_EQ(s.DrawingArea.Span, 0.0);
  EXPECT_EQ(s.DrawingArea.OutlineIndex, 5);
  EXPECT_EQ(s.DrawingArea.OutStyleIndex, 2);
  EXPECT_EQ(s.DrawingArea.FileIndex, 7);
  // FieldX=2499975 thousandths is 2499.975 exactly, the reach the K3 wizard field needs.
  EXPECT_EQ(s.DrawingField.FieldX, 2499.975);
  EXPECT_EQ(s.DrawingField.FieldY, 0.025);
  EXPECT_EQ(s.DrawingField.PlotIndex, 8);
  EXPECT_EQ(s.ObjectProperty.Object[0].ScanInterval, 0);
  EXPECT_EQ(s.ObjectProperty.Object[1].ScanInterval, 10000000);

  WriteFile(dir,
            "[DRAWING_DATA]\r\nScaleX=1000001\r\nScaleY=0\r\nHomeX=10000001\r\nScanAngle=361\r\n"
            "LayerIndex=8\r\nSPEED 0=101\r\n"
            "[DRAWING_AREA]\r\nOffsetX=-10000001\r\nWidth=10000001\r\nDPM=101\r\nSpan=-1\r\n"
            "OutlineIndex=6\r\n"
            "[DRAWING_FIELD]\r\nFieldX=-1\r\nPlotIndex=9\r\n"
            "[OBJECT_PROPERTY]\r\nObject 0_3=-1\r\nObject 1_3=10000001\r\n");
  notes.clear();
  ReadSettings(s, SettingsFilePath(), &notes);
  std::vector<std::string> said;
  // Each note gives the key, the text read and the value used in file units. For example, "Width =
  // 10000001 -> 40000" is the 40 mm default, and "ScaleY = 0 -> 1000" is a scale of 1.0.
  for (const CSettingsNote& n : notes) said.push_back(n.key.str() + " = " + n.read.str() + " -> " + n.used.str());
  EXPECT_EQ(said, (std::vector<std::string>{
                      "ScaleX = 1000001 -> 1000", "ScaleY = 0 -> 1000", "HomeX = 10000001 -> 0",
                      "ScanAngle = 361 -> 0", "LayerIndex = 8 -> 7", "SPEED 0 = 101 -> 8",
                      "OffsetX = -10000001 -> 0", "Width = 10000001 -> 40000", "DPM = 101 -> 100", "Span = -1 -> 0",
                      "OutlineIndex = 6 -> 0", "FieldX = -1 -> 100000", "PlotIndex = 9 -> 0",
                      "Object 0_3 = -1 -> 25", "Object 1_3 = 10000001 -> 25"}));
}

TEST(SettingsFile, OtherKeysAndLongerListsSurviveAWrite) {
  TempDir dir;
  WriteFile(dir,
            "; kept by the installer\r\n"
            "[System]\r\nInstallDir=C:\\korvane\r\nfontsize=40\r\n\r\n"
            "[INKAN2]\r\nUchiTextCount=3\r\nUchiText_0=a\r\nUchiText_1=b\r\nUchiText_2=c\r\n\r\n"
            "[OTHER]\r\nx=1\r\n");
  CKorvaneSettings s;
  // Section and key names match without regard to case: "[System]" and "fontsize" are read as
  // SYSTEM and FontSize.
  ReadSettings(s);
  ASSERT_EQ(s.Inkan2.UchiText.size(), 3u);
  s.Inkan2.UchiText.resize(1);
  ASSERT_TRUE(WriteSettings(s));
  CProfileFile f;
  ASSERT_TRUE(f.Load(SettingsFilePath()));
  std::string text = f.Text();
  // rfind with position 0 tests for a prefix. The comment, the foreign InstallDir key and the
  // section keep their place, and fontsize is rewritten in place as FontSize.
  EXPECT_EQ(text.rfind("; kept by the installer\r\n[System]\r\nInstallDir=C:\\korvane\r\nFontSize=40\r\n", 0), 0u);
  EXPECT_EQ(f.GetString("OTHER", "x", ""), "1");
  EXPECT_EQ(f.GetString("INKAN2", "UchiTextCount", ""), "1");
  // Shrinking the list writes a count of 1 but leaves the old UchiText_2 key in the file.
  EXPECT_EQ(f.GetString("INKAN2", "UchiText_2", ""), "c");
  EXPECT_EQ(f.GetString("SYSTEM", "FontName", ""), "Arial");
}

TEST(SettingsFile, Cp932TextIsKeptByteForByte) {
  TempDir dir;
  // 表 and ソ end in 0x5C, the byte of a backslash.
  WriteFile(dir,
            "[SYSTEM]\r\nFontName=ＭＳ ゴシック\r\n"
            "[INKAN]\r\nFont=ＭＳ 明朝\r\nFontHist_3=表ソ\r\n"
            "[OBJECT_PROPERTY]\r\nText1 FontName=ＭＳ 明朝\r\nText2 FontName=ＭＳ Ｐゴシック\r\n");
  CKorvaneSettings s;
  ReadSettings(s);
  EXPECT_EQ(s.System.FontName, J("ＭＳ ゴシック"));
  EXPECT_EQ(s.Inkan.Font, J("ＭＳ 明朝"));
  EXPECT_EQ(s.Inkan.FontHist[3], J("表ソ"));
  EXPECT_EQ(s.Inkan.FontHist[2], "");
  EXPECT_EQ(s.ObjectProperty.Text1.GetFontName(), J("ＭＳ 明朝"));
  EXPECT_EQ(s.ObjectProperty.Text2.GetFontName(), J("ＭＳ Ｐゴシック"));
  ASSERT_TRUE(WriteSettings(s));
  std::string text = TempDir::Read(SettingsFilePath());
  EXPECT_NE(text.find(J("\r\nFontHist_3=表ソ\r\n").str()), std::string::npos);
  EXPECT_NE(text.find(J("\r\nText2 FontName=ＭＳ Ｐゴシック\r\n").str()), std::string::npos);
}

TEST(SettingsFile, LongValuesAreCutWithoutSplittingACharacter) {
  TempDir dir;
  std::string mei = J("明").str();
  std::string wide;
  // Each 明 is two bytes. PlacesFolder keeps at most 999 bytes, so wide is cut to 998 to avoid
  // splitting a character, while narrow, shifted by one byte, keeps 999. A font name keeps 99
  // bytes, so wide gives 98.
  for (int i = 0; i < 750; ++i) wide += mei;  // 1500 bytes
  std::string narrow = "a" + wide;             // 1501 bytes
  dir.Write("korvane.dat", "[SYSTEM]\r\nPlacesFolder0=" + wide + "\r\nPlacesFolder1=" + narrow +
                               "\r\n[OBJECT_PROPERTY]\r\nText1 FontName=" + wide + "\r\n");
  CKorvaneSettings s;
  ReadSettings(s);
  EXPECT_EQ(s.System.PlacesFolder[0].str(), wide.substr(0, 998));
  EXPECT_EQ(s.System.PlacesFolder[1].str(), narrow.substr(0, 999));
  EXPECT_EQ(std::string(s.ObjectProperty.Text1.FontName), wide.substr(0, 98));

  CSettingsTextFont t;
  t.SetFontName(CString(std::string(120, 'x')));
  EXPECT_EQ(std::string(t.FontName), std::string(99, 'x'));
  t.SetFontName("Arial");
  EXPECT_STREQ(t.FontName, "Arial");
}

TEST(SettingsFile, LineBreaksInValuesCannotBreakTheFile) {
  TempDir dir;
  CKorvaneSettings s;
  // Each CR and LF in a value becomes a space ("\r\n" becomes two spaces), so a value cannot start
  // a new line, key or section. MASK then still holds its own Color of "0".
  s.System.FontName = "Ari\r\nal";
  s.Inkan2.UchiText = {CString("one\ntwo=2\n[MASK]")};
  ASSERT_TRUE(WriteSettings(s));
  CKorvaneSettings back;
  ReadSettings(back);
  EXPECT_EQ(back.System.FontName, "Ari  al");
  ASSERT_EQ(back.Inkan2.UchiText.size(), 1u);
  EXPECT_EQ(back.Inkan2.UchiText[0], "one two=2 [MASK]");
  CProfileFile f;
  ASSERT_TRUE(f.Load(SettingsFilePath()));
  EXPECT_EQ(f.GetString("MASK", "Color", "x"), "0");
}

TEST(SettingsFile, AWriteReplacesTheFileWholeOrNotAtAll) {
  TempDir dir;
  CKorvaneSettings s;
  ASSERT_TRUE(WriteSettings(s));
  // A second name for the old file: rewriting in place would change what it shows.
  std::string old = TempDir::Read(SettingsFilePath());
  std::string link = dir.File("old.dat");
  // A hard link still showing the old bytes after the rewrite shows that the file is replaced by a
  // new one rather than rewritten in place.
  ASSERT_EQ(::link(SettingsFilePath().c_str(), link.c_str()), 0);
  s.System.FontSize = 99;
  ASSERT_TRUE(WriteSettings(s));
  EXPECT_EQ(TempDir::Read(link), old);
  EXPECT_NE(TempDir::Read(SettingsFilePath()).find("FontSize=99\r\n"), std::string::npos);
  for (const auto& name : {"korvane.dat", "old.dat"}) EXPECT_TRUE(fileio::Exists(dir.File(name)));

  // No folder to write into: reported, nothing left behind.
  paths::SetCompanionBase(dir.File("missing/korvane"));
  EXPECT_FALSE(WriteSettings(s));
  EXPECT_FALSE(fileio::Exists(dir.File("missing")));
}

}  // namespace
