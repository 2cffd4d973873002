/*
 * Path and text helpers for byte strings with '/' as the separator: trailing separators, file
 * names and extensions, ties-to-even rounding and ASCII case folding. Only A to Z change case, so
 * bytes of UTF-8 or other encodings compare exactly.
 */
#include "common/TextHelpers.h"

#include <cmath>
#include <limits>

namespace {
constexpr char kSeparator = '/';

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

std::string AddTrailingBackslash(const std::string& dir)
{
    // An empty directory becomes "/".
    if (!dir.empty() && dir.back() == kSeparator)
        return dir;
    return dir + kSeparator;
}

std::string RemoveExt(const std::string& name)
{
    // Searched over the whole text, so a dot in a directory name counts too.
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string ExtractFileName(const std::string& path)
{
    const auto sep = path.rfind(kSeparator);
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::string ExtractFileExt(const std::string& path)
{
    const std::string name = ExtractFileName(path);
    const auto dot = name.rfind('.');
    // Only the file-name part is searched, so "a.b/file" gives an empty extension, and "x.tar.gz"
    // gives ".gz".
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

long long RoundHalfEven(double x)
{
    if (std::isnan(x))
        return 0;
    // Values at or past the bound saturate to the long long limits instead of overflowing the
    // cast.
    constexpr double kMax = 9.2e18;  // within long long, beyond any time or pixel count
    if (x >= kMax)
        return std::numeric_limits<long long>::max();
    if (x <= -kMax)
        return std::numeric_limits<long long>::min();
    const double below = std::floor(x);
    const double fraction = x - below;  // exact for doubles of this size
    double whole = below;
    // For example, 2.5 has floor 2, which is even, and stays 2; 3.5 has floor 3, which is odd, and
    // goes to 4; -2.5 has floor -3, which is odd, and goes to -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0))
        whole = below + 1.0;
    return static_cast<long long>(whole);
}

std::string AsciiLower(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        c = LowerAscii(c);
    return out;
}

bool SameTextAscii(const std::string& a, const std::string& b)
{
    // Texts of different lengths are never equal.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}
