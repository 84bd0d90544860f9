/*
 * Moves data between the toolkit's byte or wide strings and either a platform pasteboard or two
 * in-process buffers, as the service's internal flag decides. Type names become indices through
 * one process-wide name table, and the first indices map to pasteboard types through a fixed
 * table. For lazy writing a caller declares types, then offers them with a provider; when the
 * pasteboard later asks for a type, the callback turns it back into an index and asks the
 * provider, which writes through the same service. Reads leave their outcome in read_status
 * instead of returning it. The contents-file class at the end keeps one shared file path and
 * passes open and reveal requests to the desktop workspace.
 */
#include "toolkit/coding/kot_copy_service.h"

#include "foundation/tables/kof_name_table.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "platform/files/zqp_private_folder.h"
#include "platform/log/zqp_system_log.h"
#include "platform/ui/pasteboard/zqp_pasteboard.h"
#include "platform/ui/workspace/zqp_workspace.h"

#include <cstring>
#include <mutex>
#include <string>

extern "C" const char KOT_definition_pasteboard_type[] = "org.quorvel.definition";

namespace {

namespace pt = zqp_pasteboard_type;

// The one table of types: internal name and the pasteboard type it is
// written as, in index order.
struct Type_Row {
  const char *name;
  const char *pasteboard_type;
};
// Row order must match KOT_Copy_Type, because the enum value indexes this array and the names are
// interned in the same order. Several rows may share a pasteboard type: jpeg (9), png (10) and gif
// (11) are written as k_tiff, just like tiff (8). A missing row would still compile and leave null
// pointers at the end.
const Type_Row k_types[KOT_COPY_TYPE_COUNT] = {
    {"color", pt::k_color},
    {"file_contents", pt::k_file_contents},
    {"file_names", pt::k_file_names},
    {"font", pt::k_font},
    {"pdf", pt::k_pdf},
    {"postscript", pt::k_pdf},
    {"ruler", pt::k_ruler},
    {"tabular_text", pt::k_tabular_text},
    {"tiff", pt::k_tiff},
    {"jpeg", pt::k_tiff},
    {"png", pt::k_tiff},
    {"gif", pt::k_tiff},
    {"rtf", pt::k_rtf},
    {"rtfd", pt::k_rtfd},
    {"string", pt::k_string},
    {"url", pt::k_url},
    {KOT_definition_pasteboard_type, KOT_definition_pasteboard_type},
};

// Pasteboard types read back, in the order they are compared, with the
// internal type each one reads as.
const struct {
  const char *pasteboard_type;
  // This is not the exact inverse of k_types, since a shared pasteboard type can read back as one
  // index only: the k_pdf row gives postscript (5), not pdf (4), and the k_tiff row gives tiff (8)
  // even when the data was declared as png (10).
  KOT_Copy_Type type;
} k_read_types[] = {
    {pt::k_string, KOT_COPY_TYPE_STRING},
    {pt::k_file_names, KOT_COPY_TYPE_FILE_NAMES},
    {pt::k_pdf, KOT_COPY_TYPE_POSTSCRIPT},
    {pt::k_tiff, KOT_COPY_TYPE_TIFF},
    {pt::k_rtf, KOT_COPY_TYPE_RTF},
    {pt::k_tabular_text, KOT_COPY_TYPE_TABULAR_TEXT},
    {pt::k_font, KOT_COPY_TYPE_FONT},
    {pt::k_ruler, KOT_COPY_TYPE_RULER},
    {pt::k_file_contents, KOT_COPY_TYPE_FILE_CONTENTS},
    {pt::k_color, KOT_COPY_TYPE_COLOR},
    {pt::k_rtfd, KOT_COPY_TYPE_RTFD},
    {pt::k_url, KOT_COPY_TYPE_URL},
    {KOT_definition_pasteboard_type, KOT_COPY_TYPE_DEFINITION},
};

// Indexed by KOT_Pasteboard_Name, both to find the platform pasteboard and to pick the interned
// name, so the order must follow that enum: drag is 0 and general is 3.
const char *const k_pasteboard_names[] = {"drag", "find", "font", "general", "ruler"};

struct Tables {
  KOF_Name_Table *types = nullptr;
  KOF_Name_Table *pasteboards = nullptr;
  std::recursive_mutex mutex;  // unknown types are interned while in use
};

Tables &tables() {
  static Tables t;
  static std::once_flag once;
  // Concurrent first callers wait here until both tables are filled, so nobody can intern an
  // unknown type ahead of the fixed rows and shift their indices.
  std::call_once(once, [] {
    t.types = (new KOF_Name_Table)->KOF_init();
    t.pasteboards = (new KOF_Name_Table)->KOF_init();
    for (const Type_Row &row : k_types) {
      KOF_Widestring *name = (new KOF_Widestring)->KOF_init_from_utf8(row.name);
      t.types->KOF_intern_name(name);
      name->KOF_release();
    }
    for (const char *n : k_pasteboard_names) {
      KOF_Widestring *name = (new KOF_Widestring)->KOF_init_from_utf8(n);
      t.pasteboards->KOF_intern_name(name);
      name->KOF_release();
    }
  });
  return t;
}

// The index of a type name (interned when new); -1 for nil.
int64_t index_of(KOF_Widestring *type) {
  if (!type) return -1;
  Tables &t = tables();
  // Held across both the interning and the reading of the index. Merely asking about an unknown
  // name adds it to the table; such names come after the 17 fixed rows, so their indices are 17 or
  // more and have no pasteboard type.
  std::lock_guard<std::recursive_mutex> lock(t.mutex);
  KOF_Widestring *entry = t.types->KOF_intern_name(type);
  return entry ? int64_t(entry->get_KOF_table_index()) : -1;
}

void console_line(const char *text) {
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(
      KOF_C_String{text, uint32_t(std::strlen(text))});
}

// Copies the bytes as they are, without checking or converting them; null and empty input both
// give an empty string, and zero bytes inside the data survive because the length is used.
std::string utf8_of(const KOF_String *data) {
  return data && data->length ? std::string(data->characters, data->length) : std::string();
}

void empty(KOF_String *s) {
  if (s) s->KOF_remove_all_elements();
}
void empty(KOF_Widestring *s) {
  if (s) s->KOF_remove_all_elements();
}

void set_bytes(KOF_String *target, const std::string &bytes) {
  target->KOF_copy_characters_length(bytes.data(), uint32_t(bytes.size()));
}
// Bytes from a pasteboard's data: one character each.
void set_bytes(KOF_Widestring *target, const std::string &bytes) {
  target->KOF_remove_all_elements();
  // The unsigned type keeps bytes from 0x80 up from turning negative when widened. Nothing is
  // decoded: the bytes C3 A9 become two characters here, while set_text makes them the single
  // character U+00E9.
  for (unsigned char c : bytes) target->KOF_widestring_append_element(c);
}
void set_text(KOF_String *target, const std::string &utf8) { set_bytes(target, utf8); }
void set_text(KOF_Widestring *target, const std::string &utf8) { target->KOF_set_from_utf8(utf8); }

// Each caller passes the address of its own static slot, and one mutex guards them all. The
// pasteboard is looked up and stored again on every call, so an existing service follows the
// current board.
KOT_Copy_Service *shared_service(KOT_Pasteboard_Name name, KOT_Copy_Service **slot) {
  static std::mutex mutex;
  std::lock_guard<std::mutex> lock(mutex);
  ZQP_Pasteboard *board = ZQP_Pasteboard::named(k_pasteboard_names[name]);
  if (!*slot)
    *slot = (new KOT_Copy_Service)
                ->KOT_init_with_pasteboard_name(board, tables().pasteboards->get_KOF_list()->elements[name]);
  (*slot)->set_KOT_pasteboard(board);
  return *slot;
}

using CS = KOT_Copy_Service;

using CF = KOT_Copy_Service_Contents_File;

}  // namespace

