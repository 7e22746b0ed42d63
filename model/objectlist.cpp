/*
 * Keeps the document's objects in one ordered vector of owned pointers, with item 0 the work-area
 * (drawing) object and every later item a drawable kind. Beside the list it holds one prototype
 * per drawable kind and a multi-selection object; Initialize (or Reset) must run before any object
 * is added, because a new object made without a source copies its kind's prototype. Deleting only
 * marks an object, so indices stay stable; each deletion is logged so views can catch up, and
 * views map their visible rows to indices by skipping marked objects. Insert gives each object a
 * fresh entry id, and every removal from the vector raises m_nRemovals.
 */
#include "model/objectlist.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "platform/prompter.h"

namespace {

// Indexed by type code. Both text kinds give "txt", and GetCounter folds TYPE_TEXT2 into
// TYPE_TEXT1, so the two share one numbering: an arc text made after "txt3" is named "txt4".
const char* const kKindWords[PROTOTYPE_COUNT] = {"line",    "rectangle", "circle", "triangle", "rhombic",
                                                 "polygon", "txt",       "txt",    "bmp",      "barcode"};

// Any code outside line through barcode (the work area, the multi-selection, unknown) gets no
// prototype and no name from a counter, and the editing steps pass it by.
bool IsDrawableKind(int type) { return type >= TYPE_LINE && type <= TYPE_BARCODE; }

// The two size fields of the kinds that have a width and a height (0 to 4, 8 and 9).
bool PlainSizeFields(CDrawObject* o, double*& x, double*& y) {
  // Null, the polygon (one size) and both text kinds give false and leave x and y as they were, so
  // callers test the result before writing through them.
  if (!o) return false;
  switch (o->m_nType) {
    case TYPE_LINE: { auto* p = static_cast<CLineObject*>(o); x = &p->m_dWidth; y = &p->m_dHeight; return true; }
    case TYPE_RECTANGLE: { auto* p = static_cast<CRectangleObject*>(o); x = &p->m_dWidth; y = &p->m_dHeight; return true; }
    case TYPE_CIRCLE: { auto* p = static_cast<CCircleObject*>(o); x = &p->m_dSizeX; y = &p->m_dSizeY; return true; }
    case TYPE_TRIANGLE: { auto* p = static_cast<CTriangleObject*>(o); x = &p->m_dWidth; y = &p->m_dHeight; return true; }
    case TYPE_RHOMBIC: { auto* p = static_cast<CRhombicObject*>(o); x = &p->m_dWidth; y = &p->m_dHeight; return true; }
    case TYPE_BMP: { auto* p = static_cast<CBmpObject*>(o); x = &p->m_dWidth; y = &p->m_dHeight; return true; }
    case TYPE_BARCODE: { auto* p = static_cast<CBarcodeObject*>(o); x = &p->m_dSizeX; y = &p->m_dSizeY; return true; }
    default: return false;
  }
}

// Used for plain sizes and text boxes so a shrink past zero stops there: a width of 3 with dw -5
// becomes 0.
double ClampAtZero(double v) { return v < 0.0 ? 0.0 : v; }

// Character size after its box or radius went from `oldSize` to `newSize`.
double FollowSize(double charSize, double newSize, double oldSize) {
  // Scales the character by the box's ratio: a box going from 10 to 15 turns a character size of 4
  // into 6. When either box is 0 the character size becomes 0, and a later grow from a box of 0
  // keeps it 0.
  return (newSize != 0.0 && oldSize != 0.0) ? charSize * (newSize / oldSize) : 0.0;
}

// The box (straight text) or radii (arc text) and the character sizes of a text object.
struct TextSizes {
  // Left null until TextSizeFields fills all four at once.
  double* boxX = nullptr;
  double* boxY = nullptr;
  double* charX = nullptr;
  double* charY = nullptr;
};

// Straight text maps to its width and height, arc text to its radii. Null and every other kind
// give false and leave t unchanged.
bool TextSizeFields(CDrawObject* o, TextSizes& t) {
  if (!o) return false;
  if (o->m_nType == TYPE_TEXT1) {
    auto* p = static_cast<CText1Object*>(o);
    t = {&p->m_dWidth, &p->m_dHeight, &p->m_dCharWidth, &p->m_dCharHeight};
    return true;
  }
  if (o->m_nType == TYPE_TEXT2) {
    auto* p = static_cast<CText2Object*>(o);
    t = {&p->m_dRadiusX, &p->m_dRadiusY, &p->m_dCharWidth, &p->m_dCharHeight};
    return true;
  }
  return false;
}

// The prototype of the same kind takes the object's box and character sizes, so the next new text
// starts at them. `from` must already be filled. A null prototype or one of another kind is passed
// by.
void CopyTextSizes(const TextSizes& from, CDrawObject* prototype) {
  TextSizes to;
  if (!TextSizeFields(prototype, to)) return;
  *to.boxX = *from.boxX;
  *to.boxY = *from.boxY;
  *to.charX = *from.charX;
  *to.charY = *from.charY;
}

}  // namespace

