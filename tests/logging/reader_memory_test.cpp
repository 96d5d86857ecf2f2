// Sample arrays that cannot be allocated fail the read of a log file, and the process goes
// on: this binary's operator new can be told to refuse the arrays' size.

#include "core/quivex_doc.h"
#include "logging/log_reader.h"
#include "logging/log_record.h"
#include "support/documents.h"
#include "support/temp_dir.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

namespace {

constexpr std::size_t kArrayBytes = core::CQuivexDoc::kSampleCapacity * sizeof(int16_t);
// Arrays of kArrayBytes still allowed before the next one is refused; below 0 none is refused.
std::atomic<int> arraysBeforeFailure{-1};

} // namespace

// The replacements pair malloc with free by design; GCC 12 at -O3 sees the inlined pair as a
// mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    if (size == kArrayBytes && arraysBeforeFailure.load() >= 0 &&
        arraysBeforeFailure.fetch_sub(1) == 0) {
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

TEST(LogReaderMemory, ArraysThatCannotBeAllocatedFailTheRead) {
    testsupport::TempDir dir;
    loggingtest::LiveDocument live;
    live->sweep.recordLength = 100;
    live.FillSine(100, 20);
    std::string record;
    logging::FormatLogRecord(*live, live.state.liveMeasurements, 256, record);
    dir.Touch("run.000", record);

    core::ProgramState state;
    core::CQuivexDoc doc(state);
    logging::LogReader reader;
    for (const int allowed : {0, 1}) { // the first array refused, or the second
        arraysBeforeFailure = allowed;
        EXPECT_FALSE(doc.OnOpenDocument(dir / "run.000", reader)) << allowed;
        arraysBeforeFailure = -1;
        EXPECT_TRUE(doc.sampleBuffers[0].empty() && doc.sampleBuffers[1].empty());
        EXPECT_EQ(doc.sweep.recordLength, 500); // the document is as it was
    }
    ASSERT_TRUE(doc.OnOpenDocument(dir / "run.000", reader));
    EXPECT_EQ(doc.sweep.recordLength, 100);
    EXPECT_EQ(doc.sampleBuffers[0][5], live->sampleBuffers[0][5]);
}

} // namespace
