/*
 * Builds a complete ZIP archive as a byte string from a list of ZipEntryPlan values; Entry starts
 * a plan with defaults, and each chainable setter changes one field. BuildZip writes a local
 * header and the raw or deflated data for each plan in order, while collecting matching
 * central-directory records. It then appends that directory and the end record that points at it.
 * Damage is applied after compression, the extra field goes only into the directory, and LocalName
 * changes only the local header, so a test can make the two disagree.
 */
#pragma once
// Writes small ZIP archives in memory with every field under the test's
// control: hostile names, host systems, attributes, times, extra fields,
// damaged data.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace login_test {

struct ZipEntryPlan {
  std::string name;
  std::string data;
  bool deflate = true;
  std::uint8_t host = 0;          // 0 MS-DOS, 3 Unix
  std::uint32_t external = 0x20;  // external attributes
  std::uint16_t dosTime = 0;
  std::uint16_t dosDate = (33 << 9) | (11 << 5) | 27;  // 2013-11-27
  std::string extra;                                   // central-directory extra field
  std::uint16_t flags = 0;                             // bit 0: encrypted
  bool breakData = false;                              // flip bytes of the compressed stream
  bool breakCrc = false;                               // store a wrong checksum
  int method = -1;        // a declared method with the data kept as given (-1: from `deflate`)
  std::string localName;  // a local-header name unlike the directory's (empty: the same)

  ZipEntryPlan& Stored() {
    deflate = false;
    return *this;
  }
  ZipEntryPlan& Host(std::uint8_t h) {
    host = h;
    return *this;
  }
  ZipEntryPlan& External(std::uint32_t x) {
    external = x;
    return *this;
  }
  ZipEntryPlan& At(std::uint16_t date, std::uint16_t time) {
    dosDate = date;
    dosTime = time;
    return *this;
  }
  ZipEntryPlan& Extra(std::string x) {
    extra = std::move(x);
    return *this;
  }
  ZipEntryPlan& Flags(std::uint16_t f) {
    flags = f;
    return *this;
  }
  ZipEntryPlan& BreakData() {
    breakData = true;
    return *this;
  }
  // Also clears `deflate`, so the data goes out exactly as given under the declared method.
  ZipEntryPlan& Method(int m) {
    method = m;
    deflate = false;
    return *this;
  }
  ZipEntryPlan& LocalName(std::string n) {
    localName = std::move(n);
    return *this;
  }
  ZipEntryPlan& BreakCrc() {
    breakCrc = true;
    return *this;
  }
};

inline ZipEntryPlan Entry(std::string name, std::string data) {
  ZipEntryPlan e;
  e.name = std::move(name);
  e.data = std::move(data);
  return e;
}

inline std::uint16_t DosTime(int h, int m, int s) {
  // Seconds are kept in two-second steps: 11:28:40 packs as (11 << 11) | (28 << 5) | 20 = 23444,
  // and 41 seconds would give the same value.
  return static_cast<std::uint16_t>((h << 11) | (m << 5) | (s / 2));
}
inline std::uint16_t DosDate(int y, int mo, int d) {
  return static_cast<std::uint16_t>(((y - 1980) << 9) | (mo << 5) | d);
}

// Little-endian, as every ZIP field is; only the low 16 bits of `v` are written.
inline void Put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

inline std::string RawDeflate(const std::string& data) {
  z_stream z{};
  // A window of -15 gives raw deflate with no zlib header or checksum, the form that ZIP method 8
  // stores.
  deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  // deflateBound is large enough for the whole input, so one call with Z_FINISH completes the
  // stream; `out` is then trimmed to what was written.
  std::string out(deflateBound(&z, data.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// An extended-timestamp block: flag byte and the times it announces.
inline std::string UtExtra(std::uint8_t flags, const std::vector<std::int32_t>& times) {
  std::string body(1, static_cast<char>(flags));
  // A negative time is written as its two's-complement bit pattern.
  for (auto t : times) Put32(body, static_cast<std::uint32_t>(t));
  std::string out;
  Put16(out, 0x5455);
  // The size counts the flag byte and four bytes per time, so flags 7 with three times gives 13.
  Put16(out, static_cast<std::uint32_t>(body.size()));
  return out + body;
}

inline std::string BuildZip(const std::vector<ZipEntryPlan>& entries) {
  std::string out, central;
  for (const auto& e : entries) {
    std::string packed = e.deflate ? RawDeflate(e.data) : e.data;
    if (e.breakData) {
      // Every third byte, starting with the first, is changed after compression, so the sizes stay
      // right and only the content is bad.
      for (std::size_t i = 0; i < packed.size(); i += 3) packed[i] = static_cast<char>(packed[i] ^ 0x5A);
    }
    // The checksum covers the uncompressed data; inverting every bit guarantees a mismatch.
    std::uint32_t crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
    if (e.breakCrc) crc ^= 0xFFFFFFFFu;
    // Taken before the local header is written, so the directory record points at that header's
    // signature.
    const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
    // An explicit method wins; otherwise the method is 8 for deflated data and 0 for stored.
    const std::uint16_t method = e.method >= 0 ? static_cast<std::uint16_t>(e.method) : e.deflate ? 8 : 0;
    const std::string& localName = e.localName.empty() ? e.name : e.localName;
    Put32(out, 0x04034B50);
    Put16(out, 20);
    Put16(out, e.flags);
    Put16(out, method);
    Put16(out, e.dosTime);
    Put16(out, e.dosDate);
    Put32(out, crc);
    Put32(out, static_cast<std::uint32_t>(packed.size()));
    Put32(out, static_cast<std::uint32_t>(e.data.size()));
    Put16(out, static_cast<std::uint32_t>(localName.size()));
    // The local extra length is always 0, so an extra field exists only in the directory record.
    Put16(out, 0);
    out += localName + packed;

    Put32(central, 0x02014B50);
    // Version made by: the host system in the high byte and 20 in the low byte.
    Put16(central, (static_cast<std::uint32_t>(e.host) << 8) | 20);
    Put16(central, 20);
    Put16(central, e.flags);
    Put16(central, method);
    Put16(central, e.dosTime);
    Put16(central, e.dosDate);
    Put32(central, crc);
    Put32(central, static_cast<std::uint32_t>(packed.size()));
    Put32(central, static_cast<std::uint32_t>(e.data.size()));
    // The directory always carries the plan's own name, so only the local header ever sees
    // `localName`.
    Put16(central, static_cast<std::uint32_t>(e.name.size()));
    Put16(central, static_cast<std::uint32_t>(e.extra.size()));
    // Comment length, starting disk and internal attributes are all zero.
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put32(central, e.external);
    Put32(central, offset);
    central += e.name + e.extra;
  }
  const std::uint32_t centralAt = static_cast<std::uint32_t>(out.size());
  out += central;
  // The end record holds two zero disk numbers, the entry count twice, the directory's size and
  // offset and a zero comment length, 22 bytes in all.
  Put32(out, 0x06054B50);
  Put16(out, 0);
  Put16(out, 0);
  // Counts are written in 16 bits, so more than 65535 entries would wrap.
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  Put32(out, static_cast<std::uint32_t>(central.size()));
  Put32(out, centralAt);
  Put16(out, 0);
  return out;
}

}  // namespace login_test
