// Scripts reach the operations of coders, page-image caches, links, book
// folders, page records and server connections by their own spellings:
// each row sends one of them by name through the scripting language and
// checks what it did.
#include "engine/documents/hk_cached_page_renderer.h"
#include "engine/documents/hk_layer_manager.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type.h"
#include "script/core/rtk_type_composite.h"
#include "script/core/rtk_type_database.h"
#include "script/tests/support/kom_test_script.h"
#include "foundation/files/kof_resource_directory.h"
#include "foundation/text/kof_aggregate_record.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/kit/kot_notification_center.h"
#include "toolkit/model/public/zqpublic_values.h"
#include "toolkit/online/kot_manual_page_locator.h"
#include "toolkit/online/kot_server_transfer.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_document_link.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/online/kot_page_view_server_connection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace script_sends_test {

// The objects the scripts below send to, handed out by class operations.
class ZQT_Names_Source : public ZQ_Root {
  // Declares the class record through which a script finds the class by its name.
  ZQ_DECLARE_CLASS(ZQT_Names_Source)
 public:
  // These pointers are borrowed: the first test fills them from its own refs, which alone keep the
  // objects alive. They are static because the operations below are sent to the class, with no
  // instance to hold them.
  static inline KOT_Dictionary_Coder *the_coder = nullptr;
  static inline HK_Cached_Page_Renderer *the_cache = nullptr;
  static inline KOT_Document_Link *the_link = nullptr;
  static inline KOT_Document_Folder *the_folder = nullptr;
  static inline HK_Layer_Manager *the_manager = nullptr;
  static inline KOT_Page_Layer *the_page_layer = nullptr;
  static inline KOT_Page_View_Server_Connection *the_connection = nullptr;
  static inline KOF_String *the_path = nullptr;
  static inline KOF_String *the_key = nullptr;
  // Unlike the pointers above, this one holds a reference. take() gives it up when another object
  // or null comes in.
  static inline ZQ_Root *taken = nullptr;
  // Each operation answers through the root class, in line with the object type that Names_Script
  // declares for its result.
  static ZQ_Root *coder() { return the_coder; }
  static ZQ_Root *cache() { return the_cache; }
  static ZQ_Root *link() { return the_link; }
  static ZQ_Root *folder() { return the_folder; }
  static ZQ_Root *manager() { return the_manager; }
  static ZQ_Root *page_layer() { return the_page_layer; }
  static ZQ_Root *connection() { return the_connection; }
  static ZQ_Root *path() { return the_path; }
  static ZQ_Root *key() { return the_key; }
  // Lets a script hand null to an operation, as the decode and monitoring rows do.
  static ZQ_Root *none() { return nullptr; }
  // Keeps the object a decode answered (its reference).
  static void take(ZQ_Root *object) {
    // The old object is released before the new one is stored, and the new one is not retained, as
    // it comes with its reference. Passing null only empties the slot.
    if (taken) taken->KOF_release();
    taken = object;
  }
};
// The string is what scripts write and may differ from the C++ name: pageLayer reaches page_layer.
// The colon in take: stands for its one argument. A new operation needs its entry here, and one
// that answers an object needs its result type in prepare() too.
const ZQ_Method_Entry k_source_class_methods[] = {
    ZQ_METHOD("coder", &ZQT_Names_Source::coder),         ZQ_METHOD("cache", &ZQT_Names_Source::cache),
    ZQ_METHOD("link", &ZQT_Names_Source::link),           ZQ_METHOD("folder", &ZQT_Names_Source::folder),
    ZQ_METHOD("manager", &ZQT_Names_Source::manager),     ZQ_METHOD("pageLayer", &ZQT_Names_Source::page_layer),
    ZQ_METHOD("connection", &ZQT_Names_Source::connection), ZQ_METHOD("path", &ZQT_Names_Source::path),
    ZQ_METHOD("key", &ZQT_Names_Source::key),             ZQ_METHOD("none", &ZQT_Names_Source::none),
    ZQ_METHOD("take:", &ZQT_Names_Source::take),
};

