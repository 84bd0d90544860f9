/*
 * Compiles a graphic's program when needed and runs it once for each animation step that is not
 * throttled. A step goes through the interval test, then the compile that compile_state calls for,
 * then the run between the edit part's change calls, with the clock and caller object set. A
 * failed compile sticks until the state is changed, normally by resetting the context. The compile
 * and run functions need only a context, so they work without a script part. The archive holds the
 * settings, the program text and the public object, but neither the context nor the compile and
 * run states.
 */
#include "toolkit/model/parts/kot_graphic_script.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "platform/ui/zqp_clock.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/xbi_context.h"
#include "script/session/kom_global.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_once.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/internal/kot_part_support.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_part_interfaces.h"
#include "toolkit/model/parts/kot_public_object_coder.h"
#include "toolkit/model/public/zqpublic_state.h"

#include <algorithm>

namespace {

// The values are positions in the record list built by keys(), so both must keep the same order:
// k_program_text is 2 and the third record is program_text.
enum Key : uint32_t { k_is_animating, k_step_interval, k_program_text, k_recursion_count, k_public_object_data };

KOT_Once class_once("KOT_Graphic_Script");
KOF_String_List *key_table = nullptr;

KOF_String_List *keys() {
  KOT_run_once(class_once, [] {
    const KOF_C_String records[] = {kot_key_record("is_animating"), kot_key_record("step_interval"),
                                    kot_key_record("program_text"), kot_key_record("recursion_count"),
                                    kot_key_record("public_object_data")};
    key_table = KOF_string_list_from_records(records, 5);
  });
  return key_table;
}

KOF_String *key(uint32_t i) { return kot_key_at(keys(), i); }

// The protective mode of programs that come with books: the context's
// interpreter default.
constexpr uint32_t k_book_protection = 1;

KOT_Graphic_Edit *edit_part_of(ZQ_Root *master) {
  // The class is checked before the cast. A null master, a master of another class or one without
  // an edit part gives null, and the change calls are then skipped.
  if (!master || !master->KOF_is_kind_of_class(KOT_Graphic_Master::KOF_class_record())) return nullptr;
  return static_cast<KOT_Graphic_Master *>(master)->edit_part;
}

// Tells a public object the graphic it stands for.
void bind_public_object(ZQ_Root *object, ZQ_Root *master) {
  if (!object) return;
  // A ZQPUBLIC_State is called directly; another class is reached by selector, and is left alone
  // if it does not respond to it.
  if (auto *bound = dynamic_cast<ZQPUBLIC_State *>(object)) {
    bound->set_KOT_graphic_master(master);
    return;
  }
  ZQ_Selector selector = ZQ_SEL("set_KOT_graphic_master:");
  if (!object->KOF_responds_to_selector(selector)) return;
  // The array holds the address of each argument, hence the address of the local pointer and not
  // the pointer itself.
  void *args[] = {&master};
  object->KOF_perform_selector_with_arguments(selector, "v@", args, nullptr);
}

// Lets a public object go: it no longer stands for the script part's graphic.
void script_release_public_object(ZQ_Root *&object, ZQ_Root *master) {
  if (!object) return;
  // The back-reference is cleared before the release, while the object surely exists, and only if
  // it still names this master. An object that has since been bound to another graphic keeps that
  // binding.
  if (auto *bound = dynamic_cast<ZQPUBLIC_State *>(object))
    if (bound->get_KOT_graphic_master() == master) bound->set_KOT_graphic_master(nullptr);
  ZQ_RELEASE(object);
}

}  // namespace

// ---- The animation clock ----

ZQ_DEFINE_CLASS(KOT_Animation_Clock, ZQ_Root, {}, {})

KOT_Animation_Clock *KOT_Animation_Clock::KOF_init() {
  ZQ_Root::KOF_init();
  execution_count = 0;
  clock_time = 0.0;
  return this;
}

