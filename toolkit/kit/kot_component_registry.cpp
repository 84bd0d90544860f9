/*
 * Keeps a table of named components for one owner and fills it in as a loader reports graphics by
 * name. Each register method ends in add, which appends one entry across seven parallel lists, so
 * one index describes one component in all of them. Names must be sorted once registration ends,
 * because lookups go through a binary search. The connect methods then store the object found and
 * mark the entry connected, and configuring turns connected entries final. The query methods
 * differ mainly in which of the three states they accept.
 */
#include "toolkit/kit/kot_component_registry.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_pointer_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_once.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <vector>

namespace {
KOT_Once registry_once("KOT_Component_Registry");
}  // namespace

extern "C" void KOT_init_component_registry(int32_t command) {
  if (command == 1) KOT_run_once(registry_once, [] {});
}

namespace {

// Sends an operation without arguments that answers an object; nil when
// the object does not answer it.
ZQ_Root *send_get(ZQ_Root *object, ZQ_Selector selector) {
  // The nil check lets calls be nested: when an inner lookup answers nil, the outer one answers
  // nil too.
  if (!object) return nullptr;
  const ZQ_Method_Entry *e = object->get_KOF_class()->KOF_instance_method_for_selector(selector);
  // The result is written straight into an object pointer, so an operation with arguments or with
  // another result type must be turned away before the call.
  if (!e || e->argument_count() != 0 || e->result_type() != '@') return nullptr;
  ZQ_Root *result = nullptr;
  e->invoke(object, nullptr, &result);
  return result;
}

// Sends an operation with arguments and drops any result. The type string must equal the method's
// own exactly, otherwise nothing is sent and nothing is reported. The arguments are copies whose
// addresses go to invoke, so their C++ types have to agree with the type string. At least one
// argument is needed, since the address array cannot be empty.
template <class... A>
void send(ZQ_Root *object, ZQ_Selector selector, const char *types, A... arguments) {
  if (!object) return;
  const ZQ_Method_Entry *e = object->get_KOF_class()->KOF_instance_method_for_selector(selector);
  if (!e || std::strcmp(e->types, types) != 0) return;
  void *args[] = {&arguments...};
  e->invoke(object, args, nullptr);
}

}  // namespace

ZQ_DEFINE_CLASS(KOT_Component_Registry, ZQ_Root, {}, {})

KOT_Component_Registry *KOT_Component_Registry::KOI_init_with_owner_suffix_variant(ZQ_Root *owner_object,
                                                                                   KOF_String *suffix,
                                                                                   uint32_t variant) {
  ZQ_Root::KOF_init();
  owner = owner_object;
  // Dropping the earlier lists first lets the same registry be initialized again without leaking
  // them.
  KOI_release_components();
  names = (new KOF_String_List)->KOF_init_with_capacity(128);
  outlet_addresses = (new KOF_Pointer_Array)->KOF_init_with_capacity(128);
  components = (new KOF_Object_Array)->KOF_init_with_capacity(128);
  // Components and targets are held without ownership. The target is often the owner itself, so
  // the registry does not keep its owner alive through this list.
  components->set_KOF_ownership_mode(0);
  targets = (new KOF_Object_Array)->KOF_init_with_capacity(128);
  targets->set_KOF_ownership_mode(0);
  actions = (new KOF_Pointer_Array)->KOF_init_with_capacity(128);
  kinds = (new KOF_Unsigned_Array)->KOF_init_with_capacity(128);
  states = (new KOF_Unsigned_Array)->KOF_init_with_capacity(128);
  ZQ_RELEASE(registration_name);
  registration_name = (new KOF_String)->KOF_init_with_capacity(64);
  // Without an owner the name starts at the variant or the suffix. For an owner of class Panel,
  // variant 26 and suffix Left, the name becomes Panel1aLeft.
  if (owner) {
    const char *class_name = owner->get_KOF_class()->name;
    registration_name->KOF_append_characters_length(class_name, static_cast<uint32_t>(std::strlen(class_name)));
  }
  if (variant) {
    // A 32-bit value needs at most 8 hexadecimal digits and a terminator, so 16 bytes are enough.
    char hex[16];
    const int n = std::snprintf(hex, sizeof hex, "%x", variant);
    registration_name->KOF_append_characters_length(hex, static_cast<uint32_t>(n));
  }
  if (suffix) registration_name->KOF_append_characters_length(suffix->characters, suffix->length);
  return this;
}

KOT_Component_Registry::~KOT_Component_Registry() {
  KOI_release_components();
  ZQ_RELEASE(registration_name);
}

