/*
 * Direct callers and the document's open handler end in the same ReadLogFileWith instantiation,
 * whose result is returned unchanged.
 */
#include "logging/log_reader.h"

#include "logging/log_file_reader.h"

namespace logging {

bool ReadLogFile(core::CQuivexDoc& document, const std::string& path) {
    return ReadLogFileWith<ColumnNumbers>(document, path);
}

bool LogReader::ReadLogDocument(core::CQuivexDoc& document, const std::string& path) {
    return ReadLogFile(document, path);
}

} // namespace logging
