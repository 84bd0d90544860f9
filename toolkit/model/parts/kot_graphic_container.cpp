#include "toolkit/model/parts/kot_graphic_container.h"

#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/internal/kot_part_support.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_part_interfaces.h"

#include <mutex>

namespace {

enum { k_flags = 0, k_margin_insets = 6, k_maintain_aspect_type, k_reference_bounds, k_reference_margins };
std::once_flag class_once;
KOF_String_List *key_table = nullptr;

KOF_String_List *keys() {
  std::call_once(class_once, [] {
    const KOF_C_String records[] = {
        kot_key_record("flexible_min_x_margin"), kot_key_record("flexible_width"),
        kot_key_record("flexible_max_x_margin"), kot_key_record("flexible_min_y_margin"),
        kot_key_record("flexible_height"),       kot_key_record("flexible_max_y_margin"),
        kot_key_record("margin_insets"),         kot_key_record("maintain_aspect_type"),
        kot_key_record("reference_bounds"),      kot_key_record("reference_margins")};
    key_table = KOF_string_list_from_records(records, 10);
  });
  return key_table;
}

KOF_String *key(uint32_t i) { return kot_key_at(keys(), i); }

// The six flags in archive and byte order.
constexpr uint8_t KOT_Graphic_Container::*k_flag_fields[6] = {
    &KOT_Graphic_Container::flexible_min_x_margin, &KOT_Graphic_Container::flexible_width,
    &KOT_Graphic_Container::flexible_max_x_margin, &KOT_Graphic_Container::flexible_min_y_margin,
    &KOT_Graphic_Container::flexible_height,       &KOT_Graphic_Container::flexible_max_y_margin};

KOT_Graphic_Master *graphic_master(ZQ_Root *m) {
  return m && m->KOF_is_kind_of_class(KOT_Graphic_Master::KOF_class_record())
             ? static_cast<KOT_Graphic_Master *>(m)
             : nullptr;
}

// One axis of the resize: the container's extent before and after, the
// graphic's working edges (insets taken off) and its margins.
struct Axis {
  double from_min, from_max, to_min, to_max;
  double edge0, edge1, low_margin, high_margin;
  uint8_t min_margin_flexible, size_flexible, max_margin_flexible;
};

// The new edges of one axis; NO when the rule leaves the axis alone.
bool resize_axis(const Axis &a, double *new0, double *new1) {
  double to_size = a.to_max - a.to_min;
  if (!(to_size > 0)) return false;
  double from_size = a.from_max - a.from_min;
  double d = to_size - from_size;
  double inner = a.edge1 - a.edge0;
  int row = (a.min_margin_flexible ? 4 : 0) | (a.size_flexible ? 2 : 0) | (a.max_margin_flexible ? 1 : 0);
  switch (row) {
    case 7: {  // scales with the container about its minimum
      if (from_size == 0) return false;
      double r = to_size / from_size;
      *new0 = a.to_min + (a.edge0 - a.from_min) * r;
      *new1 = *new0 + inner * r;
      return true;
    }
    case 6: {  // keeps its distance to the container's maximum
      double span = a.edge1 - a.from_min;
      if (span == 0) return false;
      double s = 1 + d / span;
      *new0 = a.from_min + (a.edge0 - a.from_min) * s;
      *new1 = *new0 + inner * s;
      return true;
    }
    case 5:  // stays centred
      *new0 = a.edge0 + d / 2;
      *new1 = a.edge1 + d / 2;
      return true;
    case 4:  // keeps its distance to the container's maximum and its size
      *new0 = a.edge0 + d;
      *new1 = a.edge1 + d;
      return true;
    case 3: {  // keeps its minimum, grows towards the maximum
      double span = a.from_max - a.edge0;
      if (span == 0) return false;
      double s = 1 + d / span;
      *new0 = a.edge0;
      *new1 = a.edge0 + inner * s;
      return true;
    }
    case 2:  // keeps both margins
      if (d == 0) return false;
      *new0 = a.to_min + a.low_margin;
      *new1 = a.to_max - a.high_margin;
      return true;
    default: return false;
  }
}

// Stores the new reference of one axis (insets scaled and put back); NO
// when the result is not wider than 1.0.
bool apply_axis(double new0, double new1, double inner, double to_min, double to_max, double &inset0,
                double &inset1, double &reference0, double &reference1, double &margin0, double &margin1,
                double *out0, double *out1) {
  if (!(new1 - new0 > 1.0)) return false;
  double k = inner == 0 ? 1 : (new1 - new0) / inner;
  inset0 *= k;
  inset1 *= k;
  double outer0 = new0 - inset0;
  double outer1 = new1 + inset1;
  reference0 = outer0;
  reference1 = outer1;
  margin0 = outer0 - to_min;
  margin1 = to_max - outer1;
  *out0 = outer0;
  *out1 = outer1;
  return true;
}

double ratio(double width, double height) { return width == 0 || height == 0 ? 1 : width / height; }

}  // namespace