// A script context that knows the result types of the sends below.
struct Names_Script : KOM_Test_Script {
  Names_Script() : KOM_Test_Script(0) {}
  // Tells the script's type database what each listed selector answers, so that its result can be
  // used inside a larger expression or read from the right field of the register. Arguments are
  // not described. Selectors whose result no row uses, such as take: and the setters, are left
  // out.
  void prepare() override {
    // The types have to fit the rows: the encode answer is read as an unsigned char, and the page
    // number has to be an int for the addition of 1.
    const std::pair<const char *, RTK_Type *> prototypes[] = {
        {"coder", RTK_type_id},     {"cache", RTK_type_id},      {"link", RTK_type_id},
        {"folder", RTK_type_id},    {"manager", RTK_type_id},    {"pageLayer", RTK_type_id},
        {"connection", RTK_type_id}, {"path", RTK_type_id},      {"key", RTK_type_id},
        {"none", RTK_type_id},      {"KOT_decode_root_object:from_path:", RTK_type_id},
        {"KOT_encode_object:to_path:", RTK_type_uchar},          {"get_KOT_page_number", RTK_type_int},
        {"get_KOT_widgets_follow_view", RTK_type_uchar}};
    for (const auto &[selector, result] : prototypes) {
      // Made without a prototype, so name, pattern and result type are filled in by hand below.
      auto *method = (new RTK_Type_Method)->RTK_init_from_method_prototype(nullptr);
      // The length leaves out the closing zero: "key" gives 3. The characters stay in the literal
      // and are copied by the two calls below.
      const KOF_C_String name{selector, uint32_t(std::strlen(selector))};
      method->RTK_name->KOF_copy_c_string(name);
      method->RTK_pattern->KOF_copy_c_string(name);
      // The only component added is the unnamed one at 0, which carries the result type.
      method->RTK_add_component_named("", 0, result);
      // Appended last, when the entry is complete.
      g->RTK_method_type_database->RTK_append_base_type(method);
    }
  }
};

// The objects of the second table, with a page layer that notes how it was
// told to detach.
class ZQT_Detach_Recording_Page : public KOT_Page_Layer {
 public:
  // The kind passed with the latest detach, or 0 while none has come.
  uint32_t detached = 0;
  // Notes the kind and then hands it to the base class, so the page still detaches as any page
  // layer does.
  void KOT_page_will_detach(uint32_t kind) override {
    detached = kind;
    KOT_Page_Layer::KOT_page_will_detach(kind);
  }
};

class ZQT_More_Names : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_More_Names)
 public:
  // Nine borrowed pointers, one for each name in the enum below. The second test fills them from
  // its refs and clears them at its end.
  static inline ZQ_Root *objects[9] = {};
  // The order is a contract with the second test, which copies its array in by position: page is
  // 0, transfer 1, and so on up to name at 8. A new name needs a larger array and the same place
  // in both lists.
  enum { page, transfer, bytes, array, contents, holder, directory, record, name };
  // The operations cannot be called page or transfer, since the enumerators already use those
  // names in this class; hence page_layer and the prefix on the others.
  static ZQ_Root *page_layer() { return objects[page]; }
  static ZQ_Root *the_transfer() { return objects[transfer]; }
  static ZQ_Root *the_bytes() { return objects[bytes]; }
  static ZQ_Root *the_array() { return objects[array]; }
  static ZQ_Root *the_contents() { return objects[contents]; }
  static ZQ_Root *the_holder() { return objects[holder]; }
  static ZQ_Root *the_directory() { return objects[directory]; }
  static ZQ_Root *the_record() { return objects[record]; }
  static ZQ_Root *the_name() { return objects[name]; }
  static ZQ_Root *none() { return nullptr; }
};
// Scripts use the short spellings, without the prefix of the C++ names: holder reaches the_holder.
const ZQ_Method_Entry k_more_class_methods[] = {
    ZQ_METHOD("pageLayer", &ZQT_More_Names::page_layer),  ZQ_METHOD("transfer", &ZQT_More_Names::the_transfer),
    ZQ_METHOD("bytes", &ZQT_More_Names::the_bytes),       ZQ_METHOD("array", &ZQT_More_Names::the_array),
    ZQ_METHOD("contents", &ZQT_More_Names::the_contents), ZQ_METHOD("holder", &ZQT_More_Names::the_holder),
    ZQ_METHOD("directory", &ZQT_More_Names::the_directory), ZQ_METHOD("record", &ZQT_More_Names::the_record),
    ZQ_METHOD("name", &ZQT_More_Names::the_name),         ZQ_METHOD("none", &ZQT_More_Names::none),
};

