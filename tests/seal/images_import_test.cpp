// Seal masks, the conversion of seal texts into images through the real canvas view, and the
// import of a seal-design program's data folder.
#include <filesystem>
#include <fstream>

#include "imaging/monobmp.h"
#include "model/bmpobject.h"
#include "model/drawingobject.h"
#include "model/object_ranges.h"
#include "model/textobject.h"
#include "seal/seal_parts.h"
#include "seal/seal_property.h"
#include "seal_fixture.h"

namespace {

// Each toggle flips the flag and the saved switch together, and each sends one HINT_REDRAW_ALL.
TEST_F(SealTest, MaskSwitchesColourAndOrder) {
  doc->ToggleSealMask();
  EXPECT_EQ(doc->m_bMaskFlag, 1);
  EXPECT_EQ(doc->m_Settings.Mask.Use, 1);  // the saved switch is the same value
  doc->ToggleSealMask();
  EXPECT_EQ(doc->m_Settings.Mask.Use, 0);
  EXPECT_EQ(form.hints, (std::vector<int>{HINT_REDRAW_ALL, HINT_REDRAW_ALL}));

  doc->m_Settings.Mask.Color = 0x123456;
  // A cancelled colour choice keeps the old colour; an accepted one stores it.
  prompter.ExpectColour(false);
  doc->ChooseMaskColor();
  EXPECT_EQ(doc->m_Settings.Mask.Color, 0x123456);
  prompter.ExpectColour(true, RGB(255, 0, 0));
  doc->ChooseMaskColor();
  EXPECT_EQ(doc->m_Settings.Mask.Color, static_cast<int>(RGB(255, 0, 0)));
  doc->SetMaskOrder(1);
  EXPECT_EQ(doc->m_Settings.Mask.Order, 1);
  form.hints.clear();
  // The inner mask flag changes without any redraw hint.
  doc->SetMaskFlag(1, 1);
  EXPECT_EQ(doc->m_bInnerMaskFlag, 1);
  EXPECT_TRUE(form.hints.empty());
  prompter.VerifyAllUsed();
  // A new seal starts unmasked.
  BuildPersonal(0, 18, 18, 0, {U("山")});
  EXPECT_EQ(doc->m_bInnerMaskFlag, 0);
}

// Counts zero bits as ink. Row y starts kHeaderSize + y * stride bytes in, and pixel x is bit 7 -
// x % 8 of byte x / 8. Row order does not matter for a count.
long InkCount(const CBmpObject* bmp) {
  const int w = MonoBmpFile::Width(bmp->GetImage());
  const int h = MonoBmpFile::Height(bmp->GetImage());
  const int stride = static_cast<int>(MonoBmpFile::Stride(w));
  long ink = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (!((bmp->GetImage()[MonoBmpFile::kHeaderSize + y * stride + x / 8] >> (7 - x % 8)) & 1)) ++ink;
  return ink;
}

TEST_F(SealTest, PersonalInnerTextBecomesOneClippedImage) {
  // The resolution is set away from the image scale. This test and the corporate one show 40 image
  // pixels per millimetre: 20 mm gives 800 and 16 mm gives 640.
  doc->m_Settings.DrawingArea.DPM = 20;  // the clip is in image pixels whatever the resolution
  BuildPersonal(2, 20, 16, 0, {U("山田")}, 2.0);
  // The text objects are replaced by one image. That image becomes the current object, and the
  // last action records the conversion.
  doc->ConvertInnerTextToImage(0);
  EXPECT_TRUE(LivePart(SEAL_PART_INNER_TEXT, TYPE_TEXT1).empty());
  auto images = LivePart(SEAL_PART_INNER_TEXT, TYPE_BMP);
  ASSERT_EQ(images.size(), 1u);
  auto* bmp = static_cast<CBmpObject*>(images[0]);
  EXPECT_EQ(CString(bmp->GetName()), U("内文字 (画像 オブジェクト)"));
  EXPECT_EQ(bmp->m_nSealPart, 4);
  EXPECT_EQ(bmp->m_Clip.nShape, 5);
  EXPECT_DOUBLE_EQ(bmp->m_Clip.dWidth, 800);
  EXPECT_DOUBLE_EQ(bmp->m_Clip.dHeight, 640);
  EXPECT_DOUBLE_EQ(bmp->m_Clip.dRadius, 160);
  EXPECT_EQ(MonoBmpFile::Width(bmp->GetImage()), 800);
  const long ink = InkCount(bmp);
  EXPECT_GT(ink, 1000);  // the characters are there
  EXPECT_EQ(doc->m_nCurrentKind, TYPE_DRAWING);
  EXPECT_EQ(doc->m_nCurrentIndex, 0);
  EXPECT_EQ(doc->m_nLastAction, HINT_SEAL_TEXT_TO_IMAGE);
  // Again with no text left: the (possibly retouched) image stays.
  const int count = List().GetCount();
  doc->ConvertInnerTextToImage(0);
  EXPECT_EQ(List().GetCount(), count);
  EXPECT_FALSE(bmp->m_bDeleted);
}

TEST_F(SealTest, CorporateConversionsClipToTheInnerFrame) {
  // The inner image is clipped to shape 1 at the inner frame's width, 18 mm or 720 pixels. The
  // ring text becomes a single image of its own.
  BuildCorporate(U("株式会社山田商事"), U("代表 印"));
  doc->ConvertInnerTextToImage(1);
  auto inner = LivePart(SEAL_PART_INNER_TEXT, TYPE_BMP);
  ASSERT_EQ(inner.size(), 1u);
  EXPECT_EQ(static_cast<CBmpObject*>(inner[0])->m_Clip.nShape, 1);
  EXPECT_DOUBLE_EQ(static_cast<CBmpObject*>(inner[0])->m_Clip.dWidth, 18 * 40);
  doc->ConvertRingTextToImage();
  auto ring = LivePart(SEAL_PART_RING_TEXT);
  ASSERT_EQ(ring.size(), 1u);
  EXPECT_EQ(ring[0]->m_nType, TYPE_BMP);
  EXPECT_EQ(CString(ring[0]->GetName()), U("廻文字 (画像 オブジェクト)"));
  EXPECT_GT(InkCount(static_cast<CBmpObject*>(ring[0])), 1000);
  const int count = List().GetCount();
  doc->ConvertRingTextToImage();  // nothing left to convert
  EXPECT_EQ(List().GetCount(), count);
  EXPECT_FALSE(ring[0]->m_bDeleted);
}

// A personal seal built without an inner frame: the inner-frame conversion adds nothing, and the
// clip asked for keeps its 7.
TEST_F(SealTest, InnerFrameClipWithoutAFrameChangesNothing) {
  BuildPersonal(0, 18, 18, 0, {U("山")});
  const int count = List().GetCount();
  doc->ConvertInnerTextToImage(1);
  EXPECT_EQ(List().GetCount(), count);
  ImageClipShape clip;
  clip.nShape = 7;
  doc->SetInnerImageClip(1, &clip);
  EXPECT_EQ(clip.nShape, 7);
}

// ---------------------------------------------------------------------------------------------
// Import

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(SealProperties, KeysCommentsUnitsAndCase) {
  // Keys match in any case, CRLF and LF both end lines, and a trailing unit is ignored.
  auto p = ParseSealProperties(Bytes("Width: 24.0 [mm]\r\nheight:24\ntype: 2\nfstate: 1\nfsize: 0.8\n"));
  EXPECT_DOUBLE_EQ(p.width, 24);
  EXPECT_DOUBLE_EQ(p.height, 24);
  EXPECT_EQ(p.type, 2);
  EXPECT_EQ(p.fstate, 1);
  EXPECT_DOUBLE_EQ(p.fsize, 0.8);
  // The # line and the line without a colon are skipped. Nothing after the ## line is read, so the
  // later height is never seen.
  auto q = ParseSealProperties(Bytes("#width: 9\nWIDTH: 12\nnothing here\n##\nheight: 5\n"));
  EXPECT_DOUBLE_EQ(q.width, 12);
  EXPECT_FALSE(q.hasHeight);
  // A long line is cut at 1999 bytes, never inside a double-byte character.
  std::string longLine = "width: 7" + std::string(1990, ' ') + "\x88\x9f" + "height: 3\n";
  auto r = ParseSealProperties(Bytes(longLine));
  EXPECT_DOUBLE_EQ(r.width, 7);
  EXPECT_FALSE(r.hasHeight);
}

class SealImport : public SealTest {
 protected:
  // Writes property.txt and, unless scanName is empty, the scan image under that name. By default
  // the scan is a 96 by 96 monochrome BMP.
  std::string Folder(const std::string& property, const std::string& scanName = "scan.bmp",
                     std::vector<BYTE> image = MonoBmpFile::Create(96, 96)) {
    const std::string folder = dir.File("seal");
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/property.txt", std::ios::binary) << property;
    if (!scanName.empty())
      std::ofstream(folder + "/" + scanName, std::ios::binary)
          .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    return folder;
  }
  // The area of the list's drawing object, where an import stores the seal size and frame.
  const CDrawingAreaObject& Area() { return *List().GetDrawingObject()->m_pArea; }
};

TEST_F(SealImport, RoundSealBecomesAreaAndImage) {
  // Type 2 with frame state 1 gives outline style 1. The frame size goes to the settings, and one
  // 24 by 24 image becomes the current object.
  prompter.ExpectFolder(CString(Folder("Width: 24.0 [mm]\nheight:24\ntype: 2\nfstate: 1\nfsize: 0.8\n")));
  doc->ImportSealFolder();
  EXPECT_EQ(Area().m_nOutlineStyle, 1);
  EXPECT_DOUBLE_EQ(Area().m_dWidth, 24);
  EXPECT_DOUBLE_EQ(doc->m_Settings.DrawingArea.FrameSize, 0.8);
  auto live = Live();
  ASSERT_EQ(live.size(), 1u);
  ASSERT_EQ(live[0]->m_nType, TYPE_BMP);
  EXPECT_DOUBLE_EQ(static_cast<CBmpObject*>(live[0])->m_dWidth, 24);
  EXPECT_DOUBLE_EQ(static_cast<CBmpObject*>(live[0])->m_dHeight, 24);
  EXPECT_EQ(doc->m_nCurrentKind, TYPE_BMP);
  EXPECT_EQ(doc->m_pCurrentObject, live[0]);
  EXPECT_EQ(doc->m_nSealMode, 0);
  prompter.VerifyAllUsed();
}

TEST_F(SealImport, RoundedFrameUsesTheRoundedShapeAndUpperCaseNames) {
  // Type 0 with frame state 2 gives outline style 5. The upper-case scan name is still found.
  const std::string folder = Folder("width:20\nheight:10\ntype:0\nfstate:2\nfsize:1.5\n", "SCAN.BMP");
  prompter.ExpectFolder(CString(folder));
  doc->ImportSealFolder();
  EXPECT_EQ(Area().m_nOutlineStyle, 5);
  EXPECT_DOUBLE_EQ(Area().m_dFrameWidth, 1.5);
  EXPECT_DOUBLE_EQ(Area().m_dCornerRadius, 3);
  EXPECT_EQ(Live().size(), 1u);
}

TEST_F(SealImport, RefusalsChangeNothing) {
  // A line added before the refusals, so each refusal can be checked to leave two objects and the
  // area's width at 40.
  auto* line = List().AddLine(nullptr, TRUE, TRUE);
  (void)line;
  // No scan.bmp; then no width; then a colour image.
  prompter.ExpectFolder(CString(Folder("width:20\nheight:20\n", "")))
      .ExpectMessage(IDOK, U("適切な印鑑作成ソフトフォルダではありません").str().c_str());
  doc->ImportSealFolder();
  std::filesystem::remove_all(dir.File("seal"));
  // Each import logs its folder prompt and then its message, so the messages sit at odd log
  // indexes and the final cancelled prompt at 8.
  prompter.ExpectFolder(CString(Folder("height:20\nwidth: abc\n"))).ExpectMessage(IDOK);
  doc->ImportSealFolder();
  std::filesystem::remove_all(dir.File("seal"));
  // The bytes are the colour image named in the comment above, refused like the other failures.
  std::vector<BYTE> colour(54 + 4, 0);
  colour[0] = 'B';
  colour[1] = 'M';
  colour[2] = 58;
  colour[10] = 54;
  colour[14] = 40;
  colour[18] = 1;
  colour[22] = 1;
  colour[26] = 1;
  colour[28] = 24;
  prompter.ExpectFolder(CString(Folder("width:20\nheight:20\n", "scan.bmp", colour))).ExpectMessage(IDOK);
  doc->ImportSealFolder();
  std::filesystem::remove_all(dir.File("seal"));
  const std::vector<BYTE> garbage(100, 'x');
  prompter.ExpectFolder(CString(Folder("width:20\nheight:20\n", "scan.bmp", garbage))).ExpectMessage(IDOK);
  doc->ImportSealFolder();
  // An empty folder answer ends the import without any message.
  prompter.ExpectFolder("");  // cancelled: no message
  doc->ImportSealFolder();
  EXPECT_EQ(List().GetCount(), 2);
  EXPECT_DOUBLE_EQ(Area().m_dWidth, 40);
  prompter.VerifyAllUsed();
  ASSERT_GE(prompter.Log().size(), 8u);
  EXPECT_NE(prompter.Log()[5].text.ToUtf8().find("モノクロ"), std::string::npos);
  EXPECT_NE(prompter.Log()[7].text.ToUtf8().find("BMPファイルを読み取れません"), std::string::npos);
  // Every refusal names the file it refused.
  const std::string seal = dir.File("seal");
  // Only the refusal at index 3 is about the property file; the others name the scan.
  for (size_t k : {1u, 3u, 5u, 7u}) {
    const std::string told = prompter.Log()[k].text.ToUtf8();
    EXPECT_NE(told.find(seal + (k == 3 ? "/property.txt" : "/scan.bmp")), std::string::npos) << told;
  }
  EXPECT_EQ(prompter.Log()[0].text, U("印鑑作成ソフトのデータフォルダを指定してください"));
  EXPECT_EQ(prompter.Log()[1].flags & MB_TYPEMASK, static_cast<UINT>(MB_OK));
}

// A frame of no width, or one that meets itself across the seal, would engrave nothing or the
// whole seal area solid.
TEST_F(SealImport, AFrameWidthThatIsNotABandInsideTheSealIsRefused) {
  List().AddLine(nullptr, TRUE, TRUE);
  // Cleared so each refusal can be checked to leave the modified flag untouched.
  g_bModified = 0;
  const CString message = U("適切な印鑑作成ソフトフォルダではありません");
  // The message names the file and the width as the file writes it.
  const std::pair<const char*, const char*> refused[] = {
      {"width:20\nheight:10\ntype:0\nfstate:1\nfsize:1e300\n", "\"1e300\""},
      {"width:20\nheight:10\ntype:0\nfstate:2\nfsize:5\n", "\"5\""},
      {"width:24\nheight:24\ntype:2\nfstate:1\nfsize:0\n", "\"0\""},
      {"width:24\nheight:24\ntype:3\nfstate:1\nfsize:-2 [mm]\n", "\"-2\""},
      {"width:24\nheight:24\ntype:3\nfstate:1\nfsize:NaN\n", "\"NaN\""},
      {"width:20\nheight:10\ntype:0\nfstate:1\n", "(なし)"}};
  // Each case must leave the list, the line and the area as they were.
  for (const auto& [property, value] : refused) {
    SCOPED_TRACE(property);
    prompter.ExpectFolder(CString(Folder(property))).ExpectMessage(IDOK, message.str().c_str());
    doc->ImportSealFolder();
    const std::string told = prompter.Log().back().text.ToUtf8();
    EXPECT_NE(told.find(dir.File("seal") + "/property.txt"), std::string::npos) << told;
    // The width is quoted as the file wrote it, or shown as absent when the key is missing.
    EXPECT_NE(told.find(std::string("(fsize) ") + value + " mm"), std::string::npos) << told;
    std::filesystem::remove_all(dir.File("seal"));
    EXPECT_EQ(List().GetCount(), 2);
    EXPECT_EQ(List().GetObject(1)->m_nType, TYPE_LINE);
    EXPECT_DOUBLE_EQ(Area().m_dWidth, 40);
    EXPECT_EQ(g_bModified, 0);
  }
  // Without a frame the width is not used; a band just inside the seal is taken.
  prompter.ExpectFolder(CString(Folder("width:20\nheight:10\ntype:0\nfstate:0\nfsize:1e300\n")));
  doc->ImportSealFolder();
  EXPECT_DOUBLE_EQ(Area().m_dFrameWidth, 0);
  std::filesystem::remove_all(dir.File("seal"));
  g_bModified = 0;
  // For a seal 10 high, 5 meets itself across the seal but 4.9 is a band inside it, so 4.9 is
  // taken.
  prompter.ExpectFolder(CString(Folder("width:20\nheight:10\ntype:0\nfstate:1\nfsize:4.9\n")));
  doc->ImportSealFolder();
  EXPECT_DOUBLE_EQ(Area().m_dFrameWidth, 4.9);
  prompter.VerifyAllUsed();
}

// A size or frame width that no work area holds (a denormal, or a size past the table whatever
// page the settings name) is refused like any other, naming the file; the design stays.
TEST_F(SealImport, SizesAndFramesNoWorkAreaHoldsAreRefused) {
  List().AddLine(nullptr, TRUE, TRUE);
  g_bModified = 0;
  const CString message = U("適切な印鑑作成ソフトフォルダではありません");
  const char* refused[] = {"width:1e-320\nheight:10\n", "width:20\nheight:4.9e-324\n",
                           "width:20\nheight:10\ntype:0\nfstate:1\nfsize:1e-320\n",
                           "width:20\nheight:10\ntype:2\nfstate:1\nfsize:-1e-320\n", "width:10000.5\nheight:10\n"};
  // A page far past any machine's field.
  doc->m_Settings.System.DrawX = doc->m_Settings.System.DrawY = 2147483647;
  for (const char* property : refused) {
    SCOPED_TRACE(property);
    prompter.ExpectFolder(CString(Folder(property))).ExpectMessage(IDOK, message.str().c_str());
    doc->ImportSealFolder();
    prompter.VerifyAllUsed();
    std::filesystem::remove_all(dir.File("seal"));
    EXPECT_EQ(List().GetCount(), 2);
    EXPECT_DOUBLE_EQ(Area().m_dWidth, 40);
    EXPECT_EQ(g_bModified, 0);
  }
  // The ends of the table are taken, and the design lies within it.
  prompter.ExpectFolder(CString(Folder("width:10000\nheight:0.001\n")));
  doc->ImportSealFolder();
  prompter.VerifyAllUsed();
  EXPECT_DOUBLE_EQ(Area().m_dWidth, 10000);
  for (int i = 0; i < List().GetCount(); ++i) {
    CString what;
    EXPECT_TRUE(ObjectInRange(*List().GetObject(i), &what)) << i << " " << what.ToUtf8();
  }
}

}  // namespace
