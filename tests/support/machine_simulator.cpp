/*
 * Two test doubles for the marking job. CMachineSimulator parses a ';'-separated command stream in
 * Run, hands each command to Execute, and Execute updates the pen state and draws through Line and
 * Ellipse into a byte-per-pixel image that IsMarked, MarkCount and MarkBox read back. CPacedReader
 * opens a FIFO's reading end and starts a thread whose Run loop reads according to a Pace. That
 * loop shares m_taken and the m_bJobOver, m_bQuit and m_bEnded flags with the test thread under
 * m_mutex, and m_changed wakes either side. A test calls Finish or WaitForBytes; the destructor
 * stops the thread if neither did.
 */
#include "machine_simulator.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <numbers>

// A negative width or height is clamped to 0, giving an empty image in which every mark counts as
// outside.
CMachineSimulator::CMachineSimulator(int left, int bottom, int width, int height, int circleModel)
    : m_left(left),
      m_bottom(bottom),
      m_width(width > 0 ? width : 0),
      m_height(height > 0 ? height : 0),
      m_circleModel(circleModel),
      m_pixels(static_cast<size_t>(m_width) * m_height, 0) {}

bool CMachineSimulator::Run(const std::string& stream) {
  size_t i = 0;
  const size_t n = stream.size();
  while (i < n) {
    while (i < n && std::isspace(static_cast<unsigned char>(stream[i]))) ++i;
    if (i >= n) break;
    const size_t end = stream.find(';', i);
    if (end == std::string::npos) {
      m_error = "unterminated command at " + std::to_string(i);
      return false;
    }
    const std::string text = stream.substr(i, end - i);
    i = end + 1;
    if (text.size() < 2 || !std::isalpha(static_cast<unsigned char>(text[0])) ||
        !std::isalpha(static_cast<unsigned char>(text[1]))) {
      m_error = "bad command '" + text + "'";
      return false;
    }
    std::string name = text.substr(0, 2);
    // Only the first letter's case is kept, and only to tell "pu;" apart in Names().
    const bool lower = std::islower(static_cast<unsigned char>(name[0]));
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::vector<long long> args;
    const std::string rest = text.substr(2);
    const bool hadArgs = !rest.empty();
    size_t p = 0;
    // Arguments are comma-separated decimal integers. strtoll skips leading whitespace and takes a
    // sign, so "PD10, -20" parses, but anything after a number other than a comma fails.
    while (p < rest.size()) {
      char* stop = nullptr;
      const long long v = std::strtoll(rest.c_str() + p, &stop, 10);
      const size_t used = static_cast<size_t>(stop - (rest.c_str() + p));
      if (used == 0) {
        m_error = "bad argument in '" + text + "'";
        return false;
      }
      args.push_back(v);
      p += used;
      if (p < rest.size()) {
        if (rest[p] != ',') {
          m_error = "bad separator in '" + text + "'";
          return false;
        }
        ++p;
      }
    }
    // Execute sets its own message only for an unknown name; a wrong argument count falls back to
    // the generic message here.
    if (!Execute(name, args, hadArgs)) {
      if (m_error.empty()) m_error = "cannot run '" + text + "'";
      return false;
    }
    // "pu;" is recorded as "pu", while "pu10,20;", "PU;" and "pd5,5;" are recorded as "PU", "PU"
    // and "PD".
    m_names.push_back(lower && name == "PU" && !hadArgs ? "pu" : name);
    ++m_commands;
  }
  return true;
}