void CTextDefaults::SetFaceName(const char* face) {
  // The copy is cut to the count FitToCharBoundary gives for a limit one byte short of the buffer.
  // The buffer is zeroed first, so the name always ends in a NUL, and a count of 0 or less leaves
  // it empty.
  int n = FitToCharBoundary(face, static_cast<int>(sizeof(szFaceName)) - 1);
  std::memset(szFaceName, 0, sizeof(szFaceName));
  if (n > 0) std::memcpy(szFaceName, face, n);
}

// Only sets the face names; the list stays empty, with no prototypes and no multi object, until
// Initialize or Reset runs.
CObjectList::CObjectList() {
  m_Text1Defaults.SetFaceName(DEFAULT_FACE_NAME);
  m_Text2Defaults.SetFaceName(DEFAULT_FACE_NAME);
  Clear();
}

CObjectList::~CObjectList() = default;

// ---------------------------------------------------------------------------------------------
// Life of the list

CDrawingObject* CObjectList::Initialize() {
  // Item 0 must be the work-area object: start from an empty vector.
  Clear();
  // The multi object and the prototypes come before the drawing object, and the drawing object is
  // the first Insert after Clear, so it lands at index 0 with the next entry id.
  m_pMulti = std::make_unique<CMultiObject>();
  InitNewObject(*m_pMulti, TYPE_MULTI);
  // Replaces any earlier prototypes, so sizes they took from resizes are dropped.
  CreatePrototypes();
  auto drawing = std::make_unique<CDrawingObject>();
  InitNewObject(*drawing, TYPE_DRAWING);
  CDrawingObject* result = drawing.get();
  Insert(std::move(drawing));
  return result;
}

// Each prototype is built through NewPrototype with the current output and text defaults; the
// bitmap's has its own builder.
void CObjectList::CreatePrototypes() {
  m_pPrototypes[TYPE_LINE] = NewLinePrototype();
  m_pPrototypes[TYPE_RECTANGLE] = NewRectanglePrototype();
  m_pPrototypes[TYPE_CIRCLE] = NewCirclePrototype();
  m_pPrototypes[TYPE_TRIANGLE] = NewTrianglePrototype();
  m_pPrototypes[TYPE_RHOMBIC] = NewRhombicPrototype();
  m_pPrototypes[TYPE_POLYGON] = NewPolygonPrototype();
  m_pPrototypes[TYPE_TEXT1] = NewText1Prototype();
  m_pPrototypes[TYPE_TEXT2] = NewText2Prototype();
  m_pPrototypes[TYPE_BMP] = NewBmpPrototype();
  m_pPrototypes[TYPE_BARCODE] = NewBarcodePrototype();
}

void CObjectList::DeletePrototypes() {
  // Leaves every slot empty; GetPrototype then gives null for each kind until CreatePrototypes
  // runs again.
  for (auto& p : m_pPrototypes) p.reset();
}

void CObjectList::Clear() {
  // Drops item 0 as well; the name counters, prototypes and entry-id counter are kept. Raising
  // m_nRemovals tells a holder of stored indices that they no longer hold.
  m_Objects.clear();
  ++m_nRemovals;
}

void CObjectList::Reset() {
  Clear();
  // Zeroing the counters restarts every kind's names: GetCounter adds one before reading, so the
  // next circle is "circle1".
  std::memset(m_nCounters, 0, sizeof(m_nCounters));
  Initialize();
}

void CObjectList::RemoveAllButDrawing() {
  // Keeps the drawing object and the prototypes; only the objects after it go, and their names
  // restart.
  if (m_Objects.size() > 1) m_Objects.resize(1);
  ++m_nRemovals;
  std::memset(m_nCounters, 0, sizeof(m_nCounters));
}

int CObjectList::RemoveDeletedTail(int first) {
  // Drops only a run of deleted objects at the end, never index 0 and never below `first`. With 10
  // objects, items 7 to 9 deleted and `first` 8: keep is 8, end walks from 10 to 8, two go and
  // item 7 stays.
  const int keep = first < 1 ? 1 : first;
  int end = GetCount();
  while (end > keep && m_Objects[end - 1]->m_bDeleted) --end;
  const int removed = GetCount() - end;
  if (removed == 0) return 0;
  m_Objects.resize(static_cast<size_t>(end));
  // A large paste deleted again leaves the vector's slots at twice what the list holds.
  if (m_Objects.capacity() / 2 > m_Objects.size()) m_Objects.shrink_to_fit();
  // Raised only when something was removed, since the early return leaves the list as it was.
  ++m_nRemovals;
  return removed;
}

// ---------------------------------------------------------------------------------------------
// Look-up

