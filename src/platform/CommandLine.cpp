#include "platform/CommandLine.h"

// The rules are those of the Microsoft C runtime, which is how the encoder's command
// line has always been taken apart:
// - blanks and tabs outside double quotes separate arguments;
// - a double quote switches quoting on and off and is not part of the argument;
// - inside quotes, two double quotes in a row give one literal quote and quoting
//   goes on;
// - 2n backslashes before a double quote give n backslashes, and the quote then
//   acts as above; 2n+1 backslashes before a double quote give n backslashes and a
//   literal quote;
// - backslashes anywhere else are literal.

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& text)
{
    std::vector<std::string> args;
    const std::size_t n = text.size();
    std::size_t i = 0;
    for (;;) {
        while (i < n && IsBlank(text[i]))
            ++i;
        if (i >= n)
            break;

        // Something that is not a blank starts an argument, even when it turns
        // out empty (a pair of quotes).
        std::string arg;
        bool quoted = false;
        while (i < n) {
            const char c = text[i];
            if (IsBlank(c) && !quoted)
                break;
            if (c == '\\') {
                std::size_t run = 0;
                while (i + run < n && text[i + run] == '\\')
                    ++run;
                const std::size_t after = i + run;
                if (after < n && text[after] == '"') {
                    arg.append(run / 2, '\\');
                    if (run % 2 == 1) {
                        arg += '"';
                        i = after + 1;
                    } else {
                        i = after;  // the quote is handled as a quote below
                    }
                } else {
                    arg.append(run, '\\');
                    i = after;
                }
                continue;
            }
            if (c == '"') {
                if (quoted && i + 1 < n && text[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
                continue;
            }
            arg += c;
            ++i;
        }
        args.push_back(std::move(arg));
    }
    return args;
}

std::string QuoteArgument(const std::string& arg)
{
    std::string out;
    out.reserve(arg.size() + 2);
    out += '"';
    std::size_t pendingBackslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++pendingBackslashes;
            continue;
        }
        if (c == '"') {
            // Each backslash before a quote is doubled, and one more escapes the quote.
            out.append(pendingBackslashes * 2 + 1, '\\');
            out += '"';
        } else {
            out.append(pendingBackslashes, '\\');
            out += c;
        }
        pendingBackslashes = 0;
    }
    // The closing quote must not be escaped by a trailing backslash run.
    out.append(pendingBackslashes * 2, '\\');
    out += '"';
    return out;
}
