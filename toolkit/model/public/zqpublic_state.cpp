/*
 * Gives scripts and host programs objects that steer a graphic, a page view, a document or a
 * container view. The tables bind public message names to methods, which mostly pass the work on
 * to a script part, page layer or animation layer reached through a master or a document. A break
 * in that chain yields null, and the caller then does nothing or answers a default. For a running
 * program, the object is found through the context's caller object, made on first request and then
 * kept by the script part or animation layer.
 */
#include "toolkit/model/public/zqpublic_state.h"

#include <cstring>
#include <string>

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "platform/ui/layout/zqp_bundle.h"
#include "script/core/kom_context_state.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/model/internal/kot_part_support.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

namespace {

// By hand: the public programming interface's camel-case names (outside
// the generator's naming rule), which programs send.
const ZQ_Method_Entry k_public_state_methods[] = {
    ZQ_METHOD("init", &ZQPUBLIC_State::KOF_init),
    ZQ_METHOD("recursionCount", &ZQPUBLIC_State::recursionCount),
    ZQ_METHOD("executionCount", &ZQPUBLIC_State::executionCount),
    ZQ_METHOD("animationCount", &ZQPUBLIC_State::animationCount),
    ZQ_METHOD("markStale", &ZQPUBLIC_State::markStale),
    ZQ_METHOD("execute", &ZQPUBLIC_State::execute),
    ZQ_METHOD("display", &ZQPUBLIC_State::display),
    ZQ_METHOD("finalize", &ZQPUBLIC_State::finalize),
    ZQ_METHOD("registerWithName:", &ZQPUBLIC_State::registerWithName),
    ZQ_METHOD("registerWidgetWithName:", &ZQPUBLIC_State::registerWidgetWithName),
    ZQ_METHOD("controller", &ZQPUBLIC_State::controller),
    ZQ_METHOD("recur", &ZQPUBLIC_State::recur),
    ZQ_METHOD("remove", &ZQPUBLIC_State::remove),
};
// One entry is enough, because the adapter class descends from ZQPUBLIC_State and takes the other
// messages from there.
const ZQ_Method_Entry k_public_adapter_methods[] = {
    ZQ_METHOD("value", &ZQPUBLIC_Adapter::value),
};
const ZQ_Method_Entry k_public_page_view_methods[] = {
    ZQ_METHOD("init", &ZQPUBLIC_PageView::KOF_init),
    ZQ_METHOD("controller", &ZQPUBLIC_PageView::controller),
    ZQ_METHOD("setController:", &ZQPUBLIC_PageView::setController),
    ZQ_METHOD("recursionCount", &ZQPUBLIC_PageView::recursionCount),
    ZQ_METHOD("executionCount", &ZQPUBLIC_PageView::executionCount),
    ZQ_METHOD("animationCount", &ZQPUBLIC_PageView::animationCount),
    ZQ_METHOD("finalize", &ZQPUBLIC_PageView::finalize),
    ZQ_METHOD("empty", &ZQPUBLIC_PageView::empty),
};
const ZQ_Method_Entry k_public_document_methods[] = {
    ZQ_METHOD("init", &ZQPUBLIC_Document::KOF_init),
    ZQ_METHOD("viewForDocumentPath:", &ZQPUBLIC_Document::viewForDocumentPath),
    ZQ_METHOD("setSourceCodeString:", &ZQPUBLIC_Document::setSourceCodeString),
    ZQ_METHOD("setController:", &ZQPUBLIC_Document::setController),
    ZQ_METHOD("enableEventQualifierProcessing", &ZQPUBLIC_Document::enableEventQualifierProcessing),
    ZQ_METHOD("disableEventQualifierProcessing", &ZQPUBLIC_Document::disableEventQualifierProcessing),
    ZQ_METHOD("performAnimationStep", &ZQPUBLIC_Document::performAnimationStep),
    ZQ_METHOD("startAnimation", &ZQPUBLIC_Document::startAnimation),
    ZQ_METHOD("stopAnimation", &ZQPUBLIC_Document::stopAnimation),
};
// There is no entry for a controller message: the controller is a plain field here, set by
// KOT_load_document_named_controller.
const ZQ_Method_Entry k_public_container_methods[] = {
    ZQ_METHOD("initWithFrame:", &ZQPUBLIC_ContainerView::KOI_init_with_frame),
    ZQ_METHOD("awakeFromNib", &ZQPUBLIC_ContainerView::awakeFromNib),
    ZQ_METHOD("setSourceCodeString:", &ZQPUBLIC_ContainerView::setSourceCodeString),
    ZQ_METHOD("enableEventQualifierProcessing", &ZQPUBLIC_ContainerView::enableEventQualifierProcessing),
    ZQ_METHOD("disableEventQualifierProcessing", &ZQPUBLIC_ContainerView::disableEventQualifierProcessing),
    ZQ_METHOD("performAnimationStep", &ZQPUBLIC_ContainerView::performAnimationStep),
    ZQ_METHOD("startAnimation", &ZQPUBLIC_ContainerView::startAnimation),
    ZQ_METHOD("stopAnimation", &ZQPUBLIC_ContainerView::stopAnimation),
};

// Sends a getter answering an object by name; nil when not answered so.
ZQ_Root *public_get_object(ZQ_Root *receiver, const char *name) {
  if (!receiver) return nullptr;
  ZQ_Selector selector = KOF_selector_from_name(name);
  // Receivers are typed no closer than ZQ_Root, so each is asked whether it answers before the
  // message is sent.
  if (!receiver->KOF_responds_to_selector(selector)) return nullptr;
  ZQ_Root *answer = nullptr;
  // "@" stands for an object result without arguments, which matches the pointer slot passed for
  // the answer. A refused call gives null too.
  if (!receiver->KOF_perform_selector_with_arguments(selector, "@", nullptr, &answer)) return nullptr;
  return answer;
}

// Sends a one-object operation without answer by name, when answered.
void public_send_object(ZQ_Root *receiver, const char *name, ZQ_Root *argument) {
  if (!receiver) return;
  ZQ_Selector selector = KOF_selector_from_name(name);
  if (!receiver->KOF_responds_to_selector(selector)) return;
  // The array holds the address of the argument variable, not the object pointer itself. "v@"
  // means no result and one object, hence the null result slot.
  void *args[] = {&argument};
  receiver->KOF_perform_selector_with_arguments(selector, "v@", args, nullptr);
}

// An unbound public object has a null master and so gets a null script part here, which the
// methods below test before they act.
KOT_Graphic_Script *public_script_of(KOT_Graphic_Master *master) { return master ? master->script_part : nullptr; }

KOT_View_Master *public_view_of_document(ZQ_Root *document) {
  // A null document, an unanswered getter and a widget of another kind all end as null, so the
  // animation helpers need to test one pointer.
  return dynamic_cast<KOT_View_Master *>(public_get_object(document, "get_KOT_widget"));
}

// The shared user facility (a documents-level class reached by name).
ZQ_Root *public_shared_facility() {
  // The class is looked up on each call and is itself the receiver of the getter. Until a class of
  // that name can be found, the answer is null.
  ZQ_Class *cls = KOF_class_from_name("KOT_User_Facility");
  if (!cls) return nullptr;
  ZQ_Selector selector = KOF_selector_from_name("get_KOT_shared_user_facility");
  if (!cls->KOF_responds_to_selector(selector)) return nullptr;
  ZQ_Root *facility = nullptr;
  cls->KOF_perform_selector_with_arguments(selector, "@", nullptr, &facility);
  return facility;
}

// ---- The animation controls of a document's view ----

void public_set_source(KOT_View_Master *view, KOF_String *text) {
  KOT_Animation_Layer *animation = view ? view->get_KOT_animation_layer() : nullptr;
  if (!animation) return;
  // The context is reset before the new text goes in, so the new program does not start with what
  // the old one left in it.
  animation->KOT_reset_script_context();
  ZQ_Ref<KOF_String> program((new KOF_String)->KOF_init());
  // Null text still replaces the program, with an empty one.
  if (text) program->KOF_append_characters_length(text->characters, text->length);  // UTF-8 text as it is
  animation->set_KOT_program_text(program.get());
}

// Enabling gives the page layer all events and turns its qualifiers on; disabling gives it none
// and turns them off. The control layer is set to none in both cases. Either layer may be absent.
void public_event_qualifiers(KOT_View_Master *view, bool enable) {
  if (!view) return;
  KOT_Page_Layer *page = view->get_KOT_page_layer();
  KOT_Control_Layer *control = view->get_KOT_control_layer();
  if (page) page->set_KOT_event_mode(enable ? KOT_EVENT_MODE_ALL : KOT_EVENT_MODE_NONE);
  if (control) control->set_KOT_event_mode(KOT_EVENT_MODE_NONE);
  if (page) page->set_KOT_does_use_event_qualifiers(enable ? 1 : 0);
  // Enabling also runs one animation step at once, after the layers have their new modes, so the
  // step runs with them in force. Disabling runs none.
  if (enable && view->get_KOT_animation_layer()) view->get_KOT_animation_layer()->KOT_perform_animation_step();
}

void public_perform_step(KOT_View_Master *view) {
  if (view && view->get_KOT_animation_layer()) view->get_KOT_animation_layer()->KOT_perform_animation_step();
}

// Starts the view's animation; `timer_too` also switches an immediate
// timing (2) to the timer.
void public_start_animation(KOT_View_Master *view, bool timer_too) {
  KOT_Animation_Layer *animation = view ? view->get_KOT_animation_layer() : nullptr;
  if (!animation) return;
  // The animating flag is set before the start call; public_stop_animation goes the other way
  // round, stopping first and then clearing the flag.
  animation->set_KOT_is_animating(1);
  const uint8_t timing = animation->get_KOT_animation_timing();
  // No timing always becomes the timer. Immediate timing becomes the timer for a container view,
  // which passes true, and stays immediate for a document, which passes false. Other timings are
  // kept.
  if (timing == KOT_ANIMATION_TIMING_NONE || (timer_too && timing == KOT_ANIMATION_TIMING_IMMEDIATE))
    animation->set_KOT_animation_timing(KOT_ANIMATION_TIMING_TIMER);
  animation->KOT_start_animation();
}

void public_stop_animation(KOT_View_Master *view) {
  KOT_Animation_Layer *animation = view ? view->get_KOT_animation_layer() : nullptr;
  if (!animation) return;
  animation->KOT_stop_animation(0);
  animation->set_KOT_is_animating(0);
}

}  // namespace

