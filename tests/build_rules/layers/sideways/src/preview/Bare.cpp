// An include that names no folder of src/.
#include "TextHelpers.h"
