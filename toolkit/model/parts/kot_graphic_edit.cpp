/*
 * Keeps the editing state of a graphic, such as selection, handles, sizing and hit results, and a
 * history of compressed archives of the whole graphic. Geometry, names and drawing stay in sibling
 * parts, which small helpers reach through master, giving null when a link is missing.
 * HK_record_history_type encodes the master, compresses the result and appends one step to four
 * parallel lists; trimming, decoding and KOT_new_history_archive_at rely on those lists staying
 * the same length. set_up must have run before an archive key is used. Several methods only report
 * or return 0, leaving the real work to subclasses.
 */
#include "toolkit/model/parts/kot_graphic_edit.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_bytes_list.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_compression.h"
#include "platform/ui/zqp_clock.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_once.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/internal/kot_part_support.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_part_interfaces.h"

#include <algorithm>
#include <cmath>

namespace {

// The values are positions in the records that set_up passes to the key table, so inserting or
// removing a record shifts the keys after it. The reserved records keep sizing_option at position
// 13.
enum Key : uint32_t {
  k_editor_variant = 0,
  k_is_inspectable = 1,
  k_is_locked = 2,
  k_drag_type = 3,
  // Written only when NO: an archive without it (older documents) reads
  // YES, which is how graphs tell older documents from current ones.
  k_is_geometry_editable = 4,
  // 5 to 12 are reserved.
  k_sizing_option = 13,
  k_scale_mode = 14,
  k_navigator_toggle_state = 15,
  k_history_index = 16,
  k_history_types = 17,
  k_history_titles = 18,
  k_history_times = 19,
  k_history_archives = 20,
};
// Capacity given to each of the four history lists when they are made. Nothing in the recording
// path trims to this number; shortening the history is a separate command in
// KOT_history_command_count.
constexpr uint32_t k_history_capacity = 32;

KOT_Once class_once("KOT_Graphic_Edit");
KOF_String_List *key_table = nullptr;
KOF_Widestring *generic_name = nullptr;
KOF_String *help_page = nullptr;

// Builds the key table and the shared strings together, once, however many objects or class calls
// ask for them. They belong to the class as a whole, so the destructor of a part does not release
// them.
void set_up() {
  KOT_run_once(class_once, [] {
    const KOF_C_String records[] = {
        kot_key_record("editor_variant"), kot_key_record("is_inspectable"),
        kot_key_record("is_locked"), kot_key_record("drag_type"),
        kot_key_record("is_geometry_editable"), kot_key_record("reserved_edit_key_5"),
        kot_key_record("reserved_edit_key_6"), kot_key_record("reserved_edit_key_7"),
        kot_key_record("reserved_edit_key_8"), kot_key_record("reserved_edit_key_9"),
        kot_key_record("reserved_edit_key_10"), kot_key_record("reserved_edit_key_11"),
        kot_key_record("reserved_edit_key_12"), kot_key_record("sizing_option"),
        kot_key_record("scale_mode"), kot_key_record("navigator_toggle_state"),
        kot_key_record("history_index"), kot_key_record("history_types"),
        kot_key_record("history_titles"), kot_key_record("history_times"),
        kot_key_record("history_archives")};
    key_table = KOF_string_list_from_records(records, 21);
    generic_name = (new KOF_Widestring)->KOF_init_link_to_c_string(kot_key_record("Generic Widget"));
    help_page = (new KOF_String)->KOF_init();
    help_page->KOF_append_c_string(kot_key_record("Introduction/index.html"));
  });
}

// Reads key_table directly, without calling set_up first. Encoding and decoding therefore depend
// on an earlier call, which KOT_init_with_master makes before anything else.
KOF_String *key(uint32_t i) { return kot_key_at(key_table, i); }

// The class test is what makes the cast valid, since master is typed only as ZQ_Root. A master of
// another class gives null, just like no master, so callers need a single null test for both
// cases.
KOT_Graphic_Master *master_of(const KOT_Edit_Object *part) {
  ZQ_Root *m = part->master;
  if (!m || !m->KOF_is_kind_of_class(KOT_Graphic_Master::KOF_class_record())) return nullptr;
  return static_cast<KOT_Graphic_Master *>(m);
}

KOT_Graphic_Bounds_Part *bounds_of(const KOT_Edit_Object *part) {
  KOT_Graphic_Master *m = master_of(part);
  return m ? m->bounds_part : nullptr;
}

// The arranger hangs off the source part, two links away from the master. A graphic without a
// source part gives null, as does a source part that has no arranger.
KOT_Arranger *arranger_of(const KOT_Edit_Object *part) {
  KOT_Graphic_Master *m = master_of(part);
  return m && m->source_part ? m->source_part->arranger : nullptr;
}

KOF_Widestring *description_of(const KOT_Edit_Object *part) {
  KOT_Graphic_Master *m = master_of(part);
  return m && m->name_part ? m->name_part->get_HK_name() : nullptr;
}

// The user facility of the document of the view's page layer, nil when
// there is none.
ZQ_Root *user_facility_of(const KOT_Edit_Object *part) {
  KOT_Widget_Interface *view = part->KOT_widget_services();
  ZQ_Root *document = view ? view->KOT_page_layer_document() : nullptr;
  ZQ_Root *facility = nullptr;
  if (!KOT_send_for(document, "get_KOT_user_facility", '@', &facility)) return nullptr;
  return facility;
}

// The copy coder of the facility's encoding options, nil without one.
KOT_Dictionary_Coder *copy_coder_of(ZQ_Root *facility) {
  ZQ_Root *options = nullptr;
  if (!KOT_send_for(facility, "get_KOT_encoding_options", '@', &options) || !options) return nullptr;
  if (!options->KOF_is_kind_of_class(KOT_Encoding_Options::KOF_class_record())) return nullptr;
  return static_cast<KOT_Encoding_Options *>(options)->get_KOT_copy_coder();
}

// Copies the text into a string the field owns, so the field never shares the caller's object. A
// null value empties an existing string but keeps the object, and leaves a field that was never
// set at null. Passing the field's own string is a no-op, which avoids copying a string onto
// itself.
void copy_string_into(KOF_String **field, KOF_String *value) {
  if (!value) {
    if (*field) (*field)->set_KOF_length(0);
    return;
  }
  if (!*field) *field = (new KOF_String)->KOF_init();
  if (*field != value) (*field)->KOF_copy_contents_of(value);
}

}  // namespace

