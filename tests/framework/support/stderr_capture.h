/*
 * Points descriptor 2 at a temporary file for the object's lifetime, so stdio and raw writes are
 * both caught, then puts the saved descriptor back.
 */
#pragma once
// What the code under test writes on standard error while a capture lives.

#include <cstdio>
#include <string>
#include <unistd.h>

namespace frameworktest {

class StderrCapture {
public:
    StderrCapture() : file_(std::tmpfile()), saved_(::dup(2)) {
        // Text buffered earlier belongs to the original stderr, so it goes out before the switch.
        std::fflush(stderr);
        if (file_ != nullptr) {
            ::dup2(::fileno(file_), 2);
        }
    }
    ~StderrCapture() {
        Restore();
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Everything written so far.
    std::string Text() const {
        std::fflush(stderr);
        std::string text;
        if (file_ == nullptr) {
            return text;
        }
        char buffer[4096];
        for (off_t at = 0;;) {
            // Descriptor 2 shares this file's offset; pread leaves it alone, so later output still
            // appends.
            const ssize_t n = ::pread(::fileno(file_), buffer, sizeof buffer, at);
            if (n <= 0) {
                break;
            }
            text.append(buffer, static_cast<std::size_t>(n));
            at += n;
        }
        return text;
    }

private:
    void Restore() {
        if (saved_ >= 0) {
            // Still descriptor 2's file here: flushing after the dup2 would send captured text to
            // the real stderr.
            std::fflush(stderr);
            ::dup2(saved_, 2);
            ::close(saved_);
            saved_ = -1;
        }
    }

    std::FILE* file_;
    int saved_;
};

} // namespace frameworktest
