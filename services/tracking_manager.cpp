#include "services/tracking_manager.h"