// ---- The script part ----

extern "C" void KOT_graphic_script_class_setup(int32_t mode) {
  if (mode == 1) keys();
}

ZQ_DEFINE_CLASS(KOT_Graphic_Script, KOT_Edit_Object, {}, {})

KOT_Graphic_Script *KOT_Graphic_Script::KOT_init_with_master(ZQ_Root *value) {
  keys();
  if (!KOT_Edit_Object::KOT_init_with_master(value)) return nullptr;
  current_clock = nullptr;
  is_animating = 0;
  execution_count = 0;
  step_interval = 0.0;
  ZQ_RELEASE(program_text);
  // An empty string stands for no program, so the text is not null after initialisation.
  program_text = (new KOF_String)->KOF_init();
  script_release_public_object(public_object, master);
  recursion_count = 0;
  compile_state = KOT_COMPILE_STATE_NOT_COMPILED;
  last_run_state = KOT_RUN_STATE_NOT_STEPPED;
  ZQ_RELEASE(script_context);
  last_step_time = 0.0;
  return this;
}

KOT_Graphic_Script::~KOT_Graphic_Script() {
  ZQ_RELEASE(program_text);
  ZQ_RELEASE(script_context);
  // This destructor body runs before the base's destructor, so master can still be compared with
  // the object's back-reference.
  script_release_public_object(public_object, master);
}

// Replaces the context but leaves compile_state alone; KOT_reset_script_context resets it, and a
// step records it after compiling. The old context goes first, so if none can be made
// script_context is null.
void KOT_Graphic_Script::make_context() {
  ZQ_RELEASE(script_context);
  KOT_Widget_Interface *view = KOT_widget_services();
  ZQ_Root *document = view ? view->KOT_page_layer_document() : nullptr;
  ZQ_Root *facility = nullptr;
  // Without a document, or with one that does not answer, the context is made with a nil facility.
  if (!KOT_send_for(document, "get_KOT_user_facility", '@', &facility)) facility = nullptr;
  script_context = (new KOM_Global)->KOM_init_with_context_mode(facility, KOM_MODE_INTERPRETER);
  if (!script_context) return;
  // The animation layer may ask for more protection, never for less than
  // programs from books run with.
  uint32_t layer_protection = 0;
  // The layer is reached through the master's widget. If either does not answer, layer_protection
  // stays or is put back at 0, and the maximum below gives 1; a layer value of 3 gives 3.
  ZQ_Root *widget = kot_send_object_getter(master, ZQ_SEL("get_KOT_widget"));
  ZQ_Root *layer = nullptr;
  if (KOT_send_for(widget, "get_KOT_animation_layer", '@', &layer) &&
      !KOT_send_for(layer, "get_KOT_protective_security", 'I', &layer_protection))
    layer_protection = 0;
  script_context->set_KOM_protective_security(std::max(layer_protection, k_book_protection));
  // Silencing belongs to one context, so the layer is asked again each time a context is made.
  uint8_t silent = 0;
  if (layer && KOT_send_for(layer, "get_KOT_fault_output_silent", 'C', &silent) && silent)
    KOT_silence_script_faults(script_context);
}

// Without the state change a fresh context would still count as compiled, and the next step would
// run it without compiling the text into it.
void KOT_Graphic_Script::KOT_reset_script_context() {
  make_context();
  compile_state = KOT_COMPILE_STATE_NOT_COMPILED;
}

uint8_t KOT_compile_script_program(KOM_Global *context, KOF_String *program_text) {
  if (!context) return 0;
  context->KOM_reset_with_builtin_declaration();
  // The reference holds the preprocessed text until the function returns. If preprocessing gives
  // nothing, the original text is executed instead.
  ZQ_Ref<KOF_String> preprocessed(context->KOM_preprocess_text(program_text));
  context->KOM_set_mode(KOM_mode);
  return context->KOM_execute_text(preprocessed ? preprocessed.get() : program_text);
}

