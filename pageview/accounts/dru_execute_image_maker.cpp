#include "pageview/accounts/dru_execute_image_maker.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_user_defaults.h"
#include "foundation/threads/kof_thread.h"
#include "pageview/accounts/dru_file_image_maker.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/core/dru_request_key_reader.h"
#include "script/session/kom_global.h"
#include "script/core/rtk_type.h"
#include "script/core/rtk_type_composite.h"
#include "script/core/rtk_type_database.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/public/zqpublic_values.h"

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstring>

ZQ_DEFINE_CLASS(DRU_Execute_Image_Maker, DRU_Service_Image_Maker, {}, {})

namespace {
std::atomic<bool> execute_maker_set_up{false};
// The sends a program makes to its byte data, with their result types.
struct Execute_Maker_Prototype {
  const char *selector;
  RTK_Type *const *result;
};
const Execute_Maker_Prototype execute_maker_prototypes[] = {
    {"stored", &RTK_type_id}, {"appendCString:", &RTK_type_void}, {"empty", &RTK_type_void}, {"length", &RTK_type_int}};

void execute_maker_declare_prototypes(KOM_Global *context) {
  RTK_Type_Database *database = context->get_RTK_method_type_database();
  if (!database) return;
  for (const Execute_Maker_Prototype &p : execute_maker_prototypes) {
    const KOF_C_String name{p.selector, uint32_t(std::strlen(p.selector))};
    if (database->RTK_type_with_name_characters(name.char_c_array, name.length)) continue;
    auto *method = (new RTK_Type_Method)->RTK_init_from_method_prototype(nullptr);
    method->RTK_name->KOF_copy_c_string(name);
    method->RTK_pattern->KOF_copy_c_string(name);
    method->RTK_add_component_named("", 0, *p.result);
    database->RTK_append_base_type(method);
  }
}

constexpr char execute_maker_refusal[] =
    "Execute request refused: it needs the credentials and session token of an administrator account.\n";
}  // namespace

void DRU_Execute_Image_Maker::DRU_set_up_class() { execute_maker_set_up = true; }

extern "C" void DRU_init_execute_image_maker(int32_t mode) {
  if (mode == 1) DRU_Execute_Image_Maker::DRU_set_up_class();
}

DRU_Execute_Image_Maker *DRU_Execute_Image_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  DRU_Service_Image_Maker::init_DRU_with_request(owner);
  if (DRU_Request_Key_Reader *keys = get_DRU_key_reader()) {
    bytes_key = keys->DRU_key_named(KOF_C_String{"bytes", 5});
    code_key = keys->DRU_key_named(KOF_C_String{"code", 4});
    keys->DRU_finish_keys();
  }
  code = bytes = nullptr;
  return this;
}

DRU_Execute_Image_Maker::~DRU_Execute_Image_Maker() { ZQ_RELEASE(script_context); }

uint32_t DRU_Execute_Image_Maker::DRU_read_request() {
  DRU_Request_Key_Reader *keys = get_DRU_key_reader();
  code = keys ? keys->DRU_value_for_key(code_key) : nullptr;
  bytes = keys ? keys->DRU_value_for_key(bytes_key) : nullptr;
  allowed = compiled = 0;
  if (!code || !request) return 2;
  // The account check is the file maker's own, on this request's keys.
  ZQ_Ref<KOF_String> file_name(KOF_new_string("file"));
  auto *files = dynamic_cast<DRU_File_Image_Maker *>(request->DRU_maker_named(file_name.get()));
  if (files) {
    allowed = files->DRU_authenticates_administrator();
    files->DRU_end_request();
  }
  if (!allowed) {
    KOF_Console::get_KOF_shared_console()->KOF_print_characters(
        KOF_C_String{execute_maker_refusal, uint32_t(sizeof execute_maker_refusal - 1)});
    return 2;
  }
  DRU_compile_code();
  return 2;
}

