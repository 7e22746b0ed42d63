// The painter back end: the same drawing as the raster back end on a QImage, true millimetres
// on a printer, and a print preview that shows the printed page.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPageSize>
#include <QPicture>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStyleOptionGraphicsItem>
#include <QProcess>
#include <QStandardPaths>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/cstring.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/font_text.h"
#include "platform/gdi/painter_backend.h"
#include "temp_dir.h"
#include "outside_tool.h"

namespace {

constexpr int kW = 360;
constexpr int kH = 140;

LOGFONT Face(const char* utf8, LONG height) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  std::string face = CString::FromUtf8(utf8).str();
  std::memcpy(lf.lfFaceName, face.data(), face.size());
  return lf;
}

// The same text and shapes on any device context.
void DrawScene(CDC& dc, CFont& font) {
  CFont* old = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  const std::string text = CString::FromUtf8("明朝Ag").str();
  gditext::TextOut(dc, 8, 6, text.data(), static_cast<int>(text.size()));
  dc.SelectStockObject(BLACK_BRUSH);
  dc.SelectStockObject(NULL_PEN);
  dc.Ellipse(300, 20, 350, 90);
  // A 1-pixel frame, an open polyline and a 1-bit image ANDed in, as the renderers use them.
  dc.SelectStockObject(BLACK_PEN);
  dc.SelectStockObject(NULL_BRUSH);
  dc.Rectangle(4, 100, 120, 136);
  const POINT zigzag[] = {{130, 130}, {160, 100}, {190, 130}, {220, 100}};
  dc.Polyline(zigzag, 4);
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colours[2];
  } info{};
  info.h.biSize = sizeof(BITMAPINFOHEADER);
  info.h.biWidth = 8;
  info.h.biHeight = 4;
  info.h.biPlanes = 1;
  info.h.biBitCount = 1;
  info.colours[1] = RGBQUAD{255, 255, 255, 0};
  const BYTE rows[4][4] = {{0xF0}, {0x0F}, {0xF0}, {0x0F}};  // bit 0 = entry 0 = ink
  dc.StretchDIBits(240, 100, 64, 32, 0, 0, 8, 4, rows, reinterpret_cast<const BITMAPINFO*>(&info),
                   DIB_RGB_COLORS, SRCAND);
  dc.SelectObject(old);
}

bool Ink(QRgb c) { return qGray(c) < 128; }

struct Comparison {
  int ink = 0;     // ink pixels of the reference (the raster drawing, the printed page)
  int differ = 0;  // pixels where the two differ
  int inner = 0;   // of those, pixels with no edge of the reference next to them
};

// The reference's ink (`inkAt`: -1 outside it, else whether there is ink) beside the image's.
template <class InkAt>
Comparison CompareInk(int w, int h, InkAt inkAt, const QImage& image) {
  Comparison c;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool a = inkAt(x, y) == 1;
      const bool b = Ink(image.pixel(x, y));
      c.ink += a;
      if (a == b) continue;
      ++c.differ;
      // A difference is allowed only where the reference has an edge next to it.
      bool edge = false;
      for (int dy = -1; dy <= 1 && !edge; ++dy)
        for (int dx = -1; dx <= 1 && !edge; ++dx) {
          const int n = inkAt(x + dx, y + dy);
          if (n >= 0 && (n == 1) != a) edge = true;
        }
      if (!edge) ++c.inner;
    }
  }
  return c;
}

Comparison Compare(const CDC& raster, const QImage& image) {
  return CompareInk(
      kW, kH,
      [&raster](int x, int y) {
        const COLORREF n = raster.GetPixel(x, y);
        return n == CLR_INVALID ? -1 : n == RGB(0, 0, 0) ? 1 : 0;
      },
      image);
}

}  // namespace