ZQ_DEFINE_CLASS(KOT_Copy_Service_Provider, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOT_Pasteboard_Item_Data_Provider, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOT_Copy_Service, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOT_Copy_Service_Contents_File, ZQ_Root, {}, {})

// ---- Type mapping -------------------------------------------------------------

extern "C" int32_t KOT_pasteboard_type_code(const char *pasteboard_type) {
  return KOT_type_index_for_pasteboard_type(pasteboard_type);
}

extern "C" int32_t KOT_type_index_for_pasteboard_type(const char *pasteboard_type) {
  if (!pasteboard_type) return -1;
  for (const auto &row : k_read_types)
    if (std::strcmp(row.pasteboard_type, pasteboard_type) == 0) return int32_t(row.type);
  // A type outside the read table is interned under its own text, so the same string gives the
  // same index next time. The table is searched first so that a known platform type gets its fixed
  // index instead of a new entry.
  KOF_Widestring *name = (new KOF_Widestring)->KOF_init_from_utf8(pasteboard_type);
  int64_t index = index_of(name);
  name->KOF_release();
  return int32_t(index);
}

// An index of 17 or more belongs to a name interned later and gives null; the callers in this
// service skip such a type.
extern "C" const char *KOT_pasteboard_type_for_type_index(uint32_t index) {
  return index < KOT_COPY_TYPE_COUNT ? k_types[index].pasteboard_type : nullptr;
}

