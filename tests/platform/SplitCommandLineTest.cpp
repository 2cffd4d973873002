// Splitting the encoder's command-line text into arguments, and quoting an argument
// so that it comes back unchanged.
#include "platform/CommandLine.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

struct SplitCase {
    const char* text;
    Args args;
};

TEST(SplitCommandLine, FollowsTheWindowsRules)
{
    const SplitCase cases[] = {
        {"", {}},
        {" \t  ", {}},
        {" -i \"/home/me/My Clips/a.avi\"", {"-i", "/home/me/My Clips/a.avi"}},
        {"\"abc\" d e", {"abc", "d", "e"}},
        {"a\tb  c", {"a", "b", "c"}},
        // backslashes not before a quote are literal
        {R"(a\\\b d"e f"g h)", {R"(a\\\b)", "de fg", "h"}},
        // odd run before a quote: half the backslashes and a literal quote
        {R"(a\\\"b c d)", {R"(a\"b)", "c", "d"}},
        // even run before a quote: half the backslashes, the quote toggles
        {R"(a\\\\"b c" d e)", {R"(a\\b c)", "d", "e"}},
        {R"("C:\dir\\" next)", {R"(C:\dir\)", "next"}},
        {R"(a\")", {"a\""}},
        // two quotes inside quotes: one literal quote, still quoted
        {R"(a"b"" c d)", {"ab\" c d"}},
        {R"("""" x)", {"\"", "x"}},
        // empty arguments survive
        {"\"\"", {""}},
        {"\"\" \"\"", {"", ""}},
        {" a \"\" b", {"a", "", "b"}},
        // a missing closing quote takes the rest of the text
        {"\"abc def", {"abc def"}},
        {"x \"y z\\", {"x", "y z\\"}},
        // quotes inside a word group just that part
        {"pre\"fix mid\"post", {"prefix midpost"}},
        // non-ASCII bytes pass through
        {" \"/tmp/Vidéo 日本.avi\" -y", {"/tmp/Vidéo 日本.avi", "-y"}},
        // other white space is not a separator
        {"a\nb c", {"a\nb", "c"}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(SplitCommandLine(c.text), c.args) << "text: [" << c.text << "]";
}

struct QuoteCase {
    const char* arg;
    const char* quoted;
};

TEST(QuoteArgument, EscapesOnlyWhatTheSplitterWouldChange)
{
    const QuoteCase cases[] = {
        {"", "\"\""},
        {"/home/me/a.avi", "\"/home/me/a.avi\""},
        {"My Clips", "\"My Clips\""},
        {"say \"hi\"", R"("say \"hi\"")"},
        {R"(C:\dir\)", R"("C:\dir\\")"},
        {R"(C:\a\b)", R"("C:\a\b")"},
        {R"(back\"quote)", R"("back\\\"quote")"},
        {R"(\\)", R"("\\\\")"},
        {"-y", "\"-y\""},
    };
    for (const QuoteCase& c : cases)
        EXPECT_EQ(QuoteArgument(c.arg), c.quoted) << "argument: [" << c.arg << "]";
}

// Any argument list survives quoting, joining with blanks and splitting, as the
// encoder's command line is built and taken apart.
TEST(QuoteArgument, RoundTripsAnyArgumentList)
{
    const std::vector<std::string> pieces = {" ",
                                             "  ",
                                             "\t",
                                             "\"",
                                             "\"\"",
                                             "\\",
                                             "\\\\",
                                             "\\\"",
                                             "a",
                                             "Z",
                                             "-",
                                             "--",
                                             ".",
                                             "/",
                                             "*",
                                             "é",
                                             "日本",
                                             "ü",
                                             "\xF0\x9F\x8E\xAC",
                                             "'",
                                             "|",
                                             ";",
                                             "&",
                                             "$",
                                             "%",
                                             "\r",
                                             "\n",
                                             "=",
                                             ","};
    std::mt19937 random(20240601u);
    auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };

    for (int round = 0; round < 5000; ++round) {
        Args args(below(6));
        for (std::string& arg : args) {
            const std::size_t length = below(4) == 0 ? 0 : below(12);
            for (std::size_t i = 0; i < length; ++i)
                arg += pieces[below(pieces.size())];
            // Trailing backslash runs and leading dashes get their own turns.
            if (below(5) == 0)
                arg.append(1 + below(3), '\\');
            if (below(5) == 0)
                arg.insert(0, "-");
        }
        std::string text;
        for (const std::string& arg : args)
            text += (below(3) == 0 ? " \t " : " ") + QuoteArgument(arg);
        ASSERT_EQ(SplitCommandLine(text), args) << "text: [" << text << "]";
    }
}

}  // namespace
