// A 128-bit digest built word by word: the one key of everything the program keeps by what it
// was made from (a record's fields, a glyph's font and place).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class CDigest {
 public:
  void Word(std::uint64_t w) {
    m_a = (m_a ^ w) * 0x9E3779B97F4A7C15ull;
    m_a ^= m_a >> 32;
    m_b = (m_b + w) * 0xC2B2AE3D27D4EB4Full;
    m_b ^= m_b >> 29;
  }
  void Double(double d) {
    std::uint64_t w;
    std::memcpy(&w, &d, sizeof w);
    Word(w);
  }
  void Bytes(const void* p, size_t n) {
    const char* c = static_cast<const char*>(p);
    Word(n);
    for (; n >= 8; c += 8, n -= 8) {
      std::uint64_t w;
      std::memcpy(&w, c, 8);
      Word(w);
    }
    std::uint64_t w = 0;
    std::memcpy(&w, c, n);
    Word(w);
  }
  std::uint64_t A() const { return m_a; }
  std::uint64_t B() const { return m_b; }

 private:
  std::uint64_t m_a = 0x243F6A8885A308D3ull, m_b = 0x13198A2E03707344ull;
};
