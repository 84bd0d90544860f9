/*
 * Lets a graphic show a real text view, placed over the page in the layer's host view, and checks
 * the text entered in it. The source part holds a class name and a mode; the draw part's sync
 * creates, moves or removes the view from them, on a pull of source data and before a program
 * runs. A name can create only one of four text facades, their exposed classes or one table cell
 * field. The edit part colours the view, validates entries with the formatter and the delegate,
 * and acts on the answer to the alert it shows. View, host, page list and the view's link to the
 * master belong together, so removal undoes them together.
 */
#include "toolkit/coding/kot_send_by_name.h"
#include "engine/kinds/hk_adapter.h"

#include "engine/kinds/hk_line.h"
#include "engine/kinds/internal/hk_kinds_support.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/coding/validators/kot_validator.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/kit/koi_object.h"
#include "toolkit/kit/koi_text.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/view/kot_widget_host_view.h"

#include <array>
#include <string>

ZQ_DEFINE_CLASS(HK_Adapter_Source, HK_Rectangle_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Adapter_Draw, HK_Rectangle_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Adapter_Edit, HK_Rectangle_Edit, {}, {})
ZQ_DEFINE_CLASS(HK_Adapter_Script_Part, HK_Widget_Controller, {}, {})
ZQ_DEFINE_CLASS(HK_Adapter_Graphic, HK_Graphic_Master, {}, {})

namespace {

// Document types in which adapters make no views.
constexpr uint32_t k_adapter_viewless_type = 5;
constexpr uint32_t k_adapter_before_view_type = 500;
// Presentation style of the alert that offers "Enter".
constexpr uint32_t k_adapter_enter_alert_style = 2;
// The alert selector's variant.
constexpr uint32_t k_adapter_alert_variant = 1;
// Highlight and emphasis values the text views show.
constexpr uint32_t k_adapter_dark_highlight = 4;
// Asks HK_set_highlight to apply the stored highlight_mode again instead of naming a new one.
constexpr uint32_t k_adapter_keep_highlight = 1;
// Shown as a pink background.
constexpr uint32_t k_adapter_refused_emphasis = 7;
// Shown as a yellow background.
constexpr uint32_t k_adapter_valid_emphasis = 4;
// HK_set_emphasis returns 0 for this value and leaves both the colours and emphasis_mode as they
// were.
constexpr uint32_t k_adapter_plain_emphasis = 1;
// Dirty types of text fields.
constexpr uint32_t k_adapter_dirty_when_edited = 0;
// revert_value also sets this type for the length of one update, then puts the field's own type
// back.
constexpr uint32_t k_adapter_dirty_always = 1;
// Length of a refused class name in the report.
constexpr size_t k_adapter_reported_name_length = 64;

// Encoding and decoding pick the keys by index, 0 for the class name and 1 for the mode, so
// reordering the names would swap the two values' keys.
KOF_String_List *adapter_source_keys() {
  return hk_kinds::kept([] { return hk_kinds::make_key_table({"view_class_name", "view_mode"}); });
}

// One object holds four tables: 0 is for the draw part, 1 for the edit part, 2 for the script part
// and 3 for the master. The index must stay within 0 to 3.
KOF_String_List *adapter_placeholder_keys(int which) {
  return hk_kinds::kept([] { return hk_kinds::Placeholder_Tables<4>(); })[which];
}

HK_Kind_Descriptor *adapter_descriptor(uint8_t finish) {
  // As the descriptor is kept, finish counts only on the first call; the set-up passes 1 and
  // HK_kind_descriptor passes 0.
  return hk_kinds::kept([&] { return hk_kinds::describe_edit("HK_Adapter_Edit", finish); });
}

HK_Class_Information *adapter_record() {
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Adapter_Graphic", 18},     {"HK_Adapter_Source", 17}, {"HK_Adapter_Draw", 15},
      {nullptr, 0},                   {nullptr, 0},              {nullptr, 0},
      {"HK_Adapter_Script_Part", 22}, {"HK_Adapter_Edit", 15},   HK_UNDEFINED_CLASS(HK_Adapter_Control),
      {nullptr, 0},                   {"ZQPUBLIC_GraphicAdapter", 23}};
  return HK_engine_class_information_for_run_mode(table);
}

// The four text facades an adapter may name.
std::array<ZQ_Class *, 4> adapter_text_facades() {
  // The two fields must stay first, because a fields-only test looks at just the first two
  // entries.
  return {KOI_Text_Field::KOF_class_record(), KOI_Secure_Text_Field::KOF_class_record(),
          KOI_Label::KOF_class_record(), KOI_Scroll_Text_View::KOF_class_record()};
}

// Whether the class is the exposed class of one of the facades (all four,
// or only the two fields).
bool adapter_is_exposed_text_class(ZQ_Class *cls, bool fields_only) {
  if (!cls) return false;
  // The table cell editor's field is the one text field of the system's
  // own kind an adapter shows (its panel's template names it).
  static ZQ_Class *cell_field = KOF_class_from_name("HKDN_Table_Cell_Edit_Text_Field");
  // The cell field is accepted whatever fields_only says, since it is a field itself. If its class
  // was not found at the first lookup, the stored null turns this test off.
  if (cell_field && cls == cell_field) return true;
  const auto facades = adapter_text_facades();
  const size_t count = fields_only ? 2 : facades.size();
  // The comparison is with each facade's exposed class, not with the facade;
  // HK_adapter_may_make_class tests the facades themselves separately.
  for (size_t i = 0; i < count; ++i)
    if (KOI_exposed_class_of(facades[i]) == cls) return true;
  return false;
}