extern "C" void KOT_graphic_edit_class_setup(int32_t mode) {
  if (mode == 1) set_up();
}

ZQ_DEFINE_CLASS(KOT_Graphic_Edit, KOT_Edit_Object, {}, {})

KOT_Graphic_Edit *KOT_Graphic_Edit::KOT_init_with_master(ZQ_Root *value) {
  set_up();
  // When the base class refuses the master, null is returned before any of the fields below are
  // set, so callers must use the returned pointer and not the one they called on.
  if (!KOT_Edit_Object::KOT_init_with_master(value)) return nullptr;
  editor_variant = 0;
  is_inspectable = 1;
  is_locked = 0;
  is_geometry_editable = 1;
  drag_type = 1;
  sizing_option = 0;
  scale_mode = 0;
  does_show_selection = 1;
  does_draw_link = 0;
  active_handle = 0;
  // All 32 bits set, so no handle is masked out at first. Decoding replaces the mask when the
  // archive carries a nonzero scale_mode.
  handle_mask = 0xFFFFFFFFu;
  is_selected = is_being_edited = is_tracking = 0;
  navigator_toggle_state = has_navigator_toggle = 0;
  edit_option_flag = 1;
  was_hit = hit_flag_one = hit_flag_two = 0;
  saved_was_hit = saved_hit_flag_one = saved_hit_flag_two = 0;
  // A new graphic starts unsized, whereas a decoded one is put in the fixed state, because its
  // geometry comes from the archive.
  size_state = KOT_SIZE_STATE_UNSIZED;
  does_draw_through_edit_part = 1;
  is_editing_in_place = 0;
  attached_editor = nullptr;
  edit_kind_code = 1;
  release_history();
  is_prototype = 0;
  inspector_page = 0;
  cache_role = KOT_CACHE_ROLE_NONE;
  ZQ_RELEASE(registration_name);
  ZQ_RELEASE(controller_name);
  return this;
}

KOT_Graphic_Edit::~KOT_Graphic_Edit() {
  release_history();
  ZQ_RELEASE(registration_name);
  ZQ_RELEASE(controller_name);
}

// Drops all four lists together, so no list can outlive the others. KOT_history_step_count and
// make_history test these pointers for null, which is how a released history counts as zero steps
// and is built afresh at the next recording.
void KOT_Graphic_Edit::release_history() {
  ZQ_RELEASE(history_types);
  ZQ_RELEASE(history_titles);
  ZQ_RELEASE(history_times);
  ZQ_RELEASE(history_archives);
  history_index = 0;
  last_history_index = KOF_NOT_FOUND;
}

// Makes just the lists that are absent, so existing steps survive. It must run before an append,
// because the append calls do not test for null.
void KOT_Graphic_Edit::make_history() {
  if (!history_types) history_types = (new KOF_Unsigned_Array)->KOF_init_with_capacity(k_history_capacity);
  if (!history_titles) history_titles = (new KOF_Widestring_List)->KOF_init_with_capacity(k_history_capacity);
  if (!history_times) history_times = (new KOF_Double_Array)->KOF_init_with_capacity(k_history_capacity);
  if (!history_archives) history_archives = (new KOF_Bytes_List)->KOF_init_with_capacity(k_history_capacity);
}

