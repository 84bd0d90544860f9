// The seams of the qualifiers and control behaviours: the public object a
// graphic, layer or control is driven through (ZQPUBLIC_Graphic and
// ZQPUBLIC_Layer, engine/public, above the controls) and the point-map
// grid the colour-map picker fills. A class that takes one on provides its
// operations; the bases send the need-to-overload report and answer 0/nil.
#pragma once

#include "engine/parts/hk_edit_seams.h"

class KOF_Widestring;
struct KOT_Color_Record;
class KOT_Event_Record;
class KOT_Graphic_Master;

// The public (scriptable) object of a graphic or layer, taken on beside
// the public state base. A layer's public object is also its edit part's
// normal qualifier, so it answers the qualifier protocol as well.
class HK_Public_Graphic_Interface {
 public:
  virtual KOT_Graphic_Master *get_KOT_graphic_master();
  // The behaviour (qualifier) the public object owns, nil when none.
  virtual ZQ_Root *get_HK_control_behavior();
  // Stores and retains the behaviour, releasing the one it had.
  virtual void set_HK_control_behavior(ZQ_Root *behaviour);
  // Hit bookkeeping around an edit part's hit test of an event.
  virtual void resetHitParameters();
  virtual void retrieveHitParameters();

 protected:
  virtual ~HK_Public_Graphic_Interface() = default;
};

// The point-map kind's source as the colour-map picker fills it: a grid of
// cells, each with a colour and a value.
class HK_Point_Map_Interface {
 public:
  // Empties the value and angle lists and the draw part's colour list,
  // keeping room for the count.
  virtual void HK_reset_map_with_capacity(uint32_t count);
  // Columns along x and rows along y over the rectangle.
  virtual void HK_set_map_columns_rows_frame(uint32_t columns, uint32_t rows, KOT_Rectangle frame);
  virtual void HK_append_map_color_value(KOT_Color_Record color, double value);
  // The number of colour entries.
  virtual uint32_t get_HK_map_color_count();

 protected:
  virtual ~HK_Point_Map_Interface() = default;
};
