/*
 * Turns a page request into a small picture holding one centred line of text or one legend marker,
 * through three makers that follow the same cycle. Reading a request fills the maker's fields from
 * its components or keys, rendering shows a view at the image size and puts a new graphic in the
 * view's root layer, and ending the request drops the pointers. Text, button and number graphics
 * all come from dru_text_make_label, which also registers them with the layer. Graphic and font
 * pointers are borrowed, so none may be used after the request has ended.
 */
#include "pageview/charts/dru_text_image_maker.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"

#include "engine/documents/hk_graphic_view_master.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "foundation/collections/kof_object_array.h"
#include "pageview/charts/dru_graph_image_maker.h"
#include "pageview/charts/dru_line_graph_maker.h"
#include "pageview/core/dru_request_key_reader.h"
#include "toolkit/kit/kot_color_value.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/core/dru_server_view_host.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace {

constexpr uint32_t dru_text_size_component = 2;
constexpr uint32_t dru_text_text_component = 3;

// The decimal digits at the start of the text (after blanks); NO without.
bool dru_text_read_unsigned(KOF_String *text, uint64_t *value) {
  std::string_view view = KOF_view(text);
  size_t at = 0;
  while (at < view.size() && (view[at] == ' ' || view[at] == '\t')) ++at;
  // Without a leading digit, *value stays untouched, which lets callers keep a default. The cast
  // matters because std::isdigit is undefined for negative char values, such as UTF-8 bytes where
  // char is signed.
  if (at == view.size() || !std::isdigit(static_cast<unsigned char>(view[at]))) return false;
  uint64_t number = 0;
  // All digits are consumed, but the number stops growing once it passes 1000000, so a long run
  // cannot overflow: "99999999" gives 9999999. Text after the digits is ignored, so "12pt" gives
  // 12.
  for (; at < view.size() && std::isdigit(static_cast<unsigned char>(view[at])); ++at)
    number = number > 1000000 ? number : number * 10 + uint64_t(view[at] - '0');
  *value = number;
  return true;
}

// The font size and the text of the request's components at the two
// places after the form index (12 and empty when absent).
void dru_text_read_size_and_text(DRU_Page_View_Request *owner, uint32_t size_place, uint32_t text_place,
                                 float *font_size, KOF_Widestring *text) {
  *font_size = DRU_TEXT_DEFAULT_FONT_SIZE;
  text->KOF_set_from_utf8("");
  // A missing owner counts as form 0, and a form of 0 or less reads no components, so the default
  // size and the empty text set above stand.
  const int32_t form = owner ? owner->get_DRU_request_form() : 0;
  KOF_String_List *components = owner ? owner->get_NEV_components() : nullptr;
  if (form <= 0 || !components) return;
  const uint32_t size_at = uint32_t(form) + size_place;
  const uint32_t text_at = uint32_t(form) + text_place;
  uint64_t size = 0;
  // "3" gives 4, "20" gives 20 and "200" gives 64, while "abc" does not read and leaves the size
  // at 12. The length test on the list comes first because a short request may end before either
  // place.
  if (size_at < components->length && components->elements[size_at]->length &&
      dru_text_read_unsigned(components->elements[size_at], &size))
    *font_size = float(size < 5 ? DRU_TEXT_SMALLEST_FONT_SIZE
                                : size > DRU_TEXT_LARGEST_FONT_SIZE ? DRU_TEXT_LARGEST_FONT_SIZE : size);
  if (text_at < components->length && components->elements[text_at]->length)
    text->KOF_set_from_utf8(KOF_view(components->elements[text_at]));
}

