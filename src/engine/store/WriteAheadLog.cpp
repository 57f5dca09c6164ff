#include "engine/store/WriteAheadLog.hpp"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace sc {

namespace {

constexpr uint32_t kMagic = 0x377f0682;  // low bit set: checksums read big-endian words
constexpr uint32_t kVersion = 3007000;
constexpr size_t kHeaderBytes = 32, kFrameHeaderBytes = 24;

uint32_t bigEndian(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

struct Checksum {
  uint32_t s0 = 0, s1 = 0;
  bool bigWords = true;
  // SQLite's running checksum over `n` bytes (a multiple of 8).
  void add(const unsigned char* p, size_t n) {
    for (size_t i = 0; i + 8 <= n; i += 8) {
      const uint32_t a = bigWords ? bigEndian(p + i)
                                  : uint32_t(p[i]) | uint32_t(p[i + 1]) << 8 | uint32_t(p[i + 2]) << 16 |
                                        uint32_t(p[i + 3]) << 24;
      const uint32_t b = bigWords ? bigEndian(p + i + 4)
                                  : uint32_t(p[i + 4]) | uint32_t(p[i + 5]) << 8 | uint32_t(p[i + 6]) << 16 |
                                        uint32_t(p[i + 7]) << 24;
      s0 += a + s1;
      s1 += b + s0;
    }
  }
  bool matches(const unsigned char* p) const { return bigEndian(p) == s0 && bigEndian(p + 4) == s1; }
};

bool validPageSize(uint32_t n) { return n >= 512 && n <= 65536 && (n & (n - 1)) == 0; }

}  // namespace

WalCheck checkWriteAheadLog(const std::string& walPath) {
  WalCheck out;
  std::ifstream in(walPath, std::ios::binary);
  if (!in) return out;
  const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (b.size() <= kHeaderBytes) return out;  // no frame: nothing that could be lost

  const uint32_t magic = bigEndian(b.data()), pageSize = bigEndian(b.data() + 8);
  Checksum sum;
  sum.bigWords = (magic & 1) != 0;
  sum.add(b.data(), 24);
  if ((magic & ~1u) != kMagic || bigEndian(b.data() + 4) != kVersion || !validPageSize(pageSize) ||
      !sum.matches(b.data() + 24)) {
    out.damaged = true;
    out.what = "its header is damaged";
  }
  const size_t frameBytes = kFrameHeaderBytes + (validPageSize(pageSize) ? pageSize : 0);
  auto currentRound = [&](size_t at) {
    return bigEndian(b.data() + at + 8) == bigEndian(b.data() + 16) &&
           bigEndian(b.data() + at + 12) == bigEndian(b.data() + 20);
  };
  int frame = 0;
  for (size_t at = kHeaderBytes; !out.damaged && at + frameBytes <= b.size(); at += frameBytes) {
    const unsigned char* f = b.data() + at;
    ++frame;
    if (!currentRound(at)) {
      // Another salt: frames of an earlier round of the log, which SQLite
      // ignores as it should; unless the frame continues this round's
      // checksum (which does not cover the salt) or frames of this round
      // follow, when the salt itself is damaged.
      Checksum next = sum;
      next.add(f, 8);
      next.add(f + kFrameHeaderBytes, frameBytes - kFrameHeaderBytes);
      bool ours = next.matches(f + 16);
      for (size_t later = at + frameBytes; !ours && later + frameBytes <= b.size(); later += frameBytes)
        ours = currentRound(later);
      if (!ours) return out;
      out.damaged = true;
      out.what = "frame " + std::to_string(frame) + " has a damaged salt";
      break;
    }
    sum.add(f, 8);
    sum.add(f + kFrameHeaderBytes, frameBytes - kFrameHeaderBytes);
    if (bigEndian(f) == 0 || !sum.matches(f + 16)) {
      out.damaged = true;
      out.what = "frame " + std::to_string(frame) + " fails its checksum";
    } else if (bigEndian(f + 4) != 0) {
      ++out.keptCommits;
    }
  }
  if (!out.damaged || frameBytes == kFrameHeaderBytes) return out;
  // What SQLite will drop: the commits of this round that follow the damage.
  for (size_t at = kHeaderBytes + static_cast<size_t>(frame) * frameBytes; at + frameBytes <= b.size();
       at += frameBytes) {
    const unsigned char* f = b.data() + at;
    if (currentRound(at) && bigEndian(f + 4) != 0) ++out.lostCommits;
  }
  // The damaged frame itself may have been a commit.
  if (frame > 0 && bigEndian(b.data() + kHeaderBytes + static_cast<size_t>(frame - 1) * frameBytes + 4) != 0)
    ++out.lostCommits;
  return out;
}

}  // namespace sc