// Works as Names_Script does, with the selectors of the second table.
struct More_Names_Script : KOM_Test_Script {
  More_Names_Script() : KOM_Test_Script(0) {}
  void prepare() override {
    // The declared type decides which register field a row reads. The template mode is read as
    // unsigned; the edit class flag is an unsigned char, but the addition of 5 makes the result an
    // int.
    const std::pair<const char *, RTK_Type *> prototypes[] = {
        {"pageLayer", RTK_type_id},   {"transfer", RTK_type_id},   {"bytes", RTK_type_id},
        {"array", RTK_type_id},       {"contents", RTK_type_id},   {"holder", RTK_type_id},
        {"directory", RTK_type_id},   {"record", RTK_type_id},     {"name", RTK_type_id},
        {"none", RTK_type_id},
        {"get_KOT_template_mode", RTK_type_unsigned},              {"get_KOT_edit_class_flag", RTK_type_uchar},
        {"get_KOF_library_directory", RTK_type_id},                {"get_ZQPUBLIC_bytes", RTK_type_id},
        {"get_KOF_documents_directory", RTK_type_id},
        {"KOT_notification_observer", RTK_type_id},                {"get_KOTN_print_helper", RTK_type_id},
        {"KOT_make_shared_manual_locator:name:start_page:", RTK_type_id}};
    // Name and pattern get the same text here too, and the entry is appended once its result type
    // is set.
    for (const auto &[selector, result] : prototypes) {
      auto *method = (new RTK_Type_Method)->RTK_init_from_method_prototype(nullptr);
      const KOF_C_String name{selector, uint32_t(std::strlen(selector))};
      method->RTK_name->KOF_copy_c_string(name);
      method->RTK_pattern->KOF_copy_c_string(name);
      method->RTK_add_component_named("", 0, result);
      g->RTK_method_type_database->RTK_append_base_type(method);
    }
  }
};

}  // namespace script_sends_test

using namespace script_sends_test;

// The table stands in the last place, for operations of the class, and the list for instances is
// empty: the scripts send to the class itself and no instance is made.
ZQ_DEFINE_CLASS(ZQT_More_Names, ZQ_Root, {}, k_more_class_methods)

ZQ_DEFINE_CLASS(ZQT_Names_Source, ZQ_Root, {}, k_source_class_methods)