// The text's label in the view's root layer, centred on the middle of the
// image (the previous one taken out first); nil for an empty text. The
// font is asked of the default font cover when none is given.
KOT_Graphic_Master *dru_text_make_label(HK_Graphic_View_Master *view, KOT_Graphic_Master *previous,
                                        KOF_Widestring *text, KOF_Widestring *font_name, float font_size,
                                        KOT_Font **font, float width, float height,
                                        HK_Frame_Geometry_Adapter *adapter) {
  auto *root = view ? dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_root_layer()) : nullptr;
  if (!root) return nullptr;
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(root));
  // The old label goes out before the test for an empty text, so rendering an empty text also
  // clears what was shown. The adapter lets go first, since taking the graphic out of the layer
  // may end its life.
  if (previous) {
    if (adapter && adapter->graphic == previous) adapter->HK_bind_to_graphic(nullptr);
    index->HK_unregister_graphic(previous);
  }
  if (!text->length) return nullptr;
  // A font already in the caller's slot is used as it is, whatever name and size are passed. A
  // caller that wants a changed name or size to take effect must clear the slot first.
  if (!*font)
    if (KOT_Font_Cover *cover = KOT_Font_Cover::get_KOT_default_cover()) *font = cover->KOT_font_named_size(font_name, font_size);
  KOT_Graphic_Master *label = HK_Label::HK_class_information()->HK_new_graphic_with_parent(root);
  if (!label) return nullptr;
  auto *source = dynamic_cast<HK_Label_Source *>(label->source_part);
  if (source) {
    if (*font) source->set_HK_font(*font);
    source->HK_set_text(text);
  }
  // Resize flags of 0 keep the layer from stretching the label, whose frame is worked out here for
  // this image size.
  if (label->container_part) label->container_part->set_KOT_auto_resize_flags(0);
  // Fitting has to follow the font and the text, because the bounds read below are used as the
  // label's measured size.
  if (auto *edit = dynamic_cast<HK_Label_Edit *>(label->edit_part)) edit->HK_size_to_fit();
  if (source) {
    const KOT_Rectangle box = source->get_HK_text_bounds();
    const double w = box.maximum.x - box.minimum.x, h = box.maximum.y - box.minimum.y;
    // Only the size of the text box is kept; its position is replaced. In a 200 by 50 image, a box
    // of 80 by 12 gets the frame (60, 19) to (140, 31).
    const double cx = width / 2.0, cy = height / 2.0;
    source->HK_set_frame(KOT_Rectangle{{cx - w / 2, cy - h / 2}, {cx + w / 2, cy + h / 2}});
    source->HK_update_geometry();
  }
  // The draw part takes its data from the source, so this pull has to come after the final frame
  // and geometry.
  if (label->draw_part) label->draw_part->HK_pull_source_data();
  // The maker's geometry adapter places the label from now on.
  if (adapter) adapter->HK_bind_to_graphic(label);
  // Until this call the label is not in the layer's list, and the bounds are recomputed only once
  // it is. Callers must not register the returned label again.
  index->HK_register_graphic(label);  // the layer's list takes it
  index->HK_recompute_all_bounds();
  return label;
}

// Retaining the new value before releasing the old one keeps a string alive when it is set to
// itself and the slot holds its last reference.
void dru_text_replace(KOF_Widestring *&slot, KOF_Widestring *value) {
  if (value) value->KOF_retain();
  ZQ_RELEASE(slot);
  slot = value;
}

}  // namespace

ZQ_DEFINE_CLASS(DRU_Text_Image_Maker, DRU_Image_Maker, {}, {})

DRU_Text_Image_Maker::~DRU_Text_Image_Maker() {
  ZQ_RELEASE(text);
  ZQ_RELEASE(font_name);
}

// The strings are created only when absent, so running this again on the same maker reuses them.
// They have to exist before a request is read, because DRU_read_request writes straight into them.
DRU_Text_Image_Maker *DRU_Text_Image_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  DRU_Image_Maker::init_DRU_with_request(owner);
  label_graphic = nullptr;
  if (!text) text = (new KOF_Widestring)->KOF_init_with_capacity(1024);
  if (!font_name) font_name = (new KOF_Widestring)->KOF_init_with_capacity(128);
  font_name->KOF_set_from_utf8("Helvetica");
  font_size = DRU_TEXT_DEFAULT_FONT_SIZE;
  font = nullptr;
  return this;
}