// Of the classes defined here, the adapter alone descends from ZQPUBLIC_State. The page view and
// document start at ZQ_Root and the container at KOI_View, so names they share with it, such as
// finalize or init, need entries in their own tables.
ZQ_DEFINE_CLASS(ZQPUBLIC_State, ZQ_Root, k_public_state_methods, {})
ZQ_DEFINE_CLASS(ZQPUBLIC_Adapter, ZQPUBLIC_State, k_public_adapter_methods, {})
ZQ_DEFINE_CLASS(ZQPUBLIC_PageView, ZQ_Root, k_public_page_view_methods, {})
ZQ_DEFINE_CLASS(ZQPUBLIC_Document, ZQ_Root, k_public_document_methods, {})
ZQ_DEFINE_CLASS(ZQPUBLIC_ContainerView, KOI_View, k_public_container_methods, {})

// ===========================================================================
// ZQPUBLIC_State

ZQ_Root *ZQPUBLIC_State::KOT_public_object_for_context(ZQ_Root *context) {
  return KOT_public_object_of_class_for_context(ZQPUBLIC_State::KOF_class_record(), context);
}

// Goes from the context to its caller object, which must be a graphic master, and on to that
// master's script part. A failure on the way gives null, and nothing is made.
ZQ_Root *ZQPUBLIC_State::KOT_public_object_of_class_for_context(ZQ_Class *cls, ZQ_Root *context) {
  auto *state = dynamic_cast<KOM_Context_State *>(context);
  auto *master = dynamic_cast<KOT_Graphic_Master *>(state ? state->get_KOM_caller_object() : nullptr);
  KOT_Graphic_Script *script = public_script_of(master);
  if (!script) return nullptr;
  // An existing object is reused whatever class is asked for: cls matters just when one has to be
  // made. If the script part holds something that is not a ZQPUBLIC_State, it counts as having
  // none and is given a new object.
  auto *object = dynamic_cast<ZQPUBLIC_State *>(script->get_KOT_public_object());
  if (!object) {
    // This check is what makes the static_cast below valid for an object allocated through a class
    // record.
    if (!cls || !cls->KOF_is_subclass_of_class(ZQPUBLIC_State::KOF_class_record())) return nullptr;
    auto *made = static_cast<ZQPUBLIC_State *>(cls->KOF_alloc());
    // The object is bound to its master before the script part receives it, so it is usable from
    // the moment it can be found there.
    made->init_HK_with_master(master);
    script->set_KOT_public_object(made);  // the script part keeps it
    object = made;
    object->HK_ensure_event_qualifier();
  }
  // Set on reuse as well as on creation, so the object follows the latest context that asked for
  // it.
  object->running_context = context;
  return object;
}

