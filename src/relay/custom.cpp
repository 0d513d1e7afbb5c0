#include "relay/custom.h"
