// The lines of a log file: what each line holds (at most 80 characters, no line end, a CR kept
// unless it ends the line), also for lines that cross the reader's blocks or run far past the
// limit, and empty lines past the end of the file.

#include "logging/log_lines.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// What the reader must give for one line of the file (the text before its LF).
std::string Expected(std::string line) {
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line.substr(0, logging::kLogLineLimit);
}

std::vector<std::string> ReadAll(const std::string& path, std::size_t count) {
    logging::LogLineReader reader;
    EXPECT_TRUE(reader.Open(path));
    std::vector<std::string> lines;
    std::string_view line;
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_TRUE(reader.Next(line));
        EXPECT_EQ(line.data()[line.size()], '\0') << "line " << i << " is not terminated";
        lines.emplace_back(line);
    }
    return lines;
}

TEST(LogLines, SplitAtLineFeedsOnly) {
    testsupport::TempDir dir;
    const std::string nul("a\0b", 3);
    dir.Touch("f", "one\r\ntwo\n\r\nthree\rfour\r\r\n" + nul + "\n" + std::string(81, 'x') +
                       "\r\n" + std::string(80, 'y') + "\r\r\nlast\r");
    const std::vector<std::string> lines = ReadAll(dir / "f", 10);
    const std::vector<std::string> expected = {
        "one",  "two", "", "three\rfour\r", nul, std::string(80, 'x'), std::string(80, 'y'),
        "last", "",    ""};
    EXPECT_EQ(lines, expected);
}

// Random lines, some far longer than the limit or than a block of the reader, with CRs and
// NULs anywhere: every line reads as the reference says, and none shifts the next.
TEST(LogLines, EveryLineReadsAsItsFirstEightyCharacters) {
    testsupport::TempDir dir;
    std::mt19937 rng(9);
    const std::string alphabet("0123456789 .-,\r\r\0x", 18);
    std::vector<std::string> written;
    std::string text;
    for (int i = 0; i < 6000; ++i) {
        std::size_t length = rng() % 100;
        if (i % 500 == 7) {
            length = 70000 + rng() % 70000; // beyond a block
        }
        std::string line;
        for (std::size_t k = 0; k < length; ++k) {
            line += alphabet[rng() % alphabet.size()];
        }
        if (rng() % 2 == 0) {
            line += '\r';
        }
        written.push_back(line); // all before the LF
        text += line + '\n';
    }
    text += "unterminated";
    written.push_back("unterminated");
    dir.Touch("f", text);
    const std::vector<std::string> lines = ReadAll(dir / "f", written.size() + 2);
    for (std::size_t i = 0; i < written.size(); ++i) {
        ASSERT_EQ(lines[i], Expected(written[i])) << "line " << i;
    }
    EXPECT_EQ(lines[written.size()], "");
    EXPECT_EQ(lines[written.size() + 1], "");
}

} // namespace