void KOT_Graphic_Edit::KOT_detach_edit_part() {
  // A part that is not owned is left alone: neither the master's link nor the reference count
  // changes.
  if (!is_owned) return;
  KOT_Graphic_Master *m = master_of(this);
  // The master's link is cleared before the release, since the release may destroy this object and
  // would leave the master pointing at freed memory. The comparison protects a different edit part
  // that has already taken this one's place. Nothing may touch a member after the release.
  if (m && m->edit_part == this) m->edit_part = nullptr;
  KOF_release();
}

// ---- Class operations ----

KOF_String *KOT_Graphic_Edit::HK_help_page() {
  set_up();
  return help_page;
}

ZQ_Root *KOT_Graphic_Edit::HK_new_graphic_of_kind_variant_parent(ZQ_Class *, uint32_t, ZQ_Root *) {
  kot_report_overload(ZQ_SEL("HK_new_graphic_of_kind:variant:parent:"), nullptr, "Need to add editor creation.");
  return nullptr;
}

uint8_t KOT_Graphic_Edit::KOT_class_marks_graphic_list() { return 0; }

uint32_t KOT_Graphic_Edit::KOT_class_code_for(ZQ_Root *) { return KOF_NOT_FOUND; }

KOF_Widestring *KOT_Graphic_Edit::KOT_generic_widget_name() {
  set_up();
  return generic_name;
}

// ---- Names and menus ----

KOF_Widestring *KOT_Graphic_Edit::get_HK_name() {
  KOF_Widestring *name = description_of(this);
  // Only a null description falls back to the generic name; an empty one is returned as it is. The
  // generic name is shared by the whole class, so callers must not modify the result.
  return name ? name : KOT_generic_widget_name();
}

// Appends to whatever title already holds and does not clear it. With description "Plot",
// is_prototype 1 and widget name "Sine", an empty title becomes "Plot Prototypes ; Sine". Without
// a widget name the separator is left out too.
void KOT_Graphic_Edit::HK_prototypes_menu_title(KOF_Widestring *title) {
  if (!title) return;
  KOF_Widestring *description = description_of(this);
  if (description && description->length > 0) title->KOF_widestring_append_array(description);
  if (is_prototype == 1) title->KOF_append_c_string(kot_key_record(" Prototypes"));
  KOT_Graphic_Master *m = master_of(this);
  KOF_Widestring *widget_name = m && m->name_part ? m->name_part->get_KOT_widget_name() : nullptr;
  if (widget_name && widget_name->length > 0) {
    title->KOF_append_c_string(kot_key_record(" ; "));
    title->KOF_widestring_append_array(widget_name);
  }
}

// Returns 1 when the graphic has a nonempty description, even if name is null, so a caller can ask
// whether a name exists without receiving it. Otherwise the arranger decides both the text and the
// result, and without an arranger the result is 0 and name is unchanged.
uint8_t KOT_Graphic_Edit::KOT_copy_display_name_into(KOF_Widestring *name) {
  KOF_Widestring *description = description_of(this);
  if (description && description->length > 0) {
    if (name) name->KOF_copy_contents_of(description);
    return 1;
  }
  KOT_Arranger *arranger = arranger_of(this);
  return arranger ? arranger->KOT_copy_display_name_into(name) : 0;
}

void KOT_Graphic_Edit::KOT_copy_data_description_into(KOF_Widestring *description) {
  if (!description) return;
  KOF_Widestring *text = description_of(this);
  // The target is overwritten in both cases, so text left from a previous graphic does not remain
  // when this one has no description.
  if (text && text->length > 0) description->KOF_copy_contents_of(text);
  else description->KOF_truncate_to_length(0);
}

ZQ_Root *KOT_Graphic_Edit::KOT_mark_as_prototype() {
  is_prototype = 1;
  // Returns the master and not this part, so the caller gets the whole graphic that was marked.
  return master;
}

void KOT_Graphic_Edit::KOT_set_registration_name_controller_name(KOF_String *registration,
                                                                 KOF_String *controller) {
  copy_string_into(&registration_name, registration);
  copy_string_into(&controller_name, controller);
}

// ---- Geometry, cache and drawing ----

KOT_Rectangle KOT_Graphic_Edit::KOT_frame_rectangle(ZQ_Root *) {
  KOT_Graphic_Bounds_Part *b = bounds_of(this);
  return b ? b->bounds.frame : KOT_Rectangle{};
}

// Takes the midpoint of the frame: x from 10 to 30 and y from 0 to 8 give (20, 4). Without a
// bounds part the midpoint is that of a default rectangle, so the result alone does not tell a
// missing part from a real position.
KOT_Point KOT_Graphic_Edit::KOT_frame_center(ZQ_Root *object) {
  KOT_Rectangle r = KOT_frame_rectangle(object);
  return KOT_Point{(r.minimum.x + r.maximum.x) / 2, (r.minimum.y + r.maximum.y) / 2};
}