extern "C" void KOT_graphic_container_class_setup(int32_t mode) {
  if (mode == 1) keys();
}

ZQ_DEFINE_CLASS(KOT_Graphic_Container, KOT_Edit_Object, {}, {})

KOF_String_List *KOT_Graphic_Container::get_KOF_key_table() { return keys(); }

KOT_Graphic_Container *KOT_Graphic_Container::KOT_init_with_master(ZQ_Root *value) {
  keys();
  KOT_Edit_Object::KOT_init_with_master(value);
  for (auto field : k_flag_fields) this->*field = 0;
  margin_insets = {};
  maintain_aspect_type = 0;
  reference_bounds = {};
  reference_margins = {};
  needs_reference_capture = 1;
  return this;
}

void KOT_Graphic_Container::set_KOT_auto_resize_flags(uint64_t flags) {
  for (int i = 0; i < 6; ++i) this->*k_flag_fields[i] = ((flags >> (8 * i)) & 0xFF) ? 1 : 0;
}

void KOT_Graphic_Container::get_KOT_auto_resize_flags(uint8_t *flags) const {
  if (!flags) return;
  for (int i = 0; i < 6; ++i) flags[i] = this->*k_flag_fields[i];
}

void KOT_Graphic_Container::KOT_capture_auto_resize_reference(KOT_Rectangle c) {
  KOT_Graphic_Master *m = graphic_master(master);
  if (!m || !m->bounds_part) return;
  KOT_Rectangle b = m->bounds_part->bounds.reference;
  reference_bounds = b;
  reference_margins = {{b.minimum.x - c.minimum.x, b.minimum.y - c.minimum.y},
                       {c.maximum.x - b.maximum.x, c.maximum.y - b.maximum.y}};
}

uint8_t KOT_Graphic_Container::KOT_auto_resize_bounds_from_container_bounds_to_container_bounds(
    KOT_Rectangle *out, KOT_Rectangle f, KOT_Rectangle t) {
  KOT_Graphic_Master *m = graphic_master(master);
  if (!out || !m || !m->bounds_part) return 0;
  const KOT_Rectangle b = m->bounds_part->bounds.reference;
  if (needs_reference_capture) {
    KOT_capture_auto_resize_reference(f);
    needs_reference_capture = 0;
  }
  KOT_Rectangle &r = reference_bounds;
  KOT_Rectangle &mg = reference_margins;
  KOT_Rectangle &in = margin_insets;

  Axis x = {f.minimum.x, f.maximum.x, t.minimum.x, t.maximum.x, r.minimum.x, r.maximum.x,
            mg.minimum.x, mg.maximum.x, flexible_min_x_margin, flexible_width, flexible_max_x_margin};
  Axis y = {f.minimum.y, f.maximum.y, t.minimum.y, t.maximum.y, r.minimum.y, r.maximum.y,
            mg.minimum.y, mg.maximum.y, flexible_min_y_margin, flexible_height, flexible_max_y_margin};
  if (t.maximum.x - t.minimum.x > 0) {
    x.edge0 += in.minimum.x;
    x.edge1 -= in.maximum.x;
    x.low_margin += in.minimum.x;
    x.high_margin += in.maximum.x;
  }
  if (t.maximum.y - t.minimum.y > 0) {
    y.edge0 += in.minimum.y;
    y.edge1 -= in.maximum.y;
    y.low_margin += in.minimum.y;
    y.high_margin += in.maximum.y;
  }
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  bool x_changed = resize_axis(x, &x0, &x1);
  bool y_changed = resize_axis(y, &y0, &y1);
  if (!x_changed && !y_changed) return 0;
  if (maintain_aspect_type != 0 && (!x_changed || !y_changed)) return 0;

  KOT_Rectangle box = b;
  bool x_applied = x_changed && apply_axis(x0, x1, x.edge1 - x.edge0, t.minimum.x, t.maximum.x, in.minimum.x,
                                           in.maximum.x, r.minimum.x, r.maximum.x, mg.minimum.x,
                                           mg.maximum.x, &box.minimum.x, &box.maximum.x);
  bool y_applied = y_changed && apply_axis(y0, y1, y.edge1 - y.edge0, t.minimum.y, t.maximum.y, in.minimum.y,
                                           in.maximum.y, r.minimum.y, r.maximum.y, mg.minimum.y,
                                           mg.maximum.y, &box.minimum.y, &box.maximum.y);
  if (maintain_aspect_type != 0) {
    double w = box.maximum.x - box.minimum.x, h = box.maximum.y - box.minimum.y;
    double a0 = ratio(b.maximum.x - b.minimum.x, b.maximum.y - b.minimum.y);
    if (a0 != ratio(w, h)) {
      double sw = w, sh = h;
      if (h * a0 > w) {
        sh = w / a0;
      } else {
        sw = h * a0;
      }
      box.minimum.x += (w - sw) / 2;
      box.minimum.y += (h - sh) / 2;
      box.maximum.x = box.minimum.x + sw;
      box.maximum.y = box.minimum.y + sh;
    }
  }
  KOT_Rectangle result = b;
  if (x_applied) {
    result.minimum.x = box.minimum.x;
    result.maximum.x = box.maximum.x;
  }
  if (y_applied) {
    result.minimum.y = box.minimum.y;
    result.maximum.y = box.maximum.y;
  }
  *out = result;
  return 1;
}

