#include "common/TextHelpers.h"
