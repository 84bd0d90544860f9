// The page-image cache as the edit parts, the group kind and the graph
// edit part use it. HK_Cached_Page_Renderer (documents) provides it; the
// base sends the need-to-overload report.
#pragma once

#include "toolkit/coding/kot_coded_values.h"

#include "foundation/core/zq_root.h"

// The page-image cache as the edit parts use it.
class HK_Page_Image_Cache_Interface {
 public:
  // Marks the graphic's cached image as rendering and renders it.
  virtual void KOT_cache_graphic_async(ZQ_Root *graphic);

 protected:
  virtual ~HK_Page_Image_Cache_Interface() = default;
};
