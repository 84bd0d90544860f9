// What a resize drag changes a graphic's geometry through: the frame
// adapter binds to the graphic and sets its frame through the source part,
// then has the draw part pull. The edit base calls it; the frame-geometry
// adapter (HK_Frame_Geometry_Adapter, kinds) provides it and is made by
// name. The base operations send the need-to-overload report.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

class KOT_Graphic_Master;

inline constexpr const char *HK_FRAME_ADAPTER_CLASS = "HK_Frame_Geometry_Adapter";

// Changes a graphic's geometry through its parts.
class HK_Frame_Adapter_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Frame_Adapter_Interface)
  virtual void HK_bind_to_graphic(KOT_Graphic_Master *graphic);
  // Sets the frame through the source part and has the draw part pull.
  virtual void HK_adapter_set_frame(KOT_Rectangle frame);
};

// A new initialised adapter (the caller owns it): of the loaded class of
// the name above when it takes the interface on, otherwise of the
// interface itself. A test may name another class.
HK_Frame_Adapter_Interface *HK_new_frame_adapter();
void HK_set_frame_adapter_class(ZQ_Class *cls);