uint32_t DRU_Text_Image_Maker::DRU_read_request() {
  dru_text_read_size_and_text(get_DRU_request(), dru_text_size_component, dru_text_text_component, &font_size, text);
  font_name->KOF_set_from_utf8("Helvetica");
  return 2;
}

// The view has to be there before the label, which is placed in its root layer. An existing view
// is shown again at the new image size; otherwise the default view is made.
void DRU_Text_Image_Maker::DRU_render() {
  if (view) {
    if (DRU_View_Host *host = get_DRU_view_host()) host->DRU_show_view_width_height(view, image_width, image_height);
  } else {
    DRU_make_default_view();
  }
  DRU_make_label();
}

// Clearing the font makes each call ask the font cover again, so a name or size set since the last
// call takes effect. The old label is passed in to be replaced by the new one.
void DRU_Text_Image_Maker::DRU_make_label() {
  font = nullptr;
  label_graphic = dru_text_make_label(view, label_graphic, text, font_name, font_size, &font, image_width, image_height,
                                      get_DRU_frame_adapter());
}

// The borrowed pointers are dropped before the base ends the request, so none outlives the view.
// The strings are emptied but kept for the next request.
void DRU_Text_Image_Maker::DRU_end_request() {
  label_graphic = nullptr;
  text->KOF_set_from_utf8("");
  font_name->KOF_set_from_utf8("");
  font = nullptr;
  DRU_Image_Maker::DRU_end_request();
}

void DRU_Text_Image_Maker::set_DRU_text(KOF_Widestring *value) { dru_text_replace(text, value); }
void DRU_Text_Image_Maker::set_DRU_font_name(KOF_Widestring *value) { dru_text_replace(font_name, value); }

// ---- DRU_Button_Image_Maker -------------------------------------------------

ZQ_DEFINE_CLASS(DRU_Button_Image_Maker, DRU_Image_Maker, {}, {})

DRU_Button_Image_Maker::~DRU_Button_Image_Maker() {
  ZQ_RELEASE(text);
  ZQ_RELEASE(font_name);
}

DRU_Button_Image_Maker *DRU_Button_Image_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  DRU_Image_Maker::init_DRU_with_request(owner);
  label_graphic = nullptr;
  if (!text) text = (new KOF_Widestring)->KOF_init_with_capacity(1024);
  if (!font_name) font_name = (new KOF_Widestring)->KOF_init_with_capacity(128);
  font_name->KOF_set_from_utf8("Helvetica");
  font_size = DRU_TEXT_DEFAULT_FONT_SIZE;
  font = nullptr;
  return this;
}

// Places 0 and 1 put the size at the form index itself and the text right after it, two places
// earlier than in the text maker.
uint32_t DRU_Button_Image_Maker::DRU_read_request() {
  dru_text_read_size_and_text(get_DRU_request(), 0, 1, &font_size, text);
  font_name->KOF_set_from_utf8("Helvetica");
  return 2;
}

void DRU_Button_Image_Maker::DRU_render() {
  if (view) {
    if (DRU_View_Host *host = get_DRU_view_host()) host->DRU_show_view_width_height(view, image_width, image_height);
  } else {
    DRU_make_default_view();
  }
  // The error page draws on the view, so it needs the view made above, and it comes before the
  // label is added.
  if (DRU_Error_Report_Page *page = get_DRU_error_page()) page->DRU_draw_on_view();
  DRU_make_label();
}

// Unlike the text maker, this keeps the font from an earlier call, so a later change of name or
// size has no effect until the font is cleared, as DRU_end_request does.
void DRU_Button_Image_Maker::DRU_make_label() {
  label_graphic = dru_text_make_label(view, label_graphic, text, font_name, font_size, &font, image_width, image_height,
                                      get_DRU_frame_adapter());
}

void DRU_Button_Image_Maker::DRU_end_request() {
  label_graphic = nullptr;
  text->KOF_set_from_utf8("");
  font_name->KOF_set_from_utf8("");
  font = nullptr;
  DRU_Image_Maker::DRU_end_request();
}

