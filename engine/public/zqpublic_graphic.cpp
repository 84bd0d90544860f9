/*
 * Connects engine graphics with the programs that script them and with pointer events. A script
 * reaches a public object through its context: creation makes the engine graphic, places it in the
 * owner and stores the new object in the graphic's script part. During event handling the layer
 * object hit-tests, records index and position, then sends named hooks or the raw event to the
 * public object of the graphic hit. That object copies the layer's hit values before it acts, so
 * the layer must store them first. Engine parts are looked up at each call, and most operations do
 * nothing when one is absent.
 */
#include "engine/public/zqpublic_graphic.h"
#include "engine/parts/hk_content_index_interface.h"
#include "engine/parts/hk_event_qualifier_interface.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"

#include "arrays/families/kog_point_array.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_trap_qualifier.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_qualifier_codes.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/public/hk_script_parts.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_script_protection.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/view/kot_widget_host_view.h"

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Marks "no graphic" wherever an index is kept or returned. It is the largest 32-bit value, so
// adding 1 for display wraps to 0.
constexpr uint32_t k_public_none = 0xFFFFFFFFu;
// Radians in one degree: 90 degrees times this is about 1.5708.
constexpr double k_public_degree = 0.0174532925199433;

// Used twice: by the class definition below and by the class setup, which registers the same names
// for scripts. An entry added here therefore also becomes an operation programs may send.
const ZQ_Method_Entry k_public_protocol_methods[] = {
    ZQ_METHOD("retrieveHitParameters", &ZQPUBLIC_Graphic_Event_Qualifier_Protocol::retrieveHitParameters),
    ZQ_METHOD("performHit", &ZQPUBLIC_Graphic_Event_Qualifier_Protocol::performHit),
    ZQ_METHOD("performUnhit", &ZQPUBLIC_Graphic_Event_Qualifier_Protocol::performUnhit),
    ZQ_METHOD("performHover", &ZQPUBLIC_Graphic_Event_Qualifier_Protocol::performHover),
    ZQ_METHOD("performUnhover", &ZQPUBLIC_Graphic_Event_Qualifier_Protocol::performUnhover),
    ZQ_METHOD("performDragged", &ZQPUBLIC_Graphic_Event_Qualifier_Protocol::performDragged),
};

// The names programs send (camel case, outside the naming rule).
const ZQ_Method_Entry k_public_graphic_methods[] = {
    ZQ_METHOD("doesProcessHit", &ZQPUBLIC_Graphic::getDoesProcessHit),
    ZQ_METHOD("setDoesProcessHit:", &ZQPUBLIC_Graphic::setDoesProcessHit),
    ZQ_METHOD("isHidden", &ZQPUBLIC_Graphic::isHidden),
    ZQ_METHOD("setIsHidden:", &ZQPUBLIC_Graphic::setIsHidden),
    ZQ_METHOD("setSourceCode:", &ZQPUBLIC_Graphic::setSourceCode),
    ZQ_METHOD("setCurveRed:green:blue:alpha:", &ZQPUBLIC_Graphic::setCurveRedGreenBlueAlpha),
    ZQ_METHOD("setInteriorRed:green:blue:alpha:", &ZQPUBLIC_Graphic::setInteriorRedGreenBlueAlpha),
    ZQ_METHOD("moveBottomEdgeToValue:", &ZQPUBLIC_Graphic::moveBottomEdgeToValue),
    ZQ_METHOD("moveCenterToXValue:yValue:", &ZQPUBLIC_Graphic::moveCenterToXValueYValue),
    ZQ_METHOD("sizeToCenteredWidth:height:", &ZQPUBLIC_Graphic::sizeToCenteredWidthHeight),
    ZQ_METHOD("rotateAboutCenterByAngle:", &ZQPUBLIC_Graphic::rotateAboutCenterByAngle),
    ZQ_METHOD("rotationAngle", &ZQPUBLIC_Graphic::rotationAngle),
    ZQ_METHOD("animationCount", &ZQPUBLIC_Graphic::animationCount),
    ZQ_METHOD("controller", &ZQPUBLIC_Graphic::controller),
    ZQ_METHOD("recur", &ZQPUBLIC_Graphic::recur),
    ZQ_METHOD("stopRecur", &ZQPUBLIC_Graphic::stopRecur),
    ZQ_METHOD("remove", &ZQPUBLIC_Graphic::remove),
    ZQ_METHOD("setInterfaceThemeBehaviorType:", &ZQPUBLIC_Graphic::setInterfaceThemeBehaviorType),
    ZQ_METHOD("emptyData", &ZQPUBLIC_Graphic::emptyData),
    ZQ_METHOD("retrieveHitParameters", &ZQPUBLIC_Graphic::retrieveHitParameters),
    ZQ_METHOD("resetHitParameters", &ZQPUBLIC_Graphic::resetHitParameters),
    ZQ_METHOD("encodeHitMessage", &ZQPUBLIC_Graphic::encodeHitMessage),
    ZQ_METHOD("performHit", &ZQPUBLIC_Graphic::performHit),
    ZQ_METHOD("performUnhit", &ZQPUBLIC_Graphic::performUnhit),
    ZQ_METHOD("performHover", &ZQPUBLIC_Graphic::performHover),
    ZQ_METHOD("performUnhover", &ZQPUBLIC_Graphic::performUnhover),
    ZQ_METHOD("performDragged", &ZQPUBLIC_Graphic::performDragged),
};

// The hit values are registered as getters without matching setters, so through these entries
// programs can read them but not store them; the layer fills them while it handles events.
const ZQ_Method_Entry k_public_layer_methods[] = {
    ZQ_METHOD("hitIndex", &ZQPUBLIC_Layer::getHitIndex),
    ZQ_METHOD("hitXValue", &ZQPUBLIC_Layer::getHitXValue),
    ZQ_METHOD("hitYValue", &ZQPUBLIC_Layer::getHitYValue),
    ZQ_METHOD("doesProcessHit", &ZQPUBLIC_Layer::getDoesProcessHit),
    ZQ_METHOD("setDoesProcessHit:", &ZQPUBLIC_Layer::setDoesProcessHit),
    ZQ_METHOD("enableEventQualifier", &ZQPUBLIC_Layer::enableEventQualifier),
    ZQ_METHOD("disableEventQualifier", &ZQPUBLIC_Layer::disableEventQualifier),
};

// The owner's widget decides when there is an owner, even if that widget is null; the graphic's
// own widget is used just for a graphic without an owner. A widget that is not a view master gives
// null.
KOT_Page_Layer *public_page_of(KOT_Graphic_Master *graphic) {
  KOT_Graphic_Master *owner = graphic ? graphic->get_KOT_owner_graphic() : nullptr;
  ZQ_Root *widget = owner ? owner->get_KOT_widget() : (graphic ? graphic->get_KOT_widget() : nullptr);
  auto *view = dynamic_cast<KOT_View_Master *>(widget);
  return view ? view->get_KOT_page_layer() : nullptr;
}

// Null for a null graphic and for an edit part of another kind, so callers need a single test.
HK_Graphic_Edit *public_edit_of(KOT_Graphic_Master *graphic) {
  return graphic ? dynamic_cast<HK_Graphic_Edit *>(graphic->get_KOT_edit_part()) : nullptr;
}

// Looks for the list on the owner itself first and on its source part second. Without an owner
// there is no list, and callers must take null as "not in a list".
HK_Graphic_List *public_list_of_owner(KOT_Graphic_Master *graphic) {
  KOT_Graphic_Master *owner = graphic ? graphic->get_KOT_owner_graphic() : nullptr;
  if (!owner) return nullptr;
  if (HK_Graphic_List *list = HK_graphic_list_of(owner)) return list;
  return HK_graphic_list_of(owner->get_KOT_source_part());
}

// The draw part's graphic list of a layer (what the public layer walks).
HK_Graphic_List *public_layer_list(KOT_Graphic_Master *layer) {
  if (!layer) return nullptr;
  // The draw part is asked before the source part, whereas public_list_of_owner starts with the
  // owner itself; the two helpers can be exchanged only if both routes lead to the same list.
  if (HK_Graphic_List *list = HK_graphic_list_of(layer->draw_part)) return list;
  return HK_graphic_list_of(layer->get_KOT_source_part());
}

