// The vertex index helper of a data graphic's draw part: network passes,
// network marks and the outset of the bounds for its markers. The draw
// base and the graphic list call it; HK_Vertex_Index_Helper (canvas)
// provides it and the draw base makes it by name
// (HK_new_vertex_index_helper). The base operations send the
// need-to-overload report, except the outset, which widens nothing.
#pragma once

#include "toolkit/coding/kot_coded_values.h"

#include "foundation/core/zq_root.h"

class HK_Drawing_Context;
class KOF_Object_Array;
struct KOT_Bounds_Record;

inline constexpr const char *HK_VERTEX_INDEX_HELPER_CLASS = "HK_Vertex_Index_Helper";
inline constexpr const char *HK_REVERSE_VERTEX_INDEX_CLASS = "HK_Reverse_Vertex_Index";

class HK_Vertex_Index_Helper_Interface {
 public:
  virtual void HK_draw_network_under_in_context(KOF_Object_Array *graphics, HK_Drawing_Context *context);
  virtual void HK_draw_network_over_in_context(KOF_Object_Array *graphics, HK_Drawing_Context *context);
  virtual void HK_reset_network_state();
  virtual void HK_mark_networked_in(KOF_Object_Array *graphics);
  // The base widens nothing.
  virtual void HK_outset_bounds(KOT_Bounds_Record *bounds);

 protected:
  virtual ~HK_Vertex_Index_Helper_Interface() = default;
};

// A new vertex index helper (the caller owns it) of the loaded class of
// the name above (or the class a test names), initialised with the master
// (`HK_init_with_master:` when the class answers it); nil when no such
// class is loaded.
ZQ_Root *HK_new_vertex_index_helper(ZQ_Root *master);
// The same with the class of another name (the point kinds' reverse index).
ZQ_Root *HK_new_vertex_index_helper_named(ZQ_Root *master, const char *name);
void HK_set_vertex_index_helper_class(ZQ_Class *cls);