void DRU_Button_Image_Maker::set_DRU_text(KOF_Widestring *value) { dru_text_replace(text, value); }
void DRU_Button_Image_Maker::set_DRU_font_name(KOF_Widestring *value) { dru_text_replace(font_name, value); }

// ---- DRU_Marker_Image_Maker -------------------------------------------------

namespace {

// A colour text read into packed bytes (missing components 255).
uint32_t dru_marker_packed_color(DRU_Request_Key_Reader *reader, KOF_String *text) {
  // Starting from 255 makes an absent colour opaque white. Bytes 255, 128, 0, 255 pack to
  // 0xFF0080FF, with red lowest and alpha highest.
  uint8_t rgba[4] = {255, 255, 255, 255};
  if (reader && text) reader->DRU_read_color_bytes_from_text(rgba, text);
  return uint32_t(rgba[0]) | uint32_t(rgba[1]) << 8 | uint32_t(rgba[2]) << 16 | uint32_t(rgba[3]) << 24;
}

// The decimal unsigned of a component, when it reads.
bool dru_marker_unsigned(KOF_String *text, uint32_t *value) {
  // On failure *value is left alone, so DRU_read_request keeps the index and type it set
  // beforehand.
  uint64_t number = 0;
  if (!text || !dru_text_read_unsigned(text, &number)) return false;
  *value = uint32_t(std::min<uint64_t>(number, 0xFFFFFFFFu));
  return true;
}

// The colour is copied into the shape's own colour object, not shared, so a series colour from
// another maker's table is never altered through the marker.
void dru_marker_fill(KOT_Graphic_Master *graphic, KOT_Color_Value *color) {
  auto *draw = graphic ? dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part) : nullptr;
  HK_Graphic_Attributes *attributes = draw ? draw->attributes : nullptr;
  if (!attributes || !color) return;
  attributes->fill_mode = HK_FILL_WINDING;
  attributes->line_width = 1;
  if (attributes->fill_color) attributes->fill_color->KOT_copy_from_color(color);
}

}  // namespace

ZQ_DEFINE_CLASS(DRU_Marker_Image_Maker, DRU_Image_Maker, {}, {})

DRU_Marker_Image_Maker *DRU_Marker_Image_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  DRU_Image_Maker::init_DRU_with_request(owner);
  marker_type = DRU_MARKER_CIRCLE;
  graphic_index = 0;
  marker_graphic = nullptr;
  master_maker = nullptr;
  font = nullptr;
  // The keys are looked up once here and kept for DRU_read_request. The number beside each name is
  // its character count, so a renamed key needs a new count as well.
  if (DRU_Request_Key_Reader *reader = get_DRU_key_reader()) {
    background_color_key = reader->DRU_key_named(KOF_C_String{"background_color", 16});
    fill_color_key = reader->DRU_key_named(KOF_C_String{"fill_color", 10});
    graphic_index_key = reader->DRU_key_named(KOF_C_String{"graphic_index", 13});
    marker_type_key = reader->DRU_key_named(KOF_C_String{"marker_type", 11});
    master_key = reader->DRU_key_named(KOF_C_String{"master", 6});
    reader->DRU_finish_keys();
  }
  return this;
}

void DRU_Marker_Image_Maker::set_DRU_image_expiration(uint32_t) { set_DRU_reply_expiration(DRU_MARKER_EXPIRATION); }

void DRU_Marker_Image_Maker::set_DRU_image_width_height(float width, float height) {
  DRU_Image_Maker::set_DRU_image_width_height(width, height);
  // A default size is left as the base set it; only a requested size goes through the marker's own
  // limits.
  if (is_default_size) return;
  auto side = [](float value) {
    const float whole = std::floor(value);
    // The negated test also catches NaN, which fails every comparison, and gives it the smallest
    // side. So 1.9 becomes 2, 7.8 becomes 7 and 20000 becomes 10000.
    if (!(whole >= DRU_MARKER_SMALLEST_SIDE)) return DRU_MARKER_SMALLEST_SIDE;
    return std::min(whole, float(DRU_MAXIMUM_IMAGE_SIDE));
  };
  image_width = side(width);
  image_height = side(height);
}

