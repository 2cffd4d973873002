// The text of the media error: the engine's text, then " ($XXXXXXXX)." with the code
// in eight upper-case hexadecimal digits, the text cut to 255 bytes.
#include "preview/EDirectShowException.h"

#include <gtest/gtest.h>
#include <string>

TEST(MediaErrorText, TextThenTheCodeInEightUpperCaseHexDigits)
{
    struct Case {
        std::string text;
        std::uint32_t code;
        std::string message;
    };
    const Case cases[] = {
        {"Cannot render the file.", 0x80040216u, "Cannot render the file. ($80040216)."},
        {"Could not determine type of stream.", 0x80041407u, "Could not determine type of stream. ($80041407)."},
        {"Catastrophic failure", 0x8000FFFFu, "Catastrophic failure ($8000FFFF)."},
        {"", 0x80004005u, " ($80004005)."},
        {"Small code", 0x0000000Au, "Small code ($0000000A)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // ResultFromBits turns the raw 32-bit pattern into a ResultCode.
        EXPECT_EQ(MediaErrorMessage(c.text, media::ResultFromBits(c.code)), c.message);
    }
}

TEST(MediaErrorText, ALongTextIsCutTo255BytesWithoutSplittingACharacter)
{
    const std::string suffix = " ($80004005).";
    // Only the engine's text is cut, to 255 bytes; the suffix is added after the cut and does not
    // count toward the limit.
    EXPECT_EQ(MediaErrorMessage(std::string(300, 'a'), media::kFail), std::string(255, 'a') + suffix);
    EXPECT_EQ(MediaErrorMessage(std::string(255, 'a'), media::kFail), std::string(255, 'a') + suffix);
    // "é" takes bytes 255 and 256: it goes whole.
    EXPECT_EQ(MediaErrorMessage(std::string(254, 'a') + "\xC3\xA9" + "b", media::kFail),
              std::string(254, 'a') + suffix);
}

TEST(MediaErrorText, TheExceptionIsAnAppErrorCarryingTheCode)
{
    const EDirectShowException error("Cannot render the file.", media::ResultFromBits(0x80040216u));
    // Read through the AppError base, the same message must come out, so handlers that catch
    // AppError show the full text.
    const AppError& asAppError = error;
    EXPECT_STREQ(asAppError.what(), "Cannot render the file. ($80040216).");
    // Cast back to unsigned to compare the bit pattern, since the code itself is signed.
    EXPECT_EQ(static_cast<std::uint32_t>(error.ErrorCode()), 0x80040216u);
}
