// The range table against the program's own values, written out: every end the pages, the
// fixed-field page, the wizards and the engines reach is held; what lies just past is refused,
// named with the label its page shows and the value to as many digits as tell it apart.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/drawingobject.h"
#include "model/drawobject.h"
#include "model/object_ranges.h"
#include "model/textobject.h"

namespace {

template <class Kind>
std::string Named(Kind& o, const std::function<void(Kind&)>& set) {
  set(o);
  CString what;
  // An empty string means ObjectInRange accepted the object; otherwise the label and value it
  // wrote into what come back in UTF-8.
  return ObjectInRange(o, &what) ? std::string() : what.ToUtf8();
}

TEST(ObjectRanges, HoldTheProgramsOwnEndsAndNameWhatLiesPastAsThePagesShowIt) {
  CRectangleObject rect;
  InitNewObject(rect, TYPE_RECTANGLE);
  using R = CRectangleObject;
  EXPECT_EQ(Named<R>(rect, [](R& o) { o.m_dWidth = 10000.0; }), "");
  EXPECT_EQ(Named<R>(rect, [](R& o) { o.m_dWidth = 10000.001; }), "横幅 = 10000.001");
  // The comma operator runs both assignments in the lambda: the width is held again, and -10000.0
  // is checked as a held lower end.
  EXPECT_EQ(Named<R>(rect, [](R& o) { o.m_dWidth = 20.0, o.m_dPosX = -10000.0; }), "");
  EXPECT_EQ(Named<R>(rect, [](R& o) { o.m_dPosX = -10000.001; }), "オフセットX = -10000.001");
  EXPECT_EQ(Named<R>(rect, [](R& o) { o.m_dPosX = 0.0, o.m_dEdgeRadius = 10000.001; }), "エッジ半径 = 10000.001");
  EXPECT_EQ(Named<R>(rect, [](R& o) { o.m_dEdgeRadius = 0.0, o.m_dScanInterval = 0.0; }), "");
  EXPECT_EQ(Named<R>(rect, [](R& o) { o.m_dScanInterval = -0.001; }), "走査間隔(mm) = -0.001");
  // These values are expected to be held together: a scan interval of 0.025, 999 rows and layer 7.
  EXPECT_EQ(Named<R>(rect, [](R& o) { o.m_dScanInterval = 0.025, o.m_nRows = 999, o.m_nLayer = 7; }), "");
  EXPECT_EQ(Named<R>(rect, [](R& o) { o.m_nRows = 1000; }), "行数 = 1000");
  // Layer 8 and layer -1 are both refused.
  EXPECT_EQ(Named<R>(rect, [](R& o) { o.m_nRows = 1, o.m_nLayer = 8; }), "レイヤー = 8");
  EXPECT_EQ(Named<R>(rect, [](R& o) { o.m_nLayer = -1; }), "レイヤー = -1");

  CText1Object text;
  InitNewObject(text, TYPE_TEXT1);
  text.SetText(CString("AB"));
  using T = CText1Object;
  EXPECT_EQ(Named<T>(text, [](T& o) { o.m_dCharWidth = 10000.001; }), "サイズX = 10000.001");
  EXPECT_EQ(Named<T>(text, [](T& o) { o.m_dCharWidth = 10.0, o.m_dAngle = 3600.0; }), "");
  EXPECT_EQ(Named<T>(text, [](T& o) { o.m_dAngle = -3600.001; }), "角度 = -3600.001");
  // The record at index 1 is named as the second character, so the label counts characters from
  // one; SetText("AB") gave the text the two records this needs.
  EXPECT_EQ(Named<T>(text, [](T& o) {
              o.m_dAngle = 0.0;
              CTextCharRecord r;
              r.dFontWidthX = 10000.001;
              o.m_vCharRecords[1] = r;
            }),
            "2文字目 フォント幅X = 10000.001");

  CDrawingObject work;
  InitNewObject(work, TYPE_DRAWING);
  using W = CDrawingObject;
  // Every value here is expected to be held in one call, so a single refused field would show as a
  // non-empty name.
  EXPECT_EQ(Named<W>(work, [](W& o) {
              o.m_pSetting->m_dScaleX = 1000.0;
              o.m_pSetting->m_dScaleY = 0.001;
              o.m_pArea->m_dPosX = 10000.0;
              o.m_pArea->m_nResolution = 100;
              o.m_pArea->m_nOutlineStyle = 5;
              o.m_pArea->m_nOutputStyle = 2;
              o.m_pArea->m_nConversionStyle = 7;
              o.m_pField->m_dFieldX = 2499.975;
              o.m_pField->m_nPlotterPosition = 8;
            }),
            "");
  EXPECT_EQ(Named<W>(work, [](W& o) { o.m_pSetting->m_dScaleX = 1000.001; }), "スケールX = 1000.001");
  EXPECT_EQ(Named<W>(work, [](W& o) { o.m_pSetting->m_dScaleX = 1.0, o.m_pArea->m_dScanSpan = 10000.001; }),
            "走査間隔 = 10000.001");
  EXPECT_EQ(Named<W>(work, [](W& o) { o.m_pArea->m_dScanSpan = 0.025, o.m_pArea->m_nResolution = 0; }), "解像度 = 0");
  EXPECT_EQ(Named<W>(work, [](W& o) { o.m_pArea->m_nResolution = 40, o.m_pSetting->m_nCurrentLayer = 8; }),
            "レイヤー = 8");
}

}  // namespace
