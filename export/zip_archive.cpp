/*
 * Builds a ZIP archive in memory from two strings that grow side by side: the entries with their
 * contents, and the central directory that describes them. Each Add extends both, and Finish joins
 * them and appends the end record. The modification time is packed once in the constructor and
 * shared by all entries.
 */
#include "export/zip_archive.h"

#include "export/little_endian.h"

#include <array>

namespace sweep_export {

namespace {

// Each table entry is the effect of one byte value pushed through eight single-bit steps, so Crc32
// can handle a byte per lookup.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

constexpr uint16_t kVersionNeeded = 10; // 1.0: stored entries only
constexpr uint16_t kMethodStored = 0;

} // namespace

uint32_t Crc32(std::string_view bytes, uint32_t crc) {
    // Inverting on entry and exit lets calls chain: passing the CRC of a first piece as `crc`
    // gives the CRC of both pieces joined.
    crc = ~crc;
    for (const char ch : bytes) {
        crc = kCrcTable[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

ZipArchive::ZipArchive(std::time_t modified) {
    std::tm t{};
    // tm_year counts from 1900, so 80 is 1980, the first year the date field can hold. Earlier or
    // unconvertible times become 1 January 1980, 00:00.
    if (localtime_r(&modified, &t) == nullptr || t.tm_year < 80) {
        t = std::tm{};
        t.tm_year = 80;
        t.tm_mday = 1;
    }
    // Seconds are kept in steps of two to fit five bits: 13:45:30 packs as 26624 + 1440 + 15 =
    // 28079.
    dosTime_ = static_cast<uint16_t>((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
    // The year has seven bits, so anything after 2107 is held at 127.
    const int year = t.tm_year - 80 > 127 ? 127 : t.tm_year - 80;
    dosDate_ = static_cast<uint16_t>((year << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
}

void ZipArchive::Add(std::string_view name, std::string_view contents) {
    const uint32_t crc = Crc32(contents);
    const auto size = static_cast<uint32_t>(contents.size());
    const auto nameLength = static_cast<uint16_t>(name.size());
    // Taken before the header is appended: the directory must point at the start of this entry's
    // local header.
    const auto offset = static_cast<uint32_t>(entries_.size());

    AppendU32(entries_, 0x04034b50); // local file header
    AppendU16(entries_, kVersionNeeded);
    AppendU16(entries_, 0); // flags: sizes and CRC are in the header
    AppendU16(entries_, kMethodStored);
    AppendU16(entries_, dosTime_);
    AppendU16(entries_, dosDate_);
    AppendU32(entries_, crc);
    AppendU32(entries_, size); // compressed
    AppendU32(entries_, size); // uncompressed
    AppendU16(entries_, nameLength);
    AppendU16(entries_, 0); // extra field
    entries_ += name;
    entries_ += contents;

    // The directory repeats the time, CRC, sizes and name of the local header; readers expect the
    // two to agree.
    AppendU32(directory_, 0x02014b50);                // central directory header
    AppendU16(directory_, (3 << 8) | kVersionNeeded); // made by: Unix
    AppendU16(directory_, kVersionNeeded);
    AppendU16(directory_, 0);
    AppendU16(directory_, kMethodStored);
    AppendU16(directory_, dosTime_);
    AppendU16(directory_, dosDate_);
    AppendU32(directory_, crc);
    AppendU32(directory_, size);
    AppendU32(directory_, size);
    AppendU16(directory_, nameLength);
    AppendU16(directory_, 0);              // extra field
    AppendU16(directory_, 0);              // comment
    AppendU16(directory_, 0);              // disk number
    AppendU16(directory_, 0);              // internal attributes
    // The Unix mode sits in the upper 16 bits and is read that way because "made by" says Unix.
    AppendU32(directory_, 0100644u << 16); // external attributes: a regular file, rw-r--r--
    AppendU32(directory_, offset);
    directory_ += name;
    ++entryCount_;
}

// Works on a copy, so the archive is unchanged and more entries may be added afterwards.
std::string ZipArchive::Finish() const {
    std::string out = entries_;
    out += directory_;
    AppendU32(out, 0x06054b50); // end of central directory
    AppendU16(out, 0);          // this disk
    AppendU16(out, 0);          // disk with the directory
    AppendU16(out, entryCount_);
    AppendU16(out, entryCount_);
    AppendU32(out, static_cast<uint32_t>(directory_.size()));
    // The directory starts right behind the entries, so their total size is its offset.
    AppendU32(out, static_cast<uint32_t>(entries_.size()));
    AppendU16(out, 0); // comment
    return out;
}

} // namespace sweep_export
