// Designs of many objects of one kind spread over the whole 420 x 240 mm page, for the
// benchmarks that time the whole sheet through the real main frame. Every text is distinct;
// the kinds are the ones an operator's sheet is made of:
//   kStraight  straight texts in 16 faces, 0.3-8 mm high, at any angle, bold and italic mixed;
//   kVertical  vertical texts of two lines;
//   kArc       arc texts of 12 characters, each with its own character records (none zero);
//   kGrid      straight texts each with a grid of 4 x 5 copies;
//   kMixed     ten kinds in turn: six shapes, two straight texts, an arc text and a QR Code.
#pragma once

#include <algorithm>
#include <cstdio>

#include "model/drawobject.h"
#include "model/kinds.h"
#include "model/objectlist.h"
#include "model/textobject.h"
#include "platform/cstring.h"

namespace sheetdesign {

enum Kind { kStraight, kVertical, kArc, kGrid, kMixed, kKindCount };

inline const char* KindName(int kind) {
  static const char* const names[kKindCount] = {"straight", "vertical", "arc", "grid", "mixed"};
  return kind >= 0 && kind < kKindCount ? names[kind] : "?";
}

// `count` cells laid over the page in rows and columns of about square cells.
struct Spread {
  int columns;
  double stepX, stepY;
  explicit Spread(int count) {
    columns = 1;
    while (columns * columns * 240 < count * 420) ++columns;
    const int rows = (count + columns - 1) / columns;
    stepX = 400.0 / columns;
    stepY = 220.0 / rows;
  }
  double X(int i) const { return -200.0 + (i % columns + 0.5) * stepX; }
  double Y(int i) const { return 110.0 - (i / columns + 0.5) * stepY; }
  double Cell() const { return std::min(stepX, stepY); }
};

inline void Place(CDrawObject* o, double x, double y) {
  o->m_dPosX = x;
  o->m_dPosY = y;
  o->m_nOutputMode = 2;
}

// Installed with the program's fonts or commonly present; a face that is missing falls back as
// it would for the operator.
inline const char* Face(int i) {
  static const char* const faces[16] = {
      "IPAGothic",     "IPAMincho",   "IPAPGothic",      "IPAPMincho",      "Liberation Sans", "Liberation Serif",
      "Liberation Mono", "DejaVu Sans", "DejaVu Serif",  "DejaVu Sans Mono", "Nimbus Roman",    "Nimbus Sans",
      "Nimbus Mono PS", "URW Bookman", "URW Gothic",     "C059"};
  return faces[i % 16];
}

// A straight text of cell `i`: face, height 0.3-8 mm, angle, weight and slant all vary with i.
inline CText1Object* AddStraightText(CObjectList& list, int i, double x, double y, double cell) {
  auto* o = list.AddText1(nullptr, TRUE, TRUE);
  const double height = std::min(0.3 + (i * 37 % 78) * 0.1, cell * 0.45);
  o->m_dCharHeight = height;
  o->m_dCharWidth = height * 0.6;
  o->m_dCharGap = height * 0.1;
  o->m_dLineGap = height * 0.2;
  o->m_dWidth = height * 4.5;
  o->m_dHeight = height * 1.2;
  o->m_dAngle = (i * 47) % 360;
  o->m_nWeight = i % 3 == 0 ? 700 : 400;
  o->m_bItalic = i % 4 == 1;
  o->SetFaceName(Face(i));
  char text[32];
  std::snprintf(text, sizeof text, "T%05d", i);
  o->SetText(text);
  o->m_nRows = o->m_nColumns = 1;
  Place(o, x, y);
  return o;
}

inline CText1Object* AddVerticalText(CObjectList& list, int i, double x, double y, double cell) {
  auto* o = list.AddText1(nullptr, TRUE, TRUE);
  const double height = cell * 0.1;
  o->m_nWriteDirection = 1;
  o->m_dCharHeight = height;
  o->m_dCharWidth = height;
  o->m_dCharGap = height * 0.1;
  o->m_dLineGap = height * 0.2;
  o->m_dWidth = height * 2.4;
  o->m_dHeight = height * 6;
  o->SetFaceName(Face(i));
  char text[32];
  std::snprintf(text, sizeof text, "V%04d\r\nW%04d", i % 10000, i / 10000);
  o->SetText(text);
  o->m_nRows = o->m_nColumns = 1;
  Place(o, x, y);
  return o;
}

// Twelve characters on an arc, every character moved, turned and resized by its own record.
inline CText2Object* AddArcText(CObjectList& list, int i, double x, double y, double cell) {
  auto* o = list.AddText2(nullptr, TRUE, TRUE);
  const double radius = cell * 0.35;
  o->m_dRadiusX = o->m_dRadiusY = radius;
  o->m_dCharWidth = radius * 0.25;
  o->m_dCharHeight = radius * 0.35;
  o->SetFaceName(Face(i));
  char text[32];
  std::snprintf(text, sizeof text, "ARC-%08d", i);
  o->SetText(text);
  for (size_t k = 0; k < o->m_vCharRecords.size(); ++k) {
    CTextCharRecord& r = o->m_vCharRecords[k];
    r.dSizeX = radius * 0.01 * static_cast<double>((k + i) % 3);
    r.dSizeY = radius * 0.01 * static_cast<double>((k + i) % 4);
    r.dOffsetX = radius * 0.005 * static_cast<double>(k % 5);
    r.dOffsetY = radius * 0.005 * static_cast<double>(k % 2);
    r.dAngle = static_cast<double>((k * 7 + i) % 21) - 10.0;
  }
  o->m_nRows = o->m_nColumns = 1;
  Place(o, x, y);
  return o;
}

// A straight text with 4 rows and 5 columns of copies filling its cell.
inline CText1Object* AddGridText(CObjectList& list, int i, double x, double y, double cell) {
  auto* o = list.AddText1(nullptr, TRUE, TRUE);
  const double copyW = cell * 0.9 / 5, copyH = cell * 0.9 / 4;
  o->m_dWidth = copyW * 0.9;
  o->m_dHeight = copyH * 0.8;
  o->m_dCharHeight = copyH * 0.6;
  o->m_dCharWidth = copyW * 0.12;
  o->m_dCharGap = 0;
  o->SetFaceName(Face(i));
  char text[32];
  std::snprintf(text, sizeof text, "G%05d", i);
  o->SetText(text);
  o->m_nRows = 4;
  o->m_nColumns = 5;
  o->m_dRowGap = copyH * 0.2;
  o->m_dColumnGap = copyW * 0.1;
  Place(o, x, y);
  return o;
}

inline void AddMixedOne(CObjectList& list, int i, double x, double y, double cell) {
  const double size = cell * 0.8;
  switch (i % 10) {
    case 0: { auto* o = list.AddLine(nullptr, TRUE, TRUE); o->m_dWidth = size; o->m_dHeight = size * 0.1; o->m_dAngle = 30; Place(o, x, y); break; }
    case 1: { auto* o = list.AddRectangle(nullptr, TRUE, TRUE); o->m_dWidth = size; o->m_dHeight = size * 0.7; Place(o, x, y); break; }
    case 2: { auto* o = list.AddCircle(nullptr, TRUE, TRUE); o->m_dSizeX = o->m_dSizeY = size; Place(o, x, y); break; }
    case 3: { auto* o = list.AddTriangle(nullptr, TRUE, TRUE); o->m_dWidth = size; o->m_dHeight = size; Place(o, x, y); break; }
    case 4: { auto* o = list.AddRhombic(nullptr, TRUE, TRUE); o->m_dWidth = size; o->m_dHeight = size; Place(o, x, y); break; }
    case 5: { auto* o = list.AddPolygon(nullptr, TRUE, TRUE); o->m_dSize = size; o->m_nEdges = 6; Place(o, x, y); break; }
    case 6:
    case 7: AddStraightText(list, i, x, y, cell); break;
    case 8: AddArcText(list, i, x, y, cell); break;
    default: {
      auto* o = list.AddBarcode(nullptr, TRUE, TRUE);
      o->m_dSizeX = o->m_dSizeY = size;
      char text[32];
      std::snprintf(text, sizeof text, "QR-%06d", i);
      o->m_strText = CString(text);
      o->m_nLevel = 1;
      o->m_nVersion = -1;
      Place(o, x, y);
      break;
    }
  }
}

// Adds `count` objects of `kind`, spread over the page.
inline void Add(CObjectList& list, int kind, int count) {
  const Spread s(count);
  for (int i = 0; i < count; ++i) {
    const double x = s.X(i), y = s.Y(i), cell = s.Cell();
    switch (kind) {
      case kStraight: AddStraightText(list, i, x, y, cell); break;
      case kVertical: AddVerticalText(list, i, x, y, cell); break;
      case kArc: AddArcText(list, i, x, y, cell); break;
      case kGrid: AddGridText(list, i, x, y, cell); break;
      default: AddMixedOne(list, i, x, y, cell); break;
    }
  }
}

}  // namespace sheetdesign