// Mode 1 builds the tables early. Other modes can do nothing because tables() builds them on first
// use anyway.
extern "C" void KOT_copy_service_class_setup(int32_t mode) {
  if (mode == 1) tables();
}

// Also reaches names interned after the fixed rows, as the bound is the list's current length. The
// name is handed out without an added reference.
KOF_Widestring *KOT_Copy_Service::KOT_type_name_at(uint32_t index) {
  Tables &t = tables();
  std::lock_guard<std::recursive_mutex> lock(t.mutex);
  KOF_Widestring_List *list = t.types->get_KOF_list();
  return index < list->length ? list->elements[index] : nullptr;
}

// ---- Providers ---------------------------------------------------------------

void KOT_Copy_Service_Provider::KOT_copy_service_lost_ownership(KOT_Copy_Service *) {}
void KOT_Copy_Service_Provider::KOT_provide_data_of_type_for_copy_service(uint32_t, KOT_Copy_Service *) {}

void KOT_Pasteboard_Item_Data_Provider::KOT_provide_data_for_pasteboard_type(const char *pasteboard_type) {
  // The service's destructor clears this pointer, so a request that arrives after the service is
  // gone does nothing.
  if (copy_service) copy_service->KOT_pasteboard_provide_data_for_type(pasteboard_type);
}

// ---- The service ---------------------------------------------------------------

KOT_Copy_Service *KOT_Copy_Service::get_KOT_general_copy_service() {
  static KOT_Copy_Service *service = nullptr;
  return shared_service(KOT_PASTEBOARD_GENERAL, &service);
}

KOT_Copy_Service *KOT_Copy_Service::get_KOT_drag_copy_service() {
  static KOT_Copy_Service *service = nullptr;
  return shared_service(KOT_PASTEBOARD_DRAG, &service);
}

KOT_Copy_Service *KOT_Copy_Service::KOF_init() {
  ZQ_Root::KOF_init();
  tables();
  internal = 1;
  // The null checks let the initializer run again on the same object without replacing, and so
  // leaking, what it already owns.
  if (!declared_types) declared_types = (new KOF_Unsigned_Array)->KOF_init_with_capacity(32);
  if (!item_data_provider) {
    item_data_provider = (new KOT_Pasteboard_Item_Data_Provider);
    item_data_provider->KOF_init();
    item_data_provider->set_KOT_copy_service(this);
  }
  return this;
}

KOT_Copy_Service *KOT_Copy_Service::KOT_init_with_pasteboard_name(ZQP_Pasteboard *board, KOF_Widestring *name) {
  KOF_init();
  // Must follow KOF_init, which sets internal to 1. A null board is accepted; reads then report
  // KOT_COPY_READ_NO_PASTEBOARD and writes print a console line.
  internal = 0;
  pasteboard = board;
  int64_t index = -1;
  if (name) {
    Tables &t = tables();
    KOF_Widestring *entry = t.pasteboards->KOF_intern_name(name);
    if (entry) index = entry->get_KOF_table_index();
  }
  // No name, or one that could not be interned, falls back to index 0, which is also the index of
  // the drag pasteboard.
  pasteboard_name_index = index < 0 ? 0 : uint32_t(index);
  return this;
}