// Checks the class before the static cast. Null and objects of other classes both give null, so
// callers need only one test.
KOT_Graphic_Master *adapter_master(ZQ_Root *object) {
  return object && object->KOF_is_kind_of_class(KOT_Graphic_Master::KOF_class_record())
             ? static_cast<KOT_Graphic_Master *>(object)
             : nullptr;
}

// The page layer through the owner graphic's widget (the graphic's own
// widget when it has no owner).
KOT_Page_Layer *adapter_page_of(KOT_Graphic_Master *m) {
  if (!m) return nullptr;
  KOT_Graphic_Master *owner = m->get_KOT_owner_graphic();
  auto *view = dynamic_cast<KOT_View_Master *>(owner ? owner->get_KOT_widget() : m->get_KOT_widget());
  // An owner whose widget is not a view master falls back to the graphic's own widget. Without an
  // owner this repeats the same cast and the result stays null.
  if (!view) view = dynamic_cast<KOT_View_Master *>(m->get_KOT_widget());
  return view ? view->get_KOT_page_layer() : nullptr;
}

// The page rectangle in the host view's units.
KOT_Rectangle adapter_frame_in(ZQ_Root *host, KOT_Rectangle frame) {
  // Works on its own copy of the rectangle. A host that does not scale, or a null one, leaves the
  // frame in page units.
  if (auto *scaling = dynamic_cast<KOT_Widget_Host_View *>(host)) scaling->KOT_scale_rectangle_to_view(&frame);
  return frame;
}

// The caller receives a new object with one reference to give back, which is why callers put it
// straight into a ZQ_Ref. Components run from 0 to 1.
KOT_Color_Value *adapter_new_color(float r, float g, float b, float a) {
  return (new KOT_Color_Value)->KOT_init_with_color_record({KOT_COLOR_MODEL_RGB, r, g, b, a, 0, 0, 0});
}

void adapter_color_view(KOI_View *view, KOT_Color_Value *background, KOT_Color_Value *text) {
  if (!view) return;
  if (background) view->KOI_update_background_color(background);
  if (text) {
    // Text colour is sent by name, and only to a view that answers the selector; other views just
    // get the background.
    const ZQ_Selector selector = ZQ_SEL("KOI_update_to_text_color:");
    if (view->KOF_responds_to_selector(selector)) view->KOF_perform_selector_with_object(selector, text);
  }
}

// A validator's verdict on the text for the control: the validation
// protocol when the validator answers it, the toolkit's validators
// otherwise; 0 (valid) from anything else.
uint32_t adapter_validation_code(ZQ_Root *validator, KOF_Widestring *text, ZQ_Root *control) {
  if (!validator) return 0;
  const ZQ_Selector selector = ZQ_SEL("KOI_validate_text:for_control:");
  if (validator->KOF_responds_to_selector(selector)) {
    uint32_t code = 0;
    // The encoding "I@@" stands for an unsigned result and two objects, in the order of args, so
    // the encoding, args and the type of code have to change together.
    void *args[] = {&text, &control};
    // A call that cannot be carried out counts as valid, just as a missing validator does.
    if (validator->KOF_perform_selector_with_arguments(selector, "I@@", args, &code)) return code;
    return 0;
  }
  if (auto *checks = dynamic_cast<KOT_Validator *>(validator)) return checks->KOT_validate_input_context(text, control);
  return 0;
}

// The validator writes its explanation of the last code into the message.
void adapter_describe_problem(ZQ_Root *validator, KOF_Widestring *message, ZQ_Root *control) {
  // The message is written in place and stays as it was if the validator answers neither
  // interface. HK_validate_entry relies on this: a message still empty after the delegate's turn
  // is requested from the formatter.
  if (!validator || !message) return;
  const ZQ_Selector selector = ZQ_SEL("KOI_describe_problem:for_control:");
  if (validator->KOF_responds_to_selector(selector)) {
    void *args[] = {&message, &control};
    validator->KOF_perform_selector_with_arguments(selector, "v@@", args, nullptr);
    return;
  }
  if (auto *checks = dynamic_cast<KOT_Validator *>(validator)) checks->KOT_write_input_advice_into_context(message, control);
}

// Replaces a string the field owns: the old one is released and the new one starts with the
// reference from its initialiser. A null text leaves the field null, which is how an alert goes
// without a third button.
void adapter_set_text(KOF_Widestring **field, const char *text) {
  ZQ_RELEASE(*field);
  *field = text ? (new KOF_Widestring)->KOF_init_from_utf8(text) : nullptr;
}