ZQ_Root *ZQPUBLIC_State::KOT_user_facility_for_context(ZQ_Root *context) {
  auto *state = dynamic_cast<KOM_Context_State *>(context);
  return state ? state->get_KOM_user_facility() : nullptr;
}

ZQPUBLIC_State *ZQPUBLIC_State::KOF_init() { return init_HK_with_master(nullptr); }

ZQPUBLIC_State *ZQPUBLIC_State::init_HK_with_master(ZQ_Root *master) {
  ZQ_Root::KOF_init();
  // A master of another kind becomes null and leaves the object unbound. The pointer is not
  // retained, in keeping with the destructor, which clears it without a release.
  graphic_master = dynamic_cast<KOT_Graphic_Master *>(master);
  return this;
}

// The context is stored before init, where an init can read it, and again afterwards, so the
// object ends up with this context whatever init did to the field.
ZQPUBLIC_State *ZQPUBLIC_State::KOT_init_with_context(ZQ_Root *context) {
  running_context = context;
  auto *state = dynamic_cast<KOM_Context_State *>(context);
  init_HK_with_master(state ? state->get_KOM_caller_object() : nullptr);
  running_context = context;
  return this;
}

// The script part's pointer is cleared only if it still names this object; if another has taken
// its place, that one stays. The field is written directly, since going through the setter would
// mean ownership work on an object already being destroyed.
ZQPUBLIC_State::~ZQPUBLIC_State() {
  // Still bound: the script part lets go of this object without releasing it.
  if (KOT_Graphic_Script *script = public_script_of(graphic_master))
    if (script->public_object == this) script->public_object = nullptr;
  graphic_master = nullptr;
}

