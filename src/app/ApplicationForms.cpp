#include "app/ApplicationForms.h"

#include "app/AboutForm.h"
#include "app/TMainForm.h"
#include "common/HandlerGuard.h"
#include "profiles/TSizeForm.h"
#include "settings/TSettingForm.h"

ApplicationForms CreateApplicationForms(const std::string& programDir, const QStringList& arguments)
{
    ApplicationForms forms;
    forms.main = std::make_unique<TMainForm>(programDir, arguments);
    forms.about = new TAboutForm(forms.main.get());
    forms.settings = new TSettingForm(*forms.main);
    // The settings dialog copies the catalogue and loads its preferences as it is
    // created, so it must come after the main window.
    guarded([&] { forms.settings->FormCreate(); });
    forms.size = new TSizeForm(forms.main.get(), forms.main->vleVideo);
    forms.main->SetSecondaryForms(forms.about, forms.settings, forms.size);
    return forms;
}