// A class name safe to print: printable ASCII only, bounded.
std::string adapter_printable_name(KOF_String *name) {
  std::string text = KOF_text(name).substr(0, k_adapter_reported_name_length);
  for (char &c : text)
    if (c < 0x20 || c > 0x7E) c = '?';
  return text;
}

}  // namespace

// The one test of what an adapter may create. View creation and decoding both use it, so widening
// it widens what a name stored in a book can make.
bool HK_adapter_may_make_class(ZQ_Class *cls) {
  if (!cls) return false;
  for (ZQ_Class *facade : adapter_text_facades())
    if (cls == facade) return true;
  return adapter_is_exposed_text_class(cls, false);
}

ZQ_Class *HK_adapter_view_class_for(KOF_String *name, uint32_t mode) {
  if (!name || name->length == 0 || mode == HK_ADAPTER_NO_VIEW) return nullptr;
  const std::string text = KOF_text(name);
  // The lookup takes a C string and would stop at an embedded null: a stored "KOI_Label", null,
  // "x" would be found as KOI_Label although the name differs.
  if (text.find('\0') != std::string::npos) return nullptr;
  ZQ_Class *cls = KOF_class_from_name(text.c_str());
  if (!HK_adapter_may_make_class(cls)) return nullptr;
  if (mode == HK_ADAPTER_EXPOSED_CLASS) cls = KOI_exposed_class_of(cls);
  // Tested a second time because the exposed class has taken the place of the class approved
  // above; a null from that step is refused here too.
  return HK_adapter_may_make_class(cls) ? cls : nullptr;
}

extern "C" void HK_adapter_class_setup(int32_t phase) {
  if (phase != 1) return;
  adapter_source_keys();
  // Asking for table 0 builds the other three as well, since one object holds them.
  adapter_placeholder_keys(0);
  adapter_descriptor(1);
}

// ---- Source ----

HK_Adapter_Source *HK_Adapter_Source::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Rectangle_Source::KOT_init_with_master(master_object)) return nullptr;
  if (!view_class_name) view_class_name = (new KOF_String)->KOF_init_with_capacity(48);
  // A fresh source has an empty name and no view mode, and a sync creates nothing until both have
  // been set.
  view_class_name->set_KOF_length(0);
  view_mode = HK_ADAPTER_NO_VIEW;
  return this;
}

HK_Adapter_Source::~HK_Adapter_Source() { ZQ_RELEASE(view_class_name); }

KOF_String_List *HK_Adapter_Source::get_KOF_key_table() { return adapter_source_keys(); }

// Copies the text into a string this part owns, so later changes to the caller's string have no
// effect here. Null empties the name.
void HK_Adapter_Source::set_HK_view_class_name(KOF_String *name) {
  if (!view_class_name) view_class_name = (new KOF_String)->KOF_init_with_capacity(48);
  // Passing back the string obtained from the getter must not copy it onto itself.
  if (name == view_class_name) return;
  if (name)
    view_class_name->KOF_string_copy_from(name);
  else
    view_class_name->set_KOF_length(0);
}

void HK_Adapter_Source::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  HK_Rectangle_Source::KOF_encode_with_coder(coder);
  KOF_String_List *keys = adapter_source_keys();
  coder->KOF_prepare_nested_coder_for(nullptr);
  if (view_class_name) coder->KOF_encode_object_for_key(view_class_name, keys->elements[0]);
  coder->KOF_encode_unsigned_int_for_key_default(view_mode, keys->elements[1], 0);
}

void HK_Adapter_Source::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  HK_Rectangle_Source::KOF_decode_values_from_coder(coder);
  KOF_String_List *keys = adapter_source_keys();
  coder->KOF_prepare_nested_coder_for(this);
  if (!view_class_name) view_class_name = (new KOF_String)->KOF_init_with_capacity(48);
  uint32_t s = 0;
  hk_parts::decode_in_place(coder, view_class_name, keys->elements[0], &s);
  view_mode = coder->KOF_decode_unsigned_int_for_key_status(view_mode, keys->elements[1], &s);
  // Only a name that arrives with mode 0 needs the step below, which derives a mode from the
  // class. Any other mode is kept as it was read.
  if (view_mode != HK_ADAPTER_NO_VIEW || view_class_name->length == 0) return;
  // The same list as the view sync: a name no adapter may make keeps mode 0.
  const std::string text = KOF_text(view_class_name);
  ZQ_Class *cls = text.find('\0') == std::string::npos ? KOF_class_from_name(text.c_str()) : nullptr;
  if (!HK_adapter_may_make_class(cls)) return;
  // A class that answers KOI_exposed_class is shown through its exposed class; another permitted
  // class is used as named.
  view_mode = cls->KOF_class_method_for_selector(ZQ_SEL("KOI_exposed_class")) ? HK_ADAPTER_EXPOSED_CLASS
                                                                              : HK_ADAPTER_NAMED_CLASS;
}

// ---- Draw ----

HK_Adapter_Draw *HK_Adapter_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Rectangle_Draw::KOT_init_with_master(master_object)) return nullptr;
  // Neither pointer owns anything: the host view keeps the view alive, so there is nothing to
  // release when they are cleared.
  adapter_value = nullptr;
  view_page = nullptr;
  return this;
}

