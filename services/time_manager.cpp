#include "services/time_manager.h"
