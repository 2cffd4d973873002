// A shared helper that reaches up into the platform layer.
#include "platform/Dialogs.h"