uint8_t KOT_run_script_program(KOM_Global *context) {
  if (!context) return 0;
  KOS_Fault_List *faults = context->get_KOM_compiler_fault_list();
  // Only a fault list that reports a failed parse stops the run; having no list does not.
  if (faults && !faults->get_KOM_parse_succeeded()) return 0;
  XBI_Context *thread = context->get_KOM_interface_context();
  if (!thread) return 0;
  // Registers are reset for each run, so one step does not start with register values left by the
  // step before.
  thread->XBI_reset_registers();
  // Nothing compiled (an empty program): a run that has nothing to do.
  if (!context->get_KOM_root_node()) return 1;
  return context->KOM_execute_node(thread);
}

void KOT_silence_script_faults(KOM_Global *context) {
  if (!context) return;
  if (KOS_Fault_List *compiler = context->get_KOM_compiler_faults()) compiler->set_KOF_printing_enabled(0);
  if (XBI_Fault_List *runtime = context->get_KOM_runtime_faults()) runtime->set_KOF_printing_enabled(0);
}

uint8_t KOT_Graphic_Script::KOT_compile_program() {
  // The context is made on demand, since initialisation leaves it null. The result is only
  // returned here; the animation step turns it into compile_state.
  if (!script_context) make_context();
  return KOT_compile_script_program(script_context, program_text);
}

uint8_t KOT_Graphic_Script::KOT_run_program() { return KOT_run_script_program(script_context); }

void KOT_Graphic_Script::KOT_will_run_program() {
  if (KOT_Graphic_Edit *edit = edit_part_of(master)) edit->HK_begin_change();
}

void KOT_Graphic_Script::KOT_did_run_program() {
  if (KOT_Graphic_Edit *edit = edit_part_of(master)) edit->HK_end_change(1);
}

void KOT_Graphic_Script::KOT_animation_step_with_clock(KOT_Animation_Clock *clock) {
  if (!is_animating) return;
  // A missing clock counts as 0.0. The first run is not throttled either, as execution_count is
  // still 0. With step_interval 0.5 and last_step_time 100.0, a clock at 100.25 returns early
  // because 0.5 > 0.25, while one at 100.5 goes on because 0.5 > 0.5 is false.
  const double t = clock ? clock->clock_time : 0.0;
  // A clock at 0.0 is never throttled (a NaN time counts as a time).
  if (execution_count != 0 && t != 0.0 && step_interval > t - last_step_time) return;
  const bool failed_before = last_run_state == KOT_RUN_STATE_FAILED;
  bool compiled = false;
  switch (compile_state) {
    // A failed compile is not tried again at each step; compile_state has to be changed first.
    case KOT_COMPILE_STATE_FAILED:
      break;
    case KOT_COMPILE_STATE_NOT_COMPILED:
      // An empty text skips the compile and counts as compiled. If no context was made before,
      // script_context is then still null and the step runs nothing.
      if (program_text && program_text->length > 0 && !KOT_compile_program()) {
        compile_state = KOT_COMPILE_STATE_FAILED;
        break;
      }
      compiled = true;
      break;
    default:
      compiled = true;
      break;
  }
  bool ran = false;
  if (compiled) {
    compile_state = KOT_COMPILE_STATE_COMPILED;
    if (script_context) {
      current_clock = clock;
      // Counted before the run, so a program that reads the count sees its own run included.
      ++execution_count;
      KOT_will_run_program();
      script_context->set_KOM_caller_object(master);
      const uint8_t ok = KOT_run_program();
      if (recursion_count == 0) script_context->set_KOM_caller_object(nullptr);
      KOT_did_run_program();
      current_clock = nullptr;
      last_run_state = ok ? KOT_RUN_STATE_STEPPED : KOT_RUN_STATE_FAILED;
      ran = true;
    }
  }
  // A step that ran nothing keeps an earlier failure and otherwise counts as stepped. After a
  // compile that fails on the first step, compile_state is therefore what shows the failure, not
  // last_run_state.
  if (!ran) last_run_state = failed_before ? KOT_RUN_STATE_FAILED : KOT_RUN_STATE_STEPPED;
  // Set even when nothing ran, and taken at the end of the step, so the interval counts from
  // there: a step that ends at 100.25 with an interval of 0.5 lets the next one through from
  // 100.75. The step clock must use the same time base.
  last_step_time = ZQP_clock_now();
}