TEST(PainterBackend, OnPixelDevicesTextAndShapesCoverTheRasterBackEndsPixels) {
  CFont font;
  LOGFONT lf = Face("ＭＳ 明朝", -90);
  font.CreateFontIndirect(&lf);

  CBitmap bmp;
  CDC raster;
  ASSERT_TRUE(raster.CreateCompatibleDC(nullptr));
  ASSERT_TRUE(bmp.CreateBitmap(kW, kH, 1, 32, nullptr));
  raster.SelectObject(&bmp);
  raster.PatBlt(0, 0, kW, kH, WHITENESS);
  DrawScene(raster, font);

  QImage image(kW, kH, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    CPainterDC dc(painter, static_cast<QWidget*>(nullptr));
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
    DrawScene(dc, font);
  }

  const Comparison c = Compare(raster, image);
  EXPECT_GT(c.ink, 3000);
  EXPECT_EQ(c.inner, 0);
  EXPECT_EQ(c.differ, 0) << "on pixel devices the painter covers the raster back end's pixels";
}

// Printers take the outline route; a picture records the same calls without pixels.
TEST(PainterBackend, TheOutlineRouteForPrintersDiffersOnlyOnEdges) {
  CFont font;
  LOGFONT lf = Face("ＭＳ 明朝", -90);
  font.CreateFontIndirect(&lf);
  CBitmap bmp;
  CDC raster;
  ASSERT_TRUE(raster.CreateCompatibleDC(nullptr));
  ASSERT_TRUE(bmp.CreateBitmap(kW, kH, 1, 32, nullptr));
  raster.SelectObject(&bmp);
  raster.PatBlt(0, 0, kW, kH, WHITENESS);
  DrawScene(raster, font);

  QPicture picture;
  {
    QPainter painter(&picture);
    CDC dc;
    dc.AttachBackend(std::make_unique<CPainterBackend>(painter, SCREEN_PIXELS_PER_METRE,
                                                       SCREEN_PIXELS_PER_METRE));
    DrawScene(dc, font);
  }
  QImage image(kW, kH, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    picture.play(&painter);
  }
  const Comparison c = Compare(raster, image);
  EXPECT_GT(c.ink, 3000);
  EXPECT_EQ(c.inner, 0);
  EXPECT_LT(c.differ, c.ink / 20);
}

TEST(PainterBackend, ATenMillimetreSquarePrintsTenMillimetresWide) {
  TempDir dir;
  const QString pdf = QString::fromStdString(dir.File("square.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  printer.setFullPage(true);
  int res = 0;
  {
    QPainter painter;
    ASSERT_TRUE(painter.begin(&printer));
    CPainterDC dc(painter, &printer);
    res = printer.resolution();
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), res);
    dc.SetMapMode(MM_HIMETRIC);
    // 20 mm in from the page's top-left corner.
    dc.SetViewportOrg(res * 20 * 10 / 254, res * 20 * 10 / 254);
    SIZE ten{1000, 1000};
    dc.LPtoDP(&ten);
    EXPECT_NEAR(ten.cx, res * 100 / 254.0, 1.0);
    dc.SelectStockObject(BLACK_BRUSH);
    dc.SelectStockObject(NULL_PEN);
    dc.Rectangle(0, 0, 1000, -1000);
    // White ANDed over it leaves it black, also on a printer without raster operations.
    struct {
      BITMAPINFOHEADER h;
      RGBQUAD colours[2];
    } white{};
    white.h.biSize = sizeof(BITMAPINFOHEADER);
    white.h.biWidth = 8;
    white.h.biHeight = 1;
    white.h.biPlanes = 1;
    white.h.biBitCount = 1;
    white.colours[1] = RGBQUAD{255, 255, 255, 0};
    const BYTE bits[4] = {0xFF};
    dc.StretchDIBits(0, 0, 500, -500, 0, 0, 8, 1, bits, reinterpret_cast<const BITMAPINFO*>(&white),
                     DIB_RGB_COLORS, SRCAND);
    // On the painter's own device the square spans 10 mm of the printer's pixels.
    QRectF onPage = painter.deviceTransform().mapRect(QRectF(0, 0, ten.cx, ten.cy));
    EXPECT_NEAR(onPage.width() * 25.4 / res, 10.0, 0.1);
    painter.end();
  }

  const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
  REQUIRE_OUTSIDE_TOOL(!pdftoppm.isEmpty(), "pdftoppm (poppler-utils)");
  // At 254 dots per inch one dot is 0.1 mm.
  const QString base = QString::fromStdString(dir.File("page"));
  ASSERT_EQ(QProcess::execute(pdftoppm, {"-r", "254", "-gray", "-singlefile", pdf, base}), 0);
  QImage page(base + ".pgm");
  ASSERT_FALSE(page.isNull());
  int left = page.width(), right = -1, top = page.height(), bottom = -1;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 128) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, left);
  EXPECT_NEAR(right - left + 1, 100, 1) << "10 mm at 0.1 mm per dot";
  EXPECT_NEAR(bottom - top + 1, 100, 1);
  EXPECT_NEAR(left, 200, 2) << "20 mm from the left edge";
  EXPECT_LT(qGray(page.pixel(left + 25, top + 25)), 128) << "the ANDed white left the ink";
  (void)res;
}

