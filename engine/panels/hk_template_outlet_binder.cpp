#include "engine/panels/hk_template_outlet_binder.h"
#include "engine/controls/hk_public_graphic_interface.h"

#include "engine/kinds/hk_adapter.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_qualifier_codes.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_public_object_interface.h"
#include "engine/public/zqpublic_graphic.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_pointer_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_script.h"

#include <algorithm>
#include <cstring>

ZQ_DEFINE_CLASS(HK_Default_Control_Behavior, HK_Control_Qualifier, {}, {})
ZQ_DEFINE_CLASS(HK_Template_Outlet_Binder, KOT_Component_Registry, {}, {})

extern "C" void HK_template_outlet_binder_class_setup(int32_t) {}

// ---- The default behaviour ----

HK_Default_Control_Behavior *HK_Default_Control_Behavior::HK_init_with_public_graphic(ZQ_Root *public_object) {
  return HK_Control_Qualifier::HK_init_with_public_graphic(public_object) ? this : nullptr;
}

void HK_Default_Control_Behavior::HK_mouse_down(KOT_Event_Record *) { set_HK_tracking_state(1); }

void HK_Default_Control_Behavior::HK_mouse_up(KOT_Event_Record *event) {
  const bool pressed = get_HK_tracking_state() == 1;
  set_HK_tracking_state(0);
  if (pressed && enabled) HK_send_action();
  // The press is over: the layer's own qualifier takes the next one, which
  // may be on another control.
  HK_release_to_owner(event);
}

uint8_t HK_Default_Control_Behavior::HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event_object) {
  auto *event = dynamic_cast<KOT_Event_Record *>(event_object);
  switch (kind) {
    case HK_QUALIFIER_MOUSE_DOWN:
      mark_handled(event);
      HK_mouse_down(event);
      return 0;
    case HK_QUALIFIER_MOUSE_UP:
      mark_handled(event);
      HK_mouse_up(event);
      return 0;
    default:
      return HK_Control_Qualifier::HK_handle_event_edit_event(kind, edit, event_object);
  }
}

// ---- The binder ----

namespace {

// The public object a template graphic is driven through.
ZQ_Root *binder_public_object(ZQ_Root *graphic) {
  auto *master = dynamic_cast<KOT_Graphic_Master *>(graphic);
  KOT_Graphic_Script *script = master ? master->get_KOT_script_part() : nullptr;
  return script ? script->get_KOT_public_object() : nullptr;
}

HK_Public_Graphic_Interface *binder_public(ZQ_Root *object) { return dynamic_cast<HK_Public_Graphic_Interface *>(object); }

HK_Control_Qualifier *binder_behaviour(ZQ_Root *object) {
  HK_Public_Graphic_Interface *p = binder_public(object);
  return p ? dynamic_cast<HK_Control_Qualifier *>(p->get_HK_control_behavior()) : nullptr;
}

// A graphic or layer that ignores mouse hits from now on.
void binder_ignore_hits(ZQ_Root *object) {
  if (auto *graphic = dynamic_cast<ZQPUBLIC_Graphic *>(object)) graphic->setDoesProcessHit(0);
  else if (auto *layer = dynamic_cast<ZQPUBLIC_Layer *>(object)) layer->setDoesProcessHit(0);
}

// A public object the book kept with its graphic (a control of a class of
// its own, such as the colour panel's spectrum) comes without its
// behaviour: it makes it now, as a newly made one does, with the graphic's
// drag type held at 0 so that a plain graphic gets no trap qualifier.
void binder_ensure_behaviour(KOT_Graphic_Master *graphic) {
  ZQ_Root *kept = binder_public_object(graphic);
  auto *object = dynamic_cast<HK_Public_Object_Interface *>(kept);
  if (!object || binder_behaviour(kept)) return;
  KOT_Graphic_Edit *edit = graphic->get_KOT_edit_part();
  const uint32_t drag_type = edit ? edit->get_KOT_drag_type() : 0;
  if (edit) edit->set_KOT_drag_type(0);
  object->HK_ensure_event_qualifier();
  if (edit) edit->set_KOT_drag_type(drag_type);
}

void binder_give_action(HK_Control_Qualifier *behaviour, ZQ_Root *target, ZQ_Selector action, uint32_t tag) {
  if (!behaviour) return;
  behaviour->set_HK_target(target);
  behaviour->set_HK_action(action);
  behaviour->set_HK_tag(tag);
}

}  // namespace

