#include "profiles/ProfileFiles.h"
#include "store/TNewInifile.h"