bool CMachineSimulator::Execute(const std::string& name, const std::vector<long long>& a, bool hadArgs) {
  if (name == "SP") {
    if (a.size() != 1) return false;
    m_pen = static_cast<int>(a[0]);
    return true;
  }
  if (name == "VS") {
    if (a.size() != 1) return false;
    m_speeds.push_back(static_cast<int>(a[0]));
    return true;
  }
  if (name == "PU") {
    m_bPenDown = false;
    if (!hadArgs) return true;  // pen up where it is
    // A move needs exactly two arguments. "PU5;" with one argument fails, unlike a bare "PU;".
    if (a.size() != 2) return false;
    m_x = static_cast<int>(a[0]);
    m_y = static_cast<int>(a[1]);
    return true;
  }
  if (name == "PD") {
    // The segment starts at the current pen position whatever the pen state was, so a move
    // followed by "PD" draws from the moved-to point.
    if (a.size() != 2) return false;
    const int x = static_cast<int>(a[0]), y = static_cast<int>(a[1]);
    m_segments.push_back({m_x, m_y, x, y});
    m_bPenDown = true;
    Line(m_x, m_y, x, y);
    m_x = x;
    m_y = y;
    return true;
  }
  if (name == "CE") {
    // Only full circles are accepted: the third argument must be 360. The pen position is left
    // unchanged, but the pen is lifted.
    if (a.size() != 3 || a[2] != 360) return false;
    m_bPenDown = false;
    const int rx = static_cast<int>(a[0]), ry = static_cast<int>(a[1]);
    int cx = m_x, cy = m_y;
    // For example, with the pen at (100, 200), rx 10 and ry 10, model 1 centres the circle at
    // (110, 190); any other model centres it at (100, 200).
    if (m_circleModel == 1) {
      cx = m_x + rx;
      cy = m_y - ry;
    }
    m_circles.push_back({cx, cy, rx, ry});
    Ellipse(cx, cy, rx, ry);
    return true;
  }
  m_error = "unknown command " + name;
  return false;
}

void CMachineSimulator::Mark(int x, int y) {
  // The subtraction is done in long long so that extreme coordinates cannot overflow before the
  // bounds test.
  const long long px = static_cast<long long>(x) - m_left;
  const long long py = static_cast<long long>(y) - m_bottom;
  if (px < 0 || py < 0 || px >= m_width || py >= m_height) {
    ++m_outside;
    return;
  }
  m_pixels[static_cast<size_t>(py) * m_width + static_cast<size_t>(px)] = 1;
}

