#include "logging/log_lines.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace logging {

namespace {

// A 16384-sample record is about 740 KB: a dozen reads.
constexpr std::size_t kBufferSize = 64 * 1024;

} // namespace

LogLineReader::LogLineReader() : buffer_(new char[kBufferSize]) {}

LogLineReader::~LogLineReader() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool LogLineReader::Open(const std::string& path) {
    // A NUL would make the system open a different, shorter path.
    if (fd_ >= 0 || path.empty() || path.find('\0') != std::string::npos) {
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    begin_ = end_ = 0;
    atEnd_ = false;
    return true;
}

bool LogLineReader::Refill() {
    begin_ = end_ = 0;
    if (fd_ < 0) {
        atEnd_ = true;
        return true;
    }
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.get(), kBufferSize);
        if (n > 0) {
            end_ = static_cast<std::size_t>(n);
            return true;
        }
        if (n == 0) {
            atEnd_ = true;
            return true;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

bool LogLineReader::Next(std::string_view& line) {
    // Nearly every line lies whole in the buffer: it is handed out where it stands, with a
    // NUL written over the byte after it (its CR or LF, or a character past the limit).
    char* const start = buffer_.get() + begin_;
    const auto* feed = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
    if (feed == nullptr) {
        return NextAcrossBlocks(line);
    }
    const auto seen = static_cast<std::size_t>(feed - start);
    std::size_t length = seen > 0 && start[seen - 1] == '\r' ? seen - 1 : seen;
    length = std::min(length, kLogLineLimit);
    start[length] = '\0';
    begin_ += seen + 1;
    line = {start, length};
    return true;
}

bool LogLineReader::NextAcrossBlocks(std::string_view& line) {
    constexpr std::size_t kKeep = kLogLineLimit + 1; // the limit and a CR that may follow it
    std::size_t kept = 0;
    std::array<char, kLogLineLimit + 2>& text = carried_.text;
    for (;;) {
        if (begin_ == end_) {
            if (!atEnd_ && !Refill()) {
                return false;
            }
            if (begin_ == end_) {
                break; // end of the file: it ends the line too
            }
        }
        const char* start = buffer_.get() + begin_;
        const std::size_t available = end_ - begin_;
        const auto* feed = static_cast<const char*>(std::memchr(start, '\n', available));
        const std::size_t chunk =
            feed != nullptr ? static_cast<std::size_t>(feed - start) : available;
        if (kept < kKeep) {
            const std::size_t n = std::min(chunk, kKeep - kept);
            std::memcpy(text.data() + kept, start, n);
            kept += n;
        }
        begin_ += chunk;
        if (feed != nullptr) {
            ++begin_;
            break;
        }
    }
    // A CR counts as part of the line end only when it stands right before it (one kept past
    // the limit is cut off anyway).
    if (kept > 0 && text[kept - 1] == '\r') {
        --kept;
    }
    carried_.length = std::min(kept, kLogLineLimit);
    text[carried_.length] = '\0';
    line = carried_.view();
    return true;
}

void LogLine::Assign(std::string_view line) {
    length = std::min(line.size(), kLogLineLimit);
    std::memcpy(text.data(), line.data(), length);
    text[length] = '\0';
}

} // namespace logging
