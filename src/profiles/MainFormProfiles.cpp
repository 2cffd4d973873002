// The main window's profile catalogue and profile loading.
#include "app/TMainForm.h"

#include "app/ProgramValues.h"

void TMainForm::ConnectProfiles() {}
void TMainForm::BuildCatalogue() {}
void TMainForm::cmbProfileChange() {}
void TMainForm::LoadProfile(const QString&) {}
void TMainForm::vleVideoStringsChange() {}
void TMainForm::RefreshEditors() {}
// Joins the program directory, which must already end in its separator, with the Profiles folder
// and the name; for the name High this gives programDir + Profiles/High.vcp.
QString TMainForm::ProfilePath(const QString& name) const
{
    return QString::fromStdString(programValues().programDir) + QStringLiteral("Profiles/") + name +
           QStringLiteral(".vcp");
}
