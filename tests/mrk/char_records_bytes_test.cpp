#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/mrk_binary.h"
#include "files/mrk_text.h"
#include "model/objectlist.h"
#include "model/textobject.h"

namespace {

// Values the text format writes without rounding (three decimals). No -0: a read takes it as 0.
CTextCharRecord Adjusted(int k) {
  CTextCharRecord r;
  r.dSizeX = 0.125 * (k % 3);
  r.dSizeY = k % 4 ? -0.25 * (k % 4) : 0.0;
  r.dOffsetX = 0.5 * (k % 5);
  r.dOffsetY = k % 2 ? -0.375 : 0.0;
  r.dAngle = (k * 7) % 21 - 10.0;
  r.dFontWidthX = 0.125 * (k % 3);
  r.dFontWidthY = 0.25 * (k % 2);
  return r;
}

template <class Text>
void AdjustAll(Text* t) {
  for (size_t k = 0; k < t->m_vCharRecords.size(); ++k) t->m_vCharRecords[k] = Adjusted(static_cast<int>(k) + 1);
}

// Texts of both kinds with and without records: short ones with every character adjusted,
// untouched ones, one holding more records than characters (files may hold 1,024 records for a
// short text, the last ones adjusted too) and a long one adjusted in its first and last chunk.
void BuildTexts(CObjectList& list) {
  list.AddText1(nullptr, TRUE, TRUE)->SetText(CString("PLAIN-000001"));
  auto* straight = list.AddText1(nullptr, TRUE, TRUE);
  straight->SetText(CString("TEXT-0000012"));
  AdjustAll(straight);
  list.AddText2(nullptr, TRUE, TRUE)->SetText(CString("ARC-00000001"));
  auto* arc = list.AddText2(nullptr, TRUE, TRUE);
  arc->SetText(CString("ARC-00000012"));
  AdjustAll(arc);
  auto* padded = list.AddText2(nullptr, TRUE, TRUE);
  padded->SetText(CString("ARC-00001024"));
  padded->m_vCharRecords.resize(CTextCharRecords::kChunk);
  padded->m_vCharRecords[3] = Adjusted(3);
  padded->m_vCharRecords[CTextCharRecords::kChunk - 1] = Adjusted(9);
  auto* longText = list.AddText1(nullptr, TRUE, TRUE);
  longText->SetText(CString(std::string(2 * CTextCharRecords::kChunk + 300, 'L').c_str()));
  longText->m_vCharRecords[1] = Adjusted(1);
  longText->m_vCharRecords[2 * CTextCharRecords::kChunk + 299] = Adjusted(2);
}

const CTextCharRecords& RecordsOf(const CObjectList& list, int i) {
  const CDrawObject* o = list.GetObject(i);
  if (o->m_nType == TYPE_TEXT1) return static_cast<const CText1Object*>(o)->m_vCharRecords;
  return static_cast<const CText2Object*>(o)->m_vCharRecords;
}

// Each read text holds its records and costs no more than twice their number (those not adjusted
// cost nothing).
void ExpectSameRecordsHeldTightly(const CObjectList& source, const CObjectList& read) {
  ASSERT_EQ(read.GetCount(), source.GetCount());
  for (int i = 1; i < source.GetCount(); ++i) {
    const CTextCharRecords& want = RecordsOf(source, i);
    const CTextCharRecords& got = RecordsOf(read, i);
    EXPECT_TRUE(got.ToVector() == want.ToVector()) << "object " << i;
    EXPECT_LE(got.HeldRecords(), 2 * got.size()) << "object " << i;
    if (want.KnownZero()) {
      EXPECT_EQ(got.HeldRecords(), 0u) << "object " << i;
    }
  }
}

}  // namespace

// The binary format: what is read is written again to the same bytes, records past the text's
// characters included, and each read text costs what its records hold.
TEST(CharRecordBytes, BinaryFilesOfTextsWithAndWithoutRecordsSaveAsTheyWereRead) {
  CObjectList source;
  source.Initialize();
  BuildTexts(source);
  const std::vector<BYTE> bytes = CMrkBinaryFile::Serialize(source);

  CObjectList read;
  read.Initialize();
  CMrkDesign design;
  ASSERT_TRUE(CMrkBinaryFile::ParseBytes(bytes, read, design));
  design.Commit(read);
  ExpectSameRecordsHeldTightly(source, read);
  EXPECT_EQ(RecordsOf(read, 5).size(), CTextCharRecords::kChunk);
  EXPECT_EQ(CMrkBinaryFile::Serialize(read), bytes);
}

// The text format keeps one record per character: a second write of what was read gives the
// same bytes.
TEST(CharRecordBytes, TextFilesOfTextsWithAndWithoutRecordsSaveAsTheyWereRead) {
  CObjectList source;
  source.Initialize();
  BuildTexts(source);
  CMrkTextFile writer(CMrkTextFile::modeWrite);
  writer.FormatList(source);
  const std::vector<BYTE> bytes = writer.GetBytes();

  CMrkTextFile reader(CMrkTextFile::modeRead);
  reader.LoadBytes(bytes);
  CObjectList read;
  read.Initialize();
  CMrkDesign design;
  reader.ParseDesign(read, TRUE, design);
  design.Commit(read);
  ASSERT_EQ(read.GetCount(), source.GetCount());
  for (int i = 1; i < read.GetCount(); ++i) {
    const CTextCharRecords& got = RecordsOf(read, i);
    EXPECT_LE(got.HeldRecords(), 2 * got.size()) << "object " << i;
    // The text format keeps the records of the characters only.
    const std::vector<CTextCharRecord> want = RecordsOf(source, i).ToVector();
    EXPECT_TRUE(got.ToVector() == std::vector<CTextCharRecord>(want.begin(), want.begin() + got.size()))
        << "object " << i;
  }
  EXPECT_EQ(RecordsOf(read, 4)[11], Adjusted(12));
  EXPECT_EQ(RecordsOf(read, 5).size(), 12u);

  CMrkTextFile again(CMrkTextFile::modeWrite);
  again.FormatList(read);
  EXPECT_EQ(again.GetBytes(), bytes);
}