ZQ_Root *ZQPUBLIC_State::get_KOT_graphic_master() { return graphic_master; }

// Rebinding changes this side alone: the script parts of the old and new master are not told. A
// master of another kind unbinds the object.
void ZQPUBLIC_State::set_KOT_graphic_master(ZQ_Root *master) {
  graphic_master = dynamic_cast<KOT_Graphic_Master *>(master);
}

// One more than the script part's count: a count of 0 answers 1 and 2 answers 3. An unbound object
// answers 1.
uint32_t ZQPUBLIC_State::recursionCount() {
  KOT_Graphic_Script *script = public_script_of(graphic_master);
  return (script ? script->get_KOT_recursion_count() : 0) + 1;
}

// The script part's count as it is, without the added one of recursionCount, and 0 when unbound.
uint32_t ZQPUBLIC_State::executionCount() {
  KOT_Graphic_Script *script = public_script_of(graphic_master);
  return script ? script->get_KOT_execution_count() : 0;
}

// A graphic's object answers 0 at all times, while a page view's answers its execution count.
uint32_t ZQPUBLIC_State::animationCount() { return 0; }

// Marks the cached image as out of date and no more; no redraw is asked for here.
void ZQPUBLIC_State::markStale() {
  if (graphic_master && graphic_master->bounds_part)
    graphic_master->bounds_part->set_KOT_image_cache_state(KOT_IMAGE_CACHE_STALE);
}

void ZQPUBLIC_State::execute() { HK_step_animation(); }

