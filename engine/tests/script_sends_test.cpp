// Scripts reach the operations of coders, page-image caches, links, book
// folders, page records and server connections by their own spellings:
// each row sends one of them by name through the scripting language and
// checks what it did.
#include "engine/documents/hk_cached_page_renderer.h"
#include "engine/documents/hk_layer_manager.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type.h"
#include "script/core/rtk_type_composite.h"
#include "script/core/rtk_type_database.h"
#include "script/tests/support/kom_test_script.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_document_link.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/online/kot_page_view_server_connection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace script_sends_test {

// The objects the scripts below send to, handed out by class operations.
class ZQT_Names_Source : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Names_Source)
 public:
  static inline KOT_Dictionary_Coder *the_coder = nullptr;
  static inline HK_Cached_Page_Renderer *the_cache = nullptr;
  static inline KOT_Document_Link *the_link = nullptr;
  static inline KOT_Document_Folder *the_folder = nullptr;
  static inline HK_Layer_Manager *the_manager = nullptr;
  static inline KOT_Page_Layer *the_page_layer = nullptr;
  static inline KOT_Page_View_Server_Connection *the_connection = nullptr;
  static inline KOF_String *the_path = nullptr;
  static inline KOF_String *the_key = nullptr;
  static inline ZQ_Root *taken = nullptr;
  static ZQ_Root *coder() { return the_coder; }
  static ZQ_Root *cache() { return the_cache; }
  static ZQ_Root *link() { return the_link; }
  static ZQ_Root *folder() { return the_folder; }
  static ZQ_Root *manager() { return the_manager; }
  static ZQ_Root *page_layer() { return the_page_layer; }
  static ZQ_Root *connection() { return the_connection; }
  static ZQ_Root *path() { return the_path; }
  static ZQ_Root *key() { return the_key; }
  static ZQ_Root *none() { return nullptr; }
  // Keeps the object a decode answered (its reference).
  static void take(ZQ_Root *object) {
    if (taken) taken->KOF_release();
    taken = object;
  }
};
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
  void prepare() override {
    const std::pair<const char *, RTK_Type *> prototypes[] = {
        {"coder", RTK_type_id},     {"cache", RTK_type_id},      {"link", RTK_type_id},
        {"folder", RTK_type_id},    {"manager", RTK_type_id},    {"pageLayer", RTK_type_id},
        {"connection", RTK_type_id}, {"path", RTK_type_id},      {"key", RTK_type_id},
        {"none", RTK_type_id},      {"KOT_decode_root_object:from_path:", RTK_type_id},
        {"KOT_encode_object:to_path:", RTK_type_uchar},          {"get_KOT_page_number", RTK_type_int},
        {"get_KOT_widgets_follow_view", RTK_type_uchar}};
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

ZQ_DEFINE_CLASS(ZQT_Names_Source, ZQ_Root, {}, k_source_class_methods)

TEST(ScriptSends, OperationsAreReachedByTheirOwnSpellings) {
  ZQ_Temporary_Folder temporary{"script_sends"};
  using S = ZQT_Names_Source;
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
  ZQ_Ref<KOF_String> path(KOF_new_string((temporary.path() + "/manager.bin").c_str()));
  ZQ_Ref<KOF_String> key(KOF_new_string("overlay_layer"));
  S::the_coder = coder.get(), S::the_cache = cache.get(), S::the_link = link.get();
  S::the_folder = folder.get(), S::the_manager = manager.get(), S::the_page_layer = page_layer.get();
  S::the_connection = connection.get(), S::the_path = path.get(), S::the_key = key.get();
  manager->set_HK_active_layer_index(7);
  folder->set_KOTN_page_number(4);
  connection->set_KOT_connection_type(KOT_CONNECTION_HTTP);

  struct Row {
    const char *script;
    std::function<bool(const RTK_Register &)> check;
  };
  const Row rows[] = {
      {"[[ZQT_Names_Source coder] KOT_encode_object: [ZQT_Names_Source manager] to_path: [ZQT_Names_Source path]]",
       [&](const RTK_Register &r) {
         return r.RTK_register_value.RTK_uchar == 1 && std::filesystem::exists(KOF_text(path.get()));
       }},
      {"[ZQT_Names_Source take: [[ZQT_Names_Source coder] KOT_decode_root_object: [ZQT_Names_Source none] "
       "from_path: [ZQT_Names_Source path]]]",
       [&](const RTK_Register &) {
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
         return cache->get_KOT_deferred_graphic() == manager.get() && cache->get_KOT_deferred_focus() == link.get();
       }},
      {"[[ZQT_Names_Source cache] KOT_wait_for_caching]",
       [&](const RTK_Register &) { return cache->get_KOT_renders_in_flight() == 0; }},
      {"[[ZQT_Names_Source link] set_KOTN_link_file_name: [ZQT_Names_Source key]]",
       [&](const RTK_Register &) {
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
         return connection->socket_record.callback_object == connection.get() &&
                connection->socket_record.type == uint32_t(QC_KIND_TIMED_WITH_PROGRESS);
       }},
  };
  Names_Script s;
  for (const Row &row : rows) {
    SCOPED_TRACE(row.script);
    RTK_Register r{};
    ASSERT_TRUE(s.compile(row.script)) << s.compiler_faults();
    ASSERT_TRUE(s.evaluate(&r)) << s.runtime_faults();
    EXPECT_TRUE(row.check(r));
  }
  // The page layer's names for the same cache operations answer beside the
  // engine's.
  for (const char *other : {"KOT_refresh_cache", "KOT_apply_cache_mode:", "KOT_wait_for_cache_tasks"})
    EXPECT_TRUE(cache->KOF_responds_to_selector(KOF_selector_from_name(other))) << other;
  S::take(nullptr);
}
