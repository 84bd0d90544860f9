#include "toolkit/online/kot_manual_page_locator.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/online/kot_online_addresses.h"

#include <atomic>
#include <mutex>
#include <string>

namespace {

std::mutex manual_locator_make_lock;
std::atomic<KOT_Manual_Page_Locator *> manual_locator_shared{nullptr};

void manual_locator_copy(KOF_String *&field, KOF_String *value) {
  if (!field) field = (new KOF_String)->KOF_init();
  if (value)
    field->KOF_string_copy_from(value);
  else
    field->set_KOF_length(0);
}

}  // namespace

ZQ_DEFINE_CLASS(KOT_Manual_Page_Locator, ZQ_Root, {}, {})

KOT_Manual_Page_Locator *KOT_Manual_Page_Locator::KOT_make_shared_manual_page_locator_name_start_page(
    ZQ_Root *facility, KOF_String *name, KOF_String *start) {
  std::lock_guard<std::mutex> hold(manual_locator_make_lock);
  if (KOT_Manual_Page_Locator *existing = manual_locator_shared.load()) return existing;
  auto *made = (new KOT_Manual_Page_Locator)->KOT_init_with_user_facility_name_start_page(facility, name, start);
  manual_locator_shared.store(made);
  return made;
}

KOT_Manual_Page_Locator *KOT_Manual_Page_Locator::get_KOT_shared_manual_page_locator() {
  return manual_locator_shared.load();
}

KOT_Manual_Page_Locator *KOT_Manual_Page_Locator::KOF_init() {
  ZQ_Root::KOF_init();
  manual_locator_copy(base_address, nullptr);
  manual_locator_copy(start_page, nullptr);
  start_page->KOF_append_characters_length(KOT_MANUAL_DEFAULT_START_PAGE,
                                           uint32_t(std::char_traits<char>::length(KOT_MANUAL_DEFAULT_START_PAGE)));
  manual_locator_copy(manual_name, nullptr);
  return this;
}

KOT_Manual_Page_Locator *KOT_Manual_Page_Locator::KOT_init_with_user_facility_name_start_page(ZQ_Root *facility,
                                                                                           KOF_String *name,
                                                                                           KOF_String *start) {
  KOF_init();
  user_facility = facility;
  manual_locator_copy(manual_name, name);
  if (start && start->length) manual_locator_copy(start_page, start);
  KOT_update_base_address();
  return this;
}

KOT_Manual_Page_Locator *KOT_Manual_Page_Locator::KOT_init_with_user_facility_name(ZQ_Root *facility,
                                                                                KOF_String *name) {
  return KOT_init_with_user_facility_name_start_page(facility, name, nullptr);
}

void KOT_Manual_Page_Locator::KOT_update_base_address() {
  ZQ_Ref<KOF_String> address(KOT_new_online_address(KOT_ADDRESS_ONLINE_MANUAL));
  manual_locator_copy(base_address, address.get());
  if (base_address->length && base_address->characters[base_address->length - 1] != '/')
    base_address->KOF_append_characters_length("/", 1);
  if (manual_name) base_address->KOF_append_characters_length(manual_name->characters, manual_name->length);
}

uint8_t KOT_Manual_Page_Locator::KOT_open_base_address() {
  if (!base_address || !base_address->length) return 0;
  auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility);
  if (facility && facility->kind == KOT_FACILITY_REMOTE) return facility->KOT_open_url(base_address);
  return KOT_Copy_Service_Contents_File::get_KOT_shared_copy_contents_file()->KOT_open_url(base_address);
}

uint8_t KOT_Manual_Page_Locator::KOT_show_manual(ZQ_Root *) { return KOT_open_base_address(); }
uint8_t KOT_Manual_Page_Locator::KOT_show_manual_for_window(ZQ_Root *) { return KOT_open_base_address(); }
uint8_t KOT_Manual_Page_Locator::KOT_open_manual_for_window(ZQ_Root *) { return KOT_open_base_address(); }
uint8_t KOT_Manual_Page_Locator::KOT_show_chapter_for_window(KOF_String *, ZQ_Root *) {
  return KOT_open_base_address();
}
uint8_t KOT_Manual_Page_Locator::KOT_show_help_for_controller_for_window(ZQ_Root *, ZQ_Root *) {
  return KOT_open_base_address();
}

uint8_t KOT_Manual_Page_Locator::KOT_show_forums_for_window(ZQ_Root *) {
  ZQ_Ref<KOF_String> address(KOT_new_online_address(KOT_ADDRESS_FORUMS));
  if (!address || !address->length) return 0;
  auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility);
  if (facility && facility->kind == KOT_FACILITY_REMOTE) return facility->KOT_open_url(address.get());
  return KOT_Copy_Service_Contents_File::get_KOT_shared_copy_contents_file()->KOT_open_url(address.get());
}
uint8_t KOT_Manual_Page_Locator::KOT_show_manual_for_menu(ZQ_Root *) { return KOT_open_base_address(); }
uint8_t KOT_Manual_Page_Locator::KOT_show_manual_page_sender(KOF_String *, ZQ_Root *) {
  return KOT_open_base_address();
}
uint8_t KOT_Manual_Page_Locator::KOT_show_start_page(ZQ_Root *sender) {
  return KOT_show_manual_page_sender(start_page, sender);
}
uint8_t KOT_Manual_Page_Locator::KOT_show_help_for_graphic_sender(ZQ_Root *, ZQ_Root *sender) {
  return KOT_show_manual_page_sender(nullptr, sender);
}
uint8_t KOT_Manual_Page_Locator::KOT_show_help_page_for_window(ZQ_Root *graphic, ZQ_Root *window) {
  return KOT_show_help_for_graphic_sender(graphic, window);
}
uint8_t KOT_Manual_Page_Locator::KOT_show_manual_home(ZQ_Root *window) { return KOT_show_start_page(window); }
KOT_Manual_Page_Locator *KOT_Manual_Page_Locator::KOT_init_with_user_facility_manual_name(ZQ_Root *facility,
                                                                                       KOF_String *manual_name) {
  return KOT_init_with_user_facility_name(facility, manual_name);
}
uint8_t KOT_Manual_Page_Locator::KOT_show_manual_page_for_window(ZQ_Root *object, ZQ_Root *window) {
  return object ? KOT_show_help_page_for_window(object, window) : KOT_show_manual_home(window);
}
uint8_t KOT_Manual_Page_Locator::KOT_show_help_for_task_sender(ZQ_Root *, ZQ_Root *sender) {
  return KOT_show_manual_page_sender(nullptr, sender);
}

void KOT_Manual_Page_Locator::set_KOT_base_address(KOF_String *value) { manual_locator_copy(base_address, value); }
void KOT_Manual_Page_Locator::set_KOT_start_page(KOF_String *value) { manual_locator_copy(start_page, value); }

KOT_Manual_Page_Locator::~KOT_Manual_Page_Locator() {
  if (base_address) base_address->KOF_release();
  if (start_page) start_page->KOF_release();
  if (manual_name) manual_name->KOF_release();
}