namespace sheetdesign {

// `count` arc texts as kArc makes them, with their character records or, for the same texts of
// the same sizes in the same places, with every record zero: what the records cost is the
// difference.
inline void AddArcs(CObjectList& list, int count, bool withRecords) {
  const Spread s(count);
  for (int i = 0; i < count; ++i) {
    CText2Object* o = AddArcText(list, i, s.X(i), s.Y(i), s.Cell());
    if (!withRecords) o->m_vCharRecords.assign(o->m_vCharRecords.size(), CTextCharRecord{});
  }
}

// One straight text of `chars` characters on a single line, 3 mm high, starting at the page's
// left edge and running far past its right one, with its character records all zero.
inline CText1Object* AddLongLine(CObjectList& list, int chars) {
  std::string text;
  text.reserve(static_cast<size_t>(chars));
  for (int k = 0; k < chars; ++k) text.push_back(static_cast<char>('A' + k % 26));
  auto* o = list.AddText1(nullptr, TRUE, TRUE);
  o->SetText(CString(text.c_str()));
  o->m_dCharWidth = 3;
  o->m_dCharHeight = 3;
  o->m_dCharGap = 0.2;
  o->m_dLineGap = 1;
  o->m_dWidth = 400;
  o->m_dHeight = 4;
  o->m_nAlign = 0;
  o->m_nRows = o->m_nColumns = 1;
  Place(o, 0, 0);
  return o;
}

// One arc text of 12 characters with its own records, repeated in a grid of 999 x 999 copies
// a little over a millimetre apart: a few pixels each at every zoom up to 1.0.
inline CText2Object* AddArcGrid(CObjectList& list) {
  CText2Object* o = AddArcText(list, 7, 0, 0, 1.4);
  o->m_nRows = o->m_nColumns = 999;
  o->m_dRowGap = o->m_dColumnGap = 0.2;
  return o;
}

}  // namespace sheetdesign
