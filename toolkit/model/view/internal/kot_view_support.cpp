#include "toolkit/model/view/internal/kot_view_support.h"

#include "foundation/core/kof_console.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/kit/koi_scroll_view.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_run_loop.h"
#include "toolkit/model/parts/kot_edit_object.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_widget_host_view.h"
#include "toolkit/model/view/kot_view_master.h"

ZQ_Root *kot_view_part_of(ZQ_Root *graphic, uint32_t slot) {
  auto *master = dynamic_cast<KOT_Graphic_Master *>(graphic);
  return master ? master->KOT_part_for_slot(slot) : nullptr;
}

ZQ_Root *kot_view_root_layer(ZQ_Root *view_master) {
  auto *view = dynamic_cast<KOT_View_Master *>(view_master);
  return view ? view->get_KOT_root_layer() : nullptr;
}

namespace {
const ZQ_Method_Entry *entry_of(ZQ_Root *receiver, const char *name, unsigned arguments) {
  if (!receiver) return nullptr;
  const ZQ_Method_Entry *entry =
      receiver->get_KOF_class()->KOF_instance_method_for_selector(KOF_selector_from_name(name));
  return entry && entry->argument_count() == arguments ? entry : nullptr;
}
}  // namespace

uint8_t kot_view_send_record(ZQ_Root *target, const char *name, KOT_Event_Record *record) {
  const ZQ_Method_Entry *entry = entry_of(target, name, 1);
  if (!entry || entry->argument_type(0) != '@') return 0;
  ZQ_Root *argument = static_cast<ZQ_Root *>(record);
  void *args[] = {&argument};
  switch (entry->result_type()) {
    case 'C': {
      uint8_t answer = 0;
      entry->invoke(target, args, &answer);
      return answer;
    }
    case 'v':
      entry->invoke(target, args, nullptr);
      return 0;
    default:
      return 0;
  }
}

ZQ_Root *kot_view_send_object(ZQ_Root *target, const char *name, ZQ_Root *argument) {
  const ZQ_Method_Entry *entry = entry_of(target, name, 1);
  if (!entry || entry->argument_type(0) != '@') return nullptr;
  void *args[] = {&argument};
  if (entry->result_type() == '@') {
    ZQ_Root *answer = nullptr;
    entry->invoke(target, args, &answer);
    return answer;
  }
  if (entry->result_type() == 'v') entry->invoke(target, args, nullptr);
  return nullptr;
}

ZQ_Root *kot_view_get_object(ZQ_Root *receiver, const char *name) {
  ZQ_Root *answer = nullptr;
  return KOT_send_for(receiver, name, '@', &answer) ? answer : nullptr;
}

uint8_t kot_view_get_byte(ZQ_Root *receiver, const char *name, uint8_t fallback) {
  uint8_t answer = 0;
  return KOT_send_for(receiver, name, 'C', &answer) ? answer : fallback;
}

uint32_t kot_view_get_unsigned(ZQ_Root *receiver, const char *name, uint32_t fallback) {
  uint32_t answer = 0;
  return KOT_send_for(receiver, name, 'I', &answer) ? answer : fallback;
}

void kot_view_send(ZQ_Root *receiver, const char *name) {
  if (const ZQ_Method_Entry *entry = entry_of(receiver, name, 0))
    if (entry->result_type() == 'v') entry->invoke(receiver, nullptr, nullptr);
}

void kot_view_send_byte(ZQ_Root *receiver, const char *name, uint8_t value) {
  const ZQ_Method_Entry *entry = entry_of(receiver, name, 1);
  if (!entry || entry->argument_type(0) != 'C' || entry->result_type() != 'v') return;
  void *args[1] = {&value};
  entry->invoke(receiver, args, nullptr);
}

ZQ_Root *kot_view_document_facility(ZQ_Root *document) {
  return kot_view_get_object(document, "get_KOT_user_facility");
}

KOT_Run_Loop_Driver *kot_view_document_driver(ZQ_Root *document) {
  return dynamic_cast<KOT_Run_Loop_Driver *>(kot_view_get_object(document, "get_KOT_event_loop"));
}

uint8_t kot_view_document_inspects(ZQ_Root *document) {
  if (!document) return 0;
  ZQ_Root *manager = kot_view_get_object(document, "get_KOTN_document_manager");
  if (!manager || kot_view_get_object(manager, "get_KOTN_current_document") != document) return 0;
  return kot_view_get_byte(document, "get_KOTN_suppresses_inspection", 0) ? 0 : 1;
}

KOI_View *kot_view_as_view(ZQ_Root *host_view) { return dynamic_cast<KOI_View *>(host_view); }

KOT_Widget_Host_View *kot_view_as_host(ZQ_Root *host_view) {
  return dynamic_cast<KOT_Widget_Host_View *>(host_view);
}

void kot_view_scroll_rectangle_into_view(ZQ_Root *host_view, KOT_Rectangle rectangle, bool mark_display) {
  KOI_View *view = kot_view_as_view(host_view);
  if (!view) return;
  KOT_Widget_Host_View *host = kot_view_as_host(host_view);
  view->KOI_scroll_to_visible_rect(rectangle);
  if (host) host->KOT_view_geometry_did_change();
  if (mark_display) view->KOI_does_need_displayed = 1;
  if (auto *scroll = dynamic_cast<KOI_Scroll_View *>(view->KOI_enclosing_scroll_view())) {
    scroll->KOI_reflect_scrolled_clip_view(scroll->KOI_content_view());
    scroll->KOI_display();
    scroll->KOI_flash_scrollers();
  }
}

void kot_view_report_fix(ZQ_Selector selector, const ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(selector, object,
                                                                                      KOF_note(note));
}
