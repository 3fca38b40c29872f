#include "services/track_helper.h"