// Runs one step of the script part directly. The clock made for it is released on return, so no
// timing carries over from one call to the next.
void ZQPUBLIC_State::KOT_perform_step() {
  KOT_Graphic_Script *script = public_script_of(graphic_master);
  if (!script) return;
  // A clock of its own (time 0, count 0), so the step interval never holds it back.
  ZQ_Ref<KOT_Animation_Clock> clock((new KOT_Animation_Clock)->KOF_init());
  script->KOT_animation_step_with_clock(clock.get());
}

// Display is passed on to HK_redisplay, whose body in this class is empty.
void ZQPUBLIC_State::display() { HK_redisplay(); }
void ZQPUBLIC_State::HK_redisplay() {}

// Tells the script part that its program has run, as the page view's finalize tells its animation
// layer.
void ZQPUBLIC_State::finalize() {
  if (KOT_Graphic_Script *script = public_script_of(graphic_master)) script->KOT_did_run_program();
}

void ZQPUBLIC_State::registerWithName(const char *name) {
  KOT_Graphic_Script *script = public_script_of(graphic_master);
  // A null name must be turned away before strlen, which cannot take one. The string object made
  // from the name is released when this method returns.
  if (!script || !name) return;
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_link_to_c_string(KOF_C_String{name, uint32_t(std::strlen(name))}));
  script->KOT_register_with_name(text.get());
}

void ZQPUBLIC_State::registerWidgetWithName(const char *name) {
  // The report comes first and is made on every call, even with a null name or an unbound object.
  // It does not stop the call: a name that is given is still passed on for registration.
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      ZQ_SEL("registerWidgetWithName:"), this, KOF_note("Method not being mapped."));
  if (!name) return;
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_link_to_c_string(KOF_C_String{name, uint32_t(std::strlen(name))}));
  KOT_register_widget_named(text.get());
}

void ZQPUBLIC_State::KOT_register_widget_named(KOF_String *name) {
  if (KOT_Graphic_Script *script = public_script_of(graphic_master)) script->KOT_register_widget_with_name(name);
}

void ZQPUBLIC_State::KOT_public_register_object_name(ZQ_Root *object, KOF_String *name) {
  if (KOT_Graphic_Script *script = public_script_of(graphic_master)) script->KOT_register_object_name(object, name);
}

// Defaults without effect: controller answers null and the five after it do nothing. Of these,
// HK_ensure_event_qualifier is called in this file, once for each object newly made for a context.
ZQ_Root *ZQPUBLIC_State::controller() { return nullptr; }
void ZQPUBLIC_State::recur() {}
void ZQPUBLIC_State::remove() {}
void ZQPUBLIC_State::KOT_reset_script_context() {}
void ZQPUBLIC_State::HK_ensure_event_qualifier() {}
void ZQPUBLIC_State::KOT_container_resize_did_end() {}

// The base class makes no copy: it reports that the references need setting and answers null,
// which callers must be ready for.
ZQ_Root *ZQPUBLIC_State::KOT_copy_object_graph() {
  kot_report_overload(ZQ_SEL("KOT_copy_object_graph"), this, "Need to set object graph references.");
  return nullptr;
}

// Neither rectangle is looked at; the answer is the same constant for any change of size.
uint32_t ZQPUBLIC_State::KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle, KOT_Rectangle) {
  return KOT_PUBLIC_RESIZE_COMPUTE;
}

// ===========================================================================
// ZQPUBLIC_Adapter

ZQPUBLIC_Adapter *ZQPUBLIC_Adapter::init_HK_with_master(ZQ_Root *master) {
  ZQPUBLIC_State::init_HK_with_master(master);
  return this;
}

ZQ_Root *ZQPUBLIC_Adapter::value() {
  // The draw part is cast to its root type and asked by message, so any draw part that answers the
  // getter will do, whatever its class. Without a master or draw part the value is null.
  ZQ_Root *draw = graphic_master ? static_cast<ZQ_Root *>(graphic_master->draw_part) : nullptr;
  return public_get_object(draw, "get_HK_adapter_value");
}

// ===========================================================================
// ZQPUBLIC_PageView