// ---- The page printed and the page previewed -----------------------------------------------------

namespace {

// Glyphs drawn as a text's paint draws them (a path of the glyphs' curves, filled and stroked),
// then, unless only the glyphs' paths are asked for, the text out of the same font and a frame:
// on a 60 x 30 mm page, in hundredths of a millimetre from its top-left corner.
void DrawPage(CDC& dc, bool pathsOnly = false) {
  dc.SetMapMode(MM_HIMETRIC);
  dc.SetViewportOrg(0, 0);
  CFont font;
  LOGFONT lf = Face("ＭＳ 明朝", -900);
  font.CreateFontIndirect(&lf);
  CFont* old = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SelectStockObject(BLACK_BRUSH);
  dc.SelectStockObject(BLACK_PEN);
  const std::string glyphs = CString::FromUtf8("明朝Ag&S").str();
  dc.BeginPath();
  gditext::TextOut(dc, 300, -300, glyphs.data(), static_cast<int>(glyphs.size()));
  dc.EndPath();
  dc.StrokeAndFillPath();
  if (pathsOnly) {
    dc.SelectObject(old);
    return;
  }
  const std::string text = CString::FromUtf8("Og").str();
  gditext::TextOut(dc, 300, -1600, text.data(), static_cast<int>(text.size()));
  dc.SelectStockObject(NULL_BRUSH);
  dc.Rectangle(3000, -1700, 5700, -2700);
  dc.SelectObject(old);
}

void SetUpPage(QPrinter& printer) {
  printer.setPageSize(QPageSize(QSizeF(60, 30), QPageSize::Millimeter));
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setFullPage(true);
}

// The page printed into a PDF file through the painter back end.
void PrintPage(const QString& pdf) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  SetUpPage(printer);
  QPainter painter;
  ASSERT_TRUE(painter.begin(&printer));
  CPainterDC dc(painter, &printer);
  DrawPage(dc);
}

// What a PDF draws: its compressed streams (the page's content among them) unpacked, in order.
// The uncompressed ones, which carry the file's date, are left out.
QByteArray DrawnContent(const QString& pdf) {
  QFile file(pdf);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  QByteArray drawn;
  qsizetype at = 0;
  while ((at = bytes.indexOf("stream\n", at)) >= 0) {
    if (at >= 3 && bytes.mid(at - 3, 3) == "end") {
      at += 7;
      continue;
    }
    const qsizetype begin = at + 7;
    const qsizetype end = bytes.indexOf("endstream", begin);
    if (end < 0) break;
    // qUncompress reads the size it may need from four bytes in front of the zlib stream.
    QByteArray packed(4, '\0');
    packed[0] = 0x01;  // 16 MB
    packed += bytes.mid(begin, end - begin);
    drawn += qUncompress(packed);
    at = end;
  }
  return drawn;
}

