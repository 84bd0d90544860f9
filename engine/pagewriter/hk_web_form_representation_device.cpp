// The web form device: the served-view writer that lays a transparent
// file-upload form over each graphic whose control behaviour has a form
// role. Form roles are read by name (the public objects and control
// behaviours sit above this folder). Every value copied into an
// attribute is escaped, and no line break is written in an overlay.
#include "engine/pagewriter/hk_web_form_representation_device.h"

#include "engine/pagewriter/hk_decimal_text.h"
#include "engine/pagewriter/hk_markup_text_escaper.h"
#include "engine/pagewriter/internal/hk_svg_cursor.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cstring>

namespace {

constexpr uint32_t k_form_role_room = 128;

// The accept attribute of each role (nil: no form).
const char *form_accept(uint32_t role) {
  switch (role) {
    case HK_FORM_ROLE_ANY_FILE: return "accept=\"*\" ";
    case HK_FORM_ROLE_TEXT: return "accept=\"text/plain\" ";
    case HK_FORM_ROLE_IMAGE: return "accept=\".png, .jpg, .svg, .pdf\" ";
    case HK_FORM_ROLE_TABLE: return "accept=\".csv, .tab, .tsv, .txt\" ";
    default: return nullptr;
  }
}

// Stops inside the style value at the width, so the caller must still write the width, the height
// and the closing quote. Opacity 0 hides the input but leaves it clickable. The length asserted
// below has to change with the text.
constexpr char k_form_file_input_head[] =
    "onchange=\"dru_submit_form_input(event, this)\" style=\"display:inline-block; border-radius:5px; "
    "overflow:hidden; cursor:pointer; opacity:0.0; -moz-opacity:0.0; white-space:nowrap; width:";
static_assert(sizeof k_form_file_input_head - 1 == 184);
constexpr char k_form_xhtml_div[] = "<div xmlns=\"http://www.w3.org/1999/xhtml\">";
static_assert(sizeof k_form_xhtml_div - 1 == 42);

// Getters sent by name: nil / 0 when the receiver does not list them with
// that form.
ZQ_Root *form_object_getter(ZQ_Root *receiver, const char *name) {
  if (!receiver) return nullptr;
  const ZQ_Method_Entry *entry = receiver->get_KOF_class()->KOF_instance_method_for_selector(KOF_selector_from_name(name));
  // The entry writes its result through a plain pointer, so it must return an object ('@') and
  // take no arguments. Because a nil receiver gives nil, calls can be nested without tests in
  // between.
  if (!entry || entry->result_type() != '@' || entry->argument_count() != 0) return nullptr;
  ZQ_Root *result = nullptr;
  entry->invoke(receiver, nullptr, &result);
  return result;
}
uint32_t form_unsigned_getter(ZQ_Root *receiver, const char *name) {
  if (!receiver) return 0;
  const ZQ_Method_Entry *entry = receiver->get_KOF_class()->KOF_instance_method_for_selector(KOF_selector_from_name(name));
  // The same check with 'I', since the entry writes into a uint32_t here.
  if (!entry || entry->result_type() != 'I' || entry->argument_count() != 0) return 0;
  uint32_t result = 0;
  entry->invoke(receiver, nullptr, &result);
  return result;
}

void form_text(KOF_String *t, const char *text) { t->KOF_append_characters_length(text, uint32_t(std::strlen(text))); }
void form_escaped(KOF_String *t, const KOF_String *value) {
  if (value && value->length) HK_append_markup_escaped(t, value->characters, value->length);
}
void form_float(KOF_String *t, double v) {
  HK_SVG_Cursor c(t, 128);
  c.p = HK_format_float_decimal(c.p, 2, static_cast<float>(v));
}
void form_double(KOF_String *t, double v) {
  HK_SVG_Cursor c(t, 128);
  c.p = HK_format_double_decimal(c.p, 2, v);
}
// Opens a group that the caller must close. It maps y to h - s * y, a second flip inside a flipped
// page, so the XHTML in it stands upright. With s 1 and h 600, y 100 lands at 500.
void form_matrix(KOF_String *t, double s, double h) {
  HK_SVG_Cursor c(t, 1024);
  c.literal("<g transform=\"matrix(");
  const double v[6] = {s, 0, 0, -s, 0, h};
  for (int i = 0; i < 6; ++i) {
    if (i) *c.p++ = ' ';
    c.p = HK_format_double_decimal(c.p, 9, v[i]);
  }
  c.literal(")\">");
}

}  // namespace

