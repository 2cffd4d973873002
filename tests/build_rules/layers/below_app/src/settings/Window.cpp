// A feature that reaches up into the main window instead of taking an interface.
#include "app/TMainForm.h"