uint32_t KOT_Graphic_Edit::KOT_compute_size_state(ZQ_Root *) {
  KOT_Graphic_Bounds_Part *b = bounds_of(this);
  // A NaN in minimum.x marks a reference rectangle that was never set. It needs its own test,
  // because a height of 50 would otherwise make such a rectangle count as sized.
  if (!b || std::isnan(b->bounds.reference.minimum.x)) return KOT_SIZE_STATE_UNSIZED;
  const KOT_Rectangle &r = b->bounds.reference;
  // One side longer than 2 is enough: 100 by 0 is sized, while 2 by 2 is still unsized because the
  // comparison is strict. This keeps a mere click or a tiny drag from counting as a size.
  return (r.maximum.y - r.minimum.y > 2.0 || r.maximum.x - r.minimum.x > 2.0) ? KOT_SIZE_STATE_SIZED
                                                                              : KOT_SIZE_STATE_UNSIZED;
}

void KOT_Graphic_Edit::KOT_reset_size_state() { size_state = KOT_SIZE_STATE_FIXED; }

void KOT_Graphic_Edit::HK_did_edit(KOT_Palette_Resolver *resolver) {
  // The cached image is invalidated before the arranger hears of the edit, so whatever the
  // arranger does in response cannot rely on the image from before it.
  if (KOT_Graphic_Bounds_Part *b = bounds_of(this)) b->KOT_invalidate_image_cache();
  if (KOT_Arranger *arranger = arranger_of(this)) arranger->HK_did_edit(resolver);
}

// The requested highlight is not stored here. The cached image is invalidated so the next drawing
// can show a change that a subclass keeps, and 0 is returned in every case.
uint8_t KOT_Graphic_Edit::HK_set_highlight(uint32_t) {
  KOT_invalidate_cached_image(nullptr);
  return 0;
}

uint8_t KOT_Graphic_Edit::HK_set_emphasis(uint32_t) {
  KOT_invalidate_cached_image(nullptr);
  return 0;
}

void KOT_Graphic_Edit::KOT_invalidate_cached_image(ZQ_Root *) {
  if (KOT_Graphic_Bounds_Part *b = bounds_of(this)) b->KOT_invalidate_image_cache();
}

void KOT_Graphic_Edit::KOT_clear_cached_image(ZQ_Root *) {
  if (KOT_Graphic_Bounds_Part *b = bounds_of(this)) b->KOT_clear_image_cache();
}

void KOT_Graphic_Edit::HK_draw_in_context(ZQ_Root *context) {
  KOT_Graphic_Master *m = master_of(this);
  // The flag is 0 only while the draw part works. The earlier value is put back, and not a plain
  // 1, so a nested call that began with 0 does not switch the flag on for the outer call still in
  // progress.
  const uint8_t previous = does_draw_through_edit_part;
  does_draw_through_edit_part = 0;
  if (m && m->draw_part) m->draw_part->HK_draw_in_context(context);
  does_draw_through_edit_part = previous;
}

uint8_t KOT_Graphic_Edit::KOT_draw_from_cache(ZQ_Root *) {
  kot_report_overload(ZQ_SEL("KOT_draw_from_cache:"), this, "Need to implement cache drawing.");
  return 0;
}

void KOT_Graphic_Edit::KOT_cache_all_with(ZQ_Root *) {}
void KOT_Graphic_Edit::KOT_cache_stale_with(ZQ_Root *) {}
void KOT_Graphic_Edit::KOT_cache_focus_with(ZQ_Root *) {}

// ---- Editing ----

void KOT_Graphic_Edit::HK_begin_change() {}

void KOT_Graphic_Edit::HK_end_change(uint32_t kind) {
  // Other kinds return here, so they neither capture a resize reference nor invalidate the cached
  // image.
  if (kind != 1) return;
  KOT_Rectangle view_rectangle = {};
  ZQ_Root *widget = kot_send_object_getter(master, ZQ_SEL("get_KOT_widget"));
  ZQ_Root *layer = nullptr;
  // The rectangle starts zeroed and is zeroed again if the layer was found but the request failed,
  // so a partly written answer is never passed on. Without a widget or layer the container
  // receives the zero rectangle.
  if (KOT_send_for(widget, "get_KOT_coordinate_layer", '@', &layer) &&
      !KOT_send_for(layer, "get_KOT_view_rectangle", 'R', &view_rectangle))
    view_rectangle = KOT_Rectangle{};
  KOT_Graphic_Master *m = master_of(this);
  if (m && m->container_part) m->container_part->KOT_capture_auto_resize_reference(view_rectangle);
  KOT_invalidate_cached_image(nullptr);
}

