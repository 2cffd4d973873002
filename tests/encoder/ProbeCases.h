#pragma once

// The files a probe meets, beside the clips of ClipFixture: cut-off and broken files,
// an empty one, a directory, a named pipe, a name that does not exist, and copies of the
// clips under names with a line break, Latin-1 bytes (not UTF-8), backslashes and a
// text that looks like a frame header of the probe server.

#include <string>
#include <vector>

#include "encoder/ClipFixture.h"

namespace encoder_test {

class ProbeCaseFixture : public ClipFixture {
protected:
    static void SetUpTestSuite();

    // Every case, the clips of ClipFixture first.
    static std::vector<std::string> CasePaths();
};

}  // namespace encoder_test
