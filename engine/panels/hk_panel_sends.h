// Sending operations by name to objects whose classes sit in higher
// libraries (the inspector controller, the window controller's panes, the
// online services): nothing is sent, and nothing reported, when the receiver does
// not answer the operation. Shared by the status bar and its menus.
#pragma once

#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_public_graphic_interface.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_send_by_name.h"

// True (and the result stored) when the receiver answers the operation;
// the types are those of the result and the arguments.
template <class R, class... A>
bool HK_panel_send(ZQ_Root *receiver, const char *name, R *result, A... args) {
  if (!receiver) return false;
  ZQ_Selector selector = KOF_selector_from_name(name);
  if (!receiver->get_KOF_class()->KOF_instance_method_for_selector(selector)) return false;
  const char types[] = {zq_type_code<R>(), zq_type_code<A>()..., 0};
  void *argv[] = {static_cast<void *>(&args)..., nullptr};
  return receiver->KOF_perform_selector_with_arguments(selector, types, argv, result);
}
template <class... A>
bool HK_panel_do(ZQ_Root *receiver, const char *name, A... args) {
  return HK_panel_send<void>(receiver, name, static_cast<void *>(nullptr), args...);
}
inline ZQ_Root *HK_panel_object(ZQ_Root *receiver, const char *name) {
  ZQ_Root *answer = nullptr;
  return KOT_send_for(receiver, name, '@', &answer) ? answer : nullptr;
}
inline uint32_t HK_panel_unsigned(ZQ_Root *receiver, const char *name) {
  uint32_t answer = 0;
  return KOT_send_for(receiver, name, 'I', &answer) ? answer : 0;
}
inline uint8_t HK_panel_flag(ZQ_Root *receiver, const char *name) {
  uint8_t answer = 0;
  return KOT_send_for(receiver, name, 'C', &answer) ? answer : 0;
}
inline double HK_panel_double(ZQ_Root *receiver, const char *name, double fallback) {
  double answer = 0;
  return KOT_send_for(receiver, name, 'd', &answer) ? answer : fallback;
}
// The control behaviour of a control graphic's public object (or the
// behaviour itself when one is handed in).
inline HK_Control_Qualifier *HK_panel_control_behaviour(ZQ_Root *object) {
  if (auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(object)) return behaviour;
  auto *graphic = dynamic_cast<HK_Public_Graphic_Interface *>(object);
  return graphic ? dynamic_cast<HK_Control_Qualifier *>(graphic->get_HK_control_behavior()) : nullptr;
}
