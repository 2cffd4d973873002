// A feature reaching up into the batch command.
#include "batch/BatchRun.h"