HK_Adapter_Draw::~HK_Adapter_Draw() {
  // A view still shown leaves its host and the page's list, which must not
  // keep a graphic that is going.
  HK_remove_adapter_view();
}

KOF_String_List *HK_Adapter_Draw::get_KOF_key_table() { return adapter_placeholder_keys(0); }

// Only records the pointer. Taking a view off its host and out of the page's list is the work of
// HK_remove_adapter_view.
void HK_Adapter_Draw::set_HK_adapter_value(KOI_View *value) {
  adapter_value = value;
  if (!value) view_page = nullptr;
}

void HK_Adapter_Draw::HK_remove_adapter_view() {
  if (!adapter_value) return;
  // Holds the view until the end of the method, because leaving the superview may drop the last
  // other reference to it.
  ZQ_Ref<KOI_View> view = ZQ_Ref<KOI_View>::retaining(adapter_value);
  // The page recorded at creation comes first, since that is the one whose list holds the graphic;
  // the owner chain may lead elsewhere by now.
  KOT_Page_Layer *page = view_page ? view_page : adapter_page_of(adapter_master(master));
  if (KOF_Object_Array *list = page ? page->get_KOT_adapter_graphics() : nullptr)
    list->KOF_object_array_remove_occurrences_of(master);
  // Both pointers are cleared before the view leaves its superview, so a call that comes back into
  // this part meanwhile finds no view and returns.
  adapter_value = nullptr;
  view_page = nullptr;
  // The link is cut only if it still names this master; a view since given to another adapter
  // keeps its new one.
  if (view->get_KOI_adapter() == master) view->set_KOI_adapter(nullptr);
  view->KOI_remove_from_superview();
}

// An unwanted view is removed, a wanted one already shown is only moved, and a wanted one not yet
// there is created. The class is consulted only at creation, so a view being shown keeps its class
// until it is removed.
void HK_Adapter_Draw::HK_sync_adapter_view() {
  KOT_Graphic_Master *m = adapter_master(master);
  auto *source = m ? dynamic_cast<HK_Adapter_Source *>(m->source_part) : nullptr;
  if (!m || !source) return;
  KOF_String *name = source->get_HK_view_class_name();
  const uint32_t mode = source->get_HK_view_mode();
  const bool wanted = name && name->length > 0 && mode != HK_ADAPTER_NO_VIEW;
  // Without a bounds part the frame is the zero rectangle.
  const KOT_Rectangle frame = m->bounds_part ? m->bounds_part->bounds.reference : KOT_Rectangle{};
  KOT_Page_Layer *page = adapter_page_of(m);
  if (adapter_value) {
    if (!wanted) {
      HK_remove_adapter_view();
      return;
    }
    // Scaling follows the host of the page the view was placed on, and only without a recorded
    // page that of the page found now.
    ZQ_Root *host = view_page ? view_page->get_KOT_host_view() : (page ? page->get_KOT_host_view() : nullptr);
    adapter_value->KOI_update_to_frame(adapter_frame_in(host, frame));
    return;
  }
  if (!wanted) return;
  ZQ_Class *cls = HK_adapter_view_class_for(name, mode);
  if (!cls) {
    const std::string refused = KOF_text(name);
    // Sync runs often, so a refused name is reported once and again only after a different name
    // has been refused.
    if (refused != refused_name_) {
      refused_name_ = refused;
      const std::string note = "The adapter makes text fields, secure text fields, labels and scroll text views "
                               "only; no view of the class named \"" +
                               adapter_printable_name(name) + "\".";
      KOF_Console::get_KOF_shared_console()->KOF_report_algorithm_warning_object_note(
          ZQ_SEL("HK_sync_adapter_view"), this, KOF_C_String{note.c_str(), uint32_t(note.size())});
    }
    return;
  }
  auto *host = page ? dynamic_cast<KOI_View *>(page->get_KOT_host_view()) : nullptr;
  auto *document = page ? dynamic_cast<KOT_Controls_Holder *>(page->get_KOT_document()) : nullptr;
  KOF_Object_Array *list = page ? page->get_KOT_adapter_graphics() : nullptr;
  // Nothing is created until the page has a host view, a document that holds controls and an
  // adapter list; a later sync tries again. The checks come before the allocation, so these
  // returns have nothing to give back.
  if (!host || !document || !list) return;
  const uint32_t type = document->get_KOTN_window_type();
  if (type == k_adapter_viewless_type || type == k_adapter_before_view_type) return;
  ZQ_Root *made = cls->KOF_alloc();
  auto *view = dynamic_cast<KOI_View *>(made);
  if (!view) {
    // Nobody else holds the new object yet, so it has to be released here when it turns out not to
    // be a view.
    if (made) made->KOF_release();
    return;
  }
  view = view->KOI_init_with_frame(adapter_frame_in(host, frame));
  if (!view) return;
  // The link to the master and the list entry are in place before the view enters the host, so
  // code that runs during KOI_add_subview can already find the graphic.
  view->set_KOI_adapter(m);
  KOF_object_array_append(list, m);
  host->KOI_add_subview(view);
  adapter_value = view;
  view_page = page;
  view->KOF_release();  // the host view keeps it
}