HK_Template_Outlet_Binder *HK_Template_Outlet_Binder::KOI_init_with_owner_suffix_number(ZQ_Root *owner_object,
                                                                                       KOF_String *suffix,
                                                                                       uint32_t number) {
  return KOI_init_with_owner_suffix_variant(owner_object, suffix, number) ? this : nullptr;
}

void HK_Template_Outlet_Binder::KOI_register_component_list_length_list_action(const char *name, uint32_t length,
                                                                               KOF_Object_Array *list,
                                                                               ZQ_Selector action) {
  KOI_register_component_length_collector_action(name, length, list, action);
}

void HK_Template_Outlet_Binder::HK_connect_named_graphics_of(ZQ_Root *layer_object) {
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(layer_object);
  if (!layer) return;
  ZQ_Ref<KOF_Object_Array> leaves((new KOF_Object_Array)->KOF_init_with_capacity(64));
  leaves->set_KOF_ownership_mode(0);
  HK_collect_leaf_graphics(leaves.get(), layer);
  for (uint32_t i = 0; i < leaves->length; ++i) HK_connect_named_graphic(leaves->elements[i]);
}

void HK_Template_Outlet_Binder::HK_connect_named_graphic(ZQ_Root *graphic_object) {
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(graphic_object);
  KOT_Graphic_Edit *edit = graphic ? graphic->get_KOT_edit_part() : nullptr;
  KOF_String *name = edit ? edit->get_KOT_registration_name() : nullptr;
  // A book keeps a graphic's name in its name part; the edit part's
  // registration name is set once the graphic has been bound.
  KOT_Graphic_Name_Part *name_part = graphic ? graphic->get_KOT_name_part() : nullptr;
  KOF_Widestring *widget_name = name_part ? name_part->get_KOT_widget_name() : nullptr;
  if ((!name || name->length == 0) && edit && widget_name && widget_name->length > 0) {
    ZQ_Ref<KOF_String> kept(KOF_new_string(widget_name->KOF_utf8_value()));
    edit->KOT_set_registration_name_controller_name(kept.get(), nullptr);
    name = edit->get_KOT_registration_name();
  }
  // A name the panel never registered is left to the graphic's own
  // program: its first animation step makes the public object of the
  // class the program asks for (a cell's state, say), which a plain
  // object made here would stand in for.
  if (!name || name->length == 0 || HK_index_of_name(name) < 0) return;
  // An adapter showing an interface-kit view (a text field) is that
  // view's control: the outlet gets the view, and the adapter is named
  // after its registration with the registry as its controller, so the
  // browser's text entries find their way back to it.
  auto *adapter = dynamic_cast<HK_Adapter_Graphic *>(graphic);
  if (auto *draw = adapter ? dynamic_cast<HK_Adapter_Draw *>(adapter->draw_part) : nullptr) draw->HK_sync_adapter_view();
  if (adapter && adapter->get_HK_adapter_value()) {
    KOT_Graphic_Script *script = graphic->get_KOT_script_part();
    KOT_Component_Registry::KOI_connect_control_named_context(graphic, name,
                                                              script ? script->get_KOT_recursion_count() : 0);
    return;
  }
  // A graphic decoded from a book gets its public object at its first
  // animation step, which comes after the binding: give it one now so
  // that the outlets receive it.
  if (HK_Class_Information *information = HK_class_information_of(graphic->get_KOF_class()))
    information->HK_attach_public_object(graphic);
  binder_ensure_behaviour(graphic);
  KOT_Graphic_Script *script = graphic->get_KOT_script_part();
  KOI_connect_widget_named_tag(graphic, name, script ? script->get_KOT_recursion_count() : 0);
}