// A null object or one of another class gives null, so the result can be tested without checking
// the argument first. The same holds for public_protocol.
HK_Owned_Qualifier *public_behaviour(ZQ_Root *object) { return dynamic_cast<HK_Owned_Qualifier *>(object); }
HK_Event_Qualifier_Protocol *public_protocol(ZQ_Root *object) {
  return dynamic_cast<HK_Event_Qualifier_Protocol *>(object);
}

// Mode 1 means the object gets the raw event through its event handler; mode 0 means a press
// reaches it as the performHit hook. Graphics start at 0 and layers at 1; an object of neither
// class counts as 0.
uint32_t public_forward_mode(ZQ_Root *object) {
  if (auto *g = dynamic_cast<ZQPUBLIC_Graphic *>(object)) return g->get_HK_forward_mode();
  if (auto *l = dynamic_cast<ZQPUBLIC_Layer *>(object)) return l->get_HK_forward_mode();
  return 0;
}

// An object that is neither a public graphic nor a public layer has no switch to turn hits off, so
// it counts as accepting them.
uint8_t public_processes_hits(ZQ_Root *object) {
  if (auto *g = dynamic_cast<ZQPUBLIC_Graphic *>(object)) return g->doesProcessHit;
  if (auto *l = dynamic_cast<ZQPUBLIC_Layer *>(object)) return l->doesProcessHit;
  return 1;
}

// Sends a hook without arguments by name when the object answers it.
void public_hook(ZQ_Root *object, const char *name) {
  if (!object) return;
  ZQ_Selector selector = KOF_selector_from_name(name);
  // The check makes hooks optional: an object whose class lacks the name is passed over.
  if (object->KOF_responds_to_selector(selector))
    object->KOF_perform_selector_with_arguments(selector, "v", nullptr, nullptr);
}

// The slot is taken by reference because a missing colour is created here and must stay in the
// attributes. An existing colour object is changed in place, so whoever shares it sees the new
// values too.
void public_set_color(KOT_Color_Value *&slot, double red, double green, double blue, double alpha) {
  if (!slot) slot = (new KOT_Color_Value)->KOF_init();
  KOT_set_rgb_color_record(&slot->color, float(red), float(green), float(blue), float(alpha));
}

std::string public_unsigned_text(uint32_t value) {
  char buffer[16] = {0};
  QC_pretty_format_unsigned(buffer, value);
  return buffer;
}

std::string public_double_text(double value) {
  char buffer[32] = {0};
  QC_pretty_format_double(buffer, value);
  return buffer;
}

// Marks the copies after `from` that are of the class and are recursion
// copies as transient and done for this pass, up to the first that is not.
void public_stop_copies(HK_Graphic_List *list, uint32_t from, const ZQ_Class *cls) {
  // With copies of counts 1 and 2 at positions 3 and 4 and an ordinary graphic of count 0 at 5, a
  // start at 3 marks 3 and 4 and ends at 5. A null list or a start past the end marks nothing.
  for (uint32_t j = from; list && j < list->get_HK_graphic_count(); ++j) {
    KOT_Graphic_Master *g = list->HK_graphic_at_index(j);
    KOT_Graphic_Script *script = g ? g->get_KOT_script_part() : nullptr;
    if (!g || g->get_KOF_class() != cls || !script || script->get_KOT_recursion_count() == 0) break;
    script->set_KOT_last_run_state(KOT_RUN_STATE_STEPPED);
    g->set_KOT_is_transient(1);
  }
}

// The page layer redisplays the graphic (an engine page layer answers it).
void public_send_display(KOT_Page_Layer *page, KOT_Graphic_Master *graphic) {
  // The operation is looked up by name because the toolkit's page type need not have it; a page
  // that does not answer is left alone. The page itself must not be null, which HK_redisplay
  // checks before calling.
  ZQ_Selector selector = KOF_selector_from_name("HK_display_graphic:");
  if (!page->KOF_responds_to_selector(selector)) return;
  // The array holds the addresses of the arguments, not the arguments, hence the address of the
  // local pointer.
  void *args[] = {&graphic};
  page->KOF_perform_selector_with_arguments(selector, "v@", args, nullptr);
}

}  // namespace

// Null when the graphic, its script part or the stored object is absent, so the event code can
// pass a null hit graphic straight in.
ZQ_Root *HK_public_object_of(KOT_Graphic_Master *graphic) {
  KOT_Graphic_Script *script = graphic ? graphic->get_KOT_script_part() : nullptr;
  return script ? script->get_KOT_public_object() : nullptr;
}

// Also null when the stored object is a layer's, since ZQPUBLIC_Layer is not derived from
// ZQPUBLIC_Graphic.
ZQPUBLIC_Graphic *HK_public_graphic_of(KOT_Graphic_Master *graphic) {
  return dynamic_cast<ZQPUBLIC_Graphic *>(HK_public_object_of(graphic));
}

// Takes the names from the method entries themselves, so the operations open to scripts cannot
// drift from the class's method table.
void HK_register_public_operations(ZQ_Class *cls, const ZQ_Method_Entry *entries, size_t count) {
  std::vector<const char *> names;
  names.reserve(count);
  for (size_t i = 0; i < count; ++i) names.push_back(entries[i].name);
  KOM_register_script_operations(cls, names.data(), uint32_t(names.size()), 0);
}

// Programs from books run protected: the operations programs send to
// public objects are the ones they may send.
extern "C" void ZQPUBLIC_graphic_class_setup(int32_t phase) {
  // Registration runs in phase 1 alone; calls for other phases leave the script lists as they are.
  if (phase != 1) return;
  HK_register_public_operations(ZQPUBLIC_Graphic::KOF_class_record(), k_public_graphic_methods,
                                std::size(k_public_graphic_methods));
  // The counters every public graphic inherits: a recurring program reads
  // its recursion count to know when to stop. (A program's `execute` of
  // its own graphic would run itself again inside its run: not listed.)
  static const char *const inherited_counters[] = {"recursionCount", "executionCount"};
  // These two are not in the graphic's own method table, so registering that table does not cover
  // them.
  KOM_register_script_operations(ZQPUBLIC_Graphic::KOF_class_record(), inherited_counters,
                                 uint32_t(std::size(inherited_counters)), 0);
  // The layer derives from ZQPUBLIC_State beside the graphic, not below it, so it needs a
  // registration under its own class record.
  HK_register_public_operations(ZQPUBLIC_Layer::KOF_class_record(), k_public_layer_methods,
                                std::size(k_public_layer_methods));
  HK_register_public_operations(ZQPUBLIC_Graphic_Event_Qualifier_Protocol::KOF_class_record(),
                                k_public_protocol_methods, std::size(k_public_protocol_methods));
}

// ===========================================================================
// The hook protocol

ZQ_DEFINE_CLASS(ZQPUBLIC_Graphic_Event_Qualifier_Protocol, ZQ_Root, k_public_protocol_methods, {})

ZQPUBLIC_Graphic_Event_Qualifier_Protocol::~ZQPUBLIC_Graphic_Event_Qualifier_Protocol() {
  ZQ_RELEASE(control_behavior);
}
ZQ_Root *ZQPUBLIC_Graphic_Event_Qualifier_Protocol::get_HK_control_behavior() { return control_behavior; }
// Retains the new behaviour before releasing the old one, because the old one may hold the last
// other reference to it. Setting the present behaviour again changes no counts.
void ZQPUBLIC_Graphic_Event_Qualifier_Protocol::set_HK_control_behavior(ZQ_Root *behaviour) {
  if (behaviour == control_behavior) return;
  if (behaviour) behaviour->KOF_retain();
  ZQ_RELEASE(control_behavior);
  control_behavior = behaviour;
}
// The six hooks are empty here, so an object of this class can be sent any of them without effect.
void ZQPUBLIC_Graphic_Event_Qualifier_Protocol::retrieveHitParameters() {}
void ZQPUBLIC_Graphic_Event_Qualifier_Protocol::performHit() {}
void ZQPUBLIC_Graphic_Event_Qualifier_Protocol::performUnhit() {}
void ZQPUBLIC_Graphic_Event_Qualifier_Protocol::performHover() {}
void ZQPUBLIC_Graphic_Event_Qualifier_Protocol::performUnhover() {}
void ZQPUBLIC_Graphic_Event_Qualifier_Protocol::performDragged() {}