uint8_t KOT_Graphic_Edit::KOT_resize_with_event(ZQ_Root *) {
  kot_report_overload(ZQ_SEL("KOT_resize_with_event:"), this, "Need to implement resizing.");
  return 0;
}

uint8_t KOT_Graphic_Edit::KOT_resize_with_event_record(ZQ_Root *record) { return KOT_resize_with_event(record); }

void KOT_Graphic_Edit::KOT_add_cursor_rectangles() {
  kot_report_overload(ZQ_SEL("KOT_add_cursor_rectangles"), this, "Need to add cursor rectangle.");
}

uint8_t KOT_Graphic_Edit::KOT_describe_missing_edit_capability_event(KOF_Widestring *message, ZQ_Root *record) {
  // The result is 0 on every path, so the answer lies in the message alone. A record that is null
  // or of another class keeps input_kind at 0 and gets the general wording; category 1 selects the
  // mouse text and 2 the touch text.
  if (!message) return 0;
  uint32_t input_kind = 0;
  if (record && record->KOF_is_kind_of_class(KOT_Event_Record::KOF_class_record()))
    input_kind = static_cast<KOT_Event_Record *>(record)->category;
  const char *text = input_kind == 2   ? "This graphic does not have touch edit capability."
                     : input_kind == 1 ? "This graphic does not have mouse edit capability."
                                       : "This graphic does not have direct edit capability.";
  message->set_KOF_length(0);
  message->KOF_append_c_string(KOF_note(text));
  return 0;
}

void KOT_Graphic_Edit::KOT_focus_did_change(uint32_t) {}

ZQ_Root *KOT_Graphic_Edit::get_KOT_navigator_children() { return nullptr; }

// ---- Selection and activity ----

void KOT_Graphic_Edit::KOT_clear_selection_flags() { is_selected = is_being_edited = 0; }
void KOT_Graphic_Edit::KOT_clear_selection_state() { KOT_clear_selection_flags(); }

void KOT_Graphic_Edit::KOT_child_did_become_active(ZQ_Root *) {
  // The activation climbs the chain of owner graphics to the root; a chain
  // deeper than any archive may nest (or one that loops) stops there.
  static thread_local uint32_t depth = 0;
  // Both flags are set before the owner is looked up, so the root graphic, and the one at which
  // the depth limit stops the climb, are marked as well.
  is_being_edited = 1;
  is_selected = 1;
  KOT_Graphic_Master *m = master_of(this);
  KOT_Graphic_Master *owner = m ? m->owner_graphic : nullptr;
  if (!owner || !owner->edit_part || depth >= KOT_MAXIMUM_NESTING_LEVEL) return;
  // The count rises and falls around the call, so it returns to 0 once the outermost activation
  // ends. It is kept per thread, so climbs on different threads do not use up each other's limit.
  ++depth;
  owner->edit_part->KOT_child_did_become_active(m);
  --depth;
}

void KOT_Graphic_Edit::set_KOT_active_layer(ZQ_Root *layer) {
  kot_report_overload(ZQ_SEL("set_KOT_active_layer:"), this, "This method needs to be overloaded by a layer.");
  KOT_child_did_become_active(layer);
}

void KOT_Graphic_Edit::KOT_deactivate() {
  // Unlike activation, this does not climb: the owner graphics keep their flags, and only this
  // part and its own master are changed.
  is_selected = is_being_edited = 0;
  if (KOT_Graphic_Master *m = master_of(this)) m->is_active = 0;
}

// ---- Hit detection ----

uint8_t KOT_Graphic_Edit::KOT_hit_test(KOT_Point) {
  KOT_Graphic_Master *m = master_of(this);
  uint8_t hit = 0;
  // Without a draw part, or with does_draw at 0, the graphic cannot be hit and nothing is
  // reported.
  if (m && m->draw_part && m->draw_part->does_draw) {
    kot_report_overload(ZQ_SEL("KOT_hit_test:"), this, "Hit detection is implemented in the HK layer only");
    KOT_Graphic_Bounds_Part *b = m->bounds_part;
    if (b) {
      const KOT_Rectangle &r = b->bounds.hit;
      hit = r.minimum.x <= 0 && 0 <= r.maximum.x && r.minimum.y <= 0 && 0 <= r.maximum.y;
    }
  }
  // The three flags are written on a miss too, which clears a hit left from the previous test.
  was_hit = hit_flag_one = hit_flag_two = hit;
  return hit;
}

// Copies the latest results aside, because the next KOT_hit_test overwrites the live flags. Only
// one earlier set is kept; a second save replaces the first.
void KOT_Graphic_Edit::KOT_save_hit_results() {
  saved_was_hit = was_hit;
  saved_hit_flag_one = hit_flag_one;
  saved_hit_flag_two = hit_flag_two;
}