void CMachineSimulator::Line(int x0, int y0, int x1, int y1) {
  long long dx = std::llabs(static_cast<long long>(x1) - x0);
  long long dy = -std::llabs(static_cast<long long>(y1) - y0);
  // A line wholly beside the image marks one point a step along its longer axis, every one
  // outside: counted at once, so that a long stream checked on a small image stays quick.
  const long long left = m_left, bottom = m_bottom;
  // For example, with left 0, a line from (-500, 0) to (-100, 0) has dx 400 and dy 0. It adds 401
  // outside marks, the same count the stepping loop below would make.
  if (std::max(x0, x1) < left || std::min(x0, x1) >= left + m_width || std::max(y0, y1) < bottom ||
      std::min(y0, y1) >= bottom + m_height) {
    m_outside += std::max(dx, -dy) + 1;
    return;
  }
  // Bresenham stepping: err tracks the distance from the ideal line, so x, y or both advance each
  // step. Every point from (x0, y0) to (x1, y1) inclusive is marked once.
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  long long err = dx + dy;
  int x = x0, y = y0;
  for (;;) {
    Mark(x, y);
    if (x == x1 && y == y1) break;
    const long long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void CMachineSimulator::Ellipse(int cx, int cy, int rx, int ry) {
  // The step count grows with the radii: rx = ry = 10 gives 160 chords, and very small circles get
  // at least 16.
  const int steps = std::max(16, 8 * (std::abs(rx) + std::abs(ry)));
  int px = cx + rx, py = cy;
  // k runs to steps, so the last chord ends at angle 2π, back at the starting point (cx + rx, cy),
  // and the outline is closed.
  for (int k = 1; k <= steps; ++k) {
    const double t = 2.0 * std::numbers::pi * k / steps;
    const int x = static_cast<int>(std::lround(cx + rx * std::cos(t)));
    const int y = static_cast<int>(std::lround(cy + ry * std::sin(t)));
    Line(px, py, x, y);
    px = x;
    py = y;
  }
}

bool CMachineSimulator::IsMarked(int x, int y) const {
  const long long px = static_cast<long long>(x) - m_left;
  const long long py = static_cast<long long>(y) - m_bottom;
  if (px < 0 || py < 0 || px >= m_width || py >= m_height) return false;
  return m_pixels[static_cast<size_t>(py) * m_width + static_cast<size_t>(px)] != 0;
}

long long CMachineSimulator::MarkCount() const {
  long long n = 0;
  // Each pixel holds 0 or 1, so the sum is the number of marked pixels.
  for (std::uint8_t v : m_pixels) n += v;
  return n;
}

// The four outputs are written only when some pixel is marked; on false they keep whatever the
// caller passed.
bool CMachineSimulator::MarkBox(int& x0, int& y0, int& x1, int& y1) const {
  bool any = false;
  for (int r = 0; r < m_height; ++r) {
    for (int c = 0; c < m_width; ++c) {
      if (!m_pixels[static_cast<size_t>(r) * m_width + c]) continue;
      const int x = m_left + c, y = m_bottom + r;
      if (!any) {
        x0 = x1 = x;
        y0 = y1 = y;
        any = true;
      } else {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
  }
  return any;
}

// ---- the machine's pace ------------------------------------------------------------------------

CPacedReader::Pace CPacedReader::Steady(int bytesPerSecond, int pipeSize) {
  // Fields a factory does not set keep their defaults, so leaveAfter stays -1 and the reader reads
  // to the end.
  Pace p;
  p.name = "steady";
  p.bytesPerSecond = bytesPerSecond;
  p.pipeSize = pipeSize;
  return p;
}

CPacedReader::Pace CPacedReader::Bursts(int burstBytes, int pauseMs, int bytesPerSecond, int pipeSize) {
  Pace p;
  p.name = "bursts";
  p.burstBytes = burstBytes;
  p.pauseMs = pauseMs;
  p.bytesPerSecond = bytesPerSecond;
  p.pipeSize = pipeSize;
  return p;
}

CPacedReader::Pace CPacedReader::PauseOnce(int after, int pauseMs, int pipeSize) {
  Pace p;
  p.name = "pause once";
  p.firstPauseAfter = after;
  p.firstPauseMs = pauseMs;
  p.pipeSize = pipeSize;
  return p;
}

CPacedReader::Pace CPacedReader::LeaveAfter(long long bytes, int delayMs, int pipeSize) {
  Pace p;
  p.name = "leaves";
  p.leaveAfter = bytes;
  p.leaveDelayMs = delayMs;
  p.pipeSize = pipeSize;
  return p;
}

CPacedReader::Pace CPacedReader::Trickle(int bytes, int everyMs, int pipeSize) {
  Pace p;
  p.name = "trickle";
  p.trickleBytes = bytes;
  p.trickleMs = everyMs;
  p.pipeSize = pipeSize;
  return p;
}

CPacedReader::CPacedReader(const std::string& fifo, const Pace& pace) : m_pace(pace) {
  // O_NONBLOCK lets the read end of a FIFO open without waiting for a writer, so the reader exists
  // before the job opens the port.
  m_fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (m_fd < 0) return;
  // F_SETPIPE_SZ is Linux-specific, and its result is not checked.
  if (pace.pipeSize > 0) ::fcntl(m_fd, F_SETPIPE_SZ, pace.pipeSize);
  // The thread is started only when the open succeeded; otherwise IsOpen() is false and m_thread
  // is not joinable.
  m_thread = std::thread([this] { Run(); });
}

CPacedReader::~CPacedReader() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Setting both flags makes any Pause return at once and makes the end-of-stream branch exit,
    // so the join below does not wait out a pause.
    m_bQuit = m_bJobOver = true;
  }
  m_changed.notify_all();
  if (m_thread.joinable()) m_thread.join();
  if (m_fd >= 0) ::close(m_fd);
}

bool CPacedReader::Pause(int ms) {
  std::unique_lock<std::mutex> lock(m_mutex);
  // wait_for with a predicate returns true when m_bQuit became set, which Pause reports as false.
  return !m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_bQuit; });
}

size_t CPacedReader::Taken() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_taken.size();
}