KOT_Copy_Service::~KOT_Copy_Service() {
  // The pasteboard's callbacks hold their own references to this shared cell, so the cell can
  // outlive the service. Nulling its content first makes a late callback find nothing to call.
  if (pasteboard_owner) *pasteboard_owner = nullptr;
  // The item provider may still be retained elsewhere, so its back pointer is cleared before this
  // reference is dropped. The data provider and document are not released because they were never
  // retained.
  if (item_data_provider) item_data_provider->set_KOT_copy_service(nullptr);
  ZQ_RELEASE(item_data_provider);
  ZQ_RELEASE(declared_types);
  ZQ_RELEASE(string_buffer);
  ZQ_RELEASE(definition_buffer);
}

int64_t KOT_Copy_Service::get_KOT_change_count() const {
  // An internal service answers 0 right after a write and 1 after one successful read; a failed
  // read does not count.
  if (internal) return read_count;
  return pasteboard ? pasteboard->change_count() : 0;
}

void KOT_Copy_Service::KOT_declare_only_type(KOF_Widestring *type) {
  int64_t index = index_of(type);
  // A null type leaves the earlier declaration untouched. An unknown name is declared under its
  // new index but is left out when the types are offered.
  if (index >= 0) KOT_declare_only_type_index(uint32_t(index));
}

void KOT_Copy_Service::KOT_declare_only_type_index(uint32_t index) {
  declared_types->KOF_remove_all_elements();
  KOF_unsigned_array_append(declared_types, index);
}

void KOT_Copy_Service::KOT_add_declared_type(KOF_Widestring *type) {
  int64_t index = index_of(type);
  if (index >= 0) KOT_add_declared_type_index(uint32_t(index));
}

// Duplicates are kept, so a type added twice is also asked for twice by
// KOT_provide_all_declared_types.
void KOT_Copy_Service::KOT_add_declared_type_index(uint32_t index) {
  KOF_unsigned_array_append(declared_types, index);
}

void KOT_Copy_Service::provide(uint32_t index) {
  // The provider is stored as a plain ZQ_Root, so its class is checked before the cast; an object
  // of another class is ignored.
  if (!data_provider || !data_provider->KOF_is_kind_of_class(KOT_Copy_Service_Provider::KOF_class_record()))
    return;
  static_cast<KOT_Copy_Service_Provider *>(data_provider)->KOT_provide_data_of_type_for_copy_service(index, this);
}

void KOT_Copy_Service::KOT_offer_types_with_provider_context(ZQ_Root *provider, ZQ_Root *context) {
  // Stored before the early return, so an internal service can still ask the provider through
  // KOT_provide_all_declared_types. Neither pointer is retained: a provider that goes away first
  // has to call KOT_forget_provider.
  data_provider = provider;
  document = context;
  if (internal || !pasteboard) return;
  if (!provider) {
    pasteboard->clear();
    return;
  }
  std::vector<std::string> types;
  // Declared indices 9 and 17 yield one entry, k_tiff, since 17 has no pasteboard type. Declaring
  // 9 and 10 yields k_tiff twice.
  for (uint32_t i = 0; i < declared_types->length; ++i)
    if (const char *type = KOT_pasteboard_type_for_type_index(declared_types->elements[i])) types.push_back(type);
  // Made once and reused by later offers. The callbacks capture this cell and not the service
  // itself, which lets the destructor cut them off.
  if (!pasteboard_owner) pasteboard_owner = std::make_shared<KOT_Copy_Service *>(this);
  pasteboard->declare_types(
      types,
      [owner = pasteboard_owner](ZQP_Pasteboard &, const std::string &type) {
        if (*owner) (*owner)->KOT_pasteboard_provide_data_for_type(type.c_str());
      },
      [owner = pasteboard_owner](ZQP_Pasteboard &) {
        if (*owner) (*owner)->KOT_pasteboard_changed_owner();
      });
}

