/*
 * The base cache operation renders nothing and marks nothing; it only reports.
 */
#include "engine/parts/hk_page_image_cache_interface.h"

#include "engine/parts/hk_part_helpers.h"

void HK_Page_Image_Cache_Interface::KOT_cache_graphic_async(ZQ_Root *) {
  hk_parts::interface_need_to_overload(ZQ_SEL("KOT_cache_graphic_async:"), nullptr);
}
