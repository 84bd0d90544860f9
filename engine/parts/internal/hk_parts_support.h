#include "engine/parts/hk_part_helpers.h"
