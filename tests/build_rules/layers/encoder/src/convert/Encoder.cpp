// The window side reaching into the encoder program instead of starting it.
#include "encoder/Probe.h"