// Asks the provider at once for each declared type, in order, without waiting for a reader.
void KOT_Copy_Service::KOT_provide_all_declared_types() {
  for (uint32_t i = 0; i < declared_types->length; ++i) provide(declared_types->elements[i]);
}

KOF_Object_Array *KOT_Copy_Service::KOI_representation_types_cover() {
  if (internal) return nullptr;
  KOF_Object_Array *list = (new KOF_Object_Array)->KOF_init();
  list->ownership_mode = 1;  // adopts the names
  for (uint32_t i = 0; i < declared_types->length; ++i)
    if (const char *type = KOT_pasteboard_type_for_type_index(declared_types->elements[i]))
      KOF_object_array_append(list, (new KOF_Widestring)->KOF_init_from_utf8(type));
  return list;
}

uint8_t KOT_Copy_Service::KOT_can_provide_type(KOF_Widestring *type) {
  int64_t index = index_of(type);
  if (index < 0) return 0;
  if (internal) {
    // Asks without creating, so a mere query leaves no empty buffer behind and a later read can
    // still tell that nothing was written.
    KOF_String *buffer = internal_type(uint32_t(index)) ? buffer_for(uint32_t(index), false, 0) : nullptr;
    return buffer && buffer->length > 0;
  }
  const char *pasteboard_type = KOT_pasteboard_type_for_type_index(uint32_t(index));
  return pasteboard && pasteboard_type && pasteboard->has_type(pasteboard_type);
}

KOF_String *KOT_Copy_Service::buffer_for(uint32_t index, bool create, uint32_t capacity) {
  // Every index except string lands in the definition buffer, so callers check internal_type
  // first. The capacity matters only at creation and is at least 1024: a request for 10 gives
  // 1024, one for 5000 gives 5000.
  KOF_String **slot = index == KOT_COPY_TYPE_STRING ? &string_buffer : &definition_buffer;
  if (!*slot && create) *slot = (new KOF_String)->KOF_init_with_capacity(capacity < 1024 ? 1024 : capacity);
  return *slot;
}

namespace {
// The steps of a read, the same for byte and wide targets.
template <class Target>
void read_type(KOT_Copy_Service *service, Target *target, KOF_Widestring *type, KOF_String *(*buffer)(
                                                                                     KOT_Copy_Service *, uint32_t)) {
  // Without a target the status of the previous read stays in place.
  if (!target) return;
  service->read_status = KOT_COPY_READ_DONE;
  int64_t index = index_of(type);
  if (service->internal) {
    // A null type has index -1 and is refused here too.
    if (index != KOT_COPY_TYPE_STRING && index != KOT_COPY_TYPE_DEFINITION) {
      console_line("Internal Copy service does not provide that data type.\n");
      service->read_status = KOT_COPY_READ_TYPE_NOT_SUPPORTED;
      return empty(target);
    }
    // The buffer comes through a function pointer because this free function cannot call the
    // private buffer_for.
    KOF_String *contents = buffer(service, uint32_t(index));
    if (!contents || contents->length == 0) {
      // An existing buffer that was cleared reports EMPTY; one that was never made reports
      // NOTHING_WRITTEN.
      service->read_status = contents ? KOT_COPY_READ_EMPTY : KOT_COPY_READ_NOTHING_WRITTEN;
      return empty(target);
    }
    // Both internal types are handled as UTF-8 text, so a wide target gets decoded characters and
    // not one per byte.
    set_text(target, utf8_of(contents));
    ++service->read_count;
    return;
  }
  if (!service->pasteboard) {
    console_line("Copy service cover has not been set.\n");
    service->read_status = KOT_COPY_READ_NO_PASTEBOARD;
    return empty(target);
  }
  const char *pasteboard_type = index < 0 ? nullptr : KOT_pasteboard_type_for_type_index(uint32_t(index));
  std::string bytes;
  // An unknown type, a refused request and data of zero length all end in the same EMPTY status.
  // The type is tested first so that no null type reaches the pasteboard.
  if (!pasteboard_type || !service->pasteboard->data_for_type(pasteboard_type, &bytes) || bytes.empty()) {
    service->read_status = KOT_COPY_READ_EMPTY;
    return empty(target);
  }
  // From a pasteboard only the string type is decoded as UTF-8; a wide target gets the other types
  // byte by byte, definitions included.
  if (index == KOT_COPY_TYPE_STRING) set_text(target, bytes);
  else set_bytes(target, bytes);
}

KOF_String *existing_buffer(KOT_Copy_Service *service, uint32_t index) {
  return index == KOT_COPY_TYPE_STRING ? service->string_buffer : service->definition_buffer;
}
}  // namespace

