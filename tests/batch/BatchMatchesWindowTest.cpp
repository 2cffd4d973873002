// clipvane-batch gives the encoder exactly the command lines the window gives for the
// same files, profile and settings. Both run in one program directory whose encoder is
// the fake one, which logs every command line it is started with.
#include "app/TMainForm.h"
#include "common/LocalBytes.h"
#include "settings/TSettingForm.h"
#include "support/MainWindowFixture.h"
#include "support/TempDir.h"
#include "support/TestDoubles.h"
#include "support/WaitForWork.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// One logged start: its arguments, one per line after a line "argc <n>".
std::vector<std::vector<std::string>> ConversionsIn(const fs::path& log)
{
    // Reads the fake encoder's log, where each "argc <n>" line is followed by n argument lines
    // that make up one start.
    std::vector<std::vector<std::string>> starts;
    std::ifstream in(log, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // rfind at position 0 is a prefix test; every other line is skipped.
        if (line.rfind("argc ", 0) != 0)
            continue;
        const int count = std::stoi(line.substr(5));
        std::vector<std::string> args;
        // Stops early at the end of a cut-short log, so a start may hold fewer than n arguments.
        for (int i = 0; i < count && std::getline(in, line); ++i)
            args.push_back(line);
        // Only starts that carry a "-y" argument are kept; others are not compared.
        if (std::find(args.begin(), args.end(), "-y") != args.end())
            starts.push_back(args);
    }
    return starts;
}

// Quotes for a POSIX shell: the text goes in single quotes and each ' becomes '\'' , e.g. it's
// gives 'it'\''s'.
std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

class BatchMatchesWindow : public MainWindowFixture {
protected:
    void SetUp() override
    {
        fs::create_directories(root / "in");
        fs::create_directories(root / "out");
        // The fake encoder is copied under the name the program starts, and the script below makes
        // every start print a probe report and exit 0.
        fs::copy_file(FAKE_ENCODER_PATH, program / "vencore.dll");
        fs::copy_file(BATCH_PATH, program / "clipvane-batch");
        for (const auto& entry : fs::directory_iterator(fs::path(CLIPVANE_SOURCE_DIR) / "profiles"))
            fs::copy_file(entry.path(), program / "Profiles" / entry.path().filename());
        // Every start: the command line logged, a probe report, success.
        std::ofstream(program / "vencore.dll.script")
            << "print Input #0, avi, from 'x':\\n  Duration: 00:00:07.50, start: 0.000000, bitrate: 800 kb/s\\n"
               "    Stream #0:0: Video: mpeg4, yuv420p, 320x240, 25 fps\\n\n"
               "exit 0\n";
        // The names bring a blank, a non-ASCII byte and a leading dash, which the batch line must
        // pass after "--".
        for (const char* name : {"a.avi", "b c.mov", "caf\xe9.mp4", "-dash.avi"})
            std::ofstream(root / "in" / name) << "x";
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        // The test sets this variable for each run; unsetting it keeps later tests from inheriting
        // the log path.
        unsetenv("FAKE_ENCODER_ARGS_LOG");
    }

    std::vector<std::string> Inputs() const
    {
        return {(root / "in" / "a.avi").string(), (root / "in" / "b c.mov").string(),
                (root / "in" / "caf\xe9.mp4").string(), (root / "in" / "-dash.avi").string()};
    }

    const fs::path program = programDir.Path();
    TempDir work;  // the inputs, the outputs and the logs
    const fs::path root = work.Path();
};

TEST_F(BatchMatchesWindow, TheSameCommandLinesForTheSameTasks)
{
    const std::string profile = "WebM - VP9 + Opus";
    {
        // Set before Start so the encoder the window starts logs to window.log.
        setenv("FAKE_ENCODER_ARGS_LOG", (root / "window.log").c_str(), 1);
        TMainForm& form = Start();
        form.show();
        const int index = form.cmbProfile->findText(QString::fromStdString(profile));
        ASSERT_GE(index, 0);
        form.cmbProfile->setCurrentIndex(index);
        form.cmbProfileChange();
        form.edtOutputdir->setText(QStringFromBytes((root / "out").string()));
        // Overwrite and one job at a time, matching "--overwrite -j 1" on the batch line, so both
        // runs meet the same choices in the same order.
        windows->settings->rdbOverWrite->setChecked(true);
        windows->settings->speSimultaneous->setValue(1);
        for (const std::string& input : Inputs())
            form.AddOneFile(QStringFromBytes(input));
        form.EnableListButtons(true);
        form.tbtnStart->click();
        ASSERT_TRUE(WaitForRunEnd(form));
        // Exactly one message box during the whole run.
        EXPECT_EQ(scriptedDialogs().callsOf(DialogCall::Kind::MessageBox).size(), 1u);
        // The window is closed inside this block before the batch runs in the same program
        // directory.
        Close();
    }

    // The variable assignment applies only to this command; "--" makes "-dash.avi" an input, not
    // an option.
    std::string command = "FAKE_ENCODER_ARGS_LOG=" + Quoted((root / "batch.log").string()) + " " +
        Quoted((program / "clipvane-batch").string()) + " -q -j 1 --overwrite -p " + Quoted(profile) + " -o " +
        Quoted((root / "out").string()) + " --";
    for (const std::string& input : Inputs())
        command += " " + Quoted(input);
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const auto window = ConversionsIn(root / "window.log");
    const auto batch = ConversionsIn(root / "batch.log");
    // Four conversions, one per input; with one job at a time the third start, window[2], is the
    // third input.
    ASSERT_EQ(window.size(), 4u);
    // The same starts in the same order, argument by argument.
    EXPECT_EQ(batch, window);
    // Each file's name reaches the encoder with its bytes.
    EXPECT_NE(std::find(window[2].begin(), window[2].end(), (root / "in" / "caf\xe9.mp4").string()), window[2].end());
}

}  // namespace
