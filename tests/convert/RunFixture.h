#pragma once
// The main window ready for a conversion run: started in its own program directory,
// an existing output directory beside the inputs, tasks written into the list as the
// task list writes them, and the encoder process of a test's choosing.
#include "app/TMainForm.h"
#include "common/ProgramValues.h"
#include "settings/TSettingForm.h"
#include "support/MainWindowFixture.h"
#include "support/ScriptedEncoderProcess.h"
#include "support/TestDoubles.h"
#include "support/WaitForWork.h"
#include "tasks/TaskListView.h"
#include "tasks/TimeText.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

class RunFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Start();
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("out")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("in")));
        form->edtOutputdir->setText(OutDir());
        form->OutputExt = QStringLiteral(".mp4");
        settings().rdbOverWrite->setChecked(true);
        for (QCheckBox* box : {settings().chkOpenDir, settings().chkExit, settings().chkTurnoff})
            box->setChecked(false);
        UseScriptedEncoder();
    }

    void TearDown() override
    {
        MainWindowFixture::TearDown();
        scripted = nullptr;
    }

    TSettingForm& settings() { return *windows->settings; }

    QString OutDir() const { return dir.filePath(QStringLiteral("out")); }
    std::string InPath(const std::string& name) const
    {
        return dir.filePath(QStringLiteral("in/")).toStdString() + name;
    }
    std::string OutPath(const std::string& name) const { return OutDir().toStdString() + "/" + name; }

    // Appends a task as the task list writes a new one, with its start and end moved
    // when given (seconds; negative = not moved).
    int AddTask(const std::string& inputFile, double lengthSecs, double startSecs = -1, double endSecs = -1,
                const std::string& status = "OK")
    {
        ltvItemData record;
        record.InputFile = inputFile;
        record.Length = FormatTime(lengthSecs);
        record.Size = " 320x240";
        record.Status = status;
        const std::string fileName = inputFile.substr(inputFile.rfind('/') + 1);
        record.NewName = fileName.substr(0, fileName.rfind('.'));
        record.NewExt = form->OutputExt.toStdString();
        record.OrigStart = "00:00:00.0";
        record.OrigEnd = record.Length;
        const double start = startSecs < 0 ? 0 : startSecs;
        const double end = endSecs < 0 ? lengthSecs : endSecs;
        record.StartTime = startSecs < 0 ? "00:00:00.0" : FormatTime(start);
        record.EndTime = FormatTime(end);
        record.OutLength = FormatTime(end - start);
        const int row = form->ltvTask->AppendRow(QString::fromStdString(inputFile));
        form->ltvTask->WriteTask(row, TaskField::All, record);
        form->EnableListButtons(true);
        return row;
    }

    std::string Cell(int row, int field)
    {
        ltvItemData record;
        form->ltvTask->ReadTask(row, field, record);
        return field == TaskField::Status ? record.Status : record.NewName;
    }
    std::string Status(int row) { return Cell(row, TaskField::Status); }
    QString StatusTip(int row) { return form->ltvTask->topLevelItem(row)->toolTip(1 + TaskField::Status); }

    // Start as the user presses it; the run goes on beside the window, and this waits
    // (turning the event loop) until it has ended.
    void PressStart()
    {
        form->tbtnStart->click();
        ASSERT_TRUE(WaitForRunEnd(*form));
    }

    // Every start of the encoder plays the next of these scripts (the last repeats).
    void UseScriptedEncoder(std::vector<EncoderScript> scripts = {EncoderScript{}})
    {
        encoder = std::make_unique<ScriptedEncoderProcess>(scripts.front());
        for (std::size_t i = 1; i < scripts.size(); ++i)
            encoder->AddScript(scripts[i]);
        scripted = encoder.get();
        SetEncoderProcessFactory([] { return scripted->Share(); });
    }

    std::vector<DialogCall> Messages() const { return scriptedDialogs().callsOf(DialogCall::Kind::MessageBox); }

    QTemporaryDir dir;  // the inputs ("in/") and the outputs ("out/")
    std::unique_ptr<ScriptedEncoderProcess> encoder;
    static inline ScriptedEncoderProcess* scripted = nullptr;
};

// A script that prints these chunks, one read each, and exits with `code`.
inline EncoderScript Printing(std::vector<std::string> chunks, int code = 0)
{
    EncoderScript script;
    for (std::string& text : chunks)
        script.chunks.push_back(ScriptedChunk::Output(std::move(text)));
    script.exit = EncoderExit{.exited = true, .code = code};
    return script;
}