void KOT_Copy_Service::KOT_read_data_of_type(KOF_String *target, KOF_Widestring *type) {
  read_type(this, target, type, existing_buffer);
}

void KOT_Copy_Service::KOT_read_widestring_of_type(KOF_Widestring *target, KOF_Widestring *type) {
  read_type(this, target, type, existing_buffer);
}

void KOT_Copy_Service::KOT_write_data_of_type(KOF_String *data, KOF_Widestring *type) {
  int64_t index = index_of(type);
  if (index >= 0) KOT_write_data_of_type_index(data, uint32_t(index));
}

void KOT_Copy_Service::KOT_write_data_of_type_index(KOF_String *data, uint32_t index) {
  // The copy is taken before the destination is touched, so the source may even be the service's
  // own buffer. Null data counts as an empty write.
  const std::string bytes = utf8_of(data);
  if (internal) {
    if (!internal_type(index)) {
      console_line("Internal copy service does not support that data type.\n");
      return;
    }
    set_bytes(buffer_for(index, true, uint32_t(bytes.size())), bytes);
    // A write restarts the count that get_KOT_change_count reports for an internal service.
    read_count = 0;
    return;
  }
  if (!pasteboard) {
    console_line("Copy service cover has not been set.\n");
    return;
  }
  if (const char *pasteboard_type = KOT_pasteboard_type_for_type_index(index))
    pasteboard->set_data(pasteboard_type, bytes);
}

void KOT_Copy_Service::KOT_write_widestring_of_type(KOF_Widestring *text, KOF_Widestring *type) {
  int64_t index = index_of(type);
  if (index >= 0) KOT_write_widestring_of_type_index(text, uint32_t(index));
}

void KOT_Copy_Service::KOT_write_widestring_of_type_index(KOF_Widestring *text, uint32_t index) {
  const std::string utf8 = text ? text->KOF_utf8_value() : std::string();
  if (internal) {
    if (!internal_type(index)) {
      console_line("Internal copy service does not support that data type.\n");
      return;
    }
    set_bytes(buffer_for(index, true, text ? text->length : 0), utf8);
    read_count = 0;
    return;
  }
  if (!pasteboard) {
    console_line("Copy service cover has not been set.\n");
    return;
  }
  // Wide text reaches a pasteboard only as the string type; another index writes nothing and
  // prints nothing.
  if (index == KOT_COPY_TYPE_STRING) pasteboard->set_data(zqp_pasteboard_type::k_string, utf8);
}

void KOT_Copy_Service::KOT_clear_contents() {
  if (internal) {
    // The buffers are emptied but kept, so the next read reports EMPTY. The read count and the
    // declared types are left alone.
    empty(string_buffer);
    empty(definition_buffer);
  } else if (pasteboard) {
    pasteboard->clear();
  }
}

void KOT_Copy_Service::KOT_clear_contents_and_provider() {
  KOT_clear_contents();
  data_provider = nullptr;
  document = nullptr;
}

void KOT_Copy_Service::KOT_forget_provider(ZQ_Root *provider) {
  // Only the pointer is dropped. Promises already on the pasteboard remain, and a later request
  // for one finds no provider in provide() and ends there.
  if (provider && provider == data_provider) data_provider = nullptr;
}

void KOT_Copy_Service::KOT_pasteboard_changed_owner() {
  if (data_provider && data_provider->KOF_is_kind_of_class(KOT_Copy_Service_Provider::KOF_class_record()))
    static_cast<KOT_Copy_Service_Provider *>(data_provider)->KOT_copy_service_lost_ownership(this);
}