// ===========================================================================
// ZQPUBLIC_Graphic

ZQ_DEFINE_CLASS(ZQPUBLIC_Graphic, ZQPUBLIC_State, k_public_graphic_methods, {})

ZQPUBLIC_Graphic *ZQPUBLIC_Graphic::KOF_init() { return init_HK_with_master(nullptr); }

// Passes on the refusal of the base initializer as null. Strings already present are reused, so a
// second initialization does not leak them; the title is rewritten, while an existing hit message
// keeps its text.
ZQPUBLIC_Graphic *ZQPUBLIC_Graphic::init_HK_with_master(ZQ_Root *master) {
  if (!ZQPUBLIC_State::init_HK_with_master(master)) return nullptr;
  forward_mode = 0;
  hitIndex = k_public_none;
  hitXValue = hitYValue = 0;
  if (!hitTitle) hitTitle = (new KOF_String)->KOF_init();
  if (!hitMessage) hitMessage = (new KOF_String)->KOF_init();
  // A virtual call, so a subclass's title is used. It is read with strlen, so an override must
  // return a terminated string and not null.
  const char *title = HK_public_title();
  hitTitle->KOF_truncate_to_length(0);
  hitTitle->KOF_append_characters_length(title, uint32_t(std::strlen(title)));
  // Selects what hovering does without a behaviour: 1 shows the information panel, 2 takes a panel
  // away, and other values do neither.
  selectorType = 1;
  doesProcessHit = 1;
  didDrag = 0;
  return this;
}

const char *ZQPUBLIC_Graphic::HK_public_title() { return ""; }

ZQPUBLIC_Graphic::~ZQPUBLIC_Graphic() {
  ZQ_RELEASE(hitTitle);
  ZQ_RELEASE(hitMessage);
  ZQ_RELEASE(control_behavior);
}

KOT_Graphic_Master *ZQPUBLIC_Graphic::get_KOT_graphic_master() { return graphic_master; }

void ZQPUBLIC_Graphic::set_HK_control_behavior(ZQ_Root *behaviour) {
  if (behaviour == control_behavior) return;
  if (behaviour) behaviour->KOF_retain();
  ZQ_RELEASE(control_behavior);
  control_behavior = behaviour;
}

// Makes a default behaviour when none is set, so one set earlier wins. A source with an arranger
// is tested first; otherwise a non-zero drag type gets the graphic trap. With neither, the field
// stays null and the hooks work on their own.
void ZQPUBLIC_Graphic::HK_ensure_event_qualifier() {
  if (control_behavior || !graphic_master) return;
  KOT_Graphic_Source *source = graphic_master->get_KOT_source_part();
  HK_Graphic_Edit *edit = public_edit_of(graphic_master);
  HK_Owned_Qualifier *made = nullptr;
  if (source && source->get_KOT_arranger())
    made = (new HK_Trap_Qualifier)->HK_init_with_public_graphic(this);
  else if (edit && edit->get_KOT_drag_type() != 0)
    made = (new HK_Graphic_Trap_Qualifier)->HK_init_with_public_graphic(this);
  // Stored directly because the creation reference becomes this object's reference; going through
  // the setter would retain it once more.
  control_behavior = made;
}

// The base class has no engine graphic to make, so HK_new_public_graphic_for_context gives null
// for a class that does not replace this.
ZQ_Root *ZQPUBLIC_Graphic::HK_new_engine_graphic_in(ZQ_Root *) { return nullptr; }

// Creates an engine graphic and its public object beside the one whose program is running. The
// context's caller must have an owner, and the class must be ZQPUBLIC_Graphic or derived from it.
// With insert the new graphic takes the caller's list position; without it, the owner's content
// index registers it. A failure returns null and releases whatever was made.
ZQ_Root *HK_new_public_graphic_for_context(ZQ_Class *cls, ZQ_Root *context, uint8_t insert) {
  auto *state = dynamic_cast<KOM_Context_State *>(context);
  auto *g = dynamic_cast<KOT_Graphic_Master *>(state ? state->get_KOM_caller_object() : nullptr);
  KOT_Graphic_Master *p = g ? g->get_KOT_owner_graphic() : nullptr;
  if (!p || !cls || !cls->KOF_is_subclass_of_class(ZQPUBLIC_Graphic::KOF_class_record())) return nullptr;
  ZQ_Root *made = nullptr;
  void *args[] = {&p};
  // Sent to the class by name, so the subclass passed in decides which engine graphic is made.
  ZQ_Selector selector = KOF_selector_from_name("HK_new_engine_graphic_in:");
  if (!cls->KOF_perform_selector_with_arguments(selector, "@@", args, &made) || !made) return nullptr;
  auto *n = dynamic_cast<KOT_Graphic_Master *>(made);
  if (!n) {
    made->KOF_release();
    return nullptr;
  }
  // A graphic made by a program starts neither selected nor in editing, but can be inspected.
  if (HK_Graphic_Edit *edit = public_edit_of(n)) {
    edit->set_KOT_is_being_edited(0);
    edit->set_KOT_is_selected(0);
    edit->set_KOT_is_inspectable(1);
  }
  if (insert) {
    HK_Graphic_List *list = public_list_of_owner(g);
    // The position is looked up before anything is inserted, so a caller that is not in the list
    // leaves the list unchanged. A caller at 4 puts the new graphic at 4.
    const uint32_t at = list ? list->HK_index_of_graphic(g) : k_public_none;
    if (!list || at == k_public_none) {
      n->KOF_release();
      return nullptr;
    }
    list->HK_insert_graphic_at_index(n, at);  // the list holds the creation reference
  } else {
    // This route needs an owner whose edit part is a layer's with a content index; for other
    // owners the new graphic is given up.
    auto *edit = dynamic_cast<HK_Layer_Edit *>(p->get_KOT_edit_part());
    auto *index = dynamic_cast<HK_Content_Index_Interface *>(edit ? edit->get_HK_content_index() : nullptr);
    if (!index) {
      n->KOF_release();
      return nullptr;
    }
    index->HK_register_graphic(n);
  }
  // Allocated through the class record so that a subclass gets its own object; the subclass test
  // at the top is what makes the static cast valid.
  auto *object = static_cast<ZQPUBLIC_Graphic *>(cls->KOF_alloc());
  object->init_HK_with_master(n);
  // The script part gets the object first, then the behaviour is made; that last step needs the
  // master which the initializer stored.
  if (KOT_Graphic_Script *script = n->get_KOT_script_part()) script->set_KOT_public_object(object);
  object->HK_ensure_event_qualifier();
  return object;
}

// Gives the context's public object, replaced when it is of a wider class than the one asked for.
// If the graphic holds a plain ZQPUBLIC_Graphic and a subclass is asked for, the plain object
// makes way; an object already of the class, or of an unrelated one, is returned unchanged.
ZQ_Root *HK_public_object_of_own_class_for_context(ZQ_Class *cls, ZQ_Root *context) {
  ZQ_Root *object = ZQPUBLIC_State::KOT_public_object_of_class_for_context(cls, context);
  auto *plain = dynamic_cast<ZQPUBLIC_State *>(object);
  if (!plain || !cls || plain->KOF_is_kind_of_class(cls)) return object;
  if (!cls->KOF_is_subclass_of_class(plain->get_KOF_class())) return object;
  auto *master = dynamic_cast<KOT_Graphic_Master *>(plain->get_KOT_graphic_master());
  KOT_Graphic_Script *script = master ? master->get_KOT_script_part() : nullptr;
  // The replacement goes ahead only while the script part really holds this object, because the
  // reference given up below is the slot's.
  if (!script || script->public_object != plain) return object;
  // The slot is emptied first so that the second request does not find the old object again.
  // Cutting its master makes the old object inert, and the autorelease keeps it alive for callers
  // that still use it in this scope.
  script->public_object = nullptr;
  plain->set_KOT_graphic_master(nullptr);
  plain->KOF_autorelease();
  return ZQPUBLIC_State::KOT_public_object_of_class_for_context(cls, context);
}