CDrawObject* CObjectList::Entry(int index) const {
  // Deleted objects are still served; only the index is checked.
  if (index < 0 || index >= GetCount()) return nullptr;
  return m_Objects[index].get();
}

CDrawObject* CObjectList::GetObject(int index) const { return Entry(index); }

CDrawObject* CObjectList::FindEntry(int index, unsigned long long id) const {
  CDrawObject* o = Entry(index);
  // An id of 0 never matches. An index now held by an object inserted later gives null, since each
  // Insert takes a fresh id.
  return o && id != 0 && o->m_nEntryId == id ? o : nullptr;
}

int CObjectList::GetObjectType(int index) const {
  const CDrawObject* o = Entry(index);
  return o ? o->m_nType : TYPE_UNKNOWN;
}

int CObjectList::GetDrawableCount() const {
  int n = 0;
  for (const auto& o : m_Objects)
    if (!o->m_bDeleted && o->m_nType != TYPE_DRAWING) ++n;
  return n;
}

// Null when the list is empty (after Clear, before Initialize) or item 0 is of another kind.
CDrawingObject* CObjectList::GetDrawingObject() const {
  CDrawObject* o = Entry(0);
  return (o && o->m_nType == TYPE_DRAWING) ? static_cast<CDrawingObject*>(o) : nullptr;
}

