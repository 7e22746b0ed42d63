#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "model/textobject.h"

namespace {

CTextCharRecord Marked(int v) {
  CTextCharRecord r;
  r.dSizeX = v;
  r.dOffsetY = -v;
  r.dFontWidthY = v * 0.5;
  return r;
}

void ExpectSame(const CTextCharRecords& got, const std::vector<CTextCharRecord>& want, int step) {
  ASSERT_EQ(got.size(), want.size()) << "step " << step;
  for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(got[i], want[i]) << "step " << step << " record " << i;
  EXPECT_EQ(got.ToVector(), want) << "step " << step;
}

}  // namespace

// Chunked records with shared chunks behave as a plain list: a seeded run of every change, on
// records and on copies taken along the way, is compared with a std::vector after each step. A
// change to one copy never shows in another, sizes crossing chunk ends keep later growth zeroed,
// and equality follows the contents whether or not chunks are shared. Lists of one generation
// hold the same records (the keys of kept layouts rely on it): every change renews the number,
// and a copy takes its list's.
TEST(CharRecords, ASeededRunOfChangesMatchesAPlainListAndCopiesStayApart) {
  constexpr size_t kChunk = CTextCharRecords::kChunk;
  std::mt19937 rng(45);
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n)(rng); };
  CTextCharRecords records;
  std::vector<CTextCharRecord> model;
  std::vector<std::pair<CTextCharRecords, std::vector<CTextCharRecord>>> copies;
  for (int step = 0; step < 400; ++step) {
    const int value = step + 1;
    const std::vector<CTextCharRecord> was = model;
    const std::uint64_t generation = records.Generation();
    switch (pick(8)) {
      case 0: {
        const size_t n = pick(3 * kChunk + 7);
        const CTextCharRecord r = pick(1) ? CTextCharRecord{} : Marked(value);
        records.assign(n, r);
        model.assign(n, r);
        break;
      }
      case 1: {
        const size_t n = pick(3 * kChunk + 7);
        records.resize(n);
        model.resize(n);
        break;
      }
      case 2:
        records.push_back(Marked(value));
        model.push_back(Marked(value));
        break;
      case 3:
        records.emplace_back();
        model.emplace_back();
        break;
      case 4:
        if (pick(9) == 0) {
          records.clear();
          model.clear();
        }
        break;
      case 5:
        copies.emplace_back(records, model);
        EXPECT_EQ(copies.back().first.Generation(), records.Generation()) << "step " << step;
        if (copies.size() > 6) copies.erase(copies.begin());
        break;
      case 6:
        // A change through a copy: the original, and every other copy, keep their records.
        if (!copies.empty()) {
          auto& [copy, copyModel] = copies[pick(copies.size() - 1)];
          if (!copyModel.empty()) {
            const size_t i = pick(copyModel.size() - 1);
            const std::uint64_t copyGeneration = copy.Generation();
            copy[i] = Marked(-value);
            copyModel[i] = Marked(-value);
            EXPECT_NE(copy.Generation(), copyGeneration) << "step " << step;
          }
        }
        break;
      default:
        for (int k = 0; k < 3 && !model.empty(); ++k) {
          const size_t i = pick(model.size() - 1);
          records[i].dAngle = value;
          model[i].dAngle = value;
        }
        break;
    }
    ExpectSame(records, model, step);
    if (model != was) {
      EXPECT_NE(records.Generation(), generation) << "step " << step;
    }
    for (const auto& [copy, copyModel] : copies) {
      ExpectSame(copy, copyModel, step);
      EXPECT_EQ(copy == records, copyModel == model) << "step " << step;
      if (copy.Generation() == records.Generation()) {
        EXPECT_EQ(copyModel, model) << "step " << step;
      }
      for (const auto& [other, otherModel] : copies) {
        if (other.Generation() == copy.Generation()) {
          EXPECT_EQ(otherModel, copyModel) << "step " << step;
        }
      }
    }
    if (HasFatalFailure()) return;
  }
}

// What the paint and the pages copy: a million-character text. The copy shares its records until
// one side changes a record, and then only the changed chunk is its own.
TEST(CharRecords, ACopiedLongTextSharesItsRecordsUntilOneOfThemChanges) {
  CText1Object source;
  source.SetDefaults();
  std::string text(1000000, 'A');
  ASSERT_EQ(source.SetText(CString(text.c_str())), 1000000);
  source.m_vCharRecords[123456].dSizeX = 2;

  CText1Object copy;
  copy.SetDefaults();
  copy.CopySettings(&source);
  EXPECT_TRUE(copy.m_vCharRecords == source.m_vCharRecords);
  EXPECT_TRUE(copy.m_vCharRecords.SharesChunkWith(source.m_vCharRecords));

  source.m_vCharRecords[999999].dAngle = 15;
  EXPECT_EQ(copy.GetCharRecord(999999), CTextCharRecord());
  EXPECT_EQ(copy.GetCharRecord(123456).dSizeX, 2);
  EXPECT_FALSE(copy.m_vCharRecords == source.m_vCharRecords);
  copy.m_vCharRecords[999999].dAngle = 15;
  EXPECT_TRUE(copy.m_vCharRecords == source.m_vCharRecords);

  // Retyping the text resets every record, in the object that was retyped only.
  copy.SetText(CString(std::string(999999, 'B').c_str()));
  EXPECT_EQ(copy.m_vCharRecords.size(), 999999u);
  EXPECT_EQ(copy.GetCharRecord(123456), CTextCharRecord());
  EXPECT_EQ(source.GetCharRecord(123456).dSizeX, 2);
}