// The last argument picks the placement: 1 puts the new graphic at the caller's list position, 0
// in HK_register_public_graphic_for_context leaves it to the owner's content index.
ZQ_Root *ZQPUBLIC_Graphic::HK_insert_public_graphic_for_context(ZQ_Root *context) {
  return HK_new_public_graphic_for_context(ZQPUBLIC_Graphic::KOF_class_record(), context, 1);
}
ZQ_Root *ZQPUBLIC_Graphic::HK_register_public_graphic_for_context(ZQ_Root *context) {
  return HK_new_public_graphic_for_context(ZQPUBLIC_Graphic::KOF_class_record(), context, 0);
}

// The class record is named here, not taken from the receiver, so this and the two creators below
// deal in ZQPUBLIC_Graphic; a subclass needs its own versions to be made as itself.
ZQ_Root *ZQPUBLIC_Graphic::ZQPUBLIC_stored(ZQ_Root *context) {
  return KOT_public_object_of_class_for_context(KOF_class_record(), context);
}
ZQ_Root *ZQPUBLIC_Graphic::ZQPUBLIC_insert(ZQ_Root *context) {
  return HK_new_public_graphic_for_context(KOF_class_record(), context, 1);
}
ZQ_Root *ZQPUBLIC_Graphic::ZQPUBLIC_append(ZQ_Root *context) {
  return HK_new_public_graphic_for_context(KOF_class_record(), context, 0);
}

// The inverse of the draw part's flag. An object without a graphic or draw part counts as hidden,
// which is also the answer after remove().
uint8_t ZQPUBLIC_Graphic::isHidden() {
  if (!graphic_master || !graphic_master->draw_part) return 1;
  return graphic_master->draw_part->get_KOT_does_draw() ? 0 : 1;
}

// Any non-zero value hides. Without a draw part the request is dropped.
void ZQPUBLIC_Graphic::setIsHidden(uint8_t value) {
  if (graphic_master && graphic_master->draw_part) graphic_master->draw_part->set_KOT_does_draw(value ? 0 : 1);
}

// Replaces the graphic's program and turns its animation on. Null and an empty text both leave an
// empty program. The text must not be the program's own buffer, since that is emptied before the
// text is read.
void ZQPUBLIC_Graphic::setSourceCode(const char *text) {
  KOT_Graphic_Script *script = graphic_master ? graphic_master->get_KOT_script_part() : nullptr;
  if (!script) return;
  script->set_KOT_is_animating(1);
  // The script context is reset while the old text is still in place, before the program changes
  // under it.
  script->KOT_reset_script_context();
  KOF_String *program = script->get_KOT_program_text();
  program->KOF_truncate_to_length(0);
  if (text) program->KOF_append_characters_length(text, uint32_t(std::strlen(text)));
}

// The curve colour is the stroke colour in the draw attributes. Nothing happens for a graphic
// whose draw part is of another kind or has no attributes.
void ZQPUBLIC_Graphic::setCurveRedGreenBlueAlpha(double red, double green, double blue, double alpha) {
  auto *draw = graphic_master ? dynamic_cast<HK_Graphic_Draw *>(graphic_master->draw_part) : nullptr;
  if (draw && draw->attributes) public_set_color(draw->attributes->stroke_color, red, green, blue, alpha);
}

void ZQPUBLIC_Graphic::setInteriorRedGreenBlueAlpha(double red, double green, double blue, double alpha) {
  auto *draw = graphic_master ? dynamic_cast<HK_Graphic_Draw *>(graphic_master->draw_part) : nullptr;
  if (draw && draw->attributes) public_set_color(draw->attributes->fill_color, red, green, blue, alpha);
}

namespace {
// Hands the rectangle to the source part and lets the draw part pull.
void public_apply_frame(KOT_Graphic_Master *graphic, KOT_Rectangle r) {
  if (KOT_Graphic_Source *source = graphic->get_KOT_source_part()) source->HK_set_frame(r);
  // Must follow the source's change: pulling first would copy the old frame into the draw part.
  if (graphic->draw_part) graphic->draw_part->HK_pull_source_data();
}
}  // namespace

// Works on a copy of the bounds, so they change only through the source part. The height is kept:
// a graphic from 10 to 30 moved to 5 ends up from 5 to 25.
void ZQPUBLIC_Graphic::moveBottomEdgeToValue(double y) {
  if (!graphic_master || !graphic_master->bounds_part) return;
  KOT_Rectangle r = graphic_master->bounds_part->bounds.reference;
  const double height = r.maximum.y - r.minimum.y;
  r.minimum.y = y;
  r.maximum.y = y + height;
  public_apply_frame(graphic_master, r);
}

// Shifts both edges by the distance between the centers, so the size is kept. For x from 0 to 10
// and a new center of 20, dx is 15 and the edges become 15 and 25.
void ZQPUBLIC_Graphic::moveCenterToXValueYValue(double x, double y) {
  if (!graphic_master || !graphic_master->bounds_part) return;
  KOT_Rectangle r = graphic_master->bounds_part->bounds.reference;
  const double dx = x - (r.minimum.x + r.maximum.x) / 2, dy = y - (r.minimum.y + r.maximum.y) / 2;
  r.minimum.x += dx;
  r.maximum.x += dx;
  r.minimum.y += dy;
  r.maximum.y += dy;
  public_apply_frame(graphic_master, r);
}

// Resizes around the present center: x from 10 to 30 has its center at 20, so a width of 8 gives
// 16 to 24. A width or height of 0 collapses that side onto the center.
void ZQPUBLIC_Graphic::sizeToCenteredWidthHeight(double width, double height) {
  if (!graphic_master || !graphic_master->bounds_part) return;
  const KOT_Rectangle old = graphic_master->bounds_part->bounds.reference;
  // Negative sizes count as 0 (the !(w > 0) form also takes NaN to 0).
  const double w = width > 0 ? width : 0, h = height > 0 ? height : 0;
  KOT_Rectangle r;
  r.minimum.x = (old.minimum.x + old.maximum.x) / 2 - w / 2;
  r.minimum.y = (old.minimum.y + old.maximum.y) / 2 - h / 2;
  r.maximum.x = r.minimum.x + w;
  r.maximum.y = r.minimum.y + h;
  public_apply_frame(graphic_master, r);
}

// Takes degrees, turns the geometry through an adapter and adds the same angle to the total in the
// edit part. The total is a plain sum: four turns of 90 add about 6.2832 and do not bring it back
// to 0.
void ZQPUBLIC_Graphic::rotateAboutCenterByAngle(double degrees) {
  if (!graphic_master || degrees == 0) return;
  const double radians = degrees * k_public_degree;
  ZQ_Ref<HK_Frame_Geometry_Adapter> adapter((new HK_Frame_Geometry_Adapter)->KOF_init());
  adapter->HK_bind_to_graphic(graphic_master);
  adapter->HK_adapter_rotate_about_center(radians);
  // Lets go of the graphic before the adapter itself is released at the end of the scope.
  adapter->HK_bind_to_graphic(nullptr);
  if (HK_Graphic_Edit *edit = public_edit_of(graphic_master))
    edit->set_HK_rotation_angle(edit->get_HK_rotation_angle() + radians);
}

// In radians, unlike the argument of rotateAboutCenterByAngle: after a turn of 90 from 0 this is
// about 1.5708. Without an engine edit part the answer is 0.
double ZQPUBLIC_Graphic::rotationAngle() {
  HK_Graphic_Edit *edit = public_edit_of(graphic_master);
  return edit ? edit->get_HK_rotation_angle() : 0;
}

