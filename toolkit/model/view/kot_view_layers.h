// The six layers of a view master, each taking one concern of the page
// view: coordinates and display, page swapping and animation, run-time
// controls and page editing.
#pragma once

#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
