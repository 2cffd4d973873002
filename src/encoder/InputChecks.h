#pragma once

#include <string>

namespace vencore {

// Checks made before ffmpeg or ffprobe runs, so that the common mistakes get one clear line
// instead of the encoder's longer messages. Each returns an empty text when all is well.

// The input must be an existing, readable file: not a directory, nor a pipe or device
// whose reading could wait for ever.
std::string CheckInputReadable(const std::string& input);

// The output's directory must exist and be writable, and the output must not be the input
// itself under another spelling: ffmpeg would overwrite the file it is reading.
std::string CheckOutputWritable(const std::string& input, const std::string& output);

}  // namespace vencore
