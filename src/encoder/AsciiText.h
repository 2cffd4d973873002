#pragma once
// Letter case of the words the adapter compares (option words, muxer and filter names,
// output types): ASCII only, whatever the locale.
#include <string>

namespace vencore {

inline std::string AsciiLowered(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace vencore