void KOT_Copy_Service::KOT_pasteboard_provide_data_for_type(const char *pasteboard_type) {
  // The provider sees the index from the read table, which may differ from the declared one: png
  // declared as 10 is asked for as 8. Writing with 8 still fills the promised k_tiff type.
  int32_t index = KOT_type_index_for_pasteboard_type(pasteboard_type);
  if (index >= 0) provide(uint32_t(index));
}

// ---- The contents file ------------------------------------------------------------

KOT_Copy_Service_Contents_File *KOT_Copy_Service_Contents_File::get_KOT_shared_copy_contents_file() {
  static KOT_Copy_Service_Contents_File *shared = [] {
    auto *file = new KOT_Copy_Service_Contents_File;
    file->KOF_init();
    return file;
  }();
  return shared;
}

KOF_String *KOT_Copy_Service_Contents_File::KOT_copy_service_contents_path() {
  static KOF_String *path = (new KOF_String)->KOF_init_with_capacity(1024);
  static std::mutex mutex;
  std::lock_guard<std::mutex> lock(mutex);
  // An empty path means it has not been built yet. If no folder is available the empty string is
  // returned, and the next call tries again.
  if (path->length == 0) {
    std::string folder = ZQP_private_temporary_folder();
    if (folder.empty()) return path;
    std::string file = folder + "/KOT_copy_service_contents_path.zqidefinition";
    path->KOF_copy_characters_length(file.data(), uint32_t(file.size()));
    path->KOF_null_terminate();
  }
  std::string file(path->characters, path->length);
  // Runs on every call, not just the first. A failure is logged and the path is returned all the
  // same.
  if (!ZQP_ensure_private_file(file)) {
    std::string line = "Copy service contents file cannot be made: " + file;
    ZQP_system_log(line.c_str());
  }
  return path;
}

KOT_Copy_Service_Contents_File::~KOT_Copy_Service_Contents_File() { ZQ_RELEASE(notification_observer); }

void KOT_Copy_Service_Contents_File::set_KOT_notification_observer(ZQ_Root *observer) {
  ZQ_assign_retained(notification_observer, observer);
}

ZQ_Root *KOT_Copy_Service_Contents_File::KOT_notification_observer() {
  // An observer set beforehand is used as it is. While the class cannot be found the result is
  // null, and each later call looks again.
  if (notification_observer) return notification_observer;
  // The observer class lives above this layer: made by name.
  if (ZQ_Class *observer_class = KOF_class_from_name("KOT_Notification_Observer"))
    notification_observer = observer_class->KOF_alloc()->KOF_init();
  return notification_observer;
}

void KOT_Copy_Service_Contents_File::KOT_observe_power_off_with_selector(ZQ_Root *, ZQ_Selector) {}

int32_t KOT_Copy_Service_Contents_File::KOT_extend_power_off_by(int32_t) { return 0; }

uint8_t KOT_Copy_Service_Contents_File::KOT_open_file_with_default_application(KOF_String *path) {
  std::string file = utf8_of(path);
  ZQP_Workspace_Handler *workspace = ZQP_workspace();
  // Answers 0 without trying to open anything when the path is empty or no application takes the
  // file.
  if (file.empty() || !workspace->has_application_for_file(file)) return 0;
  return workspace->open_file(file);
}

uint8_t KOT_Copy_Service_Contents_File::KOT_open_url(KOF_String *url) {
  std::string text = utf8_of(url);
  return !text.empty() && ZQP_workspace()->open_url(text);
}

uint8_t KOT_Copy_Service_Contents_File::KOT_reveal_path(KOF_String *path) {
  const std::string file = utf8_of(path);
  return ZQP_workspace()->reveal_file(file) ? 1 : 0;
}

// Answers 1 whatever happens and skips an empty path; KOT_reveal_path is the variant that reports
// the workspace's answer.
uint8_t KOT_Copy_Service_Contents_File::KOT_reveal_in_file_viewer(KOF_String *path) {
  std::string file = utf8_of(path);
  if (!file.empty()) ZQP_workspace()->reveal_file(file);
  return 1;
}