void HK_Adapter_Draw::HK_pull_source_data() {
  HK_Rectangle_Draw::HK_pull_source_data();
  HK_sync_adapter_view();
}

// Draws the plain rectangle even while a view stands in for it; hit testing and the focused state
// use this.
void HK_Adapter_Draw::HK_draw_shape_in_context(ZQ_Root *context) {
  // The earlier value is put back rather than 0, so that a nested call does not end the outer
  // call's shape drawing.
  const uint8_t before = drawing_shape_;
  drawing_shape_ = 1;
  HK_Rectangle_Draw::HK_draw_in_context(context);
  drawing_shape_ = before;
}

void HK_Adapter_Draw::KOT_draw_for_hit_test(ZQ_Root *context) { HK_draw_shape_in_context(context); }

void HK_Adapter_Draw::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  KOT_Graphic_Master *m = adapter_master(master);
  if (!c || !m) return;
  // Without a view the adapter looks like an ordinary rectangle. With one, the rectangle appears
  // only while the graphic is focused, because the view shows the content.
  if (drawing_shape_ || !adapter_value) {
    HK_Rectangle_Draw::HK_draw_in_context(context);
    return;
  }
  if (!does_draw || (c->is_printing && !does_print)) return;
  if (m->bounds_part) {
    const KOT_Rectangle &g = m->bounds_part->bounds.graphic;
    // The visibility test uses the graphic bounds, while the view is placed by the reference
    // bounds. An adapter without a bounds part skips the test and goes on.
    const KOT_Float_Box box{{static_cast<float>(g.minimum.x), static_cast<float>(g.minimum.y)},
                            {static_cast<float>(g.maximum.x), static_cast<float>(g.maximum.y)}};
    if (!c->KOT_rect_is_visible(box)) return;
  }
  auto *edit = dynamic_cast<HK_Adapter_Edit *>(m->edit_part);
  if (!edit || !edit->get_KOT_is_focused()) {
    // An unfocused adapter paints no shape of its own here; it only hands its master to the
    // context's hit-test painting, if the context offers that.
    const ZQ_Selector paint = ZQ_SEL("HK_paint_for_hit_test:");
    if (c->KOF_responds_to_selector(paint)) c->KOF_perform_selector_with_object(paint, m);
    return;
  }
  HK_draw_shape_in_context(context);
}

// ---- Edit ----

HK_Kind_Descriptor *HK_Adapter_Edit::HK_kind_descriptor() { return adapter_descriptor(0); }

KOF_String_List *HK_Adapter_Edit::get_KOF_key_table() { return adapter_placeholder_keys(1); }

HK_Adapter_Edit::~HK_Adapter_Edit() { ZQ_RELEASE(revert_text); }

KOI_View *HK_Adapter_Edit::adapter_view() const {
  KOT_Graphic_Master *m = adapter_master(master);
  auto *draw = m ? dynamic_cast<HK_Adapter_Draw *>(m->draw_part) : nullptr;
  return draw ? draw->get_HK_adapter_value() : nullptr;
}

// The test is on the class the view really has, not on the name in the source. For other views
// this returns null, and the colouring methods then return 0.
KOI_View *HK_Adapter_Edit::text_view() const {
  KOI_View *view = adapter_view();
  return view && adapter_is_exposed_text_class(view->get_KOF_class(), false) ? view : nullptr;
}

KOT_Page_Layer *HK_Adapter_Edit::page() const { return adapter_page_of(adapter_master(master)); }

void HK_Adapter_Edit::dismiss_selectors() const {
  if (KOT_Page_Layer *p = page()) p->KOT_dismiss_selectors();
}

uint8_t HK_Adapter_Edit::HK_set_highlight(uint32_t h) {
  if (highlight_style == HK_HIGHLIGHT_OFF) return 0;
  // With highlight_mode at 4, a call with 1 turns h into 4 and the dark colours are applied again.
  if (h == k_adapter_keep_highlight) h = highlight_mode;
  highlight_mode = h;
  // The new background covers any emphasis colour, so the stored emphasis is forgotten; otherwise
  // setting the same emphasis again would be skipped as a repeat. Both modes are stored even when
  // there is no text view to colour.
  emphasis_mode = 0;
  KOI_View *view = text_view();
  if (!view) return 0;
  const bool dark = h == k_adapter_dark_highlight;
  ZQ_Ref<KOT_Color_Value> background(dark ? adapter_new_color(0.21f, 0.27f, 0.31f, 1.0f)
                                          : adapter_new_color(1.0f, 1.0f, 1.0f, 1.0f));
  ZQ_Ref<KOT_Color_Value> text(dark ? adapter_new_color(1.0f, 1.0f, 1.0f, 1.0f)
                                    : adapter_new_color(0.0f, 0.0f, 0.0f, 1.0f));
  adapter_color_view(view, background.get(), text.get());
  return 1;
}