// The count belongs to the animation layer of the owner's view, so graphics with the same owner
// read the same number. It is 0 when the owner, view or animation layer is absent.
uint32_t ZQPUBLIC_Graphic::animationCount() {
  KOT_Graphic_Master *owner = graphic_master ? graphic_master->get_KOT_owner_graphic() : nullptr;
  auto *view = dynamic_cast<KOT_View_Master *>(owner ? owner->get_KOT_widget() : nullptr);
  KOT_Animation_Layer *animation = view ? view->get_KOT_animation_layer() : nullptr;
  return animation ? animation->execution_count : 0;
}

// The copy gets the same owner but is not put in its list; the caller must place it, as recur()
// does. Its highlight follows the page's theme when there is a page.
KOT_Graphic_Master *ZQPUBLIC_Graphic::HK_copy_engine_graphic() {
  if (!graphic_master) return nullptr;
  KOT_Graphic_Master *copy = HK_copy_graphic_for_owner(graphic_master, graphic_master->get_KOT_owner_graphic());
  KOT_Page_Layer *page = HK_page_layer();
  if (HK_Graphic_Edit *edit = public_edit_of(copy)) {
    if (page) edit->HK_set_highlight(page->get_KOT_interface_theme_type());
  }
  return copy;
}

ZQ_Root *ZQPUBLIC_Graphic::controller() {
  KOT_Page_Layer *page = HK_page_layer();
  return page ? page->get_KOT_controller() : nullptr;
}

// Runs the program again on the next graphic in the owner's list. A following recursion copy is
// reused, otherwise a new copy is made; either way its count is one above this graphic's. That
// graphic's program may call recur() in turn, which builds a chain.
void ZQPUBLIC_Graphic::recur() {
  if (!graphic_master) return;
  HK_Graphic_List *list = public_list_of_owner(graphic_master);
  KOT_Graphic_Script *script = graphic_master->get_KOT_script_part();
  if (!list || !script) return;
  // The clock of the present run is handed on, so the whole chain steps with the same clock.
  KOT_Animation_Clock *clock = script->get_KOT_current_clock();
  const uint32_t r = script->get_KOT_recursion_count();
  // Bounds the chain, since a step can run a program that calls recur() again. The highest count a
  // copy can get is the maximum itself.
  if (r >= HK_MAXIMUM_RECURSION_COUNT) return;
  const uint32_t i = list->HK_index_of_graphic(graphic_master);
  if (i == k_public_none) return;
  const uint32_t n = list->get_HK_graphic_count();
  KOT_Graphic_Master *g = nullptr;
  // This graphic is the last one, so there is no successor to look at and the copy goes to the end
  // of the list.
  if (i + 1 >= n) {
    KOT_Graphic_Master *c = HK_copy_engine_graphic();
    if (!c) return;
    // The count is set before the step because the copy's program may read it to decide whether to
    // go on.
    if (KOT_Graphic_Script *cs = c->get_KOT_script_part()) cs->set_KOT_recursion_count(r + 1);
    list->HK_add_graphic(c);  // the list holds the copy's reference
    if (KOT_Graphic_Script *cs = c->get_KOT_script_part()) cs->KOT_animation_step_with_clock(clock);
    return;
  }
  g = list->HK_graphic_at_index(i + 1);
  KOT_Graphic_Script *gs = g ? g->get_KOT_script_part() : nullptr;
  // A successor is reused only if it has the same class and a non-zero count, which tells a
  // recursion copy from an ordinary graphic. With this graphic at 2 and count 0, a copy at 3 is
  // reused and its count set to 1, whatever it was.
  if (g && g->get_KOF_class() == graphic_master->get_KOF_class() && gs && gs->get_KOT_recursion_count() != 0) {
    // While this graphic's program is not compiled, its text replaces the successor's, after a
    // reset of the successor's script context. Otherwise the successor keeps the text it has.
    if (script->get_KOT_compile_state() == KOT_COMPILE_STATE_NOT_COMPILED) {
      gs->KOT_reset_script_context();
      KOF_String *text = gs->get_KOT_program_text();
      text->KOF_truncate_to_length(0);
      KOF_String *source = script->get_KOT_program_text();
      text->KOF_append_characters_length(source->characters, source->length);
    }
  } else {
    // The next graphic is not a copy of this one, so a new one goes in between and the later
    // graphics move up by one.
    g = HK_copy_engine_graphic();
    if (!g) return;
    list->HK_insert_graphic_at_index(g, i + 1);
    gs = g->get_KOT_script_part();
  }
  if (gs) {
    gs->set_KOT_recursion_count(r + 1);
    gs->KOT_animation_step_with_clock(clock);
  }
  auto *context = dynamic_cast<KOM_Context_State *>(get_KOT_running_context());
  // This graphic is at i and the one just stepped at i + 1, so marking starts at i + 2 and leaves
  // both of them as they are.
  if (context && context->get_KOM_caller_object() == g) public_stop_copies(list, i + 2, g->get_KOF_class());
}

// Ends the chain after this graphic: the recursion copies that directly follow it are marked,
// while the graphic itself is not.
void ZQPUBLIC_Graphic::stopRecur() {
  if (!graphic_master) return;
  HK_Graphic_List *list = public_list_of_owner(graphic_master);
  const uint32_t i = list ? list->HK_index_of_graphic(graphic_master) : k_public_none;
  if (i == k_public_none) return;
  public_stop_copies(list, i + 1, graphic_master->get_KOF_class());
}

void ZQPUBLIC_Graphic::remove() {
  // Kept in a local because the field is cleared before the graphic is unregistered. With the
  // field null, later sends to this object find no graphic.
  KOT_Graphic_Master *graphic = graphic_master;
  if (!graphic) return;
  // The slot forgets this object first, so the graphic's script part does
  // not free it while it is removed; the slot's reference goes to the
  // autorelease scope, so a program may still send to the object.
  KOT_Graphic_Script *script = graphic->get_KOT_script_part();
  const bool held = script && script->public_object == this;
  if (held) script->public_object = nullptr;
  graphic_master = nullptr;
  KOT_Graphic_Master *owner = graphic->get_KOT_owner_graphic();
  auto *edit = dynamic_cast<HK_Layer_Edit *>(owner ? owner->get_KOT_edit_part() : nullptr);
  if (auto *index = dynamic_cast<HK_Content_Index_Interface *>(edit ? edit->get_HK_content_index() : nullptr))
    index->HK_unregister_graphic(graphic);
  // Only the slot's reference may be given up. If the slot did not hold this object, a release
  // here would take a reference that belongs to someone else.
  if (held) KOF_autorelease();
}

void ZQPUBLIC_Graphic::setInterfaceThemeBehaviorType(uint32_t type) {
  // The styles 0, 1, 2 and 101 pass through; another number, such as 7, becomes 1.
  if (type != 0 && type != 2 && type != 101) type = 1;
  if (HK_Graphic_Edit *edit = public_edit_of(graphic_master)) edit->set_HK_highlight_style(type);
}

// Empty here, but listed in the method table, so a program may send it to a graphic that has no
// data.
void ZQPUBLIC_Graphic::emptyData() {}

// ---- Hits ----

ZQ_Root *ZQPUBLIC_Graphic::HK_owner_public_object() {
  // For hits this is the layer's object, the holder of the hit values and the current event. It is
  // null once the graphic is gone.
  return HK_public_object_of(graphic_master ? graphic_master->get_KOT_owner_graphic() : nullptr);
}

KOT_Page_Layer *ZQPUBLIC_Graphic::HK_page_layer() { return public_page_of(graphic_master); }

// Copies what the layer recorded for the event. The layer sends this hook before performHit or
// performHover, so those see fresh values. With an owner object of another kind the old values
// stay.
void ZQPUBLIC_Graphic::retrieveHitParameters() {
  if (auto *layer = dynamic_cast<ZQPUBLIC_Layer *>(HK_owner_public_object())) {
    hitIndex = layer->hitIndex;
    hitXValue = layer->hitXValue;
    hitYValue = layer->hitYValue;
  }
}

void ZQPUBLIC_Graphic::resetHitParameters() {
  hitIndex = k_public_none;
  hitXValue = hitYValue = 0;
}