ZQ_Root *ZQPUBLIC_PageView::KOT_public_object_for_context(ZQ_Root *context) {
  auto *state = dynamic_cast<KOM_Context_State *>(context);
  // Here the caller object must be a view master, not a graphic master as for ZQPUBLIC_State, and
  // the object is kept by the view's animation layer.
  auto *view = dynamic_cast<KOT_View_Master *>(state ? state->get_KOM_caller_object() : nullptr);
  KOT_Animation_Layer *animation = view ? view->get_KOT_animation_layer() : nullptr;
  if (!animation) return nullptr;
  if (ZQ_Root *object = animation->get_KOT_public_object()) return object;
  // The local reference ends on return. The pointer handed back stays valid through the layer's
  // own reference, so the object must be set there before this method returns.
  ZQ_Ref<ZQPUBLIC_PageView> made((new ZQPUBLIC_PageView)->KOT_init_public_with_view_master(view));
  animation->set_KOT_public_object(made.get());  // retained there
  return made.get();
}

ZQPUBLIC_PageView *ZQPUBLIC_PageView::KOF_init() { return KOT_init_public_with_view_master(nullptr); }

ZQPUBLIC_PageView *ZQPUBLIC_PageView::KOT_init_public_with_view_master(ZQ_Root *master) {
  ZQ_Root::KOF_init();
  // As with a graphic's object, the view is not retained, and a master of another kind leaves the
  // object unbound.
  view_master = dynamic_cast<KOT_View_Master *>(master);
  return this;
}

ZQPUBLIC_PageView::~ZQPUBLIC_PageView() {
  KOT_Animation_Layer *animation = view_master ? view_master->get_KOT_animation_layer() : nullptr;
  // The layer's pointer is cleared only while it names this object, and directly, so that
  // destruction does not set off another release.
  if (animation && animation->public_object == this) animation->public_object = nullptr;
  view_master = nullptr;
}

ZQ_Root *ZQPUBLIC_PageView::get_KOT_public_view_master() { return view_master; }
void ZQPUBLIC_PageView::set_KOT_public_view_master(ZQ_Root *master) {
  view_master = dynamic_cast<KOT_View_Master *>(master);
}

// The page view stores no controller of its own: it reads and sets the page layer's, so both sides
// agree. Without a view or page layer the getter answers null and the setter has no effect.
ZQ_Root *ZQPUBLIC_PageView::controller() {
  KOT_Page_Layer *page = view_master ? view_master->get_KOT_page_layer() : nullptr;
  return page ? page->get_KOT_controller() : nullptr;
}

void ZQPUBLIC_PageView::setController(ZQ_Root *value) {
  if (KOT_Page_Layer *page = view_master ? view_master->get_KOT_page_layer() : nullptr) page->set_KOT_controller(value);
}

// A page view answers 0 here, whereas a graphic's object starts counting at 1.
uint32_t ZQPUBLIC_PageView::recursionCount() { return 0; }

uint32_t ZQPUBLIC_PageView::executionCount() {
  KOT_Animation_Layer *animation = view_master ? view_master->get_KOT_animation_layer() : nullptr;
  return animation ? animation->get_KOT_execution_count() : 0;
}

// The same number under two names: the animation layer's execution count serves as the animation
// count too.
uint32_t ZQPUBLIC_PageView::animationCount() { return executionCount(); }

void ZQPUBLIC_PageView::finalize() {
  if (KOT_Animation_Layer *animation = view_master ? view_master->get_KOT_animation_layer() : nullptr)
    animation->KOT_did_run_program();
}

void ZQPUBLIC_PageView::empty() {
  KOT_Page_Layer *page = view_master ? view_master->get_KOT_page_layer() : nullptr;
  if (page) (void)page->get_KOT_active_layer();
}

// ===========================================================================
// ZQPUBLIC_Document

ZQPUBLIC_Document *ZQPUBLIC_Document::KOF_init() {
  // By default the document uses the public facility of the shared user facility. If either lookup
  // gives null, the document is still made, with a null facility.
  return KOTN_init_with_user_facility(public_get_object(public_shared_facility(), "get_KOT_public_facility"));
}

