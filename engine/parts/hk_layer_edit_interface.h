// The layer's edit part as the graphics it holds, the layer kind, its
// content indexes and the frame adapter use it (parts, kinds).
// HK_Layer_Edit (canvas) provides every operation; the base sends the
// need-to-overload report and answers nil.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

#include "engine/parts/hk_graphic_list_holder_interface.h"

class HK_Drawing_Context;
class HK_Position_Readout;
class KOF_String;
class KOT_Cursor_Selector;
class KOT_Graphic_Master;

// The layer's edit part as the graphics it holds, the layer, its indexes
// and the frame adapter use it; its own list is the selection.
class HK_Layer_Edit_Interface : public HK_Graphic_List_Holder_Interface {
 public:
  // Nil until the edit part has made its index.
  virtual ZQ_Root *get_HK_content_index();
  virtual KOT_Graphic_Master *get_HK_active_sublayer();
  // The position read-out that snaps points (unit scale and snapping).
  virtual HK_Position_Readout *get_HK_unit_scale();
  virtual void set_HK_unit_scale(HK_Position_Readout *scale);
  virtual ZQ_Root *get_HK_graph_magnifier();
  virtual void set_HK_graph_magnifier(ZQ_Root *magnifier);
  virtual KOT_Graphic_Master *get_HK_focused_graphic();
  virtual void set_HK_focused_graphic(KOT_Graphic_Master *graphic);
  // The text of the message shown near the pointer.
  virtual KOF_String *get_HK_message_text_buffer();
  // The panel that shows that message and the pointer read-out; nil when
  // there is none. It is shown only while its dismiss kind is not 0.
  virtual KOT_Cursor_Selector *get_HK_message_selector();
  // Draws the highlight around the child being edited.
  virtual void HK_draw_edit_highlight_context(ZQ_Root *graphic, HK_Drawing_Context *context);

 protected:
  ~HK_Layer_Edit_Interface() override = default;
};
