// A new folder must be given a layer before it can include anything.
#include "common/TextHelpers.h"
