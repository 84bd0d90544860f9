/*
 * Shows one object in a view and picks the drawing route from a kind that is recorded when the
 * object is handed in. KOT_show_object classifies by dynamic cast; sizing and drawing branch on
 * the stored kind and cast again before use, so a kind that does not match the object draws
 * nothing. Drawing runs between a begin and an end call on the device context, and those two calls
 * must stay paired on each path.
 */
#include "toolkit/kit/kot_image_drawing_view.h"

#include "foundation/core/zq_method.h"
#include "toolkit/kit/koi_cell.h"
#include "toolkit/kit/koi_image.h"
#include "toolkit/kit/kot_color_table.h"
#include "toolkit/kit/kot_color_value.h"

ZQ_DEFINE_CLASS(KOT_Image_Drawing_View, KOI_View, {}, {})

namespace {
// The simple palette's white.
constexpr uint32_t k_image_drawing_white_entry = 13;
// Compositing: the source over what is there.
constexpr int32_t k_image_drawing_source_over = 2;
}  // namespace

KOT_Image_Drawing_View *KOT_Image_Drawing_View::KOF_init() {
  return KOI_init_with_frame(KOT_Rectangle{{0, 0}, {1, 1}});
}

KOT_Image_Drawing_View *KOT_Image_Drawing_View::KOI_init_with_frame(KOT_Rectangle frame) {
  KOI_View::KOI_init_with_frame(frame);
  shown_object = nullptr;
  shown_kind = KOT_SHOWN_NONE;
  does_draw_background = 0;
  // A second init drops the colour of the first before making a new one. The new value arrives
  // with its own reference, so it is not retained here.
  ZQ_RELEASE(background_color);
  background_color =
      (new KOT_Color_Value)->KOT_init_with_color_record(KOT_simple_color_record_constants[k_image_drawing_white_entry]);
  return this;
}

KOT_Image_Drawing_View::~KOT_Image_Drawing_View() { ZQ_RELEASE(background_color); }

void KOT_Image_Drawing_View::set_KOT_background_color(KOT_Color_Value *value) {
  // Retaining first keeps the value alive when it is the colour already held.
  if (value) value->KOF_retain();
  if (background_color) background_color->KOF_release();
  background_color = value;
}

void KOT_Image_Drawing_View::KOT_show_object(ZQ_Root *object) {
  shown_object = object;
  // A null object fails both casts and is recorded as KOT_SHOWN_OTHER, not KOT_SHOWN_NONE; the
  // default case in drawing therefore tests the pointer.
  if (dynamic_cast<KOI_Image *>(object))
    shown_kind = KOT_SHOWN_IMAGE;
  else if (dynamic_cast<KOI_Cell *>(object))
    shown_kind = KOT_SHOWN_CELL;
  else
    shown_kind = KOT_SHOWN_OTHER;
}

void KOT_Image_Drawing_View::KOT_size_to_fit() {
  KOT_Point size{0, 0};
  if (auto *image = shown_kind == KOT_SHOWN_IMAGE ? dynamic_cast<KOI_Image *>(shown_object) : nullptr)
    size = image->get_KOI_length();
  else if (auto *cell = shown_kind == KOT_SHOWN_CELL ? dynamic_cast<KOI_Cell *>(shown_object) : nullptr)
    size = cell->KOI_cell_size();
  else
    return;
  KOI_update_to_frame_size(size.x, size.y);
}

void KOT_Image_Drawing_View::KOI_draw_in_rect(KOT_Rectangle) { KOI_does_need_displayed = 0; }

void KOT_Image_Drawing_View::KOI_draw_using_context(KOT_Drawing_Device_Interface *context) {
  // Cleared before the context test, so a call without a device also leaves the flag down.
  KOI_does_need_displayed = 0;
  if (!context) return;
  // Images and cells, which have no drawing representation of their own,
  // draw through the device; the background comes with the view's frame.
  context->KOT_begin_embedded_view_kind_color_frame_bounds(this, 2, does_draw_background ? background_color : nullptr,
                                                           KOI_frame, KOI_bounds);
  // The drawing source takes precedence over the shown object. This branch returns early and so
  // has to close the embedded view itself.
  if (does_draw_from_source) {
    if (drawing_source) drawing_source->KOF_perform_selector_with_object(ZQ_SEL("HK_draw_pdf_data:"), this);
    context->KOT_end_embedded_view_kind(this, 2);
    return;
  }
  switch (shown_kind) {
    case KOT_SHOWN_NONE:
      break;
    case KOT_SHOWN_IMAGE:
      if (auto *image = dynamic_cast<KOI_Image *>(shown_object))
        context->KOT_draw_image_composite_type_in_rectangle(image, k_image_drawing_source_over, KOI_bounds);
      break;
    case KOT_SHOWN_CELL:
      if (auto *cell = dynamic_cast<KOI_Cell *>(shown_object)) cell->KOI_draw_with_frame_in_view(KOI_bounds, this);
      break;
    default:
      // A drawing representation of the graphics engine draws itself.
      if (shown_object) shown_object->KOF_perform_selector_with_object(ZQ_SEL("HK_draw_pdf_data:"), this);
      break;
  }
  context->KOT_end_embedded_view_kind(this, 2);
}
