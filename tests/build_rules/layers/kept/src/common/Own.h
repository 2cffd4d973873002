#include <QString>
#include "common/AppError.h"
