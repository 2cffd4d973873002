#include "app/TMainForm.h"
#include "tasks/TaskListView.h"
