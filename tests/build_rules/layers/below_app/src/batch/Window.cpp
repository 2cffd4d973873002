// The batch command is a program beside the window, not above it.
#include "app/ApplicationForms.h"