// Appends one entry to every list. The check comes before the first append, so a rejected call
// leaves the lists equally long. A later change that adds a list must append to it here and move
// it in KOI_sort_components as well, or indexes stop matching. Duplicate names are accepted.
void KOT_Component_Registry::add(const char *name, uint32_t length, ZQ_Root **outlet, ZQ_Root *component,
                                 ZQ_Root *target, ZQ_Selector action, uint32_t kind) {
  if (!names || !name) return;
  KOF_String *s = (new KOF_String)->KOF_init_with_capacity(length + 1);
  s->KOF_append_characters_length(name, length);
  names->KOF_string_list_append_element(s);
  // The list keeps the string from here on, so the reference made by new is given up.
  s->KOF_release();
  KOF_pointer_array_append(outlet_addresses, outlet);
  KOF_object_array_append(components, component);
  KOF_object_array_append(targets, target);
  KOF_pointer_array_append(actions, const_cast<void *>(static_cast<const void *>(action)));
  KOF_unsigned_array_append(kinds, kind);
  KOF_unsigned_array_append(states, KOT_COMPONENT_REGISTERED);
}

void KOT_Component_Registry::KOI_register_component_length_outlet_action(const char *name, uint32_t length,
                                                                         ZQ_Root **outlet, ZQ_Selector action) {
  // Registrations made without a kind store 0xFFFFFFFF in its place, and the owner serves as the
  // target.
  add(name, length, outlet, nullptr, owner, action, 0xFFFFFFFFu);
}

void KOT_Component_Registry::KOI_register_component_length_outlet_target_action(const char *name, uint32_t length,
                                                                                ZQ_Root **outlet, ZQ_Root *target,
                                                                                ZQ_Selector action) {
  add(name, length, outlet, nullptr, target, action, 0xFFFFFFFFu);
}

void KOT_Component_Registry::KOI_register_component_length_outlet_action_kind(const char *name, uint32_t length,
                                                                              ZQ_Root **outlet, ZQ_Selector action,
                                                                              uint32_t kind) {
  add(name, length, outlet, nullptr, owner, action, kind);
}

void KOT_Component_Registry::KOI_register_component_length_collector_action(const char *name, uint32_t length,
                                                                            KOF_Object_Array *collector,
                                                                            ZQ_Selector action) {
  // The collector goes into the component slot and the outlet stays nil. The connect methods
  // recognize a collecting entry by that combination.
  add(name, length, nullptr, collector, owner, action, 0xFFFFFFFFu);
}

void KOT_Component_Registry::KOI_register_component_length_collector_action_kind(const char *name, uint32_t length,
                                                                                 KOF_Object_Array *collector,
                                                                                 ZQ_Selector action, uint32_t kind) {
  add(name, length, nullptr, collector, owner, action, kind);
}

void KOT_Component_Registry::KOI_register_components_in_array_format_action(KOF_Object_Array *array,
                                                                            const char *format, ZQ_Selector action) {
  // Nothing is registered for a nil array or format.
  if (!array || !format) return;
  for (uint32_t i = 1; i <= array->length; ++i) {
    char name[128];
    // With three slots and the format Tab%u, the names are Tab1, Tab2 and Tab3, paired with slots
    // 0, 1 and 2 and with kinds 0, 1 and 2.
    int n = std::snprintf(name, sizeof name, format, i);
    if (n < 0) continue;
    // snprintf answers the length the full text would have had, which can exceed the buffer. Only
    // 127 characters fit beside the terminator, so a longer name is registered cut off.
    if (n > 127) n = 127;
    // The outlet is the address of the slot inside the array's own storage. That storage must stay
    // where it is until the component has been connected.
    add(name, static_cast<uint32_t>(n), reinterpret_cast<ZQ_Root **>(&array->elements[i - 1]), nullptr, owner,
        action, i - 1);
  }
}

// Call this after the last registration and before the first lookup by name. Positions change
// here, so an index obtained earlier may refer to another component afterwards.
void KOT_Component_Registry::KOI_sort_components() {
  if (!names) return;
  const uint32_t n = names->length;
  std::vector<uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  // Sorts positions instead of names, so the same order can be applied to every list. Bytes are
  // compared first and a shorter name precedes a longer one that begins with it, as Tab before
  // Table. The order must agree with the comparison in find. Equal names keep their order of
  // registration.
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    const KOF_String *x = names->elements[a], *y = names->elements[b];
    const int c = std::memcmp(x->characters, y->characters, std::min(x->length, y->length));
    return c != 0 ? c < 0 : x->length < y->length;
  });
  // The entries are gathered into temporary lists first, since writing in place would overwrite
  // entries not yet read. For the names b, a the order is 1, 0, and slot 0 receives a while b is
  // still needed for slot 1.
  std::vector<KOF_String *> sorted_names(n);
  std::vector<void *> outlets(n), acts(n);
  std::vector<ZQ_Root *> comps(n), targs(n);
  std::vector<uint32_t> ks(n), ss(n);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t from = order[i];
    sorted_names[i] = names->elements[from];
    outlets[i] = outlet_addresses->elements[from];
    acts[i] = actions->elements[from];
    comps[i] = components->elements[from];
    targs[i] = targets->elements[from];
    ks[i] = kinds->elements[from];
    ss[i] = states->elements[from];
  }
  for (uint32_t i = 0; i < n; ++i) {
    // The pooled list owns its elements: moving the pointers keeps each one.
    names->elements[i] = sorted_names[i];
    outlet_addresses->elements[i] = outlets[i];
    actions->elements[i] = acts[i];
    components->elements[i] = comps[i];
    targets->elements[i] = targs[i];
    kinds->elements[i] = ks[i];
    states->elements[i] = ss[i];
  }
}