// ---- Inspector ----

ZQ_Root *KOT_Graphic_Edit::KOT_editor_for_inspector(ZQ_Root *) { return nullptr; }
uint8_t KOT_Graphic_Edit::KOT_show_in_inspector(ZQ_Root *) { return 0; }

void KOT_Graphic_Edit::KOT_update_editor() {
  kot_report_overload(ZQ_SEL("KOT_update_editor"), this, "Overload to specify editor class.");
  ZQ_Root *facility = user_facility_of(this);
  if (!facility) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("KOT_update_editor"), this, KOF_note("The user facilities must not be nil."));
    return;
  }
  ZQ_Selector selector = ZQ_SEL("KOT_update_editors_of_object:");
  // The facility is known only as ZQ_Root, so it is asked whether it has the method before the
  // call is made. A facility without it is skipped silently, whereas a null facility is reported
  // above.
  if (!facility->KOF_responds_to_selector(selector)) return;
  // The argument array holds the address of the master pointer, not the pointer itself. The
  // signature "v@" stands for no result and one object argument.
  void *args[] = {&master};
  facility->KOF_perform_selector_with_arguments(selector, "v@", args, nullptr);
}

void KOT_Graphic_Edit::KOT_reset_inspector_page() { inspector_page = 0; }
void KOT_Graphic_Edit::HK_set_user_facility(ZQ_Root *) {}

// ---- History ----

uint32_t KOT_Graphic_Edit::KOT_history_step_count() const { return history_types ? history_types->length : 0; }

uint8_t KOT_Graphic_Edit::HK_record_history_type(KOF_Widestring *title, uint32_t type) {
  KOT_Graphic_Master *m = master_of(this);
  // The copy coder of the document's facility, else a binary coder made
  // with the copy options for this step.
  ZQ_Ref<KOT_Dictionary_Coder> own;
  // The facility's coder is borrowed and used as it is; only the fallback coder is held by own.
  // That reference has to last until compression is done, because the encoded string is read from
  // the coder.
  KOT_Dictionary_Coder *coder = copy_coder_of(user_facility_of(this));
  if (!coder) {
    own = ZQ_Ref<KOT_Dictionary_Coder>((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
        0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
    coder = own.get();
  }
  coder->set_KOT_document(nullptr);
  // The owner graphic is given as context while only this graphic's master is encoded as the root.
  // Document and owner are set on each recording, since a shared coder may still carry those of an
  // earlier use.
  coder->set_KOT_owner(m ? m->owner_graphic : nullptr);
  coder->KOT_encode_root_object(master);
  KOF_String *encoding = coder->get_KOT_encoding();
  // The compressed step grows as zlib needs: an archive that compresses
  // badly is stored whole.
  ZQ_Ref<KOF_Bytes> archive((new KOF_Bytes)->KOF_init());
  // A missing or empty encoding takes the same failure path as a compression error, through the
  // status -1. This check comes before the lists are touched, so a failed recording leaves the
  // history and both indexes as they were.
  const int32_t status = encoding && encoding->length > 0
                             ? KOF_compress_string_to_bytes(encoding, archive.get())
                             : -1;
  if (status != 0) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("HK_record_history:type:"), this, KOF_note("The graphic could not be archived for its history."));
    return 0;
  }
  // The count is taken before appending and so equals the position of the new step. With three
  // steps present the new one is at 3, last_history_index becomes 3 and history_index becomes 4,
  // one past it.
  const uint32_t previous = KOT_history_step_count();
  make_history();
  history_types->KOF_unsigned_array_append_element(type);
  if (title) {
    history_titles->KOF_widestring_list_append_element(title);
  } else {
    // An untitled step still gets an entry, because skipping it would shift every later title
    // against its type, time and archive.
    ZQ_Ref<KOF_Widestring> empty((new KOF_Widestring)->KOF_init());
    history_titles->KOF_widestring_list_append_element(empty.get());
  }
  history_times->KOF_double_array_append_element(ZQP_clock_now());
  history_archives->KOF_bytes_list_append_element(archive.get());
  last_history_index = previous;
  history_index = previous + 1;
  return 1;
}

uint8_t KOT_Graphic_Edit::HK_apply_history_step_mode(uint32_t, uint32_t) { return 0; }

