#pragma once
// A ZIP archive of stored (uncompressed) entries with their CRC-32, built in memory.

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace sweep_export {

// CRC-32 of ZIP (reflected polynomial 0xEDB88320), of `bytes` continuing from `crc`.
uint32_t Crc32(std::string_view bytes, uint32_t crc = 0);

class ZipArchive {
public:
    // Every entry carries `modified` as its local date and time (1980 at the earliest).
    explicit ZipArchive(std::time_t modified);

    void Add(std::string_view name, std::string_view contents);
    // The whole archive: the entries, the central directory and its end record.
    std::string Finish() const;

private:
    std::string entries_;
    std::string directory_;
    uint16_t entryCount_ = 0;
    uint16_t dosTime_ = 0;
    uint16_t dosDate_ = 0;
};

} // namespace sweep_export