// Binary search over the half-open range from low to high. Among Tab, Table and Tool, a search for
// Tool tests index 1, finds Table smaller, and then matches at index 2. Where a name was
// registered twice, the answer is whichever of the equal entries the search meets first.
uint32_t KOT_Component_Registry::find(const char *name, uint32_t length) {
  if (!names || !name) return KOF_NOT_FOUND;
  uint32_t low = 0, high = names->length;
  while (low < high) {
    const uint32_t mid = low + (high - low) / 2;
    const KOF_String *s = names->elements[mid];
    int c = std::memcmp(s->characters, name, std::min(s->length, length));
    // Equal leading bytes are not yet a match: the shorter name sorts first, as it does in
    // KOI_sort_components.
    if (c == 0) c = s->length < length ? -1 : s->length > length ? 1 : 0;
    if (c == 0) return mid;
    if (c < 0) low = mid + 1;
    else high = mid;
  }
  return KOF_NOT_FOUND;
}

void KOT_Component_Registry::KOI_connect_control_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t) {
  if (!name) return;
  const uint32_t i = find(name->characters, name->length);
  // Graphics whose name was not registered are passed over silently.
  if (i == KOF_NOT_FOUND) return;
  ZQ_Root *edit_part = send_get(graphic, ZQ_SEL("get_KOT_edit_part"));
  // If the graphic lacks either operation the control is nil, and the sends to it below do
  // nothing.
  ZQ_Root *control = send_get(send_get(graphic, ZQ_SEL("get_HK_draw_part")), ZQ_SEL("get_HK_adapter_value"));
  ZQ_Root *target = targets->elements[i];
  auto action = static_cast<ZQ_Selector>(actions->elements[i]);
  // The action is attached only when both target and action are present, so a component can be
  // registered for its outlet alone.
  if (target && action) send(control, ZQ_SEL("KOI_append_target:action:type:"), "v@:I", target, action, uint32_t{1});
  auto **outlet = static_cast<ZQ_Root **>(outlet_addresses->elements[i]);
  // Read before the slot is overwritten, because for a collecting entry it holds the array to
  // append to.
  ZQ_Root *held = components->elements[i];
  auto *collector = dynamic_cast<KOF_Object_Array *>(held);
  if (outlet) {
    *outlet = control;
    components->elements[i] = control;
  } else if (collector && collector != control) {
    collector->KOF_object_array_append_element(control);
  } else {
    components->elements[i] = control;
  }
  states->elements[i] = KOT_COMPONENT_CONNECTED;
  // The registry's own name goes along with the component name, so the edit part receives both.
  send(edit_part, ZQ_SEL("KOT_set_registration_name:controller_name:"), "v@@", static_cast<ZQ_Root *>(name),
       static_cast<ZQ_Root *>(registration_name));
  send(control, ZQ_SEL("set_KOI_adapter:"), "v@", graphic);
}

// Works like the control version but takes the script part's public object. No target, action,
// registration name or adapter is set here.
void KOT_Component_Registry::KOI_connect_view_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t) {
  if (!name) return;
  const uint32_t i = find(name->characters, name->length);
  if (i == KOF_NOT_FOUND) return;
  ZQ_Root *object = send_get(send_get(graphic, ZQ_SEL("get_KOT_script_part")), ZQ_SEL("get_KOT_public_object"));
  auto **outlet = static_cast<ZQ_Root **>(outlet_addresses->elements[i]);
  auto *collector = dynamic_cast<KOF_Object_Array *>(components->elements[i]);
  if (outlet) {
    *outlet = object;
    components->elements[i] = object;
  } else if (collector && collector != object) {
    // The collector stays in the component slot, so further graphics with the same name are
    // appended to the same array.
    collector->KOF_object_array_append_element(object);
  } else {
    components->elements[i] = object;
  }
  states->elements[i] = KOT_COMPONENT_CONNECTED;
}

