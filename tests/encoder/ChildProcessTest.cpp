// How the adapter learns the end of ffmpeg: a status that was lost (the kernel reaps the
// children of a process that ignores SIGCHLD) is an unknown end, never a success.

#include <gtest/gtest.h>

#include <csignal>

#include "common/ChildSignal.h"
#include "encoder/ChildProcess.h"

namespace vencore {
namespace {

ChildProcess::Ending RunToEnd(const std::vector<std::string>& argv)
{
    std::string error;
    auto child = ChildProcess::Start(argv, error);
    EXPECT_TRUE(child.has_value()) << error;
    if (!child)
        return {};
    child->Pump({});
    return child->Wait();
}

TEST(EncoderChildProcess, AnEndWhoseStatusWasLostIsUnknownAndNoSuccess)
{
    struct sigaction previous { };
    struct sigaction ignore { };
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGCHLD, &ignore, &previous);
    const auto lost = RunToEnd({"true"});
    RestoreDefaultChildSignal();
    const auto known = RunToEnd({"true"});
    const auto failed = RunToEnd({"false"});
    sigaction(SIGCHLD, &previous, nullptr);

    EXPECT_FALSE(lost.known);
    EXPECT_FALSE(lost.succeeded());
    EXPECT_EQ(DescribeEnding("ffmpeg", lost), "the end of ffmpeg is unknown (its exit status was lost)");
    EXPECT_TRUE(known.known);
    EXPECT_TRUE(known.succeeded());
    EXPECT_TRUE(failed.known);
    EXPECT_FALSE(failed.succeeded());
    EXPECT_EQ(DescribeEnding("ffmpeg", failed), "ffmpeg ended with status 1");
}

}  // namespace
}  // namespace vencore
