#pragma once
// The main window started in a program directory of its own, with a scripted encoder
// whose probe report gives every file the same length and frame size, and a folder of
// clips to add.
#include "app/TMainForm.h"
#include "common/ProgramValues.h"
#include "profiles/TValueListEditor.h"
#include "support/MainWindowFixture.h"
#include "support/ScriptedEncoderProcess.h"
#include "support/TempDir.h"
#include "support/TestDoubles.h"
#include "support/WaitForWork.h"
#include "tasks/TaskListView.h"

#include <QStringList>
#include <QToolButton>
#include <filesystem>
#include <gtest/gtest.h>

// A probe report in the encoder's classic form for `path`.
inline std::string ProbeReport(const std::string& path, const std::string& duration = "00:01:40.00",
                               const std::string& size = "320x240")
{
    return "Input #0, avi, from '" + path + "':\n  Duration: " + duration +
        ", start: 0.000000, bitrate: 846 kb/s\n    Stream #0:0: Video: mpeg4, yuv420p, " + size +
        ", 25 fps, 394 kb/s\n    Stream #0:1: Audio: mp2, 44100 Hz, mono, s16p, 384 kb/s\n";
}

// The same report for whatever file is probed: without the input's path in it the
// cut rules skip as many characters as the path is long, all inside the banner.
inline EncoderScript AnyFileScript()
{
    return EncoderScript{.chunks = {ScriptedChunk::Output(std::string(1100, '-') + "\n" + ProbeReport("elsewhere"))}};
}

class MainFormFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        UseEncoder(encoder);
        Start();
        form->OutputExt = QStringLiteral(".mp4");
    }

    QStringList Captions() const
    {
        QStringList captions;
        for (int row = 0; row < form->ltvTask->RowCount(); ++row)
            captions << form->ltvTask->topLevelItem(row)->text(0);
        return captions;
    }

    ltvItemData Task(int row) const
    {
        ltvItemData record;
        form->ltvTask->ReadTask(row, TaskField::All, record);
        return record;
    }

    QString Path(const std::string& name) const { return QString::fromStdString(clips.File(name)); }

    void Touch(const std::string& relative) const
    {
        const std::filesystem::path path = clips.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        WriteBytes(path.string(), "x");
    }

    bool ListButtonsEnabled() const
    {
        return form->tbtnUp->isEnabled() && form->tbtnDown->isEnabled() && form->tbtnRemove->isEnabled() &&
            form->tbtnClear->isEnabled() && form->tbtnStart->isEnabled();
    }
    bool ListButtonsDisabled() const
    {
        return !form->tbtnUp->isEnabled() && !form->tbtnDown->isEnabled() && !form->tbtnRemove->isEnabled() &&
            !form->tbtnClear->isEnabled() && !form->tbtnStart->isEnabled();
    }

    TempDir clips;
    ScriptedEncoderProcess encoder{AnyFileScript()};
};