uint32_t KOT_Graphic_Edit::KOT_history_command_count(uint32_t command, uint32_t k) {
  const uint32_t n = KOT_history_step_count();
  switch (command) {
    case KOT_HISTORY_TRIM:
    case KOT_HISTORY_TRIM_ALSO: {
      // Keeping zero steps releases the lists outright, which also avoids leaving empty lists
      // behind, and reports all n steps as removed.
      if (k == 0) {
        release_history();
        return n;
      }
      if (k >= n) return 0;
      const uint32_t removed = n - k;
      // The oldest steps go first. The range runs from first to last position, so five steps with
      // k = 3 remove 2, positions 0 to 1. Since k < n here, removed is at least 1 and the
      // subtraction cannot wrap. All four lists must lose the same range.
      const uint64_t range = KOF_make_range(0, removed - 1);
      history_types->KOF_remove_range(range);
      history_titles->KOF_remove_range(range);
      history_times->KOF_remove_range(range);
      history_archives->KOF_remove_range(range);
      // Both indexes move down with the steps that remain. With two of five removed, history_index
      // 5 becomes 3 and last_history_index 4 becomes 2. A last_history_index of 1 pointed at a
      // removed step and becomes KOF_NOT_FOUND, which is tested for first so that the marker is
      // never shifted like a position. A history_index of 2 or less becomes k, the end of the
      // shortened history.
      history_index = history_index > removed ? history_index - removed : k;
      last_history_index = (last_history_index != KOF_NOT_FOUND && last_history_index >= removed)
                               ? last_history_index - removed
                               : KOF_NOT_FOUND;
      return removed;
    }
    case KOT_HISTORY_COUNT_TRIMMED:
    case KOT_HISTORY_COUNT_TRIMMED_ALSO:
      // Tells how many steps a trim to k would remove without removing them: five steps with k = 3
      // give 2. The comparison comes first because the subtraction would wrap when k exceeds n.
      return n < k ? 0 : n - k;
    case KOT_HISTORY_IS_ACTIVE: {
      KOT_Graphic_Master *m = master_of(this);
      return m && m->is_active == 1 ? 1 : 0;
    }
    case KOT_HISTORY_BYTE_COUNT: {
      // Estimates memory as a fixed overhead per step, the compressed archive lengths and four
      // bytes for each title character. Archives of 100 and 50 bytes with titles of 6 and 0
      // characters add 174 to the overhead of two steps. The sum is 64 bits wide and is capped at
      // the largest 32-bit value, so a huge history does not wrap to a small one.
      uint64_t bytes = uint64_t(n) * KOT_HISTORY_STEP_OVERHEAD;
      for (uint32_t i = 0; history_archives && i < history_archives->length; ++i)
        if (KOF_Bytes *archive = history_archives->elements[i]) bytes += archive->length;
      if (history_titles)
        for (uint32_t i = 0; i < history_titles->length; ++i)
          if (KOF_Widestring *title = history_titles->elements[i]) bytes += uint64_t(title->length) * 4;
      return bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(bytes);
    }
    default:
      return 0;
  }
}

KOF_String *KOT_Graphic_Edit::KOT_new_history_archive_at(uint32_t step) {
  // A position past the end, or a step with no bytes, gives null without a report; only data that
  // fails to inflate is reported below.
  if (!history_archives || step >= history_archives->length) return nullptr;
  KOF_Bytes *archive = history_archives->elements[step];
  if (!archive || archive->length == 0) return nullptr;
  ZQ_Ref<KOF_String> source((new KOF_String)->KOF_init_link_to_c_string(
      KOF_C_String{reinterpret_cast<const char *>(archive->elements), archive->length}));
  ZQ_Ref<KOF_String> target((new KOF_String)->KOF_init());
  // The smaller of the two limits bounds the output, so a small compressed step cannot expand
  // without end. Status -5 is the case where that limit was passed, and it gets its own message.
  const uint64_t limit = std::min(KOT_get_maximum_inflated_size(), KOT_get_archive_memory_budget());
  const int32_t status = KOF_decompress_string_to_string_capped(source.get(), 0, target.get(), limit);
  if (status != 0) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("KOT_new_history_archive_at:"), this,
        KOF_note(status == -5 ? "History step inflates past the archive limit, not read."
                              : "History step does not inflate, not read."));
    return nullptr;
  }
  // Hands the string over to the caller, who then has to release it. On the failure path the local
  // reference frees it instead.
  return target.take();
}

// ---- Archive ----

KOF_String_List *KOT_Graphic_Edit::get_KOF_key_table() {
  set_up();
  return key_table;
}

