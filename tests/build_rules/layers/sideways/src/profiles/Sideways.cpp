// profiles sits below tasks (tasks may include profiles), so this would close a cycle.
#include "tasks/TaskRecord.h"