// The page a preview shows, as Qt's preview widget holds it: painted once through the painter
// back end on the printer in preview mode, then each page item's paint played into `painter`
// with the page's top-left corner at the origin (the printer's pixels).
void PreviewPage(QPainter& into, bool pathsOnly = false) {
  QPrinter printer(QPrinter::HighResolution);
  SetUpPage(printer);
  QPrintPreviewWidget preview(&printer);
  int paints = 0;
  QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&paints, pathsOnly](QPrinter* p) {
    ++paints;
    QPainter painter;
    ASSERT_TRUE(painter.begin(p));
    CPainterDC dc(painter, p);
    DrawPage(dc, pathsOnly);
  });
  preview.updatePreview();
  ASSERT_EQ(paints, 1);
  auto* view = preview.findChild<QGraphicsView*>();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->scene(), nullptr);
  int pages = 0;
  for (QGraphicsItem* item : view->scene()->items()) {
    QStyleOptionGraphicsItem option;
    option.exposedRect = item->boundingRect();
    into.save();
    item->paint(&into, &option, nullptr);
    into.restore();
    ++pages;
  }
  EXPECT_EQ(pages, 1);
}

}  // namespace

// The page printed keeps what it draws: glyph paths, text and a frame at the printer's
// resolution, flattened for it as before (the digest of the PDF's drawing, unpacked).
TEST(PainterBackend, ThePrintedPageDrawsAsItAlwaysDid) {
  TempDir dir;
  const QString pdf = QString::fromStdString(dir.File("page.pdf"));
  PrintPage(pdf);
  const QByteArray drawn = DrawnContent(pdf);
  ASSERT_GT(drawn.size(), 1000);
  EXPECT_EQ(QCryptographicHash::hash(drawn, QCryptographicHash::Sha1).toHex().toStdString(),
            "927132209e474d131b873dd7dd6a83e02bcf2f4a")
      << "the printed page's drawing changed";
}

// A preview shows the page printed (to the pixels next to an edge) and records the glyphs'
// curves, not the points the printer's resolution flattens them into: under half the bytes (a
// third here, the page's frame and shadow included).
TEST(PainterBackend, APreviewShowsThePrintedPageFromCurves) {
  TempDir dir;
  const QString pdf = QString::fromStdString(dir.File("page.pdf"));
  PrintPage(pdf);
  const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
  REQUIRE_OUTSIDE_TOOL(!pdftoppm.isEmpty(), "pdftoppm (poppler-utils)");
  // At 254 dots per inch one dot is 0.1 mm: 600 x 300 dots.
  const QString base = QString::fromStdString(dir.File("printed"));
  ASSERT_EQ(QProcess::execute(pdftoppm, {"-r", "254", "-gray", "-singlefile", pdf, base}), 0);
  const QImage printed(base + ".pgm");
  ASSERT_EQ(printed.size(), QSize(600, 300));

  QImage shown(printed.size(), QImage::Format_RGB32);
  shown.fill(Qt::white);
  {
    QPainter painter(&shown);
    painter.scale(254.0 / QPrinter(QPrinter::HighResolution).resolution(),
                  254.0 / QPrinter(QPrinter::HighResolution).resolution());
    PreviewPage(painter);
  }
  const Comparison c = CompareInk(
      printed.width(), printed.height(),
      [&printed](int x, int y) { return !printed.valid(x, y) ? -1 : Ink(printed.pixel(x, y)) ? 1 : 0; }, shown);
  EXPECT_GT(c.ink, 5000);
  EXPECT_EQ(c.inner, 0) << "the preview differs from the printed page away from an edge";

  // The glyphs' paths recorded as a printer gets them (flattened at the printer's resolution)
  // beside the preview's recording of them.
  const int res = QPrinter(QPrinter::HighResolution).resolution();
  QPicture flattened;
  {
    QPainter painter(&flattened);
    CDC dc;
    dc.AttachBackend(std::make_unique<CPainterBackend>(painter, DotsPerInchToPixelsPerMetre(res),
                                                       DotsPerInchToPixelsPerMetre(res)));
    DrawPage(dc, true);
  }
  QPicture previewed;
  {
    QPainter painter(&previewed);
    PreviewPage(painter, true);
  }
  EXPECT_LT(previewed.size() * 2, flattened.size())
      << "previewed " << previewed.size() << " bytes, flattened " << flattened.size();
}