TEST(ScriptSends, OperationsAreReachedByTheirOwnSpellings) {
  ZQ_Temporary_Folder temporary{"script_sends"};
  using S = ZQT_Names_Source;
  // Starts with all fields zero; only the binary encoding and the decoding of classes are switched
  // on.
  KOT_Encoding_Options_Record o{};
  o.encoding_type = KOT_ENCODING_TYPE_BINARY;
  o.does_decode_class = 1;
  ZQ_Ref<KOT_Dictionary_Coder> coder(
      (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
  ZQ_Ref<HK_Cached_Page_Renderer> cache((new HK_Cached_Page_Renderer)->KOF_init());
  ZQ_Ref<KOT_Document_Link> link((new KOT_Document_Link)->KOF_init());
  ZQ_Ref<KOT_Document_Folder> folder((new KOT_Document_Folder)->KOF_init());
  ZQ_Ref<HK_Layer_Manager> manager((new HK_Layer_Manager)->KOF_init());
  ZQ_Ref<KOT_Page_Layer> page_layer((new KOT_Page_Layer)->KOT_init_with_view_master(nullptr));
  ZQ_Ref<KOT_Page_View_Server_Connection> connection((new KOT_Page_View_Server_Connection)->KOF_init());
  // The file does not exist yet; the first row of the table writes it and the second reads it.
  ZQ_Ref<KOF_String> path(KOF_new_string((temporary.path() + "/manager.bin").c_str()));
  // One row changes this string in place and a later row uses the changed text, so it is more than
  // a constant.
  ZQ_Ref<KOF_String> key(KOF_new_string("overlay_layer"));
  // Only plain pointers are handed over. The refs above stay the owners and live until the test
  // ends.
  S::the_coder = coder.get(), S::the_cache = cache.get(), S::the_link = link.get();
  S::the_folder = folder.get(), S::the_manager = manager.get(), S::the_page_layer = page_layer.get();
  S::the_connection = connection.get(), S::the_path = path.get(), S::the_key = key.get();
  // Values set in C++ for scripts to find: 7 has to survive the trip through the file, and page 4
  // plus 1 has to give 5.
  manager->set_HK_active_layer_index(7);
  folder->set_KOTN_page_number(4);
  connection->set_KOT_connection_type(KOT_CONNECTION_HTTP);

  // One expression and the check made after it. Rows that answer a value look at the register; the
  // others look at the object that was changed. The checks capture the test's refs, so a row must
  // not outlive the test.
  struct Row {
    const char *script;
    std::function<bool(const RTK_Register &)> check;
  };
  // The order matters. The first row writes the file that the second decodes, and the third turns
  // the key into overlay_layer_12, which the link row expects as its file name. Moved rows would
  // fail without any change in the operations.
  const Row rows[] = {
      {"[[ZQT_Names_Source coder] KOT_encode_object: [ZQT_Names_Source manager] to_path: [ZQT_Names_Source path]]",
       [&](const RTK_Register &r) {
         // The answer alone is not enough: the file must also be on disk.
         return r.RTK_register_value.RTK_uchar == 1 && std::filesystem::exists(KOF_text(path.get()));
       }},
      {"[ZQT_Names_Source take: [[ZQT_Names_Source coder] KOT_decode_root_object: [ZQT_Names_Source none] "
       "from_path: [ZQT_Names_Source path]]]",
       [&](const RTK_Register &) {
         // It must be another object than the manager written, and the 7 shows that its state came
         // from the file.
         auto *read = dynamic_cast<HK_Layer_Manager *>(S::taken);
         return read && read != manager.get() && read->get_HK_active_layer_index() == 7;
       }},
      {"[[ZQT_Names_Source coder] KOT_append_index_to_key: [ZQT_Names_Source key] index: 12]",
       [&](const RTK_Register &) { return KOF_text(key.get()) == "overlay_layer_12"; }},
      {"[[ZQT_Names_Source cache] KOT_set_caching_mode: 3]",
       [&](const RTK_Register &) { return cache->get_KOT_chain_state() == 3; }},
      {"[[ZQT_Names_Source cache] KOT_setup_cache_bounds_with_backing_scale: 2.0]",
       [&](const RTK_Register &) { return cache->get_KOT_pixel_density() == 2.0; }},
      {"[[ZQT_Names_Source cache] KOT_defer_focus_caching: [ZQT_Names_Source manager] with_data: "
       "[ZQT_Names_Source link]]",
       [&](const RTK_Register &) {
         // Compared by address: the cache has to hold the very objects the script passed, each in
         // its own place.
         return cache->get_KOT_deferred_graphic() == manager.get() && cache->get_KOT_deferred_focus() == link.get();
       }},
      {"[[ZQT_Names_Source cache] KOT_wait_for_caching]",
       [&](const RTK_Register &) { return cache->get_KOT_renders_in_flight() == 0; }},
      {"[[ZQT_Names_Source link] set_KOTN_link_file_name: [ZQT_Names_Source key]]",
       [&](const RTK_Register &) {
         // The shared key already has its number from the earlier row. It is a bare name without a
         // folder, and the link takes it as relative.
         return KOF_text(link->get_KOTN_link_target()) == "overlay_layer_12" &&
                link->get_KOTN_link_kind() == KOT_LINK_RELATIVE;
       }},
      {"[[ZQT_Names_Source link] set_KOT_link_owner: [ZQT_Names_Source manager]]",
       [&](const RTK_Register &) { return link->get_KOTN_link_owner() == manager.get(); }},
      {"[[ZQT_Names_Source manager] set_KOT_saved_active_layer: [ZQT_Names_Source link]]",
       [&](const RTK_Register &) { return manager->get_KOTN_active_layer() == link.get(); }},
      {"[[ZQT_Names_Source pageLayer] set_KOT_active_layer_only: [ZQT_Names_Source manager]]",
       [&](const RTK_Register &) { return page_layer->get_KOT_active_layer() == manager.get(); }},
      {"[[ZQT_Names_Source folder] get_KOT_page_number] + 1",
       [&](const RTK_Register &r) { return r.RTK_register_value.RTK_int == 5; }},
      {"[[ZQT_Names_Source connection] KOT_begin_monitoring: [ZQT_Names_Source none]]",
       [&](const RTK_Register &) {
         // The script passes null, yet the record must name the connection itself as the object to
         // call back.
         return connection->socket_record.callback_object == connection.get() &&
                connection->socket_record.type == uint32_t(QC_KIND_TIMED_WITH_PROGRESS);
       }},
  };
  // One context serves all rows, so the result types are registered once.
  Names_Script s;
  for (const Row &row : rows) {
    // Adds the script text to a failure in this round; without it the rows could not be told
    // apart.
    SCOPED_TRACE(row.script);
    // Zeroed for each row, so an answer left by the row before cannot satisfy the check.
    RTK_Register r{};
    // A script that does not compile or run ends the test, since later rows build on earlier ones.
    // A failed check lets the rest go on.
    ASSERT_TRUE(s.compile(row.script)) << s.compiler_faults();
    ASSERT_TRUE(s.evaluate(&r)) << s.runtime_faults();
    EXPECT_TRUE(row.check(r));
  }
  // The page layer's names for the same cache operations answer beside the
  // engine's.
  for (const char *other : {"KOT_refresh_cache", "KOT_apply_cache_mode:", "KOT_wait_for_cache_tasks"})
    EXPECT_TRUE(cache->KOF_responds_to_selector(KOF_selector_from_name(other))) << other;
  // Gives up the decoded manager, which the static pointer would otherwise hold beyond this test.
  S::take(nullptr);
}

// The second table: operations of pages, transfers, public byte objects,
// the desktop's observer, print helpers, the manual locator and folder
// listings, each sent under the name the callers of its class use.
TEST(ScriptSends, PagesTransfersAndServicesAnswerTheirCallersSpellings) {
  ZQ_Temporary_Folder temporary{"script_sends_more"};
  // These two are the only folders made in the directory, so the listing row can expect exactly
  // them.
  std::filesystem::create_directory(temporary.path() + "/members");
  std::filesystem::create_directory(temporary.path() + "/guests");
  using M = ZQT_More_Names;
  // Kept under its own type, because the ref below knows only the base class and could not reach
  // the recorded kind.
  auto *recording = new ZQT_Detach_Recording_Page;
  ZQ_Ref<KOT_Page_Layer> page(recording->KOT_init_with_view_master(nullptr));
  page->set_KOT_template_type(KOT_TEMPLATE_PAGE);
  ZQ_Ref<KOT_Server_Transfer> transfer((new KOT_Server_Transfer)->KOF_init());
  ZQ_Ref<KOT_Page_View_Server_Connection> connection((new KOT_Page_View_Server_Connection)->KOF_init());
  // Set before the rows run, as ending the transfer has to clear it; with no connection from the
  // start the check for null would prove nothing.
  transfer->connection = connection.get();
  ZQ_Ref<ZQPUBLIC_Bytes> bytes((new ZQPUBLIC_Bytes)->KOT_init_with_context(nullptr));
  ZQ_Ref<KOF_Bytes> array((new KOF_Bytes)->KOF_init());
  ZQ_Ref<KOT_Copy_Service_Contents_File> contents(
      static_cast<KOT_Copy_Service_Contents_File *>((new KOT_Copy_Service_Contents_File)->KOF_init()));
  ZQ_Ref<KOT_Controls_Holder> holder((new KOT_Controls_Holder)->KOF_init());
  ZQ_Ref<KOF_Resource_Directory> directory((new KOF_Resource_Directory)->KOF_init());
  ZQ_Ref<KOF_String> folder_path(KOF_new_string(temporary.path()));
  directory->set_KOF_path(folder_path.get());
  // Comes after the path is set, as the attributes belong to that path.
  directory->KOF_refresh_attributes();
  ZQ_Ref<KOF_Aggregate_Record> record((new KOF_Aggregate_Record)->KOF_init());
  ZQ_Ref<KOF_String> manual(KOF_new_string("Zentrac"));
  // Position for position the order of the enum in ZQT_More_Names; a swapped pair would hand
  // scripts the wrong object under a right name.
  ZQ_Root *const objects[] = {page.get(),   transfer.get(),  bytes.get(),  array.get(),  contents.get(),
                              holder.get(), directory.get(), record.get(), manual.get()};
  // Copies as many entries as the local array has, so that array must not grow beyond the nine
  // places of the target.
  std::copy(std::begin(objects), std::end(objects), M::objects);

  // The same pair as in the first table: an expression and a check of its answer or its effect.
  struct Row {
    const char *script;
    std::function<bool(const RTK_Register &)> check;
  };
  // Reads the register's object field, so it fits only selectors declared with the object type. A
  // null answer comes through as null.
  auto object_of = [](const RTK_Register &r) { return static_cast<ZQ_Root *>(r.RTK_register_value.RTK_object); };
  // Here too some rows lean on earlier ones: the bytes and the print helper are set by one row and
  // read by the next, and the template mode is read before the page layer is closed.
  const Row rows[] = {
      {"[[ZQT_More_Names pageLayer] get_KOT_template_mode]",
       [](const RTK_Register &r) { return r.RTK_register_value.RTK_unsigned == KOT_TEMPLATE_PAGE; }},
      {"[[ZQT_More_Names pageLayer] KOT_close_page_layer: 2]",
       [&](const RTK_Register &) { return recording->detached == KOT_SHUT_DOWN_CLOSE_AND_UNREGISTER; }},
      {"[[ZQT_More_Names transfer] KOT_end_transfer]",
       [&](const RTK_Register &) { return transfer->get_KOT_connection() == nullptr; }},
      {"[KOT_Graphic_Edit get_KOT_edit_class_flag] + 5",
       [](const RTK_Register &r) { return r.RTK_register_value.RTK_int == 5; }},
      {"[KOF_Resource_Directory get_KOF_library_directory]",
       [&](const RTK_Register &r) {
         // The first half is needed because two null answers would be equal and pass.
         return object_of(r) && object_of(r) == KOF_Resource_Directory::get_KOF_library_directory_path();
       }},
      {"[KOF_Resource_Directory get_KOF_documents_directory]",
       [&](const RTK_Register &r) {
         return object_of(r) && object_of(r) == KOF_Resource_Directory::get_KOF_documents_directory_path();
       }},
      {"[[ZQT_More_Names bytes] set_ZQPUBLIC_bytes: [ZQT_More_Names array]]",
       [&](const RTK_Register &) { return bytes->get_KOT_bytes_value() == array.get(); }},
      {"[[ZQT_More_Names bytes] get_ZQPUBLIC_bytes]",
       [&](const RTK_Register &r) { return object_of(r) == array.get(); }},
      {"[[ZQT_More_Names contents] KOT_notification_observer]",
       [&](const RTK_Register &r) {
         // The class is checked first; then the C++ getter must give the same object as the
         // scripted name, so both spellings reach one observer.
         return dynamic_cast<KOT_Notification_Observer *>(object_of(r)) &&
                contents->get_KOT_notification_observer() == object_of(r);
       }},
      {"[[ZQT_More_Names holder] set_KOTN_print_helper: [ZQT_More_Names array]]",
       [&](const RTK_Register &) { return holder->get_KOTN_printing() == array.get(); }},
      {"[[ZQT_More_Names holder] get_KOTN_print_helper]",
       [&](const RTK_Register &r) { return object_of(r) == array.get(); }},
      {"[KOT_Manual_Page_Locator KOT_make_shared_manual_locator: [ZQT_More_Names none] name: "
       "[ZQT_More_Names name] start_page: [ZQT_More_Names none]]",
       [&](const RTK_Register &r) {
         // The object the script gets must also be the one the shared getter answers, which shows
         // that it was stored and not only made.
         return object_of(r) && object_of(r) == KOT_Manual_Page_Locator::get_KOT_shared_manual_page_locator();
       }},
      {"[[ZQT_More_Names directory] KOF_collect_entries_of_type: 3 into: [ZQT_More_Names record]]",
       [&](const RTK_Register &) {
         std::vector<std::string> names;
         KOF_String_List *list = record->get_KOF_list();
         // Without a list the loop does not run, and the empty result fails the comparison below
         // instead of reading through null.
         for (uint32_t i = 0; list && i < list->length; ++i) names.push_back(list->elements[i]->KOF_utf8_value());
         // A directory gives its entries in no fixed order, so they are sorted: guests, then
         // members.
         std::sort(names.begin(), names.end());
         return names == std::vector<std::string>{"guests", "members"};
       }},
  };
  More_Names_Script s;
  for (const Row &row : rows) {
    SCOPED_TRACE(row.script);
    // A fresh register again, so that a row whose send answers nothing cannot show the object of
    // the row before.
    RTK_Register r{};
    ASSERT_TRUE(s.compile(row.script)) << s.compiler_faults();
    // Evaluated only after a successful compile, and the faults printed are those of the stage
    // that failed.
    ASSERT_TRUE(s.evaluate(&r)) << s.runtime_faults();
    EXPECT_TRUE(row.check(r));
  }
  // The refs release their objects when the test returns, so the static slots are emptied first
  // and keep no pointer to a destroyed object.
  std::fill(std::begin(M::objects), std::end(M::objects), nullptr);
}
