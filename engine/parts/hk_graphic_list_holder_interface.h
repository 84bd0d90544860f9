// A master or part that keeps an ordered list of graphics: the layer and
// group kinds and their sources (kinds), the layer's edit and draw parts
// (canvas) and the layer's script part (public). Callers throughout the
// engine reach the list through HK_graphic_list_of. A holder provides both
// operations (the base sends the need-to-overload report).
#pragma once

#include "toolkit/coding/kot_coded_values.h"

#include "foundation/core/zq_root.h"

class HK_Graphic_List;

// A master or part that keeps an ordered list of graphics (layers, their
// parts, group sources).
class HK_Graphic_List_Holder_Interface {
 public:
  virtual HK_Graphic_List *get_HK_graphic_list();
  virtual void set_HK_graphic_list(HK_Graphic_List *list);

 protected:
  virtual ~HK_Graphic_List_Holder_Interface() = default;
};

// The list of a master or part, nil (without a report) when it keeps none.
HK_Graphic_List *HK_graphic_list_of(ZQ_Root *holder);