// The limit counts bytes of the text; longer text is cut at the limit and shorter text is taken
// whole.
void ZQPUBLIC_Graphic::HK_set_hit_message(const std::string &text, size_t limit) {
  hitMessage->KOF_truncate_to_length(0);
  const size_t n = text.size() < limit ? text.size() : limit;
  hitMessage->KOF_append_characters_length(text.data(), uint32_t(n));
}

void ZQPUBLIC_Graphic::encodeHitMessage() {
  // The index is shown counting from 1, so hitIndex 2 reads as "Graphic # 3". After a reset the
  // index wraps and 0 is formatted.
  std::string text = "Graphic # " + public_unsigned_text(hitIndex + 1) + "\n";
  text += "x = " + public_double_text(hitXValue) + ",y = " + public_double_text(hitYValue);
  HK_set_hit_message(text, 1024);
}

// The page remembers which panel is up, so any graphic on the page can take down one that another
// put there. The page forgets the panel even when there is no manager to dismiss it.
void ZQPUBLIC_Graphic::HK_dismiss_hit_selector() {
  KOT_Page_Layer *page = HK_page_layer();
  KOT_Selector_Panel *panel = page ? page->get_KOT_hit_selector() : nullptr;
  if (!panel) return;
  if (KOT_Selector_Manager *manager = page->get_KOT_selector_manager_if_any()) manager->KOT_dismiss_selector(panel);
  page->set_KOT_hit_selector(nullptr);
}

// A press starts with didDrag cleared, so a later 1 means this press has turned into a drag. An
// enabled behaviour takes the press; without a behaviour the panel is dismissed. A disabled
// behaviour leaves the panel alone.
void ZQPUBLIC_Graphic::performHit() {
  didDrag = 0;
  HK_Owned_Qualifier *behaviour = public_behaviour(control_behavior);
  if (behaviour && behaviour->get_HK_is_enabled()) {
    // Installed before it gets the mouse-down, so it is in the edit part's place when it starts to
    // handle the press.
    behaviour->HK_install_in_edit_part();
    auto *layer = dynamic_cast<ZQPUBLIC_Layer *>(HK_owner_public_object());
    KOT_Graphic_Master *owner = graphic_master ? graphic_master->get_KOT_owner_graphic() : nullptr;
    // The layer holds a current event only while it handles one, so a program that sends
    // performHit by itself passes a null event here.
    behaviour->HK_handle_event_edit_event(HK_QUALIFIER_MOUSE_DOWN, owner ? owner->get_KOT_edit_part() : nullptr,
                                          layer ? layer->get_HK_current_event() : nullptr);
  } else if (!behaviour && (selectorType == 1 || selectorType == 2)) {
    HK_dismiss_hit_selector();
  }
}

void ZQPUBLIC_Graphic::performHover() {
  // Any behaviour, even a disabled one, keeps the information panel from showing; enabled, it is
  // also installed.
  if (control_behavior) {
    HK_Owned_Qualifier *behaviour = public_behaviour(control_behavior);
    if (behaviour && behaviour->get_HK_is_enabled()) behaviour->HK_install_in_edit_part();
    return;
  }
  if (selectorType == 2) {
    HK_dismiss_hit_selector();
    return;
  }
  if (selectorType != 1) return;
  encodeHitMessage();
  auto *layer = dynamic_cast<ZQPUBLIC_Layer *>(HK_owner_public_object());
  KOT_Event_Record *event = layer ? layer->get_HK_current_event() : nullptr;
  // The event is marked handled before the panel is looked up, so it counts as handled even when
  // no panel can be shown.
  if (event) event->set_KOT_is_handled(1);
  KOT_Page_Layer *page = HK_page_layer();
  KOT_Selector_Manager *manager = page ? page->get_KOT_selector_manager_if_any() : nullptr;
  if (!manager) return;
  auto *panel = dynamic_cast<KOT_Information_Selector *>(
      manager->KOT_selector_of_class_variant(KOT_Information_Selector::get_KOT_implementation_class(), 1));
  if (!panel) return;
  // Stored on the page so that HK_dismiss_hit_selector can find it. The texts are filled in before
  // the panel is presented; without a current event it is filled but not presented here.
  page->set_KOT_hit_selector(panel);
  if (panel->title_string) panel->title_string->KOF_set_from_utf8(KOF_text(hitTitle));
  if (panel->message_string) panel->message_string->KOF_set_from_utf8(KOF_text(hitMessage));
  if (event) panel->KOT_present_at_event(event);
}

// Undoes performHover: the hit values go back to none and the panel comes down. performUnhit
// resets the values but leaves the panel.
void ZQPUBLIC_Graphic::performUnhover() {
  resetHitParameters();
  HK_dismiss_hit_selector();
}

void ZQPUBLIC_Graphic::performUnhit() { resetHitParameters(); }
void ZQPUBLIC_Graphic::performDragged() { didDrag = 1; }

void ZQPUBLIC_Graphic::HK_redisplay() {
  KOT_Page_Layer *page = HK_page_layer();
  if (page && graphic_master) public_send_display(page, graphic_master);
}

void ZQPUBLIC_Graphic::KOT_perform_step() {
  KOT_Graphic_Script *script = graphic_master ? graphic_master->get_KOT_script_part() : nullptr;
  if (!script) return;
  // A step outside a running animation has no clock to pass on, unlike recur(), so a fresh one is
  // made and released when the step returns.
  ZQ_Ref<HK_Animation_Clock> clock((new HK_Animation_Clock)->KOF_init());
  script->KOT_animation_step_with_clock(clock.get());
}

// Default answers: commands are not validated (0), while events and commands are answered with 1.
// The layer resets the cursor when a handler it asked about a move answers 1.
uint8_t ZQPUBLIC_Graphic::HK_validate_command_edit_number(uint32_t, ZQ_Root *, uint32_t) { return 0; }
uint8_t ZQPUBLIC_Graphic::HK_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) { return 1; }
void ZQPUBLIC_Graphic::HK_did_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {}
uint8_t ZQPUBLIC_Graphic::HK_handle_graph_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) { return 1; }
void ZQPUBLIC_Graphic::HK_did_handle_graph_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {}
uint8_t ZQPUBLIC_Graphic::HK_should_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t) { return 1; }
void ZQPUBLIC_Graphic::HK_did_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t) {}

// ===========================================================================
// ZQPUBLIC_Layer

ZQ_DEFINE_CLASS(ZQPUBLIC_Layer, ZQPUBLIC_State, k_public_layer_methods, {})

ZQPUBLIC_Layer *ZQPUBLIC_Layer::KOF_init() { return init_HK_with_master(nullptr); }

// Differs from a graphic in starting with forward mode 1, so a layer that is itself the graphic
// hit receives raw events from the layer around it. No hit is remembered at the start.
ZQPUBLIC_Layer *ZQPUBLIC_Layer::init_HK_with_master(ZQ_Root *master) {
  if (!ZQPUBLIC_State::init_HK_with_master(master)) return nullptr;
  current_event = nullptr;
  forward_mode = 1;
  doesProcessHit = 1;
  hitGraphic = nullptr;
  hitIndex = k_public_none;
  hitXValue = hitYValue = 0;
  return this;
}

ZQPUBLIC_Layer::~ZQPUBLIC_Layer() { ZQ_RELEASE(control_behavior); }

void ZQPUBLIC_Layer::HK_ensure_event_qualifier() {}
ZQ_Root *ZQPUBLIC_Layer::HK_new_engine_graphic_in(ZQ_Root *) { return nullptr; }
ZQ_Root *ZQPUBLIC_Layer::ZQPUBLIC_stored(ZQ_Root *context) {
  return KOT_public_object_of_class_for_context(KOF_class_record(), context);
}
KOT_Graphic_Master *ZQPUBLIC_Layer::get_KOT_graphic_master() { return graphic_master; }

void ZQPUBLIC_Layer::set_HK_control_behavior(ZQ_Root *behaviour) {
  if (behaviour == control_behavior) return;
  if (behaviour) behaviour->KOF_retain();
  ZQ_RELEASE(control_behavior);
  control_behavior = behaviour;
}

