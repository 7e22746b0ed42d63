#include "model/char_records.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>

namespace {

const CTextCharRecord kZero{};

// One chunk of zeroed records shared by every text: a new or retyped text holds nothing else, so
// it costs a table of pointers whatever its length. Never written: this reference keeps it shared.
const std::shared_ptr<std::vector<CTextCharRecord>>& Zeros() {
  static const std::shared_ptr<std::vector<CTextCharRecord>> zeros =
      std::make_shared<std::vector<CTextCharRecord>>(CTextCharRecords::kChunk);
  return zeros;
}

}  // namespace

CTextCharRecords::CTextCharRecords(const std::vector<CTextCharRecord>& v) {
  resize(v.size());
  for (size_t i = 0; i < v.size(); ++i)
    if (!(v[i] == kZero)) (*this)[i] = v[i];
}

void CTextCharRecords::Changed() {
  // Any thread may change a list of its own: one counter for all, never reused.
  static std::atomic<std::uint64_t> last{0};
  m_generation = last.fetch_add(1, std::memory_order_relaxed) + 1;
}

CTextCharRecords::Chunk& CTextCharRecords::Own(size_t c) {
  Changed();
  std::shared_ptr<Chunk>& p = m_chunks[c];
  // Only this list's records are copied: a short text's one chunk costs its length.
  if (p.use_count() != 1) p = std::make_shared<Chunk>(p->begin(), p->begin() + static_cast<std::ptrdiff_t>(Used(c)));
  return *p;
}

void CTextCharRecords::assign(size_t n, const CTextCharRecord& r) {
  clear();
  if (r == kZero) {
    resize(n);
    return;
  }
  // Every full chunk shares one filled chunk; a last one partly used gets a chunk of its length.
  m_size = n;
  const size_t full = n / kChunk;
  if (full > 0) m_chunks.assign(full, std::make_shared<Chunk>(kChunk, r));
  if (n % kChunk != 0) m_chunks.push_back(std::make_shared<Chunk>(n % kChunk, r));
}

void CTextCharRecords::clear() {
  Changed();
  m_chunks.clear();
  m_size = 0;
}

void CTextCharRecords::resize(size_t n) {
  if (n == m_size) return;
  Changed();
  const size_t chunks = (n + kChunk - 1) / kChunk;
  if (n < m_size) {
    m_chunks.resize(chunks);
    m_size = n;
    if (chunks == 0) return;
    // A chunk of this list's alone gives back what the cut left unused; a shared one stays as
    // it is for the others.
    std::shared_ptr<Chunk>& last = m_chunks.back();
    const size_t used = Used(chunks - 1);
    if (last.use_count() == 1 && last->size() > used) {
      if (last->capacity() > 2 * used)
        last = std::make_shared<Chunk>(last->begin(), last->begin() + static_cast<std::ptrdiff_t>(used));
      else
        last->resize(used);
    }
    return;
  }
  // The records that the old last chunk gains must read as zero: the zeroed chunk already does;
  // any other holds either nothing there or records that are not this list's.
  if (!m_chunks.empty()) {
    const size_t c = m_chunks.size() - 1;
    const size_t was = Used(c);
    const size_t will = std::min(kChunk, n - c * kChunk);
    if (will > was && m_chunks[c] != Zeros()) {
      Chunk& own = Own(c);
      own.resize(was);
      own.resize(will);
    }
  }
  m_chunks.resize(chunks, Zeros());
  m_size = n;
}

void CTextCharRecords::push_back(const CTextCharRecord& r) {
  emplace_back();
  if (!(r == kZero)) (*this)[m_size - 1] = r;
}

void CTextCharRecords::emplace_back() { resize(m_size + 1); }

bool CTextCharRecords::operator==(const CTextCharRecords& o) const {
  if (m_size != o.m_size) return false;
  for (size_t c = 0; c < m_chunks.size(); ++c) {
    if (m_chunks[c] == o.m_chunks[c]) continue;
    const auto first = m_chunks[c]->begin();
    if (!std::equal(first, first + static_cast<std::ptrdiff_t>(Used(c)), o.m_chunks[c]->begin())) return false;
  }
  return true;
}

bool CTextCharRecords::KnownZero() const {
  if (m_chunks.empty()) return true;
  const Chunk* zeros = Zeros().get();
  for (const auto& c : m_chunks)
    if (c.get() != zeros) return false;
  return true;
}

std::vector<CTextCharRecord> CTextCharRecords::ToVector() const { return std::vector<CTextCharRecord>(begin(), end()); }

bool CTextCharRecords::SharesChunkWith(const CTextCharRecords& o) const {
  const size_t n = std::min(m_chunks.size(), o.m_chunks.size());
  for (size_t c = 0; c < n; ++c)
    if (m_chunks[c] == o.m_chunks[c]) return true;
  return false;
}

size_t CTextCharRecords::HeldRecords() const {
  std::unordered_set<const Chunk*> seen;
  size_t held = 0;
  for (const auto& c : m_chunks)
    if (c != Zeros() && seen.insert(c.get()).second) held += c->capacity();
  return held;
}