uint8_t HK_Adapter_Edit::HK_set_emphasis(uint32_t e) {
  // A repeat does nothing: after 7, another 7 returns 0 until HK_set_highlight has reset
  // emphasis_mode to 0.
  if (highlight_style == HK_HIGHLIGHT_RESTORE_ONLY || e == k_adapter_plain_emphasis || e == emphasis_mode) return 0;
  emphasis_mode = e;
  KOI_View *view = text_view();
  if (!view) return 0;
  // Only the background changes; the text keeps the colour the highlight gave it. Values other
  // than 7 and 4 are stored and reported as done without any colouring.
  if (e == k_adapter_refused_emphasis) {
    ZQ_Ref<KOT_Color_Value> pink(adapter_new_color(1.0f, 0.85f, 0.85f, 1.0f));
    adapter_color_view(view, pink.get(), nullptr);
  } else if (e == k_adapter_valid_emphasis) {
    ZQ_Ref<KOT_Color_Value> yellow(adapter_new_color(1.0f, 1.0f, 0.5f, 1.0f));
    adapter_color_view(view, yellow.get(), nullptr);
  }
  return 1;
}

uint8_t HK_Adapter_Edit::KOT_hit_test(HK_Hit_Test_Context *context) { return HK_Rectangle_Edit::KOT_hit_test(context); }

void HK_Adapter_Edit::KOT_deactivate() {
  HK_Rectangle_Edit::KOT_deactivate();
  KOT_Graphic_Master *m = adapter_master(master);
  // Deactivation takes the view away but leaves name and mode in the source, so a later sync can
  // create it again.
  if (auto *draw = m ? dynamic_cast<HK_Adapter_Draw *>(m->draw_part) : nullptr) draw->HK_remove_adapter_view();
}

// Appends to whatever the title already holds. With kind title "Adapter", name "Price" and widget
// name "w1" the added text is "Adapter (Price) ; w1"; the class name fills the brackets only when
// the graphic has no name.
void HK_Adapter_Edit::HK_prototypes_menu_title(KOF_Widestring *title) {
  if (!title) return;
  HK_Kind_Descriptor *d = HK_kind_descriptor();
  if (KOF_Widestring *kind = d ? d->HK_title_at(editor_variant) : nullptr) title->KOF_widestring_append_array(kind);
  if (is_prototype == 1) title->KOF_append_c_string(KOF_note(" Prototypes"));
  KOT_Graphic_Master *m = adapter_master(master);
  KOF_Widestring *name = m && m->name_part ? m->name_part->get_HK_name() : nullptr;
  auto *source = m ? dynamic_cast<HK_Adapter_Source *>(m->source_part) : nullptr;
  KOF_String *class_name = source ? source->get_HK_view_class_name() : nullptr;
  if (name && name->length > 0) {
    title->KOF_append_c_string(KOF_note(" ("));
    title->KOF_widestring_append_array(name);
    title->KOF_append_c_string(KOF_note(")"));
  } else if (class_name && class_name->length > 0) {
    title->KOF_append_c_string(KOF_note(" ("));
    ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init_from_utf8(KOF_view(class_name)));
    title->KOF_widestring_append_array(wide.get());
    title->KOF_append_c_string(KOF_note(")"));
  }
  KOF_Widestring *widget_name = m && m->name_part ? m->name_part->get_KOT_widget_name() : nullptr;
  if (widget_name && widget_name->length > 0) {
    title->KOF_append_c_string(KOF_note(" ; "));
    title->KOF_widestring_append_array(widget_name);
  }
}

uint8_t HK_Adapter_Edit::get_KOT_is_focused() {
  KOT_Graphic_Master *m = adapter_master(master);
  KOT_Graphic_Master *owner = m ? m->get_KOT_owner_graphic() : nullptr;
  ZQ_Root *focused = nullptr;
  // Focus is recorded in the owner's edit part and requested by name, '@' meaning an object
  // result. No owner, or an edit part that does not answer, counts as not focused.
  if (!owner || !owner->edit_part || !KOT_send_for(owner->edit_part, "get_HK_focused_graphic", '@', &focused)) return 0;
  return focused == m ? 1 : 0;
}

// Saves the field's present text as what revert_value will bring back. A view that is not a text
// field leaves the earlier saved text alone.
void HK_Adapter_Edit::keep_revert_text() {
  auto *field = dynamic_cast<KOI_Text_Field *>(adapter_view());
  KOF_Widestring *now = field ? field->KOI_widestring_value() : nullptr;
  if (!now) return;
  if (!revert_text) revert_text = (new KOF_Widestring)->KOF_init();
  if (now != revert_text) revert_text->KOF_widestring_copy_from(now);
}