void DRU_Execute_Image_Maker::DRU_compile_code() {
  KOF_Lock *lock = KOM_Global::get_KOM_session_lock();
  if (lock) lock->KOF_lock();
  if (!script_context)
    script_context = static_cast<KOM_Global *>(
        (new KOM_Global)->KOM_init_with_context_mode(KOT_User_Facility::get_KOT_shared_user_facility(), 1));
  script_context->KOM_reset_with_builtin_declaration();
  execute_maker_declare_prototypes(script_context);
  ZQ_Ref<KOF_String> preprocessed(script_context->KOM_preprocess_text(code));
  // Always the interpreter, protected: posted programs call no native
  // function outside the built-in ones and run under the step and time
  // budgets.
  script_context->KOM_set_mode(1);
  if (script_context->get_KOM_protective_security() == 0) script_context->set_KOM_protective_security(1);
  compiled = script_context->KOM_execute_text(preprocessed.get() ? preprocessed.get() : code);
  if (lock) lock->KOF_unlock();
}

void DRU_Execute_Image_Maker::DRU_render() {
  if (code && allowed && compiled) DRU_run_code();
}

uint64_t DRU_Execute_Image_Maker::DRU_reply_limit_setting() {
  ZQ_Ref<KOF_String> key(KOF_new_string(DRU_EXECUTE_REPLY_LIMIT_KEY));
  KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults();
  const double value = defaults && defaults->KOF_object_for_key(key.get()) ? defaults->KOF_double_for_key(key.get()) : 0;
  return value >= 1 ? uint64_t(value) : DRU_DEFAULT_EXECUTE_REPLY_LIMIT;
}

void DRU_Execute_Image_Maker::DRU_run_code() {
  reply_bytes->KOF_remove_all_elements();
  ZQ_Ref<ZQPUBLIC_Bytes> data(static_cast<ZQPUBLIC_Bytes *>((new ZQPUBLIC_Bytes)->KOT_init_with_context(script_context)));
  const uint64_t limit = DRU_reply_limit_setting();
  data->set_KOT_maximum_length(limit);
  ZQ_Ref<KOF_Bytes> posted;
  if (bytes) {
    posted = ZQ_Ref<KOF_Bytes>((new KOF_Bytes)->KOF_bytes_init_with_elements_count(
        reinterpret_cast<const uint8_t *>(bytes->characters), bytes->length));
    data->set_ZQPUBLIC_bytes(posted.get());
  } else {
    data->set_ZQPUBLIC_bytes(reply_bytes);
  }
  script_context->set_KOM_caller_object(data.get());
  script_context->KOM_execute_node(script_context->get_KOM_interface_context());
  script_context->set_KOM_caller_object(nullptr);
  data->set_ZQPUBLIC_bytes(nullptr);
  if (data->get_KOT_over_limit() || reply_bytes->length > limit) {
    // The reply is refused and the memory it held goes back at once.
    char line[160];
    std::snprintf(line, sizeof line, "Posted program reply refused: longer than %llu bytes.\n",
                  static_cast<unsigned long long>(limit));
    KOF_Console::get_KOF_shared_console()->KOF_print_characters(KOF_C_String{line, uint32_t(std::strlen(line))});
    give_back_reply_memory();
    DRU_reply_text("Reply Too Large");
  }
}

void DRU_Execute_Image_Maker::give_back_reply_memory() {
  ZQ_Ref<KOF_Bytes> fresh((new KOF_Bytes)->KOF_init());
  set_DRU_reply_bytes(fresh.get());
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void DRU_Execute_Image_Maker::DRU_end_request() {
  // A large reply's room is not kept for the next request.
  if (reply_bytes && reply_bytes->length > DRU_EXECUTE_KEPT_REPLY_ROOM) give_back_reply_memory();
  code = bytes = nullptr;
  allowed = compiled = 0;
  DRU_Service_Image_Maker::DRU_end_request();
}
