/*
 * Parses integer and real texts by hand, so the accepted shapes never depend on the locale.
 * StrToInt32 adds up decimal or hexadecimal digits itself and checks the range after each digit.
 * StrToReal only checks the shape and then passes the checked digits to std::from_chars. Both
 * leave `out` untouched whenever they return false.
 */
#include "store/NumberText.h"

#include <charconv>
#include <cmath>

namespace {
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
}  // namespace

bool StrToInt32(const std::string& text, int32_t& out)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    // A lone "$", "x" or "X" starts hex, while "0x" needs both characters, so a plain "0" stays
    // decimal. Blanks after the sign are not skipped, so "- 5" fails.
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Rejects texts with no digits left, such as "", "-" or "$".
    if (i >= text.size())
        return false;

    if (hex) {
        uint64_t value = 0;
        for (; i < text.size(); ++i) {
            const int digit = HexValue(text[i]);
            if (digit < 0)
                return false;
            value = value * 16 + static_cast<uint64_t>(digit);
            // Checked after every digit, so the accumulator never overflows; "$100000000" fails at
            // its ninth digit.
            if (value > 0xFFFFFFFFull)
                return false;
        }
        // All 32 bits are the pattern of the number; the sign then negates it.
        const uint32_t bits = static_cast<uint32_t>(value);
        // Negation in unsigned arithmetic: "-$1" gives -1 and "-$80000000" gives INT32_MIN.
        const uint32_t signedBits = negative ? (~bits + 1u) : bits;
        out = static_cast<int32_t>(signedBits);
        return true;
    }

    int64_t value = 0;
    // The negative limit is one larger, so "-2147483648" passes while "2147483648" fails. Trailing
    // blanks are not skipped in either case, so "12 " fails too.
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            return false;
        value = value * 10 + (text[i] - '0');
        if (value > limit)
            return false;
    }
    out = static_cast<int32_t>(negative ? -value : value);
    return true;
}

bool StrToReal(const std::string& text, double& out)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::size_t end = text.size();
    while (end > i && text[end - 1] == ' ')
        --end;

    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Check the shape ourselves; from_chars then converts the checked digits exactly.
    const std::size_t numberStart = i;
    std::size_t mantissaDigits = 0;
    while (i < end && IsDigit(text[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < end && text[i] == '.') {
        ++i;
        while (i < end && IsDigit(text[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    // A sign or point without digits, such as "." or "-e5", fails here.
    if (mantissaDigits == 0)
        return false;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t exponentDigits = 0;
        while (i < end && IsDigit(text[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    // Leftovers such as "1.5x" or a blank inside the number reject the text.
    if (i != end)
        return false;

    std::string number = text.substr(numberStart, end - numberStart);
    if (number.front() == '.')
        number.insert(number.begin(), '0');  // from_chars wants a digit before the point
    double value = 0;
    const auto result =
        std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
    // Exponents beyond the range of a double, such as "1e400", are refused rather than clamped.
    if (result.ec != std::errc() || result.ptr != number.data() + number.size() || !std::isfinite(value))
        return false;
    out = negative ? -value : value;
    return true;
}