uint32_t DRU_Marker_Image_Maker::DRU_read_request() {
  // The fields still hold the previous request's values, so they are reset first. A request that
  // names no type gets a square, although a freshly initialised maker holds a circle.
  graphic_index = 0;
  marker_type = DRU_MARKER_SQUARE;
  background_color = 0xffffffffu;
  master_maker = nullptr;
  DRU_Request_Key_Reader *reader = get_DRU_key_reader();
  DRU_Page_View_Request *owner = get_DRU_request();
  KOF_String *master_name = nullptr;
  // The presence of the graphic_index key selects the keyed form. Without it the other keys, apart
  // from fill_color, are ignored and the components from the form index on are read as index,
  // type, background and master name.
  if (reader && reader->DRU_value_for_key(graphic_index_key)) {
    reader->DRU_read_unsigned_for_key(&graphic_index, graphic_index_key);
    reader->DRU_read_unsigned_for_key(&marker_type, marker_type_key);
    KOF_String *background = reader->DRU_value_for_key(background_color_key);
    background_color = background ? dru_marker_packed_color(reader, background) : 0xffffffffu;
    master_name = reader->DRU_value_for_key(master_key);
  } else {
    const int32_t form = owner ? owner->get_DRU_request_form() : 0;
    KOF_String_List *components = owner ? owner->get_NEV_components() : nullptr;
    auto component = [&](uint32_t place) -> KOF_String * {
      const uint32_t at = uint32_t(form) + place;
      return form > 0 && components && at < components->length ? components->elements[at] : nullptr;
    };
    dru_marker_unsigned(component(0), &graphic_index);
    dru_marker_unsigned(component(1), &marker_type);
    if (KOF_String *background = component(2)) background_color = dru_marker_packed_color(reader, background);
    master_name = component(3);
  }
  // Type 7 becomes a circle, while type 0 is kept and draws only the background.
  if (marker_type > DRU_MARKER_NUMBER) marker_type = DRU_MARKER_CIRCLE;
  KOF_String *fill = reader ? reader->DRU_value_for_key(fill_color_key) : nullptr;
  // An explicit fill colour wins over any master: returning here leaves master_maker null, so
  // make_shape finds no colour table and uses fill_color.
  if (fill) {
    fill_color = dru_marker_packed_color(reader, fill);
    has_fill_color = 1;
    return 2;
  }
  fill_color = 0xffffffffu;
  has_fill_color = 0;
  if (master_name && owner) master_maker = owner->DRU_maker_named(master_name);
  // A missing or unknown master name falls back to the maker named "DRU_Graph". If that is not
  // found either, the marker is filled white.
  if (!master_maker && owner) {
    ZQ_Ref<KOF_String> graph(KOF_new_string("DRU_Graph"));
    master_maker = owner->DRU_maker_named(graph.get());
  }
  return 2;
}

void DRU_Marker_Image_Maker::DRU_render() {
  if (view) {
    if (DRU_View_Host *host = get_DRU_view_host()) host->DRU_show_view_width_height(view, image_width, image_height);
  } else {
    DRU_make_default_view();
  }
  DRU_make_marker();
}

void DRU_Marker_Image_Maker::DRU_make_marker() {
  auto *root = view ? dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_root_layer()) : nullptr;
  if (!root) return;
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(root));
  if (marker_graphic) index->HK_unregister_graphic(marker_graphic);
  marker_graphic = nullptr;
  // The background is the default view's own graphic, recoloured in place on each call, so it is
  // painted even when no marker follows.
  if (KOT_Graphic_Master *background = get_DRU_default_graphic()) {
    ZQ_Ref<KOT_Color_Value> color(DRU_new_color_from_packed(background_color));
    if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(background->draw_part))
      if (draw->attributes && draw->attributes->fill_color) draw->attributes->fill_color->KOT_copy_from_color(color.get());
  }
  switch (marker_type) {
    case DRU_MARKER_CIRCLE: marker_graphic = DRU_make_circle_marker(); break;
    case DRU_MARKER_SQUARE: marker_graphic = DRU_make_square_marker(); break;
    // dru_text_make_label has already registered the number, so this case returns before the
    // shared registration below.
    case DRU_MARKER_NUMBER: marker_graphic = DRU_make_label(); return;  // registered by the label step
    default: break;
  }
  if (marker_graphic) {
    index->HK_register_graphic(marker_graphic);  // the layer's list takes it
    index->HK_recompute_all_bounds();
  }
}

