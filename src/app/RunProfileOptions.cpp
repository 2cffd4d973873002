/*
 * Builds a batch's option text from the selected profile's file and the video, audio and advanced
 * editors.
 */
#include "app/RunProfileOptions.h"

#include "app/TMainForm.h"
#include "profiles/ValueListProfileEditor.h"

#include <QComboBox>

std::string RunProfileOptions(TMainForm& form)
{
    return BuildProfileOptionsFromEditors(form.ProfilePath(form.cmbProfile->currentText()), form.vleVideo,
                                          form.vleAudio, form.vleAdvanced);
}
