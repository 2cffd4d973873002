// A feature that reaches into another feature without that being one of the allowed ones.
#include "tasks/TaskListView.h"
