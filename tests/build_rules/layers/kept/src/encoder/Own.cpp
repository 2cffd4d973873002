#include "common/PartialOutputName.h"
#include "encoder/Arguments.h"