HK_Web_Form_Representation_Device *HK_Web_Form_Representation_Device::KOF_init() {
  HK_Web_Representation_Device::KOF_init();
  if (!form_role_stack) form_role_stack = (new KOF_Unsigned_Array)->KOF_init_with_capacity(k_form_role_room);
  return this;
}

HK_Web_Form_Representation_Device *HK_Web_Form_Representation_Device::HK_init_with_output_string(KOF_String *output) {
  HK_Web_Representation_Device::HK_init_with_output_string(output);
  // With a nil output the inherited start calls the virtual KOF_init, which lands in the override
  // above and makes the stack. The test keeps a second one from replacing it.
  if (!form_role_stack) form_role_stack = (new KOF_Unsigned_Array)->KOF_init_with_capacity(k_form_role_room);
  return this;
}

HK_Web_Form_Representation_Device::~HK_Web_Form_Representation_Device() {
  ZQ_RELEASE(form_role_stack);
  ZQ_RELEASE(tip_stack);
}

// Each step accepts nil from the one before, so a break anywhere in the chain from script part to
// behaviour ends as HK_FORM_ROLE_NONE.
uint32_t HK_Web_Form_Representation_Device::HK_form_role_of_graphic(ZQ_Root *graphic) {
  auto *master = dynamic_cast<KOT_Graphic_Master *>(graphic);
  KOT_Graphic_Script *script = master ? master->get_KOT_script_part() : nullptr;
  ZQ_Root *public_object = script ? script->get_KOT_public_object() : nullptr;
  ZQ_Root *behaviour = form_object_getter(public_object, "get_HK_control_behavior");
  return form_unsigned_getter(behaviour, "get_HK_form_role");
}

KOF_String *HK_Web_Form_Representation_Device::HK_tool_tip_of_graphic(ZQ_Root *graphic) {
  auto *master = dynamic_cast<KOT_Graphic_Master *>(graphic);
  KOT_Graphic_Script *script = master ? master->get_KOT_script_part() : nullptr;
  ZQ_Root *public_object = script ? script->get_KOT_public_object() : nullptr;
  // A public object that says its own hover text (a palette cell), else
  // its control behaviour's.
  auto *tip = dynamic_cast<KOF_String *>(form_object_getter(public_object, "get_HK_tool_tip"));
  // An empty text counts as none, so it does not hide the one the control behaviour carries.
  if (!tip || !tip->length)
    tip = dynamic_cast<KOF_String *>(form_object_getter(form_object_getter(public_object, "get_HK_control_behavior"),
                                                        "get_HK_tool_tip"));
  return tip && tip->length ? tip : nullptr;
}

// Pushes one entry on each of the four stacks, which KOT_end_graphic pops together. The caller
// draws the graphic between the two calls, so a group opened here encloses it.
void HK_Web_Form_Representation_Device::KOT_begin_graphic(ZQ_Root *graphic) {
  KOF_object_array_append(graphic_stack, graphic);
  KOF_unsigned_array_append(form_role_stack, HK_form_role_of_graphic(graphic));
  KOF_bytes_append(graphic_marks, 0);
  if (!tip_stack) tip_stack = (new KOF_Bytes)->KOF_init_with_capacity(32);
  KOF_String *tip = HK_tool_tip_of_graphic(graphic);
  // Pushed for graphics without a tip too; otherwise the end of an untitled graphic would take the
  // flag of the one around it.
  KOF_bytes_append(tip_stack, tip ? 1 : 0);
  if (!tip) return;
  form_text(document_text, "<g><title>");
  form_escaped(document_text, tip);
  form_text(document_text, "</title>");
}

// Works on the top entries and removes them last, because the overlay still needs the graphic and
// its role.
void HK_Web_Form_Representation_Device::KOT_end_graphic() {
  if (!graphic_marks || graphic_marks->length == 0 || !form_role_stack->length || !graphic_stack->length) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("KOT_end_graphic"), this, KOF_note("Attempted to close draw group with empty nesting"));
    return;
  }
  const uint32_t role = form_role_stack->elements[form_role_stack->length - 1];
  // Written after the graphic, so it lies on top and takes the click, and before the group closes,
  // so the title also covers the overlay.
  if (form_accept(role)) HK_write_form_overlay(graphic_stack->elements[graphic_stack->length - 1], role);
  if (tip_stack && tip_stack->length) {
    if (tip_stack->elements[tip_stack->length - 1]) form_text(document_text, "</g>");
    tip_stack->KOF_remove_last_element();
  }
  form_role_stack->length -= 1;
  graphic_marks->KOF_remove_last_element();
  graphic_stack->KOF_remove_last_element();
}

