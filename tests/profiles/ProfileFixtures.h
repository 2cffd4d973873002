#pragma once
// Small profiles in the shipped format (CR LF line ends, as the store writes them, so a
// file that the program only reads and rewrites stays byte for byte the same).
#include <string>
#include <vector>

namespace profile_fixtures {

inline std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// One parameter of each kind: editable list, editable plain, fixed list, fixed plain.
inline std::string Alpha()
{
    return Lines({"[Main]",
                  "Type=mp4",
                  "Para=6",
                  "0=Video Size",
                  "1=Bit Rate",
                  "2=Frame Rate",
                  "3=Disable Audio",
                  "4=Audio Codec",
                  "5=Bit Exact Algorithms",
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
                  "[Frame Rate]",
                  "Sort=1",
                  "List=1",
                  "ReadOnly=1",
                  "Caption=25,30,",
                  "Value=25,30,",
                  "Index=0",
                  "cmd=-r",
                  "[Disable Audio]",
                  "Sort=2",
                  "List=1",
                  "Caption=No,Yes,",
                  "Value=,\\,",
                  "Index=0",
                  "cmd=-an",
                  "[Audio Codec]",
                  "Sort=2",
                  "List=0",
                  "ReadOnly=1",
                  "Caption=AAC",
                  "Value=aac",
                  "cmd=-acodec",
                  "[Bit Exact Algorithms]",
                  "Sort=3",
                  "List=0",
                  "ReadOnly=1",
                  "Caption=Yes",
                  "Value=\\",
                  "cmd=-bitexact"});
}

// A parameter without "Sort" after a fixed one: it stands in the fixed one's editor.
inline std::string Beta()
{
    return Lines({"[Main]",
                  "Type=avi",
                  "Para=3",
                  "0=Video Codec",
                  "1=Audio Codec",
                  "2=Volumn",
                  "[Video Codec]",
                  "Sort=1",
                  "List=1",
                  "Caption=mpeg4,h264,",
                  "Value=mpeg4,libx264,",
                  "Index=0",
                  "cmd=-vcodec",
                  "[Audio Codec]",
                  "Sort=2",
                  "List=0",
                  "ReadOnly=1",
                  "Caption=MP3",
                  "Value=libmp3lame",
                  "cmd=-acodec",
                  "[Volumn]",
                  "List=0",
                  "Caption=256",
                  "Value=256",
                  "cmd=-vol"});
}

// `text` with the first occurrence of `line` (a whole line) after the header `section`
// replaced by `replacement`.
inline std::string ReplaceLine(std::string text, const std::string& section, const std::string& line,
                               const std::string& replacement)
{
    const std::size_t header = text.find("[" + section + "]\r\n");
    const std::size_t at = text.find("\r\n" + line + "\r\n", header);
    if (header == std::string::npos || at == std::string::npos)
        return "<no line " + line + " in " + section + ">";
    return text.replace(at + 2, line.size(), replacement);
}

}  // namespace profile_fixtures
