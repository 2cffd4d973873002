#pragma once
// Profile files for tests, written line by line and joined with CR LF.
#include <initializer_list>
#include <string>

inline std::string ProfileText(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

// A profile with four parameters, one of each use: a size list whose first and last
// captions add nothing, a typed bit rate, an audio switch whose Yes adds the bare
// option word, and a fixed switch.
inline std::string ExampleProfile()
{
    return ProfileText({
        "[Main]",
        "Type=mp4",
        "Para=4",
        "0=Video Size",
        "1=Bit Rate",
        "2=Disable Audio",
        "3=Bit Exact Algorithms",
        "[Video Size]",
        "Sort=1",
        "List=1",
        "Caption=Original Size,320x240,640x480,Custom Size,",
        "Value=,320x240,640x480,,",
        "Index=0",
        "cmd=-s",
        "[Bit Rate]",
        "Sort=1",
        "List=0",
        "Caption=800k",
        "Value=800k",
        "cmd=-b",
        "[Disable Audio]",
        "Sort=2",
        "List=1",
        "Caption=No,Yes,",
        "Value=,\\,",
        "Index=0",
        "cmd=-an",
        "[Bit Exact Algorithms]",
        "Sort=3",
        "List=0",
        "ReadOnly=1",
        "Caption=Yes",
        "Value=\\",
        "cmd=-bitexact",
    });
}