void KOT_Graphic_Script::KOT_register_with_name(KOF_String *) {}
void KOT_Graphic_Script::KOT_register_widget_with_name(KOF_String *) {}
void KOT_Graphic_Script::KOT_register_object_name(ZQ_Root *, KOF_String *) {}

void KOT_Graphic_Script::set_KOT_program_text(KOF_String *value) {
  // Setting the string already held must stop here, since the release below could free it before
  // it is stored again.
  if (value == program_text) return;
  ZQ_RELEASE(program_text);
  program_text = value ? value : (new KOF_String)->KOF_init();
}

ZQ_Root *KOT_Graphic_Script::get_KOT_public_object() { return public_object; }

// The new object is not told its graphic here; decoding does that itself after the call.
void KOT_Graphic_Script::set_KOT_public_object(ZQ_Root *value) {
  if (value == public_object) return;
  script_release_public_object(public_object, master);
  public_object = value;
}

// ---- Archive ----

KOF_String_List *KOT_Graphic_Script::get_KOF_key_table() { return keys(); }

void KOT_Graphic_Script::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOT_Edit_Object::KOF_encode_with_coder(coder);
  coder->KOF_prepare_nested_coder_for(nullptr);
  // The defaults given here equal those used in decoding, so a key that is absent reads back as
  // the same value.
  coder->KOF_encode_bool_for_key_default(is_animating, key(k_is_animating), 0);
  coder->KOF_encode_double_for_key_default(step_interval, key(k_step_interval), 0.0);
  if (program_text) coder->KOF_encode_object_for_key(program_text, key(k_program_text));
  coder->KOF_encode_unsigned_for_key_default(recursion_count, key(k_recursion_count), 0);
  // An object outside the public-object family cannot be read back, so it
  // is not written; the other keys still are.
  ZQ_Ref<KOF_Bytes> data(KOT_Public_Object_Coder::KOT_new_archive_of_object(get_KOT_public_object()));
  if (data) coder->KOF_encode_object_for_key(data.get(), key(k_public_object_data));
}

void KOT_Graphic_Script::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOT_Edit_Object::KOF_decode_values_from_coder(coder);
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  is_animating = coder->KOF_decode_bool_for_key_status(0, key(k_is_animating), &status);
  step_interval = coder->KOF_decode_double_for_key_status(0.0, key(k_step_interval), &status);
  program_text = static_cast<KOF_String *>(
      kot_decode_typed_object(coder, program_text, KOF_String::KOF_class_record(), key(k_program_text)));
  // Restores the rule that the text is not null when the decode gives none.
  if (!program_text) program_text = (new KOF_String)->KOF_init();
  recursion_count = coder->KOF_decode_unsigned_for_key_status(0, key(k_recursion_count), &status);
  ZQ_Ref<KOF_Bytes> data(static_cast<KOF_Bytes *>(
      kot_decode_typed_object(coder, nullptr, KOF_Bytes::KOF_class_record(), key(k_public_object_data))));
  // Without archived data, or when it yields no object, the present public object stays.
  if (data) {
    if (ZQ_Root *decoded = KOT_Public_Object_Coder::KOT_new_object_from_archive_owner(data.get(), master))
      set_KOT_public_object(decoded);
  }
  // Binds whichever object the getter now answers, decoded or kept from before; null is ignored.
  bind_public_object(get_KOT_public_object(), master);
}
