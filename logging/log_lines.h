#pragma once
// The lines of a log file as the reader takes them: only regular files are read, each line
// is at most 80 characters, and the file is read in large blocks with plain POSIX calls.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace logging {

inline constexpr std::size_t kLogLineLimit = 80;

// A copy of one line, followed by a NUL in `text`. Bytes inside the line, NUL included, are
// kept.
struct LogLine {
    std::array<char, kLogLineLimit + 2> text{}; // one spare character to see a final CR
    std::size_t length = 0;

    void Assign(std::string_view line);
    std::string_view view() const { return {text.data(), length}; }
};

class LogLineReader {
public:
    LogLineReader();
    ~LogLineReader();
    LogLineReader(const LogLineReader&) = delete;
    LogLineReader& operator=(const LogLineReader&) = delete;

    // Opens a regular file for reading. Anything else (a directory, a FIFO, a device), a
    // missing file or one without read permission cannot be opened. The open does not wait:
    // a FIFO without a writer is refused at once instead of hanging the window.
    bool Open(const std::string& path);

    // The next line: what stands before its line feed, without a carriage return just before
    // the line feed (or before the end of the file), cut to its first 80 characters. The
    // rest of a longer line is skipped up to its line feed, so a long line never shifts the
    // lines after it. Past the end of the file every line is empty. The text stays valid
    // until the next call and is followed by a NUL, so the C library's number readers can
    // be pointed into it. False on a read error.
    bool Next(std::string_view& line);

private:
    bool NextAcrossBlocks(std::string_view& line);
    bool Refill();

    int fd_ = -1;
    std::unique_ptr<char[]> buffer_;
    std::size_t begin_ = 0; // first unread byte of the buffer
    std::size_t end_ = 0;   // end of the bytes read into the buffer
    bool atEnd_ = false;
    LogLine carried_; // a line that does not lie whole in the buffer
};

} // namespace logging
