#pragma once
// Runs the real encoder the way a conversion does, and asks ffprobe what it wrote.
#include <string>
#include <vector>

struct EncoderResult {
    int exitCode = -1;
    std::string output;  // everything the encoder printed
};

// " -y -i" + quoted input + options + quoted output, split into arguments as the
// platform splits the conversion's command line, run with `encoder`.
EncoderResult RunEncoder(const std::string& encoder, const std::string& input, const std::string& options,
                         const std::string& output, const std::string& logFile);

// Runs a program with its arguments; its output goes to `logFile`. Returns the exit code.
int RunProgram(const std::vector<std::string>& arguments, const std::string& logFile);

struct ProbedFile {
    std::string formatName;                // as ffprobe names the container, e.g. "mov,mp4,m4a,3gp,3g2,mj2"
    std::vector<std::string> videoCodecs;  // codec names of the video streams
    std::vector<std::string> audioCodecs;  // codec names of the audio streams
    // Of the first video stream:
    int width = 0;
    int height = 0;
    std::string sampleAspect;  // "1:1"; "0:1" or "N/A" when the file does not say
    std::string frameRate;     // as ffprobe gives r_frame_rate, e.g. "10/1"
};

// Empty format name when ffprobe cannot read the file.
ProbedFile ProbeWithFfprobe(const std::string& path, const std::string& logFile);
