// The encoder program reaching into the store, which it may not.
#include "store/TNewInifile.h"