uint8_t HK_Adapter_Edit::HK_validate_entry(KOF_Widestring *t) {
  // Null means there is no entry to check: the last problem is forgotten, open selectors close,
  // and the field's present text becomes the one to revert to.
  if (!t) {
    shown_validation_code = 0;
    dismiss_selectors();
    keep_revert_text();
    return 1;
  }
  KOI_View *view = adapter_view();
  // Labels and scroll text views are not checked; their text is accepted as it is.
  if (!view || !adapter_is_exposed_text_class(view->get_KOF_class(), true)) return 1;
  auto *field = dynamic_cast<KOI_Control *>(view);
  ZQ_Root *formatter = field ? field->get_KOI_formatter() : nullptr;
  // Without a formatter the entry is accepted and the delegate is not asked either.
  if (!formatter) return 1;
  uint32_t code = adapter_validation_code(formatter, t, view);
  // The delegate is asked only if the formatter raised no warning, and its code then replaces the
  // formatter's. Codes below HK_ADAPTER_FIRST_WARNING_CODE mean the entry is accepted.
  if (code < HK_ADAPTER_FIRST_WARNING_CODE && adapter_delegate)
    code = adapter_validation_code(adapter_delegate, t, delegate_control ? delegate_control : view);
  if (code < HK_ADAPTER_FIRST_WARNING_CODE) {
    if (shown_validation_code != 0) {
      shown_validation_code = 0;
      dismiss_selectors();
    }
    auto *text_field = dynamic_cast<KOI_Text_Field *>(view);
    if (text_field && text_field->get_KOI_dirty_type() != k_adapter_dirty_always) HK_set_emphasis(k_adapter_valid_emphasis);
    // Accepted text becomes the new revert text, so a later refusal goes back to the last good
    // entry and not to the first one.
    if (!revert_text) revert_text = (new KOF_Widestring)->KOF_init();
    if (t != revert_text) revert_text->KOF_widestring_copy_from(t);
    return 1;
  }
  KOT_Page_Layer *p = page();
  // The same problem again only brings the open selector to the front, so repeated checks do not
  // build a new alert each time. The entry is still refused.
  if (code == shown_validation_code) {
    if (KOT_Selector_Panel *shown = p ? p->get_KOT_input_selector() : nullptr) shown->KOT_order_front();
    return 0;
  }
  dismiss_selectors();
  // Stored after the old selectors are dismissed, because an alert that ends sets this code to 0.
  shown_validation_code = code;
  HK_set_emphasis(k_adapter_refused_emphasis);
  KOT_Selector_Manager *manager = p ? p->get_KOT_selector_manager_if_any() : nullptr;
  auto *alert = manager ? dynamic_cast<KOT_Alert_Selector *>(manager->KOT_selector_of_class_variant(
                              KOT_Alert_Selector::get_KOT_implementation_class(), k_adapter_alert_variant))
                        : nullptr;
  // Without a page or a selector manager no alert appears, yet the entry is still refused, with
  // its code stored and the field already marked.
  if (!alert) return 0;
  alert->KOT_prepare_alert_with_target_action(this, ZQ_SEL("HK_validation_alert_did_end:"));
  // The tag carries the code to HK_validation_alert_did_end, which needs it to know which set of
  // buttons was shown.
  if (KOT_Answer_Callback *callback = alert->get_KOT_alert_callback()) callback->set_KOT_tag(code);
  if (!alert->message_string) alert->message_string = (new KOF_Widestring)->KOF_init();
  // The delegate's explanation comes first, even when the formatter raised the code; the formatter
  // fills in only if the message is still empty.
  if (adapter_delegate) adapter_describe_problem(adapter_delegate, alert->message_string, delegate_control ? delegate_control : view);
  if (alert->message_string->length == 0) adapter_describe_problem(formatter, alert->message_string, view);
  // Button order must match the decoding in HK_validation_alert_did_end: Enter, Revert, Dismiss
  // are 1, 2, 3 in this form, and Revert, Dismiss are 1, 2 in the other.
  if (code == HK_ADAPTER_ENTER_ANYWAY_CODE) {
    adapter_set_text(&alert->title_string, "Not Recommended");
    alert->set_KOT_presentation_style(k_adapter_enter_alert_style);
    adapter_set_text(&alert->first_button_title, "Enter");
    adapter_set_text(&alert->second_button_title, "Revert");
    adapter_set_text(&alert->third_button_title, "Dismiss");
  } else {
    adapter_set_text(&alert->title_string, "Did Not Validate");
    adapter_set_text(&alert->first_button_title, "Revert");
    adapter_set_text(&alert->second_button_title, "Dismiss");
    // Cleared explicitly, because an alert used earlier in its three-button form would still hold
    // a third title.
    adapter_set_text(&alert->third_button_title, nullptr);
  }
  alert->KOT_present_at_graphic_in_view(master, view->get_KOI_superview());
  return 0;
}

uint8_t HK_Adapter_Edit::KOT_validate_entered_text(KOF_Widestring *text) { return HK_validate_entry(text); }

void HK_Adapter_Edit::enter_value() {
  auto *field = dynamic_cast<KOI_Text_Field *>(adapter_view());
  if (!field) return;
  // Applying the stored highlight again also drops the refusal colour. Fields with another dirty
  // type keep their colours.
  if (field->get_KOI_dirty_type() == k_adapter_dirty_when_edited) HK_set_highlight(k_adapter_keep_highlight);
  field->KOI_perform_default_action();
}