int32_t HK_Template_Outlet_Binder::HK_index_of_name(KOF_String *name) {
  if (!names || !name) return -1;
  uint32_t low = 0, high = names->length;
  while (low < high) {
    const uint32_t mid = low + (high - low) / 2;
    const KOF_String *s = names->elements[mid];
    int c = std::memcmp(s->characters, name->characters, std::min(s->length, name->length));
    if (c == 0) c = s->length < name->length ? -1 : s->length > name->length ? 1 : 0;
    if (c == 0) return static_cast<int32_t>(mid);
    if (c < 0) low = mid + 1;
    else high = mid;
  }
  return -1;
}

void HK_Template_Outlet_Binder::KOI_connect_widget_named_tag(ZQ_Root *graphic, KOF_String *name, uint32_t tag) {
  const int32_t found = HK_index_of_name(name);
  if (found < 0) return;
  const auto i = static_cast<uint32_t>(found);
  ZQ_Root *object = binder_public_object(graphic);
  HK_Control_Qualifier *behaviour = binder_behaviour(object);
  auto **outlet = static_cast<ZQ_Root **>(outlet_addresses->elements[i]);
  ZQ_Root *target = targets->elements[i];
  auto action = static_cast<ZQ_Selector>(actions->elements[i]);
  if (outlet) {
    *outlet = object;
    components->elements[i] = object;
  } else if (auto *collection = dynamic_cast<KOF_Object_Array *>(components->elements[i]);
             collection && collection != object) {
    if (object) collection->KOF_object_array_append_element(object);
  } else {
    components->elements[i] = object;
  }
  // The tag of an outlet registration is the registered one, that of a
  // collection or plain registration the template's.
  const uint32_t given_tag = outlet ? kinds->elements[i] : tag;
  if (target && action) {
    if (!behaviour && binder_public(object)) {
      ZQ_Ref<HK_Default_Control_Behavior> made((new HK_Default_Control_Behavior)->HK_init_with_public_graphic(object));
      binder_public(object)->set_HK_control_behavior(made.get());
      behaviour = made.get();
    }
    binder_give_action(behaviour, target, action, given_tag);
  } else if (!behaviour) {
    binder_ignore_hits(object);
  }
  states->elements[i] = KOT_COMPONENT_CONNECTED;
}

void HK_Template_Outlet_Binder::KOI_connect_control_widget_named_tag(ZQ_Root *graphic, KOF_String *name,
                                                                     uint32_t tag) {
  const int32_t found = HK_index_of_name(name);
  if (found < 0) return;
  const auto i = static_cast<uint32_t>(found);
  ZQ_Root *object = binder_public_object(graphic);
  HK_Control_Qualifier *behaviour = binder_behaviour(object);
  auto **outlet = static_cast<ZQ_Root **>(outlet_addresses->elements[i]);
  ZQ_Root *target = targets->elements[i];
  auto action = static_cast<ZQ_Selector>(actions->elements[i]);
  if (outlet) {
    *outlet = object;
    components->elements[i] = object;
    if (target && action) binder_give_action(behaviour, target, action, kinds->elements[i]);
  } else {
    if (auto *collection = dynamic_cast<KOF_Object_Array *>(components->elements[i]);
        collection && collection != object) {
      if (object) collection->KOF_object_array_append_element(object);
    } else {
      components->elements[i] = object;
    }
    if (behaviour && target && action) {
      behaviour->set_HK_target(target);
      behaviour->set_HK_action(action);
    }
    if (behaviour) behaviour->set_HK_tag(tag);
  }
  states->elements[i] = KOT_COMPONENT_CONNECTED;
}

void HK_Template_Outlet_Binder::KOI_connect_widget_named_context(ZQ_Root *graphic, KOF_String *name,
                                                                 uint32_t context) {
  KOI_connect_widget_named_tag(graphic, name, context);
}

void HK_Template_Outlet_Binder::KOI_connect_behavior_named_context(ZQ_Root *graphic, KOF_String *name,
                                                                   uint32_t context) {
  KOI_connect_control_widget_named_tag(graphic, name, context);
}
