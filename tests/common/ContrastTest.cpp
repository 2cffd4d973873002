// Contrast between colours, and the text colour chosen to read on a background.
#include "common/Contrast.h"

#include <gtest/gtest.h>

namespace {

constexpr Rgb kLightGrey{0xF3, 0xF3, 0xF3};
constexpr Rgb kDarkGrey{35, 35, 35};

TEST(Contrast, RatiosRunFromOneToTwentyOneWhicheverColourComesFirst)
{
    EXPECT_DOUBLE_EQ(ContrastRatio(kBlack, kWhite), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(kWhite, kBlack), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(Rgb{0x0D, 0x94, 0xDD}, Rgb{0x0D, 0x94, 0xDD}), 1.0);
    // Grey 777777 on white falls just short of small text, 767676 just reaches it.
    EXPECT_NEAR(ContrastRatio(Rgb{0x77, 0x77, 0x77}, kWhite), 4.48, 0.005);
    EXPECT_NEAR(ContrastRatio(Rgb{0x76, 0x76, 0x76}, kWhite), 4.54, 0.005);
    // Green weighs most, blue least: pure blue on black is darker than pure green.
    EXPECT_LT(ContrastRatio(Rgb{0, 0, 255}, kBlack), ContrastRatio(Rgb{255, 0, 0}, kBlack));
    EXPECT_LT(ContrastRatio(Rgb{255, 0, 0}, kBlack), ContrastRatio(Rgb{0, 255, 0}, kBlack));
    // The darkest components lie on the straight part of the sRGB curve.
    EXPECT_NEAR(ContrastRatio(Rgb{10, 10, 10}, kBlack), (10 / 255.0 / 12.92 + 0.05) / 0.05, 1e-9);
}

TEST(Contrast, TextKeepsThePreferredColourWhereItReadsAndTurnsBlackOrWhiteElsewhere)
{
    const struct {
        Rgb background;
        Rgb preferred;
        double minimum;
        Rgb expected;
    } cases[] = {
        {kLightGrey, kBlack, kSmallTextContrast, kBlack},
        {kLightGrey, Rgb{0, 0, 0x80}, kSmallTextContrast, Rgb{0, 0, 0x80}},  // navy reads on the grey
        {kLightGrey, Rgb{235, 235, 235}, kSmallTextContrast, kBlack},        // a dark palette's text
        {kLightGrey, Rgb{0x77, 0x77, 0x77}, kSmallTextContrast, kBlack},     // 4.0: not enough
        {kLightGrey, Rgb{0x77, 0x77, 0x77}, kLargeTextContrast, Rgb{0x77, 0x77, 0x77}},
        {kDarkGrey, kBlack, kSmallTextContrast, kWhite},
        {Rgb{0x80, 0x80, 0x80}, kWhite, kSmallTextContrast, kBlack},  // 5.3 beats white's 4.0
    };
    for (const auto& c : cases) {
        const Rgb got = ReadableTextOn(c.background, c.preferred, c.minimum);
        EXPECT_EQ(got, c.expected) << "on " << int(c.background.r) << "," << int(c.background.g) << ","
                                   << int(c.background.b) << " preferring " << int(c.preferred.r) << ","
                                   << int(c.preferred.g) << "," << int(c.preferred.b);
    }
}

}  // namespace
