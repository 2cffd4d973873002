/*
 * Table-driven checks of StrToInt32 and StrToReal, which take a text and an out parameter and
 * return whether the whole text reads as a number. Each case pairs a text with the number
 * expected, or nullopt where the call must fail. The out value is compared only when the call
 * succeeds, so what a failing call leaves there is not checked.
 */
#include "store/NumberText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct IntCase {
    std::string text;
    std::optional<int32_t> expected;  // nullopt: the conversion fails
};

TEST(NumberText, StrToInt32FollowsTheSystemRules)
{
    // Integers allow leading spaces but no tab and nothing trailing, an optional sign, and hex
    // after "$", "0x" or "x". Hex is read as 32 bits, so "$FFFFFFFF" gives -1 while "$100000000"
    // fails; decimal text beyond the int32 range fails.
    const std::vector<IntCase> cases = {
        {"0", 0},
        {"42", 42},
        {"  42", 42},
        {"+7", 7},
        {"-1", -1},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"$1F", 31},
        {"0x1f", 31},
        {"0X10", 16},
        {"x10", 16},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"$100000000", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"42 ", std::nullopt},  // nothing may follow the digits
        {"4 2", std::nullopt},
        {"\t42", std::nullopt},
        {"abc", std::nullopt},
        {"1.0", std::nullopt},
        {"$G", std::nullopt},
        {"- 1", std::nullopt},
    };
    for (const auto& c : cases) {
        // Starts from a number no case expects, so a success that left value unwritten would fail
        // the comparison.
        int32_t value = 12345;
        const bool ok = StrToInt32(c.text, value);
        EXPECT_EQ(ok, c.expected.has_value()) << '"' << c.text << '"';
        if (ok && c.expected) {
            EXPECT_EQ(value, *c.expected) << '"' << c.text << '"';
        }
    }
}

struct RealCase {
    std::string text;
    std::optional<double> expected;
};

// Unlike StrToInt32, spaces are allowed on both sides. Only the point separates decimals, and
// "inf", "nan", hex and an overflowing exponent all fail.
const std::vector<RealCase> kRealCases = {
    {"0", 0.0},
    {"1", 1.0},
    {"-1", -1.0},
    {"0.0", 0.0},
    {"23.45", 23.45},
    {".5", 0.5},
    {"5.", 5.0},
    {" 2.5 ", 2.5},
    {"+3", 3.0},
    {"1e2", 100.0},
    {"1.5E-1", 0.15},
    {"-.5", -0.5},
    {"", std::nullopt},
    {".", std::nullopt},
    {"-", std::nullopt},
    {"1,5", std::nullopt},
    {"1e", std::nullopt},
    {"inf", std::nullopt},
    {"nan", std::nullopt},
    {"0x10", std::nullopt},
    {"1 2", std::nullopt},
    {"True", std::nullopt},
    {"1e999", std::nullopt},
};

TEST(NumberText, StrToRealReadsThePointAsDecimalSeparator)
{
    for (const auto& c : kRealCases) {
        double value = 0;
        const bool ok = StrToReal(c.text, value);
        EXPECT_EQ(ok, c.expected.has_value()) << '"' << c.text << '"';
        if (ok && c.expected) {
            EXPECT_DOUBLE_EQ(value, *c.expected) << '"' << c.text << '"';
        }
    }
}

}  // namespace
