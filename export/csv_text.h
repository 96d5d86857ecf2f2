#pragma once
// A sweep as CSV: a header naming each column with its unit, then one line per sample with
// the time and both voltages as the shortest text that reads back as the same number. Always
// a decimal point, whatever the process's locale.

#include "export/sweep_volts.h"

#include <string>

namespace sweep_export {

inline constexpr const char* kCsvHeader = "time (s),CH 1 (V),CH 2 (V)";

std::string CsvText(const SweepVolts& sweep);

} // namespace sweep_export
