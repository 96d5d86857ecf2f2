#include "framework/dialogs/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace framework::dialogs {

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The text between leading and trailing blanks, as Latin-1 (non-Latin-1 characters become '?',
// which no rule accepts).
std::string Trimmed(const QString& text) {
    std::string s = text.toLatin1().toStdString();
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && IsBlank(s[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(s[end - 1])) {
        --end;
    }
    return s.substr(begin, end - begin);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A "C" locale of its own: the application's locale may use a decimal comma.
locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}
} // namespace

std::optional<long long> ParseInteger(const QString& text) {
    const std::string s = Trimmed(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i == s.size()) {
        return std::nullopt;
    }
    constexpr long long kMax = std::numeric_limits<long long>::max();
    long long value = 0;
    bool saturated = false;
    for (; i < s.size(); ++i) {
        if (!IsDigit(s[i])) {
            return std::nullopt;
        }
        const int digit = s[i] - '0';
        if (value > (kMax - digit) / 10) {
            saturated = true;
        } else {
            value = value * 10 + digit;
        }
    }
    if (saturated) {
        return negative ? std::numeric_limits<long long>::min() : kMax;
    }
    return negative ? -value : value;
}

std::optional<double> ParseNumber(const QString& text) {
    const std::string s = Trimmed(text);
    // Sign, digits with at most one point (at least one digit), then an optional exponent.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        ++i;
    }
    int digits = 0;
    while (i < s.size() && IsDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return std::nullopt;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            ++i;
        }
        int exponentDigits = 0;
        while (i < s.size() && IsDigit(s[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return std::nullopt;
        }
    }
    if (i != s.size()) {
        return std::nullopt;
    }
    // The text is now known to be a plain decimal number; strtod_l does the rounding (and
    // gives +-HUGE_VAL on overflow, 0 or a tiny value on underflow).
    return strtod_l(s.c_str(), nullptr, CLocale());
}

QString NumberText(float value) {
    char text[64];
    for (int precision = 6; precision <= 9; ++precision) {
        const auto result =
            std::to_chars(text, text + sizeof text, value, std::chars_format::general, precision);
        float back = 0;
        std::from_chars(text, result.ptr, back);
        if (back == value || precision == 9 || !std::isfinite(value)) {
            return QString::fromLatin1(text, static_cast<qsizetype>(result.ptr - text));
        }
    }
    return {};
}

QString IntegerRangeMessage(long long min, long long max) {
    return QStringLiteral("Please enter an integer between %1 and %2.").arg(min).arg(max);
}

QString NumberRangeMessage(float min, float max) {
    return QStringLiteral("Please enter a number between %1 and %2.")
        .arg(NumberText(min), NumberText(max));
}

QString IntegerMessage() {
    return QStringLiteral("Please enter an integer.");
}

QString NumberMessage() {
    return QStringLiteral("Please enter a number.");
}

} // namespace framework::dialogs