void KOT_Graphic_Edit::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOT_Edit_Object::KOF_encode_with_coder(coder);
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_unsigned_for_key_default(editor_variant, key(k_editor_variant), 0);
  coder->KOF_encode_bool_for_key_default(is_inspectable, key(k_is_inspectable), 1);
  coder->KOF_encode_bool_for_key_default(is_locked, key(k_is_locked), 0);
  coder->KOF_encode_unsigned_int_for_key_default(drag_type, key(k_drag_type), 1);
  coder->KOF_encode_bool_for_key_default(is_geometry_editable, key(k_is_geometry_editable), 1);
  coder->KOF_encode_unsigned_for_key_default(sizing_option, key(k_sizing_option), 0);
  coder->KOF_encode_unsigned_for_key_default(scale_mode, key(k_scale_mode), 0);
  coder->KOF_encode_bool_for_key_default(navigator_toggle_state, key(k_navigator_toggle_state), 0);
  KOT_Dictionary_Coder *dictionary = kot_dictionary_coder(coder);
  // History is written only by a dictionary coder that asks for it. Other archives, including
  // copies made by a coder with this setting off, end here with the plain settings.
  if (!dictionary || dictionary->does_encode_history != 1) return;
  coder->KOF_encode_unsigned_for_key_default(history_index, key(k_history_index), 0);
  if (history_types) coder->KOF_encode_object_for_key(history_types, key(k_history_types));
  if (history_titles) coder->KOF_encode_object_for_key(history_titles, key(k_history_titles));
  if (history_times) coder->KOF_encode_object_for_key(history_times, key(k_history_times));
  if (history_archives) coder->KOF_encode_object_for_key(history_archives, key(k_history_archives));
}

void KOT_Graphic_Edit::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOT_Edit_Object::KOF_decode_values_from_coder(coder);
  coder->KOF_prepare_nested_coder_for(this);
  KOT_Dictionary_Coder *dictionary = kot_dictionary_coder(coder);
  uint32_t status = 0;
  const uint32_t variant = coder->KOF_decode_unsigned_for_key_status(0, key(k_editor_variant), &status);
  // The variant is read in any case but stored only if the coder also decodes the class; otherwise
  // the part keeps the variant it already has.
  if (dictionary && dictionary->does_decode_class == 1) editor_variant = variant;
  is_inspectable = coder->KOF_decode_bool_for_key_status(1, key(k_is_inspectable), &status);
  is_locked = coder->KOF_decode_bool_for_key_status(0, key(k_is_locked), &status);
  drag_type = coder->KOF_decode_unsigned_int_for_key_status(1, key(k_drag_type), &status);
  is_geometry_editable = coder->KOF_decode_bool_for_key_status(1, key(k_is_geometry_editable), &status);
  sizing_option = coder->KOF_decode_unsigned_for_key_status(0, key(k_sizing_option), &status);
  scale_mode = coder->KOF_decode_unsigned_for_key_status(0, key(k_scale_mode), &status);
  navigator_toggle_state =
      coder->KOF_decode_bool_for_key_status(0, key(k_navigator_toggle_state), &status);
  size_state = KOT_SIZE_STATE_FIXED;
  if (dictionary && dictionary->does_encode_history == 1) {
    const uint32_t index = coder->KOF_decode_unsigned_for_key_status(0, key(k_history_index), &status);
    history_types = static_cast<KOF_Unsigned_Array *>(
        kot_decode_typed_object(coder, history_types, KOF_Unsigned_Array::KOF_class_record(), key(k_history_types)));
    // The types list decides whether there is a history at all. When it is missing or empty the
    // other three are not read, and any history this part held before is released.
    if (history_types && history_types->length > 0) {
      history_titles = static_cast<KOF_Widestring_List *>(kot_decode_typed_object(
          coder, history_titles, KOF_Widestring_List::KOF_class_record(), key(k_history_titles)));
      history_times = static_cast<KOF_Double_Array *>(kot_decode_typed_object(
          coder, history_times, KOF_Double_Array::KOF_class_record(), key(k_history_times)));
      history_archives = static_cast<KOF_Bytes_List *>(kot_decode_typed_object(
          coder, history_archives, KOF_Bytes_List::KOF_class_record(), key(k_history_archives)));
      // The four lists always hold the same number of steps: an archive
      // whose lists disagree keeps the steps all four hold.
      uint32_t steps = history_types->length;
      steps = std::min(steps, history_titles ? history_titles->length : 0u);
      steps = std::min(steps, history_times ? history_times->length : 0u);
      steps = std::min(steps, history_archives ? history_archives->length : 0u);
      if (steps == 0) {
        release_history();
      } else {
        history_types->KOF_truncate_to_length(steps);
        history_titles->KOF_truncate_to_length(steps);
        history_times->KOF_truncate_to_length(steps);
        history_archives->KOF_truncate_to_length(steps);
        history_index = index;
        // An index of 2 among four steps is also taken as the last step, while an index of 4 is
        // one past the end and gives KOF_NOT_FOUND.
        last_history_index = index < steps ? index : KOF_NOT_FOUND;
      }
    } else {
      release_history();
    }
  }
  // The mask is not read from the archive but derived from scale_mode, so this has to follow the
  // decoding of that value. A scale_mode of 0 leaves the present mask unchanged.
  if (scale_mode != 0) handle_mask = KOT_SCALED_HANDLE_MASK;
}