// What the records cost: a short text with every character adjusted holds about its own length,
// not a whole chunk; its copies share that storage until one of them writes, and the write is
// seen by the writer only.
TEST(CharRecords, AShortAdjustedTextCostsItsLengthAndCopiesShareIt) {
  CText2Object source;
  source.SetDefaults();
  ASSERT_EQ(source.SetText(CString("ARC-00000012")), 12);
  EXPECT_EQ(source.m_vCharRecords.HeldRecords(), 0u);
  for (int k = 0; k < 12; ++k) source.m_vCharRecords[k] = Marked(k + 1);
  EXPECT_GE(source.m_vCharRecords.HeldRecords(), 12u);
  EXPECT_LE(source.m_vCharRecords.HeldRecords(), 16u);

  CText2Object copy;
  copy.SetDefaults();
  copy.CopySettings(&source);
  EXPECT_TRUE(copy.m_vCharRecords.SharesChunkWith(source.m_vCharRecords));
  copy.m_vCharRecords[11].dAngle = 30;
  EXPECT_FALSE(copy.m_vCharRecords.SharesChunkWith(source.m_vCharRecords));
  EXPECT_EQ(copy.m_vCharRecords.HeldRecords(), 12u);
  EXPECT_EQ(source.GetCharRecord(11), Marked(12));
  EXPECT_EQ(copy.GetCharRecord(11).dAngle, 30);
  EXPECT_EQ(copy.GetCharRecord(10), Marked(11));

  // A whole chunk filled with one record is shared by every full chunk; the rest costs its length.
  CTextCharRecords filled;
  filled.assign(3 * CTextCharRecords::kChunk + 5, Marked(7));
  EXPECT_EQ(filled.HeldRecords(), CTextCharRecords::kChunk + 5);
  EXPECT_EQ(filled[3 * CTextCharRecords::kChunk + 4], Marked(7));
}

// A list cut short while it shares its last chunk with a longer copy, and then grown again, reads
// zeros where the copy keeps its records, whether the copy still lives or not.
TEST(CharRecords, GrowingAfterACutReadsZerosPastTheCutWhateverTheChunkHolds) {
  for (bool dropCopy : {false, true}) {
    SCOPED_TRACE(dropCopy ? "copy dropped" : "copy kept");
    CTextCharRecords records;
    for (int k = 0; k < 20; ++k) records.push_back(Marked(k + 1));
    auto copy = std::make_unique<CTextCharRecords>(records);
    records.resize(5);
    if (dropCopy) copy.reset();
    records.resize(9);
    records.push_back(CTextCharRecord{});
    ASSERT_EQ(records.size(), 10u);
    for (size_t k = 0; k < 5; ++k) EXPECT_EQ(records[k], Marked(static_cast<int>(k) + 1));
    for (size_t k = 5; k < 10; ++k) EXPECT_EQ(records[k], CTextCharRecord()) << k;
    if (copy) {
      ASSERT_EQ(copy->size(), 20u);
      EXPECT_EQ((*copy)[19], Marked(20));
      EXPECT_EQ((*copy)[7], Marked(8));
    }
    CTextCharRecords same(std::vector<CTextCharRecord>(records.begin(), records.end()));
    EXPECT_TRUE(same == records);
  }
}

// Whatever a list that shares nothing goes through (filling, growing record by record, cuts and
// regrowth across chunk ends), it never holds more than twice the records it has.
TEST(CharRecords, AListThatSharesNothingHoldsAtMostTwiceItsRecords) {
  constexpr size_t kChunk = CTextCharRecords::kChunk;
  std::mt19937 rng(52);
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n)(rng); };
  CTextCharRecords records;
  std::vector<CTextCharRecord> model;
  for (int step = 0; step < 300; ++step) {
    const int value = step + 1;
    switch (pick(5)) {
      case 0: {
        const size_t n = pick(2 * kChunk + 9);
        records.assign(n, Marked(value));
        model.assign(n, Marked(value));
        break;
      }
      case 1: {
        const size_t n = pick(model.size() + 40);
        records.resize(n);
        model.resize(n);
        break;
      }
      case 2:
        for (size_t k = pick(30); k > 0; --k) {
          records.push_back(Marked(value));
          model.push_back(Marked(value));
        }
        break;
      default:
        for (int k = 0; k < 4 && !model.empty(); ++k) {
          const size_t i = pick(model.size() - 1);
          records[i].dOffsetX = value;
          model[i].dOffsetX = value;
        }
        break;
    }
    ExpectSame(records, model, step);
    ASSERT_LE(records.HeldRecords(), 2 * records.size()) << "step " << step;
  }
}