CDrawObject* CObjectList::GetPrototype(int type) const {
  return IsDrawableKind(type) ? m_pPrototypes[type].get() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Prototypes

template <class T>
std::unique_ptr<T> CObjectList::NewPrototype(int type) {
  // The prototype is not inserted and gets no entry id. ApplyTextDefaults acts only on the two
  // text kinds and passes the others by.
  auto p = std::make_unique<T>();
  InitNewObject(*p, type);
  ApplyOutputDefaults(p.get(), type);
  ApplyTextDefaults(p.get(), type);
  p->SetName("");
  p->m_bDeleted = 0;
  return p;
}

std::unique_ptr<CLineObject> CObjectList::NewLinePrototype() { return NewPrototype<CLineObject>(TYPE_LINE); }
std::unique_ptr<CRectangleObject> CObjectList::NewRectanglePrototype() {
  return NewPrototype<CRectangleObject>(TYPE_RECTANGLE);
}
std::unique_ptr<CCircleObject> CObjectList::NewCirclePrototype() { return NewPrototype<CCircleObject>(TYPE_CIRCLE); }
std::unique_ptr<CTriangleObject> CObjectList::NewTrianglePrototype() {
  return NewPrototype<CTriangleObject>(TYPE_TRIANGLE);
}
std::unique_ptr<CRhombicObject> CObjectList::NewRhombicPrototype() {
  return NewPrototype<CRhombicObject>(TYPE_RHOMBIC);
}
std::unique_ptr<CPolygonObject> CObjectList::NewPolygonPrototype() {
  return NewPrototype<CPolygonObject>(TYPE_POLYGON);
}
std::unique_ptr<CText1Object> CObjectList::NewText1Prototype() { return NewPrototype<CText1Object>(TYPE_TEXT1); }
std::unique_ptr<CText2Object> CObjectList::NewText2Prototype() { return NewPrototype<CText2Object>(TYPE_TEXT2); }
std::unique_ptr<CBarcodeObject> CObjectList::NewBarcodePrototype() {
  return NewPrototype<CBarcodeObject>(TYPE_BARCODE);
}

std::unique_ptr<CBmpObject> CObjectList::NewBmpPrototype() {
  // Never asks for a file: reset, no image.
  auto p = std::make_unique<CBmpObject>();
  p->OpenBmpFile(FALSE);
  // No text defaults: the bitmap kind has none.
  ApplyOutputDefaults(p.get(), TYPE_BMP);
  p->SetName("");
  p->m_bDeleted = 0;
  return p;
}

// ---------------------------------------------------------------------------------------------
// Adding

CDrawObject* CObjectList::Insert(std::unique_ptr<CDrawObject> object) {
  // Objects are held by pointer, so the returned address stays valid when the vector grows.
  CDrawObject* raw = object.get();
  raw->m_nEntryId = ++m_nLastEntryId;
  m_Objects.push_back(std::move(object));
  return raw;
}

template <class T>
T* CObjectList::AddObject(int type, const T* source, BOOL insert, BOOL newName) {
  // From a source, its settings and common part are copied as they stand. From the prototype, the
  // current output and text defaults then override what the prototype held. With `insert` false,
  // no entry id is given and the caller owns the object.
  auto o = std::make_unique<T>();
  InitNewObject(*o, type);
  if (source) {
    o->CopySettings(source);
    o->CopyCommon(source);
  } else {
    const T* prototype = static_cast<const T*>(GetPrototype(type));
    o->CopySettings(prototype);
    o->CopyCommon(prototype);
    ApplyOutputDefaults(o.get(), type);
    ApplyTextDefaults(o.get(), type);
  }
  // Advances the kind's counter; without it, the name is whatever the copies left.
  if (newName) o->SetName(MakeObjectName(type, FALSE));
  o->m_bDeleted = 0;
  if (insert) return static_cast<T*>(Insert(std::move(o)));
  return o.release();  // the caller's now
}

CLineObject* CObjectList::AddLine(const CLineObject* s, BOOL insert, BOOL newName) {
  return AddObject<CLineObject>(TYPE_LINE, s, insert, newName);
}
CRectangleObject* CObjectList::AddRectangle(const CRectangleObject* s, BOOL insert, BOOL newName) {
  return AddObject<CRectangleObject>(TYPE_RECTANGLE, s, insert, newName);
}
CCircleObject* CObjectList::AddCircle(const CCircleObject* s, BOOL insert, BOOL newName) {
  return AddObject<CCircleObject>(TYPE_CIRCLE, s, insert, newName);
}
CTriangleObject* CObjectList::AddTriangle(const CTriangleObject* s, BOOL insert, BOOL newName) {
  return AddObject<CTriangleObject>(TYPE_TRIANGLE, s, insert, newName);
}
CRhombicObject* CObjectList::AddRhombic(const CRhombicObject* s, BOOL insert, BOOL newName) {
  return AddObject<CRhombicObject>(TYPE_RHOMBIC, s, insert, newName);
}
CPolygonObject* CObjectList::AddPolygon(const CPolygonObject* s, BOOL insert, BOOL newName) {
  return AddObject<CPolygonObject>(TYPE_POLYGON, s, insert, newName);
}
CText1Object* CObjectList::AddText1(const CText1Object* s, BOOL insert, BOOL newName) {
  CText1Object* t = AddObject<CText1Object>(TYPE_TEXT1, s, insert, newName);
  // A new counting text shows and engraves its counter. The prototype's string is whatever text
  // was confirmed last, on any text, and need not be that number.
  if (!s && t && t->m_bCountUp)
    t->SetText(t->CounterText());
  return t;
}
CText2Object* CObjectList::AddText2(const CText2Object* s, BOOL insert, BOOL newName) {
  return AddObject<CText2Object>(TYPE_TEXT2, s, insert, newName);
}
CBarcodeObject* CObjectList::AddBarcode(const CBarcodeObject* s, BOOL insert, BOOL newName) {
  return AddObject<CBarcodeObject>(TYPE_BARCODE, s, insert, newName);
}

CBmpObject* CObjectList::AddBmpCopy(const CBmpObject* source, BOOL insert, BOOL newName) {
  std::unique_ptr<CBmpObject> o;
  if (source) {
    o = std::make_unique<CBmpObject>(source);
  } else {
    // A new bitmap asks for its file; the prototype gives the common part and the display
    // settings, never its (empty) image or size, which would undo what was just loaded.
    o = std::make_unique<CBmpObject>();
    InitNewObject(*o, TYPE_BMP);
    // Nothing is inserted and no counter advances when the load failed; the name is taken only
    // after this.
    if (!o->m_bLoaded) return nullptr;
    if (const auto* p = static_cast<const CBmpObject*>(GetPrototype(TYPE_BMP))) {
      o->CopyCommon(p);
      o->m_nRows = p->m_nRows;
      o->m_nColumns = p->m_nColumns;
      o->m_dRowGap = p->m_dRowGap;
      o->m_dColumnGap = p->m_dColumnGap;
      o->m_bKeepAspect = p->m_bKeepAspect;
      o->m_bInvert = p->m_bInvert;
      o->m_nStretchMode = p->m_nStretchMode;
      o->m_nTone = p->m_nTone;
      o->m_nGradation = p->m_nGradation;
    }
    ApplyOutputDefaults(o.get(), TYPE_BMP);
  }
  // With a source, the copy keeps the source's own output settings; the defaults are applied only
  // to a bitmap loaded afresh.
  if (newName) o->SetName(MakeObjectName(TYPE_BMP, FALSE));
  o->m_bDeleted = 0;
  if (insert) return static_cast<CBmpObject*>(Insert(std::move(o)));
  return o.release();
}

CBmpObject* CObjectList::AddBmpFromFile(const CString& path) {
  auto o = std::make_unique<CBmpObject>(path);
  // A failed load gives null before a name is taken, so the bitmap counter stays where it was.
  if (!o->m_bLoaded) return nullptr;
  ApplyOutputDefaults(o.get(), TYPE_BMP);
  o->SetName(MakeObjectName(TYPE_BMP, FALSE));
  o->m_bDeleted = 0;
  return static_cast<CBmpObject*>(Insert(std::move(o)));
}

CBmpObject* CObjectList::AddBmpFromImage(std::vector<BYTE> image) {
  // A null result (an image that did not load) leaves the counter unchanged.
  std::unique_ptr<CBmpObject> o = NewBmpFromImage(std::move(image));
  if (!o) return nullptr;
  o->SetName(MakeObjectName(TYPE_BMP, FALSE));
  return static_cast<CBmpObject*>(Insert(std::move(o)));
}

std::unique_ptr<CBmpObject> CObjectList::NewBmpFromImage(std::vector<BYTE> image) {
  auto o = std::make_unique<CBmpObject>();
  o->SetImage(std::move(image));
  // The group id is cleared before the load check, and no name is given: AddBmpFromImage names the
  // object, and other callers name it themselves.
  o->m_nGroupId = 0;
  if (!o->m_bLoaded) return nullptr;
  ApplyOutputDefaults(o.get(), TYPE_BMP);
  o->m_bDeleted = 0;
  return o;
}

std::unique_ptr<CBmpObject> CObjectList::NewBmpFromFile(const CString& path) {
  // The object is returned whatever m_bLoaded holds, unnamed and not inserted.
  auto o = std::make_unique<CBmpObject>(path);
  ApplyOutputDefaults(o.get(), TYPE_BMP);
  o->m_bDeleted = 0;
  return o;
}

std::unique_ptr<CBmpObject> CObjectList::ReplaceBmp() {
  // An empty bitmap with its settings reset; it takes the next name (advancing the counter) but is
  // not inserted.
  auto o = std::make_unique<CBmpObject>();
  o->ResetSettings();
  o->m_nGroupId = 0;
  ApplyOutputDefaults(o.get(), TYPE_BMP);
  o->SetName(MakeObjectName(TYPE_BMP, FALSE));
  o->m_bDeleted = 0;
  return o;
}

CBmpObject* CObjectList::AppendBmp(std::unique_ptr<CBmpObject> object) {
  if (!object) return nullptr;
  // Called before the list takes ownership.
  object->UpdateImagePointers();
  return static_cast<CBmpObject*>(Insert(std::move(object)));
}

CDrawObject* CObjectList::AppendObject(std::unique_ptr<CDrawObject> object) {
  // Bitmaps go through AppendBmp or RelinkMissingBmp instead. A refused object is destroyed when
  // the parameter goes out of scope.
  if (!object || !IsDrawableKind(object->m_nType) || object->m_nType == TYPE_BMP) return nullptr;
  return Insert(std::move(object));
}

CBmpObject* CObjectList::RelinkMissingBmp(std::unique_ptr<CBmpObject> object) {
  if (!object) return nullptr;
  // A failed reload with a stored path gives up. Only a bitmap with no path asks for a file, with
  // a prompt naming the object. A cancelled dialog, no choice or a second failed reload destroys
  // the object.
  if (!object->Reload()) {
    if (!object->m_strPath.IsEmpty()) return nullptr;
    FileDialogRequest request;
    request.save = false;
    request.defaultExt = "bmp";
    request.filter = CString::FromUtf8("ビットマップ (*.bmp)|*.bmp|");
    request.initialPath = CString(object->m_szName) + CString::FromUtf8(" のファイルを指定してください");
    std::vector<CString> paths;
    if (!Prompter().FileDialog(request, paths) || paths.empty()) return nullptr;
    object->m_strPath = paths.front();
    if (!object->Reload()) return nullptr;
  }
  object->m_bDeleted = 0;
  return static_cast<CBmpObject*>(Insert(std::move(object)));
}

CDrawObject* CObjectList::DuplicateObject(int index) {
  // Deleted objects can be duplicated too. The work area and other kinds give null. The copy is
  // appended at the end with a new name, so the original's index stays.
  CDrawObject* o = Entry(index);
  if (!o) return nullptr;
  switch (o->m_nType) {
    case TYPE_LINE: return AddLine(static_cast<CLineObject*>(o), TRUE, TRUE);
    case TYPE_RECTANGLE: return AddRectangle(static_cast<CRectangleObject*>(o), TRUE, TRUE);
    case TYPE_CIRCLE: return AddCircle(static_cast<CCircleObject*>(o), TRUE, TRUE);
    case TYPE_TRIANGLE: return AddTriangle(static_cast<CTriangleObject*>(o), TRUE, TRUE);
    case TYPE_RHOMBIC: return AddRhombic(static_cast<CRhombicObject*>(o), TRUE, TRUE);
    case TYPE_POLYGON: return AddPolygon(static_cast<CPolygonObject*>(o), TRUE, TRUE);
    case TYPE_TEXT1: return AddText1(static_cast<CText1Object*>(o), TRUE, TRUE);
    case TYPE_TEXT2: return AddText2(static_cast<CText2Object*>(o), TRUE, TRUE);
    case TYPE_BMP: return AddBmpCopy(static_cast<CBmpObject*>(o), TRUE, TRUE);
    case TYPE_BARCODE: return AddBarcode(static_cast<CBarcodeObject*>(o), TRUE, TRUE);
    default: return nullptr;
  }
}

// ---------------------------------------------------------------------------------------------
// Names and defaults

CString CObjectList::MakeObjectName(int type, BOOL peek) {
  // Peek reads without advancing, so it gives the last name handed out, not the next. With the
  // circle counter at 4, a peek gives "circle4" and an advance gives "circle5".
  if (type == TYPE_DRAWING) return "drawing";
  if (!IsDrawableKind(type)) return "";
  CString name;
  name.Format("%s%d", kKindWords[type], GetCounter(type, !peek));
  return name;
}

int CObjectList::GetCounter(int type, BOOL advance) {
  if (type == TYPE_TEXT2) type = TYPE_TEXT1;
  // Codes outside the counters give 0 and touch nothing.
  if (type < 0 || type >= COUNTER_COUNT) return 0;
  if (advance) ++m_nCounters[type];
  return m_nCounters[type];
}

void CObjectList::ApplyOutputDefaults(CDrawObject* object, int type) const {
  if (!object || !IsDrawableKind(type)) return;
  const CObjectOutputDefaults& d = m_OutputDefaults[type];
  object->m_nOutputMode = d.nOutputMode;
  object->m_nFillDirection = d.nFillDirection;
  // The defaults hold the interval in thousandths: 125 becomes 0.125.
  object->m_dScanInterval = d.nScanInterval / 1000.0;
}

void CObjectList::ApplyTextDefaults(CDrawObject* object, int type) const {
  // Only when the object really is of that text kind; a mismatch or a non-text kind changes
  // nothing.
  if (!object || object->m_nType != type) return;
  if (type == TYPE_TEXT1) {
    auto* t = static_cast<CText1Object*>(object);
    t->m_bItalic = m_Text1Defaults.bItalic;
    t->m_nFontSize = m_Text1Defaults.nFontSize;
    t->m_nCharSet = m_Text1Defaults.nCharSet;
    t->m_nWeight = m_Text1Defaults.nWeight;
    t->SetFaceName(m_Text1Defaults.szFaceName);
  } else if (type == TYPE_TEXT2) {
    auto* t = static_cast<CText2Object*>(object);
    t->m_bItalic = m_Text2Defaults.bItalic;
    t->m_nFontSize = m_Text2Defaults.nFontSize;
    t->m_nCharSet = m_Text2Defaults.nCharSet;
    t->m_nWeight = m_Text2Defaults.nWeight;
    t->SetFaceName(m_Text2Defaults.szFaceName);
  }
}

// ---------------------------------------------------------------------------------------------
// Editing

CMultiObject* CObjectList::SetMultiBounds(double sizeX, double sizeY, double posX, double posY) {
  // Null before Initialize. m_bValid marks the bounds as set.
  if (!m_pMulti) return nullptr;
  m_pMulti->m_dSizeX = sizeX;
  m_pMulti->m_dSizeY = sizeY;
  m_pMulti->m_dPosX = posX;
  m_pMulti->m_dPosY = posY;
  m_pMulti->m_bValid = 1;
  return m_pMulti.get();
}

void CObjectList::MoveObject(int index, double dx, double dy) {
  // Index -1 is the multi-selection. The work area, a non-drawable kind, never moves.
  if (index == -1) {
    if (m_pMulti) {
      m_pMulti->m_dPosX += dx;
      m_pMulti->m_dPosY += dy;
    }
    return;
  }
  CDrawObject* o = Entry(index);
  if (!o || !IsDrawableKind(o->m_nType)) return;
  o->m_dPosX += dx;
  o->m_dPosY += dy;
}

void CObjectList::ScaleObjectPosition(int handle, int index, double sx, double sy, double refX, double refY) {
  CDrawObject* o = Entry(index);
  // Handles 1 and 3 scale y only, 2 and 4 x only, 5 to 13 both. E.g. refX 10, sx 2 and a position
  // of 15 give 10 + 2 × 5 = 20.
  if (!o || !IsDrawableKind(o->m_nType) || handle < 1 || handle > 13) return;
  const bool scaleX = handle == 2 || handle == 4 || handle >= 5;
  const bool scaleY = handle == 1 || handle == 3 || handle >= 5;
  // A zero or undefined factor comes from a selection of no size: it would pile every object
  // onto the reference point.
  if (scaleX && (!std::isfinite(sx) || sx == 0.0)) return;
  if (scaleY && (!std::isfinite(sy) || sy == 0.0)) return;
  if (scaleX) o->m_dPosX = refX + sx * (o->m_dPosX - refX);
  if (scaleY) o->m_dPosY = refY + sy * (o->m_dPosY - refY);
}

void CObjectList::ResizeObject(int index, double dw, double dh) {
  // Index -1 grows the multi-selection's size without clamping.
  if (index == -1) {
    if (m_pMulti) {
      m_pMulti->m_dSizeX += dw;
      m_pMulti->m_dSizeY += dh;
    }
    return;
  }
  CDrawObject* o = Entry(index);
  if (!o) return;
  const int type = o->m_nType;
  CDrawObject* prototype = GetPrototype(type);
  double *x = nullptr, *y = nullptr;
  // The clamped sizes are copied into the kind's prototype, so the next new object of that kind
  // starts at them.
  if (PlainSizeFields(o, x, y)) {
    *x = ClampAtZero(*x + dw);
    *y = ClampAtZero(*y + dh);
    double *px = nullptr, *py = nullptr;
    if (PlainSizeFields(prototype, px, py)) {
      *px = *x;
      *py = *y;
    }
    return;
  }
  if (type == TYPE_POLYGON) {
    auto* p = static_cast<CPolygonObject*>(o);
    // A resize on x drives the one size; y is used only when dw is 0.
    p->m_dSize += (dw != 0.0) ? dw : dh;  // no lower bound
    if (prototype) static_cast<CPolygonObject*>(prototype)->m_dSize = p->m_dSize;
    return;
  }
  TextSizes t;
  if (TextSizeFields(o, t)) {
    // The arc text's radii take half the change of its extent.
    const double factor = (type == TYPE_TEXT2) ? 0.5 : 1.0;
    // E.g. an arc text with radius 20 and dw 10 gets radius 25, and its character size 4 follows
    // to 5.
    const double oldX = *t.boxX;
    const double oldY = *t.boxY;
    *t.boxX = ClampAtZero(oldX + dw * factor);
    *t.boxY = ClampAtZero(oldY + dh * factor);
    *t.charX = FollowSize(*t.charX, *t.boxX, oldX);
    *t.charY = FollowSize(*t.charY, *t.boxY, oldY);
    CopyTextSizes(t, prototype);
  }
}

void CObjectList::ScaleObject(int index, double sx, double sy) {
  CDrawObject* o = Entry(index);
  if (!o || !IsDrawableKind(o->m_nType)) return;
  // A non-finite factor refuses the step as a whole, before anything is written.
  if (!std::isfinite(sx) || !std::isfinite(sy)) return;
  const int type = o->m_nType;
  CDrawObject* prototype = GetPrototype(type);
  if (type == TYPE_POLYGON) {
    // The polygon has one size: it follows x, or y when x has no factor.
    const double s = (sx != 0.0) ? sx : sy;
    if (s == 0.0) return;
    auto* p = static_cast<CPolygonObject*>(o);
    p->m_dSize *= s;
    if (prototype) static_cast<CPolygonObject*>(prototype)->m_dSize = p->m_dSize;
    return;
  }
  // A zero factor would collapse the object to nothing.
  if (sx == 0.0 || sy == 0.0) return;
  double *x = nullptr, *y = nullptr;
  if (PlainSizeFields(o, x, y)) {
    *x = ClampAtZero(*x * sx);
    *y = ClampAtZero(*y * sy);
    double *px = nullptr, *py = nullptr;
    if (PlainSizeFields(prototype, px, py)) {
      *px = *x;
      *py = *y;
    }
    return;
  }
  TextSizes t;
  if (TextSizeFields(o, t)) {
    *t.boxX = ClampAtZero(*t.boxX * sx);
    *t.boxY = ClampAtZero(*t.boxY * sy);
    *t.charX *= sx;
    *t.charY *= sy;
    CopyTextSizes(t, prototype);
  }
}

void CObjectList::SetObjectLayer(int index, int layer) {
  CDrawObject* o = Entry(index);
  // A layer out of range is ignored. The colour always follows the layer's entry in LAYER_COLORS.
  if (!o || layer < 0 || layer >= LAYER_COUNT) return;
  o->m_nLayer = layer;
  o->m_crColor = LAYER_COLORS[layer];
}

int CObjectList::GetObjectLayer(int index) const {
  const CDrawObject* o = Entry(index);
  // -1 when there is no object at the index.
  return o ? o->m_nLayer : -1;
}

void CObjectList::ToggleMirror(int index, BOOL x, BOOL y) {
  CDrawObject* o = Entry(index);
  if (!o) return;
  if (x) o->m_bMirrorX = !o->m_bMirrorX;
  if (y) o->m_bMirrorY = !o->m_bMirrorY;
}

void CObjectList::ZeroObjectPosition(int index, BOOL x, BOOL y) {
  CDrawObject* o = Entry(index);
  if (!o) return;
  if (x) o->m_dPosX = 0.0;
  if (y) o->m_dPosY = 0.0;
}

// ---------------------------------------------------------------------------------------------
// Visible rows

int CObjectList::VisibleToIndex(int n) const {
  // Rows count from 1, and the drawing object is row 1. For [drawing, a (deleted), b], row 2 is
  // index 2. Row 0 or less, or a row past the last, gives GetCount(), for which Entry gives null.
  // m_nRowWork counts the objects walked.
  int seen = 0;
  for (int i = 0; i < GetCount(); ++i) {
    ++m_nRowWork;
    if (m_Objects[i]->m_bDeleted) continue;
    if (++seen == n) return i;
  }
  return GetCount();
}

int CObjectList::IndexToVisible(int index) const {
  // Counts the undeleted objects before `index`, clamped to the list, so an undeleted object at
  // index i is row IndexToVisible(i) + 1.
  int end = index < 0 ? 0 : (index > GetCount() ? GetCount() : index);
  int n = 0;
  m_nRowWork += end;
  for (int i = 0; i < end; ++i)
    if (!m_Objects[i]->m_bDeleted) ++n;
  return n;
}

int CObjectList::GetVisibleCount() const { return IndexToVisible(GetCount()); }

std::vector<int> CObjectList::VisibleIndices() const {
  std::vector<int> rows;
  rows.reserve(m_Objects.size());
  m_nRowWork += GetCount();
  for (int i = 0; i < GetCount(); ++i)
    if (!m_Objects[i]->m_bDeleted) rows.push_back(i);
  return rows;
}

BOOL CObjectList::GetListText(int n, CString& text) const {
  if (n < 1) return FALSE;
  return GetEntryText(VisibleToIndex(n), text);
}

BOOL CObjectList::GetEntryText(int index, CString& text) const {
  const CDrawObject* o = Entry(index);
  if (!o) return FALSE;
  ++m_nRowWork;
  if (o->m_nType == TYPE_DRAWING) {
    text = "drawing";
  } else if (o->m_nType == TYPE_TEXT1) {
    text = CString(o->m_szName) + "   ( " + static_cast<const CText1Object*>(o)->m_strText + " )";
  } else if (o->m_nType == TYPE_TEXT2) {
    text = CString(o->m_szName) + "   ( " + static_cast<const CText2Object*>(o)->m_strText + " )";
  } else {
    text = o->m_szName;
  }
  return TRUE;
}

BOOL CObjectList::GetVisibleName(int n, char* name) const {
  const CDrawObject* o = Entry(VisibleToIndex(n));
  // `name` must hold OBJECT_NAME_SIZE bytes; the last is always made a NUL.
  if (!o || n < 1 || !name) return FALSE;
  std::memcpy(name, o->m_szName, OBJECT_NAME_SIZE);
  name[OBJECT_NAME_SIZE - 1] = '\0';
  return TRUE;
}

int CObjectList::GetUsedLayers(int flags[LAYER_COUNT]) const {
  // The work area and deleted objects mark no layer. The result is the number of distinct layers
  // in use.
  for (int i = 0; i < LAYER_COUNT; ++i) flags[i] = 0;
  for (int i = 1; i < GetCount(); ++i) {
    const CDrawObject* o = m_Objects[i].get();
    if (!o->m_bDeleted && o->m_nLayer >= 0 && o->m_nLayer < LAYER_COUNT) flags[o->m_nLayer] = 1;
  }
  int n = 0;
  for (int i = 0; i < LAYER_COUNT; ++i) n += flags[i];
  return n;
}

void CObjectList::DeleteGroup(int groupId) {
  // Only objects after the work area. Already-deleted members are passed by in DeleteEntry, so
  // they are not logged twice.
  for (int i = 1; i < GetCount(); ++i)
    if (m_Objects[i]->m_nGroupId == groupId) DeleteEntry(i);
}

void CObjectList::DeleteEntry(int index) {
  // Index 0 and already-deleted objects are passed by. Only the mark is set; the slot stays, so
  // later indices keep their meaning.
  CDrawObject* o = index >= 1 ? Entry(index) : nullptr;
  if (!o || o->m_bDeleted) return;
  o->m_bDeleted = 1;
  // A bounded note: a view further behind than this fills its rows afresh.
  constexpr size_t kMostKept = 1 << 16;
  if (m_vDeletions.size() >= kMostKept) {
    // At 65536 entries the older 32768 go, and m_nDeletionsKept moves by the same count, so an
    // entry's position here is its deletion number less m_nDeletionsKept.
    m_vDeletions.erase(m_vDeletions.begin(), m_vDeletions.begin() + kMostKept / 2);
    m_nDeletionsKept += kMostKept / 2;
  }
  m_vDeletions.push_back(index);
  ++m_nDeletions;
}

bool CObjectList::DeletedSince(unsigned long long since, std::vector<int>& out) const {
  // `since` is an m_nDeletions value a view saw. With 32768 dropped, 40000 deletions and since
  // 35000, the last 5000 indices (from position 2232) are appended. A value from before the kept
  // part, or past the count, gives false and adds nothing.
  if (since < m_nDeletionsKept || since > m_nDeletions) return false;
  out.insert(out.end(), m_vDeletions.begin() + static_cast<long>(since - m_nDeletionsKept), m_vDeletions.end());
  return true;
}