void CPacedReader::Run() {
  constexpr int kTickMs = 10;
  const Pace& pace = m_pace;
  long long inBurst = 0;
  bool pausedOnce = false;
  std::vector<char> buf(1 << 16);
  for (;;) {
    const long long total = static_cast<long long>(Taken());
    // The checks run in order: leaving, then the one long pause, then the pause after a burst;
    // each pause re-enters the loop before any read.
    if (pace.leaveAfter >= 0 && total >= pace.leaveAfter) {
      Pause(pace.leaveDelayMs);
      ::close(m_fd);
      m_fd = -1;
      m_bLeft.store(true);
      break;
    }
    if (!pausedOnce && pace.firstPauseAfter > 0 && total >= pace.firstPauseAfter) {
      pausedOnce = true;
      if (!Pause(pace.firstPauseMs)) break;
      continue;
    }
    if (pace.burstBytes > 0 && inBurst >= pace.burstBytes) {
      inBurst = 0;
      if (!Pause(pace.pauseMs)) break;
      continue;
    }
    long long want = static_cast<long long>(buf.size());
    // For example, 2000 bytes per second gives 2000 * 10 / 1000 = 20 bytes per 10 ms tick. A rate
    // below 100 still reads 1 byte per tick.
    if (pace.bytesPerSecond > 0) want = std::max(1, pace.bytesPerSecond * kTickMs / 1000);
    // Each cap makes the next event fall on an exact byte count: a burst ends at burstBytes, the
    // reader leaves at leaveAfter, and the long pause starts at firstPauseAfter.
    if (pace.burstBytes > 0) want = std::min(want, pace.burstBytes - inBurst);
    if (pace.leaveAfter >= 0) want = std::min(want, pace.leaveAfter - total);
    if (!pausedOnce && pace.firstPauseAfter > 0) want = std::min(want, pace.firstPauseAfter - total);
    const bool trickling = total < pace.trickleBytes;
    if (trickling) want = 1;
    pollfd p{m_fd, POLLIN, 0};
    ::poll(&p, 1, kTickMs);
    const ssize_t n = ::read(m_fd, buf.data(), static_cast<size_t>(want));
    if (n > 0) {
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_taken.append(buf.data(), static_cast<size_t>(n));
      }
      m_changed.notify_all();
      inBurst += n;
      if (trickling && !Pause(pace.trickleMs)) break;
      // A paced reader sleeps one tick after each read, so it takes one chunk per tick.
      if (pace.bytesPerSecond > 0 && !Pause(kTickMs)) break;
      continue;
    }
    if (n == 0) {
      // No writer: the job has closed the port (or not opened it yet).
      bool over;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        over = m_bJobOver;
      }
      // Only after Finish or the destructor set m_bJobOver is a writer-less pipe taken as the end;
      // before that the reader retries every 2 ms, since the job may not have opened the port yet.
      if (over) break;
      if (!Pause(2)) break;
      continue;
    }
    // With no data yet (EAGAIN) or after a signal (EINTR), the loop goes round again unless told
    // to quit; any other read error ends the reader.
    if (errno != EAGAIN && errno != EINTR) break;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_bQuit) break;
  }
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // m_bEnded is what Finish and WaitForBytes wait for.
    m_bEnded = true;
  }
  m_changed.notify_all();
}

const std::string& CPacedReader::Finish(int guardMs) {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_bJobOver = true;
  m_changed.notify_all();
  // If the thread has not ended within guardMs, m_bQuit is set, which breaks its next Pause or
  // read retry.
  if (!m_changed.wait_for(lock, std::chrono::milliseconds(guardMs), [this] { return m_bEnded || !m_thread.joinable(); }))
    m_bQuit = true;  // a hanging test ends instead of waiting for ever
  lock.unlock();
  m_changed.notify_all();
  if (m_thread.joinable()) m_thread.join();
  // The returned reference is m_taken itself, valid while this reader lives.
  return m_taken;
}

bool CPacedReader::WaitForBytes(size_t n, int guardMs) {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_changed.wait_for(lock, std::chrono::milliseconds(guardMs), [this, n] { return m_taken.size() >= n || m_bEnded; });
  // The result is false when the reader ended, or guardMs passed, before n bytes arrived.
  return m_taken.size() >= n;
}