void HK_Web_Form_Representation_Device::HK_write_form_overlay(ZQ_Root *graphic, uint32_t role) {
  auto *master = dynamic_cast<KOT_Graphic_Master *>(graphic);
  // Leaves before any markup or frame kind is written, so nothing stays open.
  if (!master) return;
  KOF_String *t = document_text;
  KOT_Graphic_Bounds_Part *bounds_part = master->get_KOT_bounds_part();
  const KOT_Rectangle r = bounds_part ? bounds_part->get_KOT_frame_rectangle() : KOT_Rectangle{};
  const double w = r.maximum.x - r.minimum.x, h = r.maximum.y - r.minimum.y;
  KOT_Rectangle v{};
  KOT_Graphic_Master *owner = master->get_KOT_owner_graphic();
  // The view of the owner graphic is tried first, then the graphic's own. If neither has a
  // coordinate layer, the view rectangle stays empty.
  auto *view_master = dynamic_cast<KOT_View_Master *>((owner ? owner : master)->get_KOT_widget());
  if (!view_master) view_master = dynamic_cast<KOT_View_Master *>(master->get_KOT_widget());
  if (view_master && view_master->get_KOT_coordinate_layer())
    v = view_master->get_KOT_coordinate_layer()->get_KOT_view_rectangle();
  // An integer_scale of 0 means unscaled. Otherwise this factor cancels the 1 / integer_scale of
  // the page group: with 100, 0.01 * 100 gives 1, so the sizes below are written unscaled.
  const double s = integer_scale ? integer_scale : 1;
  form_matrix(t, s, s * (v.maximum.y - v.minimum.y));
  form_text(t, "<foreignObject x=\"");
  form_float(t, r.minimum.x);
  form_text(t, "\" y=\"");
  // Measures down from the top of the view, as y grows downwards inside this group. In a view from
  // 0 to 600, a graphic whose top is at 500 gets y 100, which form_matrix puts back at 500.
  form_float(t, v.maximum.y - r.maximum.y);
  form_text(t, "\" width=\"");
  form_float(t, w);
  form_text(t, "\" height=\"");
  form_float(t, h);
  form_text(t, "\">");
  // Marks the XHTML content as the current frame; the last line of this method takes the mark off
  // again.
  KOF_unsigned_array_append(frame_kind_stack, HK_FRAME_XHTML_IN_SVG);
  form_text(t, k_form_xhtml_div);
  form_text(t, "<form method=\"POST\" enctype=\"multipart/form-data\" style=\"display:block; width:");
  form_float(t, w);
  form_text(t, "px; height:");
  form_float(t, h);
  form_text(t, "px;\" action=\"");
  form_escaped(t, form_action);
  form_text(t, "\"><input type=\"hidden\" name=\"dru_version\" value=\"1\"/>");
  // A channel of -1, the starting value, means none, and the field is left out.
  if (channel != -1) {
    form_text(t, "<input type=\"hidden\" name=\"dru_channel\" value=\"");
    {
      // The block ends the cursor's life before the next append to the same string.
      HK_SVG_Cursor c(t, 16);
      c.p = HK_format_unsigned_decimal(c.p, uint32_t(channel));
    }
    form_text(t, "\"/>");
  }
  form_text(t, "<input type=\"hidden\" name=\"image_maker\" value=\"web\"/>"
               "<input type=\"hidden\" name=\"string_encoding_type\" value=\"1\"/>"
               "<input type=\"hidden\" name=\"token\" value=\"");
  form_escaped(t, token);
  form_text(t, "\"/><input type=\"hidden\" name=\"operation\" value=\"import\"/>");
  if (document_name && document_name->length) {
    form_text(t, "<input type=\"hidden\" name=\"document_name\" value=\"");
    form_escaped(t, document_name);
    form_text(t, "\"/>");
  }
  // Multipart data follows document order, so with the file input last the hidden fields arrive
  // ahead of the file's content.
  form_text(t, "<input type=\"file\" name=\"file_input\" ");
  form_text(t, form_accept(role));
  form_text(t, k_form_file_input_head);
  form_double(t, w);
  form_text(t, "px; height:");
  form_double(t, h);
  form_text(t, "px;\"/></form></div></foreignObject></g>");
  // The lowest entry, pushed when the writer was set up, stays on the stack.
  if (frame_kind_stack->length > 1) frame_kind_stack->length -= 1;
}

extern "C" void HK_web_form_representation_device_class_setup(int32_t) {}

ZQ_DEFINE_CLASS(HK_Web_Form_Representation_Device, HK_Web_Representation_Device, {}, {})