// Tries the layer's own widget first and the owner's only when that is not a view master;
// public_page_of alone would prefer the owner's.
KOT_Page_Layer *ZQPUBLIC_Layer::HK_page_layer() {
  auto *view = dynamic_cast<KOT_View_Master *>(graphic_master ? graphic_master->get_KOT_widget() : nullptr);
  if (!view && graphic_master) return public_page_of(graphic_master);
  return view ? view->get_KOT_page_layer() : nullptr;
}

void ZQPUBLIC_Layer::enableEventQualifier() {
  auto *edit = dynamic_cast<HK_Layer_Edit *>(graphic_master ? graphic_master->get_KOT_edit_part() : nullptr);
  if (!edit) return;
  ZQ_Root *present = edit->get_HK_event_qualifier();
  // Another behaviour in the slot is told to let go before this object takes its place.
  if (present && present != this)
    if (HK_Owned_Qualifier *other = public_behaviour(present)) other->HK_release_to_owner(nullptr);
  // The slot is read again because letting go may have changed it; it is written only if this
  // object is not already there.
  if (edit->get_HK_event_qualifier() != this) edit->set_HK_event_qualifier(this);
  edit->set_HK_interaction_mode(0);
}

void ZQPUBLIC_Layer::disableEventQualifier() {
  auto *edit = dynamic_cast<HK_Layer_Edit *>(graphic_master ? graphic_master->get_KOT_edit_part() : nullptr);
  if (!edit) return;
  ZQ_Root *present = edit->get_HK_event_qualifier();
  if (present && present != this)
    if (HK_Owned_Qualifier *other = public_behaviour(present)) other->HK_release_to_owner(nullptr);
  // Tests what was there on entry, so the slot is cleared both for this object and for a behaviour
  // just told to let go.
  if (present) edit->set_HK_event_qualifier(nullptr);
  edit->set_HK_interaction_mode(1);
}

// The position in the list the layer draws from, or k_public_none when there is no list.
uint32_t ZQPUBLIC_Layer::index_in_list(KOT_Graphic_Master *graphic) {
  HK_Graphic_List *list = public_layer_list(graphic_master);
  return list ? list->HK_index_of_graphic(graphic) : k_public_none;
}

void ZQPUBLIC_Layer::reset_cursor() {
  KOT_Page_Layer *page = HK_page_layer();
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(page ? page->get_KOT_document() : nullptr);
  if (auto *cursors = dynamic_cast<KOT_Cursor_Set *>(holder ? holder->get_KOT_cursor_set() : nullptr))
    cursors->KOT_set_cursor_or_arrow(nullptr);
}

// Takes leave of the graphic under the pointer. The event is made current before the sends, so a
// handler can read it, and the hit is forgotten after them. The answer is 0 whether or not there
// was a hit; the recorded position is kept.
uint8_t ZQPUBLIC_Layer::pointer_left(uint32_t kind, ZQ_Root *edit, KOT_Event_Record *event) {
  if (hitGraphic) {
    current_event = event;
    ZQ_Root *p = HK_public_object_of(hitGraphic);
    if (public_forward_mode(p) == 1)
      if (HK_Event_Qualifier_Protocol *q = public_protocol(p)) q->HK_handle_event_edit_event(kind, edit, event);
    public_hook(p, "performUnhover");
    current_event = nullptr;
    hitGraphic = nullptr;
    hitIndex = k_public_none;
  }
  return 0;
}

// Finds the graphic under the press, makes it the hit graphic and tells it. The answer is 1 unless
// an object in forward mode 1 handles the event and answers otherwise.
uint8_t ZQPUBLIC_Layer::mouse_down(ZQ_Root *edit_object, KOT_Event_Record *event) {
  if (!event) return 1;
  auto *edit = dynamic_cast<HK_Layer_Edit *>(edit_object);
  // The hit test comes first because it sets the hit graphic that the next line reads.
  if (!edit || !edit->HK_hit_test_event(event)) return 1;
  KOT_Graphic_Master *g = edit->get_HK_hit_graphic();
  // A behaviour given the press by performHit may pass the same event back to this layer. Meeting
  // the same event and graphic again ends that loop.
  if (event == press_in_hand && g == press_graphic) return 1;
  // Puts the earlier press back on every way out. It is built before the two fields are
  // overwritten, so a nested press restores the outer one, and the outermost restores what was
  // there before.
  struct Press_In_Hand {
    ZQPUBLIC_Layer *layer;
    KOT_Event_Record *event;
    KOT_Graphic_Master *graphic;
    ~Press_In_Hand() { layer->press_in_hand = event, layer->press_graphic = graphic; }
  } in_hand{this, press_in_hand, press_graphic};
  press_in_hand = event;
  press_graphic = g;
  ZQ_Root *p = HK_public_object_of(g);
  if (!g || !p) return 1;
  if (!public_processes_hits(p)) return 1;
  // Read before hitGraphic changes, so the graphic that was under the pointer can still be told.
  ZQ_Root *prev = HK_public_object_of(hitGraphic);
  uint8_t answer = 1;
  if (public_forward_mode(p) == 1) {
    if (HK_Event_Qualifier_Protocol *q = public_protocol(p))
      answer = q->HK_handle_event_edit_event(HK_QUALIFIER_MOUSE_DOWN, edit_object, event);
    current_event = nullptr;
  }
  hitGraphic = g;
  hitIndex = index_in_list(g);
  if (prev && prev != p) public_hook(prev, "performUnhover");
  // The index is stored by now, so the copy the graphic takes here is complete before performHit
  // uses it. An object in forward mode 1 had the event above and gets no performHit.
  public_hook(p, "retrieveHitParameters");
  if (public_forward_mode(p) == 0) public_hook(p, "performHit");
  return answer;
}

// Needs an event; the caller sends moves without one to pointer_left. A change of graphic tells
// the old one and then the new one, and a move within the same graphic sends its hover again.
uint8_t ZQPUBLIC_Layer::mouse_moved(ZQ_Root *edit_object, KOT_Event_Record *event) {
  ZQ_Root *prev = HK_public_object_of(hitGraphic);
  KOT_Page_Layer *page = HK_page_layer();
  KOT_Rectangle visible = {{0, 0}, {0, 0}};
  auto *host = dynamic_cast<KOI_View *>(page ? page->get_KOT_host_view() : nullptr);
  if (host) {
    visible = host->KOI_visible_rectangle();
    // Brings the view's visible rectangle into the scale of the event's location, so the two can
    // be compared.
    if (auto *widget_host = dynamic_cast<KOT_Widget_Host_View *>(host)) widget_host->KOT_scale_rectangle_from_view(&visible);
  }
  const KOT_Point at = event->location;
  // Used when the pointer is over no graphic: the one before gets the raw move if it is in mode 1,
  // then performUnhover if it accepts hits, and the hit is cleared.
  auto forget_prev = [&]() {
    if (prev && public_forward_mode(prev) == 1)
      if (HK_Event_Qualifier_Protocol *q = public_protocol(prev))
        q->HK_handle_event_edit_event(HK_QUALIFIER_MOUSE_MOVED, edit_object, event);
    if (prev && public_processes_hits(prev)) public_hook(prev, "performUnhover");
    hitGraphic = nullptr;
    hitIndex = k_public_none;
  };
  // The edges count as inside: with x visible from 0 to 100, 100 is still in and 100.5 is out.
  // Outside, graphics scrolled out of view are not hit-tested.
  if (at.x < visible.minimum.x || at.y < visible.minimum.y || at.x > visible.maximum.x || at.y > visible.maximum.y) {
    forget_prev();
    return 1;
  }
  auto *edit = dynamic_cast<HK_Layer_Edit *>(edit_object);
  KOT_Graphic_Master *g = edit && edit->HK_hit_test_event(event) ? edit->get_HK_hit_graphic() : nullptr;
  if (!g) {
    forget_prev();
    reset_cursor();
    return 1;
  }
  ZQ_Root *p = HK_public_object_of(g);
  if (!p || !public_processes_hits(p)) {
    reset_cursor();
    return 1;
  }
  hitGraphic = g;
  hitIndex = index_in_list(g);
  if (prev && prev != p && public_processes_hits(prev)) public_hook(prev, "performUnhover");
  public_hook(p, "retrieveHitParameters");
  uint8_t answer = 1;
  bool from_handling = false;
  auto *graphic = dynamic_cast<ZQPUBLIC_Graphic *>(p);
  HK_Owned_Qualifier *behaviour = public_behaviour(graphic ? graphic->get_HK_control_behavior() : nullptr);
  // A behaviour takes the move itself and replaces performHover, so the information panel does not
  // come up for such a graphic.
  if (behaviour) {
    behaviour->HK_install_in_edit_part();
    answer = behaviour->HK_handle_event_edit_event(HK_QUALIFIER_MOUSE_MOVED, edit_object, event);
    from_handling = true;
  } else {
    public_hook(p, "performHover");
  }
  // In mode 1 the object is asked as well, and its answer replaces the behaviour's.
  if (public_forward_mode(p) == 1) {
    if (HK_Event_Qualifier_Protocol *q = public_protocol(p))
      answer = q->HK_handle_event_edit_event(HK_QUALIFIER_MOUSE_MOVED, edit_object, event);
    current_event = nullptr;
    from_handling = true;
  }
  // The cursor goes back only when a handler was asked and answered 1. A handler answering 0 keeps
  // the cursor it set, and a plain hover leaves the cursor alone.
  if (from_handling && answer == 1) reset_cursor();
  return answer;
}