ZQPUBLIC_Document *ZQPUBLIC_Document::KOTN_init_with_user_facility(ZQ_Root *value) {
  ZQ_Root::KOF_init();
  // The facility is stored without being retained and is not released in the destructor, unlike
  // the document, which this object owns.
  facility = value;
  ZQ_RELEASE(document);
  return this;
}

// The page layer's host view is not released here: the page layer keeps
// it without a reference of its own, and the host view goes with its window.
ZQPUBLIC_Document::~ZQPUBLIC_Document() { ZQ_RELEASE(document); }

// Takes a reference to the new document, matching the release in the destructor.
void ZQPUBLIC_Document::set_KOTN_document(ZQ_Root *value) { ZQ_assign_retained(document, value); }

ZQ_Root *ZQPUBLIC_Document::KOTN_load_from_data_controller_type_option(KOF_String *, ZQ_Root *, uint32_t, uint32_t) {
  return nullptr;
}

ZQ_Root *ZQPUBLIC_Document::viewForDocumentPath(KOF_String *path) {
  if (!path) return nullptr;
  // The path is linked with its stored length, so it is not measured by looking for a closing zero
  // byte.
  ZQ_Ref<KOF_String> linked((new KOF_String)->KOF_init_link_to_c_string(KOF_C_String{path->characters, path->length}));
  return KOTN_load_from_data_controller_type_option(linked.get(), nullptr, 6, 0);
}

void ZQPUBLIC_Document::setSourceCodeString(KOF_String *text) { public_set_source(public_view_of_document(document), text); }

void ZQPUBLIC_Document::setController(ZQ_Root *value) {
  KOT_View_Master *view = public_view_of_document(document);
  if (KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr) page->set_KOT_controller(value);
}

void ZQPUBLIC_Document::enableEventQualifierProcessing() {
  public_event_qualifiers(public_view_of_document(document), true);
}

void ZQPUBLIC_Document::disableEventQualifierProcessing() {
  public_event_qualifiers(public_view_of_document(document), false);
}

void ZQPUBLIC_Document::performAnimationStep() { public_perform_step(public_view_of_document(document)); }

void ZQPUBLIC_Document::startAnimation() {
  // The document is given the shared facility's event loop before its animation starts. A document
  // that does not answer the message is passed over quietly. The container view's startAnimation
  // has no such step.
  public_send_object(document, "set_KOT_event_loop:", public_get_object(public_shared_facility(), "get_KOT_event_loop"));
  public_start_animation(public_view_of_document(document), false);
}

void ZQPUBLIC_Document::stopAnimation() { public_stop_animation(public_view_of_document(document)); }

// ===========================================================================
// ZQPUBLIC_ContainerView

namespace {
KOF_String *public_document_type = nullptr;  // "zqibook", made once
}

extern "C" void ZQPUBLIC_container_view_class_setup(int32_t mode) {
  // A second call finds the string already made and leaves it alone, so the class setup and the
  // initializer may both call this.
  if (mode != 1 || public_document_type) return;
  public_document_type = KOF_new_string("zqibook");
}

ZQPUBLIC_ContainerView *ZQPUBLIC_ContainerView::KOF_init() {
  // Calling the setup here makes initialization independent of whether the class setup was sent
  // first.
  ZQPUBLIC_container_view_class_setup(1);
  KOI_View::KOF_init();
  ZQ_RELEASE(document);
  ZQ_RELEASE(documentName);
  controller = nullptr;
  doesForceUseOfEventQualifier = 0;
  doesDeferDocumentLoading = 0;
  return this;
}

ZQPUBLIC_ContainerView *ZQPUBLIC_ContainerView::KOI_init_with_frame(KOT_Rectangle frame) {
  // The qualified call runs exactly this class's reset, even for a subclass with a KOF_init of its
  // own. The frame is set afterwards, so the plain init cannot overwrite it.
  ZQPUBLIC_ContainerView::KOF_init();
  KOI_View::KOI_init_with_frame(frame);
  return this;
}

ZQPUBLIC_ContainerView::~ZQPUBLIC_ContainerView() {
  ZQ_RELEASE(document);
  ZQ_RELEASE(documentName);
}

void ZQPUBLIC_ContainerView::set_KOTN_document(ZQ_Root *value) { ZQ_assign_retained(document, value); }