namespace {
void need_to_overload(ZQ_Selector selector, const ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      selector, object, KOF_note("This method always needs to be overloaded."));
}
}  // namespace

// Widgets and behaviors have no default handling: the call is reported on the console and the
// entry's state is left as it was.
void KOT_Component_Registry::KOI_connect_widget_named_context(ZQ_Root *, KOF_String *, uint32_t) {
  need_to_overload(ZQ_SEL("KOI_connect_widget:named:context:"), this);
}

void KOT_Component_Registry::KOI_connect_behavior_named_context(ZQ_Root *, KOF_String *, uint32_t) {
  need_to_overload(ZQ_SEL("KOI_connect_behavior:named:context:"), this);
}

// Entries that were registered but not connected keep their state, so they can still be told apart
// from loaded ones.
void KOT_Component_Registry::KOT_configure_controls() {
  for (uint32_t i = 0; states && i < states->length; ++i)
    if (states->elements[i] == KOT_COMPONENT_CONNECTED) states->elements[i] = KOT_COMPONENT_FINAL;
}

// Answers -1 for final components as well as for unknown names, so an index is available only
// until KOT_configure_controls has run.
int32_t KOT_Component_Registry::KOI_index_of_component_named(KOF_C_String name) {
  const uint32_t i = find(name.char_c_array, name.length);
  // Reading states without a nil check relies on find: it reports not found while there are no
  // names, and both lists are created and released together.
  if (i == KOF_NOT_FOUND || states->elements[i] == KOT_COMPONENT_FINAL) return -1;
  return static_cast<int32_t>(i);
}

uint8_t KOT_Component_Registry::KOI_is_component_connected(KOF_C_String name) {
  const uint32_t i = find(name.char_c_array, name.length);
  if (i == KOF_NOT_FOUND) {
    KOF_console_printf("Error: Checking registration for a component that does not exist.\n");
    return 0;
  }
  // Becomes 0 again once the component is final, whereas KOI_is_component_loaded goes on answering
  // 1.
  return states->elements[i] == KOT_COMPONENT_CONNECTED;
}

uint8_t KOT_Component_Registry::KOI_is_component_loaded(KOF_C_String name) {
  const uint32_t i = find(name.char_c_array, name.length);
  if (i == KOF_NOT_FOUND) {
    KOF_console_printf("Error: Checking registration for a component that does not exist.\n");
    return 0;
  }
  return states->elements[i] != KOT_COMPONENT_REGISTERED;
}

// In effect this answers connected components only, because the index lookup has already excluded
// final ones.
ZQ_Root *KOT_Component_Registry::KOI_component_named(KOF_C_String name) {
  const int32_t i = KOI_index_of_component_named(name);
  if (i < 0) return nullptr;
  ZQ_Root *c = components->elements[i];
  // A collector that has not yet been filled is not a component itself.
  return states->elements[i] == KOT_COMPONENT_REGISTERED ? nullptr : c;
}

ZQ_Root *KOT_Component_Registry::KOI_loaded_component_named(KOF_String *name) {
  if (!name || !states) return nullptr;
  const uint32_t i = find(name->characters, name->length);
  if (i == KOF_NOT_FOUND || states->elements[i] == KOT_COMPONENT_REGISTERED) return nullptr;
  // For a collecting entry this is the array itself, not one of the components gathered in it.
  return components->elements[i];
}

// The counterpart of KOI_component_named for the time after configuration; connected components
// are not answered yet.
ZQ_Root *KOT_Component_Registry::KOI_final_component_named(KOF_String *name) {
  if (!name) return nullptr;
  const uint32_t i = find(name->characters, name->length);
  if (i == KOF_NOT_FOUND || states->elements[i] != KOT_COMPONENT_FINAL) return nullptr;
  return components->elements[i];
}

// Shared by initialization and destruction. The lists go together because their indexes have
// meaning only side by side; the registration name is left alone.
void KOT_Component_Registry::KOI_release_components() {
  ZQ_RELEASE(names);
  ZQ_RELEASE(outlet_addresses);
  ZQ_RELEASE(components);
  ZQ_RELEASE(targets);
  ZQ_RELEASE(actions);
  ZQ_RELEASE(kinds);
  ZQ_RELEASE(states);
}

uint32_t KOT_Component_Registry::KOT_state_of_component_at(uint32_t index) {
  // 0xFFFFFFFF lies outside the state values, so an index out of range cannot be mistaken for a
  // registered component.
  return states && index < states->length ? states->elements[index] : 0xFFFFFFFFu;
}
