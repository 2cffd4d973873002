// A store source that reaches up into the main window.
#include "app/TMainForm.h"
