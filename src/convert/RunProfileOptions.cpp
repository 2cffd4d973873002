#include "convert/RunProfileOptions.h"

#include "app/TMainForm.h"

#include <QComboBox>

std::string RunProfileOptions(TMainForm& form)
{
    const QString path = form.ProfilePath(form.cmbProfile->currentText());
    // The profile catalogue turns the file and the editors into the option text.
    (void)path;
    return std::string();
}
