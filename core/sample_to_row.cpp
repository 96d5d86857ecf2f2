/*
 * Scales a sample to converter steps by device type and maps the steps to a row above the base
 * row.
 */
#include "core/sample_to_row.h"

namespace core {

namespace {
int RowOf(int scaled, int baseRow) {
    // Step -128 gives baseRow, 0 gives baseRow - 120 and 127 gives baseRow - 239.
    return baseRow - (scaled + 128) * 120 / 128; // integer division truncates toward zero
}
} // namespace

int SampleToRowType1(int16_t sample, int baseRow) {
    return RowOf(sample, baseRow);
}

int SampleToRowType200(int16_t sample, int baseRow) {
    return RowOf((sample >> 4) & 0xFF, baseRow);
}

int SampleToRowType212(int16_t sample, int baseRow) {
    return RowOf(sample / 16, baseRow);
}

int SampleToRowType216(int16_t sample, int baseRow) {
    return RowOf(sample / 256, baseRow);
}

} // namespace core
