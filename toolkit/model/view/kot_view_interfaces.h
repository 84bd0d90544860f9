// What the view layers need of classes that come later: the drawing
// context a display layer draws into (the widget host view is
// kot_widget_host_view.h, the page-image cache kot_page_image_cache.h).
// Each is a small interface those classes take on beside their own base
// (found with dynamic_cast from the object the layers hold); every operation's base
// version reports that it needs to be overloaded and does nothing.
//
// The document a layer belongs to (a controls holder, above this folder),
// its user facility and the graphics' parts are reached by sending their
// operations by name (kot_view_support.h).
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

// The drawing context of a display layer's draw pass.
class KOT_View_Drawing_Context_Interface {
 public:
  virtual void HK_clip_to_bounds();
  virtual void HK_reset_graphics_state();
  virtual void KOT_begin_graphic(ZQ_Root *graphic);
  virtual void KOT_end_graphic();

 protected:
  virtual ~KOT_View_Drawing_Context_Interface() = default;
};