// Returns a shape that is filled and framed but not yet in the layer's list; DRU_make_marker
// registers it.
KOT_Graphic_Master *DRU_Marker_Image_Maker::make_shape(HK_Class_Information *kind) {
  auto *root = view ? dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_root_layer()) : nullptr;
  KOT_Graphic_Master *shape = root && kind ? kind->HK_new_graphic_with_parent(root) : nullptr;
  if (!shape) return nullptr;
  ZQ_Ref<KOT_Color_Value> color;
  auto *master = dynamic_cast<DRU_Graph_Image_Maker *>(master_maker);
  KOF_Object_Array *table = master ? master->DRU_color_table_at(0) : nullptr;
  if (table && table->length) {
    // An index past the end takes the last colour: with 8 entries, index 10 uses entry 7. The
    // length test above keeps length - 1 from wrapping on an empty table.
    auto *entry = dynamic_cast<KOT_Color_Value *>(table->elements[std::min(graphic_index, table->length - 1)]);
    if (entry) {
      // The table owns the entry, so it is retained before the reference takes over and later
      // releases it.
      entry->KOF_retain();
      color.reset(entry);
    }
  }
  if (!color) color.reset(DRU_new_color_from_packed(fill_color));
  dru_marker_fill(shape, color.get());
  if (shape->container_part) shape->container_part->set_KOT_auto_resize_flags(0);
  if (shape->edit_part) shape->edit_part->does_draw_through_edit_part = 0;
  // The frame is given to the source alone: a shape kept in a transformed
  // form (the circle) maps its present reference box onto the new frame,
  // so that box must still be the shape's own.
  const KOT_Rectangle frame = {{1, 1}, {image_width - 1.0, image_height - 1.0}};
  if (shape->source_part) {
    shape->source_part->HK_set_frame(frame);
    shape->source_part->HK_update_geometry();
  }
  if (shape->draw_part) shape->draw_part->HK_pull_source_data();
  return shape;
}

KOT_Graphic_Master *DRU_Marker_Image_Maker::DRU_make_circle_marker() { return make_shape(HK_Circle::HK_class_information()); }
KOT_Graphic_Master *DRU_Marker_Image_Maker::DRU_make_square_marker() {
  return make_shape(HK_Rectangle::HK_class_information());
}

KOT_Graphic_Master *DRU_Marker_Image_Maker::DRU_make_label() {
  ZQ_Ref<KOF_Widestring> number((new KOF_Widestring)->KOF_init());
  // Numbers shown count from 1, so index 0 reads "1". Widening before the addition keeps the
  // largest 32-bit index from wrapping to 0.
  number->KOF_set_from_utf8(std::to_string(uint64_t(graphic_index) + 1));
  ZQ_Ref<KOF_Widestring> helvetica((new KOF_Widestring)->KOF_init_from_utf8("Helvetica"));
  // The text size follows the image height, so a height of 16 gives size 14, and never drops below
  // 1.
  const float size = std::max(1.0f, image_height - 2.0f);
  // No previous label is passed, because DRU_make_marker has already taken the old marker out of
  // the layer.
  return dru_text_make_label(view, nullptr, number.get(), helvetica.get(), size, &font, image_width, image_height,
                                      get_DRU_frame_adapter());
}

void DRU_Marker_Image_Maker::DRU_end_request() {
  marker_graphic = nullptr;
  font = nullptr;
  DRU_Image_Maker::DRU_end_request();
}
