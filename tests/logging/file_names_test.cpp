// Successive log file names, with and without the search for existing numbered files.

#include "logging/log_file_names.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::TempDir;

struct NameCase {
    std::string name;
    int16_t step;
    std::optional<std::string> next; // nothing: the numbering is exhausted
};

class NumberedName : public testing::TestWithParam<NameCase> {};

TEST_P(NumberedName, Advances) {
    const NameCase& c = GetParam();
    std::string name = c.name;
    const bool ok = logging::NextLogFileName(name, c.step);
    if (c.next) {
        EXPECT_TRUE(ok);
        EXPECT_EQ(name, *c.next);
    } else {
        EXPECT_FALSE(ok);
        EXPECT_EQ(name, c.name) << "a failed name must stay as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, NumberedName,
    testing::Values(
        NameCase{"log00000.000", 1, "log00000.001"}, NameCase{"log00000.998", 1, "log00000.999"},
        NameCase{"log00000.999", 1, "log00001.000"}, NameCase{"log00042.999", 1, "log00043.000"},
        NameCase{"log00099.999", 1, "log00100.000"}, NameCase{"log99999.998", 1, "log99999.999"},
        NameCase{"log99999.999", 1, std::nullopt}, NameCase{"data.007", 0, "data.007"},
        NameCase{"data.txt", 1, "data.txt"},
        NameCase{"run.999", 1, std::nullopt},  // no digits to carry into
        NameCase{"log9.999", 1, std::nullopt}, // one digit: 9 is its last number
        NameCase{"log00000.5", 1, "log00000.006"},
        NameCase{"log00000.a5", 1, "log00000.001"}, // no leading number counts as 0
        NameCase{"log00000.1234", 1, "log00001.000"},
        NameCase{"a.b/c/log00007.041", 1, "a.b/c/log00007.042"},
        NameCase{"/var/log7.999", 1, "/var/log8.000"},
        // A run longer than eight digits: only its last eight count.
        NameCase{"x123456789.999", 1, "x123456790.000"},
        NameCase{"x199999999.999", 1, std::nullopt},
        // No file is named: nothing to number (it would make hidden files ".000", ...).
        NameCase{"", 0, std::nullopt}, NameCase{"", 1, std::nullopt},
        NameCase{"data/", 1, std::nullopt}, NameCase{"/", 1, std::nullopt},
        NameCase{"data/.", 1, std::nullopt}, NameCase{"data/..", 1, std::nullopt}));

// Names without an extension continue after the files that already exist.
struct SearchCase {
    std::vector<std::string> files;
    std::string base;
    int16_t step;
    int32_t highest;
    std::optional<std::string> next;
};

class ExtensionSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(ExtensionSearch, ContinuesAfterTheHighestFile) {
    const SearchCase& c = GetParam();
    TempDir dir;
    for (const std::string& f : c.files) {
        dir.Touch(f);
    }
    EXPECT_EQ(logging::HighestLogExtension(dir / c.base), c.highest);
    std::string name = dir / c.base;
    const bool ok = logging::NextLogFileName(name, c.step);
    if (c.next) {
        EXPECT_TRUE(ok);
        EXPECT_EQ(name, dir / *c.next);
    } else {
        EXPECT_FALSE(ok);
        EXPECT_EQ(name, dir / c.base);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Directories, ExtensionSearch,
    testing::Values(
        SearchCase{{}, "log00000", 1, -1, "log00000.000"},
        SearchCase{{"log00000.000", "log00000.001", "log00000.002", "log00000.003"},
                   "log00000",
                   1,
                   3,
                   "log00000.004"},
        // After "Save" (step 0) the highest existing file is used again.
        SearchCase{{"run.000", "run.001", "run.002", "run.003"}, "run", 0, 3, "run.003"},
        // Other names are not counted: the bare base name, a longer base, a prefix, hidden files.
        SearchCase{{"log00000", "log000001.500", "xlog00000.700", ".log00000.800", "log00000.010"},
                   "log00000",
                   1,
                   10,
                   "log00000.011"},
        // Any extension counts by its leading number; one without digits counts as 0.
        SearchCase{{"log00000.txt", "log00000.12.bak"}, "log00000", 1, 12, "log00000.013"},
        SearchCase{{"run.txt"}, "run", 1, 0, "run.001"},
        // A full base number moves on to the next one, and searches again there.
        SearchCase{
            {"log00000.999", "log00001.000", "log00001.005"}, "log00000", 1, 999, "log00001.006"},
        SearchCase{{"log00000.999", "log00001.999"}, "log00000", 1, 999, "log00002.000"},
        SearchCase{{"run.999"}, "run", 1, 999, std::nullopt},
        SearchCase{{"log9.999"}, "log9", 1, 999, std::nullopt}));

TEST(ExtensionSearch, MissingDirectoryHasNoFiles) {
    TempDir dir;
    const std::string name = dir / "absent/log00000";
    EXPECT_EQ(logging::HighestLogExtension(name), -1);
    std::string next = name;
    EXPECT_TRUE(logging::NextLogFileName(next, 1));
    EXPECT_EQ(next, name + ".000");
}

} // namespace
