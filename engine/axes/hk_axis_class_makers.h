// Axes and grids made by the class name a template or assembler records.
#pragma once

class KOT_Graphic_Master;

// A new axis (or grid) of the master class named, under the parent, made
// through the class's record; nil with a report when the name is no axis
// (grid) master class. The caller owns the graphic.
KOT_Graphic_Master *HK_new_axis_of_class_named(const char *master_class, KOT_Graphic_Master *parent);
KOT_Graphic_Master *HK_new_grid_of_class_named(const char *master_class, KOT_Graphic_Master *parent);
