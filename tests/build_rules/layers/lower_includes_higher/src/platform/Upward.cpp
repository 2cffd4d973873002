// The platform layer reaching up into a feature.
#include "tasks/TaskRecord.h"