uint8_t KOT_Graphic_Container::KOT_auto_resize_from_container_bounds_to_container_bounds(
    KOT_Rectangle f, KOT_Rectangle t) {
  KOT_Graphic_Master *m = graphic_master(master);
  if (!m) return 0;
  if (m->script_part) {
    auto *handler = dynamic_cast<KOT_Public_Resize_Handler *>(m->script_part->get_KOT_public_object());
    if (handler) {
      uint32_t answer = handler->KOT_auto_resize_from_container_bounds_to_container_bounds(f, t);
      if (answer == KOT_PUBLIC_RESIZE_REFUSED) return 0;
      if (answer == KOT_PUBLIC_RESIZE_HANDLED) return 1;
    }
  }
  KOT_Rectangle result;
  if (!KOT_auto_resize_bounds_from_container_bounds_to_container_bounds(&result, f, t)) return 0;
  if (m->source_part) m->source_part->HK_set_frame(result);
  if (m->draw_part) m->draw_part->HK_pull_source_data();
  return 1;
}

void KOT_Graphic_Container::KOT_container_resize_did_end() {}

void KOT_Graphic_Container::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOT_Edit_Object::KOF_encode_with_coder(coder);
  for (int i = 0; i < 6; ++i) coder->KOF_encode_bool_for_key_default(this->*k_flag_fields[i], key(k_flags + i), 0);
  KOT_Dictionary_Coder *c = kot_dictionary_coder(coder);
  if (c) c->KOT_encode_box_for_key(&margin_insets, key(k_margin_insets));
  coder->KOF_encode_unsigned_int_for_key_default(maintain_aspect_type, key(k_maintain_aspect_type), 0);
  KOT_Graphic_Master *m = graphic_master(master);
  if (needs_reference_capture && m && m->edit_part) {
    m->edit_part->HK_end_change(1);
    needs_reference_capture = 0;
  }
  if (c) {
    c->KOT_encode_box_for_key(&reference_bounds, key(k_reference_bounds));
    c->KOT_encode_box_for_key(&reference_margins, key(k_reference_margins));
  }
}

void KOT_Graphic_Container::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOT_Edit_Object::KOF_decode_values_from_coder(coder);
  uint32_t status = 0;
  for (int i = 0; i < 6; ++i)
    this->*k_flag_fields[i] = coder->KOF_decode_bool_for_key_status(0, key(k_flags + i), &status);
  KOT_Dictionary_Coder *c = kot_dictionary_coder(coder);
  if (c) c->KOT_decode_box_for_key_status(&margin_insets, key(k_margin_insets), &status);
  maintain_aspect_type =
      coder->KOF_decode_unsigned_int_for_key_status(0, key(k_maintain_aspect_type), &status);
  if (!c) return;
  status = KOF_NOT_FOUND;
  c->KOT_decode_box_for_key_status(&reference_bounds, key(k_reference_bounds), &status);
  needs_reference_capture = status == KOF_NOT_FOUND ? 1 : 0;
  status = KOF_NOT_FOUND;
  c->KOT_decode_box_for_key_status(&reference_margins, key(k_reference_margins), &status);
  if (status == KOF_NOT_FOUND) needs_reference_capture = 1;
}
