#pragma once
// The text of integer and number fields: parsing with the field rules of the dialogs, number
// text in a short %g-like form, and the standard validation messages.

#include <QString>
#include <optional>

namespace framework::dialogs {

// Optional blanks, an optional sign, decimal digits, optional blanks; nothing else. A value
// beyond the range of long long saturates, so that it fails any range check rather than wrap.
std::optional<long long> ParseInteger(const QString& text);

// Optional blanks, a decimal number with an optional fraction and exponent, optional blanks.
// No hexadecimal, "inf" or "nan". A value too large for a double gives +-infinity, so that it
// fails any range check.
std::optional<double> ParseNumber(const QString& text);

// A float as %g would write it with the fewest significant digits, at least six, that give the
// same float back: 100000 -> "100000", 13.1f -> "13.1", 13.09975f -> "13.09975".
QString NumberText(float value);

QString IntegerRangeMessage(long long min, long long max);
QString NumberRangeMessage(float min, float max);
QString IntegerMessage();
QString NumberMessage();

} // namespace framework::dialogs
