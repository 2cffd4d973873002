// The probe of a new input file: the encoder's report gives its length and frame size.
#include "app/TMainForm.h"

#include "app/LocalBytes.h"
#include "app/ProgramValues.h"
#include "platform/EncoderProcess.h"
#include "tasks/ProbeParse.h"
#include "tasks/TaskProbe.h"

void TMainForm::ProbeFile(const QString& path)
{
    // No events are processed while the encoder runs: nothing can change the list
    // between the new row and its record.
    Encoder = CreateEncoderProcess();
    const std::string input = BytesFromQString(path);
    const ProbeOutput output = RunProbe(*Encoder, programValues().encoderPath, input, EncoderBuffer.data(),
                                        static_cast<int>(EncoderBuffer.size()));
    if (!output.started) {
        // Without an encoder nothing is known of this file; the texts of an earlier
        // probe would give it another file's length.
        ProbeLength.clear();
        ProbeSize.clear();
    } else {
        const ProbeResult result = ParseProbeOutput(output.text, input);
        ProbeLength = QString::fromStdString(result.length);
        ProbeSize = QString::fromStdString(result.size);
    }
    ProbeStart = QStringLiteral("00:00:00.0");
    ProbeEnd = ProbeLength;
}