// Ends the press for the graphic that was hit, wherever the pointer is now: the raw event first in
// mode 1, then performUnhit.
uint8_t ZQPUBLIC_Layer::mouse_up(ZQ_Root *edit_object, KOT_Event_Record *event) {
  if (!event) return 1;
  uint8_t answer = 1;
  ZQ_Root *p = HK_public_object_of(hitGraphic);
  if (hitIndex != k_public_none && p && public_processes_hits(p)) {
    if (public_forward_mode(p) == 1)
      if (HK_Event_Qualifier_Protocol *q = public_protocol(p))
        answer = q->HK_handle_event_edit_event(HK_QUALIFIER_MOUSE_UP, edit_object, event);
    public_hook(p, "performUnhit");
  }
  auto *edit = dynamic_cast<HK_Layer_Edit *>(edit_object);
  // Released over no graphic: the behaviours of the layer's graphics are told, so one still busy
  // with the press can end. The walk goes from last to first, and a missing list gives a count of
  // 0 and no walk.
  if (edit && !edit->HK_hit_test_event(event)) {
    HK_Graphic_List *list = public_layer_list(graphic_master);
    for (uint32_t i = list ? list->get_HK_graphic_count() : 0; i-- > 0;) {
      auto *graphic = dynamic_cast<ZQPUBLIC_Graphic *>(HK_public_object_of(list->HK_graphic_at_index(i)));
      if (HK_Event_Qualifier_Protocol *q = public_protocol(graphic ? graphic->get_HK_control_behavior() : nullptr))
        q->HK_should_perform_command_edit_number(HK_COMMAND_GROUP_PAGE, edit_object, HK_PAGE_COMMAND_POINTER_RELEASED);
    }
    hitGraphic = nullptr;
    hitIndex = k_public_none;
  }
  return answer;
}

// Entry point for the layer's events. It sorts out the fixed answers and the pointer leaving,
// records the position, then hands the event to the handler of its kind. While the page does not
// use event qualifiers the answer is 1 and nothing is recorded.
uint8_t ZQPUBLIC_Layer::HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event_object) {
  KOT_Page_Layer *page = HK_page_layer();
  if (!page || !page->get_KOT_does_use_event_qualifiers()) return 1;
  if (kind == HK_QUALIFIER_KEY_EQUIVALENT) return 0;
  if (kind == HK_QUALIFIER_POINTER_READOUT) return 1;
  if (kind == HK_QUALIFIER_CURSOR_UPDATE) return 0;
  auto *event = dynamic_cast<KOT_Event_Record *>(event_object);
  // The pointer has left when a move has no event, or when an exit has no event or no button
  // pressed. An exit with a button down is part of a drag, so it goes to the default case and the
  // hit graphic is kept.
  if ((kind == HK_QUALIFIER_MOUSE_MOVED && !event) ||
      (kind == HK_QUALIFIER_MOUSE_EXITED && event && event->pressed_buttons == 0) ||
      (kind == HK_QUALIFIER_MOUSE_EXITED && !event))
    return pointer_left(kind, edit, event);
  if (event) {
    KOG_Point at = {event->location.x, event->location.y};
    auto *draw = graphic_master ? dynamic_cast<HK_Graphic_Draw *>(graphic_master->draw_part) : nullptr;
    // Turns the location into the layer's own coordinates; without a mapping the values are used
    // as they are. Done before the switch because the hooks sent from there copy these fields.
    if (HK_Coordinate_Mapping *mapping = draw ? draw->get_HK_coordinate_mapping() : nullptr)
      mapping->HK_point_from_view_mode(&at, 1);
    hitXValue = at.x;
    hitYValue = at.y;
  }
  // Valid only while this call runs: the pointer is cleared below, so an object must not count on
  // it after its hook returns.
  current_event = event;
  uint8_t answer = 0;
  switch (kind) {
    case HK_QUALIFIER_MOUSE_DOWN: answer = mouse_down(edit, event); break;
    case HK_QUALIFIER_MOUSE_MOVED: answer = mouse_moved(edit, event); break;
    case HK_QUALIFIER_MOUSE_DRAGGED: {
      answer = 1;
      ZQ_Root *p = HK_public_object_of(hitGraphic);
      // No new hit test is made, so the graphic that was pressed keeps getting the drag after the
      // pointer has left its shape.
      if (hitIndex != k_public_none && p && public_processes_hits(p)) {
        public_hook(p, "performDragged");
        if (public_forward_mode(p) == 1)
          if (HK_Event_Qualifier_Protocol *q = public_protocol(p)) answer = q->HK_handle_event_edit_event(kind, edit, event);
      }
      break;
    }
    case HK_QUALIFIER_MOUSE_UP: answer = mouse_up(edit, event); break;
    default: {
      answer = 0;
      ZQ_Root *p = HK_public_object_of(hitGraphic);
      // Other kinds have no hook, so they reach the hit graphic only in forward mode 1; otherwise
      // the answer is 0.
      if (hitIndex != k_public_none && p && public_processes_hits(p) && public_forward_mode(p) == 1)
        if (HK_Event_Qualifier_Protocol *q = public_protocol(p)) answer = q->HK_handle_event_edit_event(kind, edit, event);
      break;
    }
  }
  current_event = nullptr;
  return answer;
}

void ZQPUBLIC_Layer::HK_did_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {}
void ZQPUBLIC_Layer::HK_did_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t) {}
void ZQPUBLIC_Layer::HK_did_handle_graph_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {}

// The graphic last hit decides whether a command is available. Without one, or if its object takes
// no qualifier calls, the answer is 0.
uint8_t ZQPUBLIC_Layer::HK_validate_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) {
  HK_Event_Qualifier_Protocol *q = public_protocol(HK_public_object_of(hitGraphic));
  return q ? q->HK_validate_command_edit_number(group, edit, number) : 0;
}

uint8_t ZQPUBLIC_Layer::HK_should_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t) {
  KOT_Page_Layer *page = HK_page_layer();
  // The reverse of the page's switch: 0 while event qualifiers are in use, 1 when they are off or
  // there is no page. Graph events are answered the same way.
  return page && page->get_KOT_does_use_event_qualifiers() ? 0 : 1;
}

uint8_t ZQPUBLIC_Layer::HK_handle_graph_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {
  KOT_Page_Layer *page = HK_page_layer();
  return page && page->get_KOT_does_use_event_qualifiers() ? 0 : 1;
}

void ZQPUBLIC_Layer::KOT_reset_script_context() {
  // A transient graphic, such as a recursion copy that has been stopped, is not expected to last,
  // and the layer holds a bare pointer to it. Dropping the hit here keeps later events from
  // reaching it.
  if (hitGraphic && hitGraphic->get_KOT_is_transient()) {
    hitGraphic = nullptr;
    hitIndex = k_public_none;
  }
}