// The bundle that holds the controller's class is preferred. Without a controller, or when its
// class yields an empty bundle name, the bundle named "Main" is used.
std::string ZQPUBLIC_ContainerView::KOT_container_bundle_path() {
  if (controller) {
    const std::string name = KOT_bundle_name_of_class(controller->get_KOF_class());
    if (!name.empty()) return ZQP_bundle_path(name);
  }
  return ZQP_bundle_path("Main");
}

void ZQPUBLIC_ContainerView::awakeFromNib() {
  // A deferred container returns quietly: nothing is loaded and none of the hints below is
  // printed.
  if (doesDeferDocumentLoading) return;
  std::string path;
  if (documentName && documentName->length) {
    const std::string bundle = KOT_container_bundle_path();
    if (!bundle.empty()) path = ZQP_bundle_path_for_resource(bundle, KOF_text(documentName), "zqibook", "");
  }
  // The path stays empty when there is no document name, no bundle path, or no resource of that
  // name in the bundle. All three cases end in the console hints below.
  if (!path.empty()) {
    ZQ_Ref<KOF_String> text(KOF_new_string(path.c_str()));
    KOT_load_container_document(text.get());
    return;
  }
  KOF_console_printf("Can not find the container view. Here are a few issues:\n");
  // One of two hints is printed: with a name, that the resource may be absent from the target;
  // without one, that the name has to be assigned.
  if (documentName && documentName->length) {
    KOF_console_printf("The document name is: \"%s\" and that document needs to be a Resource in your project and a "
                       "target for the product.\n",
                       KOF_text(documentName).c_str());
  } else {
    KOF_console_printf("The documentName value (String) is not assigned. You must assign that value in Xcode and "
                       "make the corresponding document a resource of your Xcode project.\n");
  }
  // A missing controller is worth a hint because the search then falls back to the main bundle,
  // where the document may not be.
  if (!controller)
    KOF_console_printf("The controller is not assigned. Either assign the controller or make sure the container view "
                       "document is in the main bundle.\n");
  KOF_console_printf("For additional information see the Container View section in the Gantrel User Manual.\n");
}

void ZQPUBLIC_ContainerView::KOT_load_container_document(KOF_String *) {}

void ZQPUBLIC_ContainerView::KOT_load_document_named_controller(KOF_String *name, ZQ_Root *value) {
  // The controller is set before awakeFromNib runs, since it decides which bundle is searched. It
  // is stored without a reference of its own, while the name is copied.
  controller = value;
  ZQ_RELEASE(documentName);
  if (name) documentName = (new KOF_String)->KOF_init();
  if (name) documentName->KOF_append_characters_length(name->characters, name->length);
  doesForceUseOfEventQualifier = 1;
  // Deferral has to be switched off first, or the awakeFromNib call below would return without
  // loading.
  doesDeferDocumentLoading = 0;
  awakeFromNib();
}

void ZQPUBLIC_ContainerView::setSourceCodeString(KOF_String *text) {
  public_set_source(public_view_of_document(document), text);
}

void ZQPUBLIC_ContainerView::enableEventQualifierProcessing() {
  public_event_qualifiers(public_view_of_document(document), true);
}

void ZQPUBLIC_ContainerView::disableEventQualifierProcessing() {
  public_event_qualifiers(public_view_of_document(document), false);
}

void ZQPUBLIC_ContainerView::performAnimationStep() { public_perform_step(public_view_of_document(document)); }

// Passes true, so immediate timing is switched to the timer as well, which a document's
// startAnimation does not do.
void ZQPUBLIC_ContainerView::startAnimation() { public_start_animation(public_view_of_document(document), true); }

void ZQPUBLIC_ContainerView::stopAnimation() { public_stop_animation(public_view_of_document(document)); }

void ZQPUBLIC_ContainerView::KOT_close_container() {
  // The superview may hold the last reference to this view. Holding one here keeps the object
  // alive through the removal, so that the document field can still be released afterwards.
  ZQ_Ref<ZQPUBLIC_ContainerView> self = ZQ_Ref<ZQPUBLIC_ContainerView>::retaining(this);
  KOI_remove_from_superview();
  ZQ_RELEASE(document);
}