void HK_Adapter_Edit::revert_value() {
  KOI_View *view = adapter_view();
  auto *field = dynamic_cast<KOI_Text_Field *>(view);
  if (!field) return;
  // Editing ends before the text is replaced, so the restored value is not set underneath a
  // running edit.
  if (auto *window = dynamic_cast<KOI_Window *>(field->get_KOI_window())) window->KOI_end_editing_for(field);
  ZQ_Root *formatter = field->get_KOI_formatter();
  // The result is ignored: null text tells the validator that there is no entry, in the same sense
  // as in HK_validate_entry.
  adapter_validation_code(formatter, nullptr, nullptr);
  const uint32_t before = field->get_KOI_dirty_type();
  field->set_KOI_dirty_type(k_adapter_dirty_always);
  // The text the field showed before the refused entry comes back.
  if (revert_text) {
    // Holds a reference during the update, so the string outlives the call even if this part lets
    // go of revert_text meanwhile.
    ZQ_Ref<KOF_Widestring> kept = ZQ_Ref<KOF_Widestring>::retaining(revert_text);
    field->KOI_update_to_widestring_value(kept.get());
  }
  field->KOI_perform_default_action();
  // Restored only after the default action, which therefore still runs with the temporary type.
  field->set_KOI_dirty_type(before);
}

void HK_Adapter_Edit::HK_validation_alert_did_end(ZQ_Root *record) {
  auto *callback = dynamic_cast<KOT_Answer_Callback *>(record);
  enum class Answer { enter, revert, dismiss, none };
  // A record that is not an answer callback counts as Revert. An unexpected button number becomes
  // none, which leaves the text alone just as Dismiss does.
  Answer answer = Answer::revert;
  if (callback) {
    const uint32_t button = callback->get_KOT_result_code();
    // Button 2 shows why the tag matters: it means Revert under the enter-anyway code and Dismiss
    // under any other.
    if (callback->get_KOT_tag() == HK_ADAPTER_ENTER_ANYWAY_CODE)
      answer = button == 1 ? Answer::enter : button == 2 ? Answer::revert : button == 3 ? Answer::dismiss : Answer::none;
    else
      answer = button == 1 ? Answer::revert : button == 2 ? Answer::dismiss : Answer::none;
  }
  // Cleared before acting, because the default action may validate again, and the same code must
  // then raise a new alert instead of being taken for one still showing.
  shown_validation_code = 0;
  if (answer == Answer::enter) enter_value();
  else if (answer == Answer::revert) revert_value();
}

// ---- Script part ----

KOF_String_List *HK_Adapter_Script_Part::get_KOF_key_table() { return adapter_placeholder_keys(2); }

void HK_Adapter_Script_Part::KOT_connect_to_registry_named(ZQ_Root *registry, KOF_String *name) {
  if (!registry) return;
  const ZQ_Selector selector = ZQ_SEL("KOI_connect_control:named:context:");
  if (!registry->KOF_responds_to_selector(selector)) return;
  ZQ_Root *graphic = master;
  uint32_t tag = recursion_count;
  // The arguments are passed by address, hence the local copies. "v@@I" means no result, two
  // objects and an unsigned number, in the order graphic, name, tag.
  void *args[] = {&graphic, &name, &tag};
  registry->KOF_perform_selector_with_arguments(selector, "v@@I", args, nullptr);
}

void HK_Adapter_Script_Part::KOT_connect_named(KOF_String *name) {
  KOT_Page_Layer *page = adapter_page_of(adapter_master(master));
  // Without a page or a registry nothing is connected and nothing is reported.
  if (ZQ_Root *registry = page ? page->get_KOT_component_registry() : nullptr) KOT_connect_to_registry_named(registry, name);
}

void HK_Adapter_Script_Part::HK_connect_to_registry_name(ZQ_Root *registry, KOF_String *name) {
  KOT_connect_to_registry_named(registry, name);
}

void HK_Adapter_Script_Part::KOT_will_run_program() {
  HK_Widget_Controller::KOT_will_run_program();
  KOT_Graphic_Master *m = adapter_master(master);
  // Syncing here gives the program a view to work with even if no source data has been pulled yet,
  // provided the source asks for one and the page can host it.
  if (auto *draw = m ? dynamic_cast<HK_Adapter_Draw *>(m->draw_part) : nullptr) draw->HK_sync_adapter_view();
}

// ---- Master ----

HK_Class_Information *HK_Adapter_Graphic::HK_class_information() { return adapter_record(); }

HK_Adapter_Graphic *HK_Adapter_Graphic::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  // The class record is built before the base master initialises; a null from the base is passed
  // on as failure.
  adapter_record();
  return HK_Graphic_Master::KOT_init_with_owner_graphic(owner) ? this : nullptr;
}

KOF_String_List *HK_Adapter_Graphic::get_KOF_key_table() { return adapter_placeholder_keys(3); }

// The minimum corner of the same reference bounds that place the view, in page units before any
// scaling to the host; (0, 0) without a bounds part.
KOT_Point HK_Adapter_Graphic::get_HK_adapter_origin() {
  return bounds_part ? bounds_part->bounds.reference.minimum : KOT_Point{0, 0};
}

// Null until a sync has created a view and again after its removal. The pointer is borrowed, so a
// caller that keeps it has to retain it.
KOI_View *HK_Adapter_Graphic::get_HK_adapter_value() {
  auto *draw = dynamic_cast<HK_Adapter_Draw *>(draw_part);
  return draw ? draw->get_HK_adapter_value() : nullptr;
}
