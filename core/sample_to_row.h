#pragma once
// Device-specific conversion of a sample to a screen row of the scope view: 256 steps of the
// converter's top eight bits span 240 rows upward from the base row.

#include <cstdint>

namespace core {

using SampleToRowFn = int (*)(int16_t sample, int baseRow);

int SampleToRowType1(int16_t sample, int baseRow);
int SampleToRowType200(int16_t sample, int baseRow);
int SampleToRowType212(int16_t sample, int baseRow);
int SampleToRowType216(int16_t sample, int baseRow);

} // namespace core
