#include "encoder/WrittenMedia.h"

#include <charconv>
#include <sstream>

#include "encoder/ChildProcess.h"

namespace vencore {

namespace {

std::optional<double> ReadSeconds(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

}  // namespace

WrittenMedia InspectWrittenFile(const std::string& path) {
  WrittenMedia media;
  std::string error;
  auto probe = ChildProcess::Start({"ffprobe", "-v", "error", "-read_intervals", "%+#1", "-show_entries",
                                    "format=duration:packet=stream_index", "-of", "default=noprint_wrappers=1",
                                    "file:" + path},
                                   error);
  if (!probe) return media;
  std::string report;
  ChildProcess::Handlers handlers;
  handlers.onOutput = [&](const std::string& text) { report += text; };
  probe->Pump(handlers);
  if (!probe->Wait().succeeded()) return media;

  media.readable = true;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("stream_index=", 0) == 0) media.holdsAPacket = true;
    if (line.rfind("duration=", 0) == 0) media.seconds = ReadSeconds(line.substr(9));
  }
  return media;
}

}  // namespace vencore
