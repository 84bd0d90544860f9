/*
 * Checks how encoding options follow a facility's type code and a user default, how objects are
 * copied through them, and where a sent object's definition ends up. Each test builds a
 * Facility_With_Options, which creates the facility double first and the options around it. The
 * user defaults, the general pasteboard and the workspace handler are shared by the whole process,
 * so the tests clear or restore them where a leftover would disturb another check.
 */
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/files/kof_user_defaults.h"
#include "platform/ui/pasteboard/zqp_pasteboard.h"
#include "platform/ui/workspace/zqp_workspace.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/coding/kot_encoding_facility.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// A user facility as the options see it: its typed type code.
class ZQT_Facility_Double : public ZQ_Root, public KOT_Encoding_Facility_Interface {
  ZQ_DECLARE_CLASS(ZQT_Facility_Double)

 public:
  uint32_t type_code = 1;
  // Borrowed from the test. While it is null the facility offers no document manager, and a sent
  // object goes to the pasteboard instead.
  KOT_Definition_Document_Maker *maker = nullptr;
  uint32_t get_KOT_type_code() override { return type_code; }
  KOT_Definition_Document_Maker *get_KOT_graphic_document_manager() override { return maker; }
};

// A graphic document manager that keeps the definition text it is given.
struct ZQT_Definition_Maker : KOT_Definition_Document_Maker {
  std::string received;
  ZQ_Root *document = nullptr;
  ZQ_Root *HK_new_document_from_definition(KOF_String *definition) override {
    // Copies the characters by their length into the maker's own string, so the text can be
    // examined after the sending call has returned.
    received.assign(definition->characters, definition->length);
    return document;
  }
};

namespace {
// A facility of the type with its options (the facility outlives them,
// as it does in the system, where it owns them).
struct Facility_With_Options {
  // The order of these two members matters: they are destroyed in reverse, so the options are
  // released while the facility still exists.
  ZQ_Ref<ZQT_Facility_Double> facility;
  ZQ_Ref<KOT_Encoding_Options> options;
  explicit Facility_With_Options(uint32_t type) : facility(new ZQT_Facility_Double), options(nullptr) {
    // Set before the options are created, so that they see the intended type from their
    // initialisation on.
    facility->type_code = type;
    options.reset((new KOT_Encoding_Options)->KOT_init_with_user_facility(facility.get()));
  }
  KOT_Encoding_Options *operator->() const { return options.get(); }
};

// Points the user defaults at a fresh folder, once per test process.
void private_defaults() {
  // Being static, the folder is made on the first call and kept until the process ends. The last
  // argument of setenv lets it replace a value that is already set.
  static ZQ_Temporary_Folder folder("zqt-defaults");
  setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
}
}  // namespace

ZQ_DEFINE_CLASS(ZQT_Facility_Double, ZQ_Root, {}, {})

TEST(EncodingOptions, DocumentsAreBinaryUnlessALocalFacilityAsksForText) {
  private_defaults();
  Facility_With_Options plain(1);
  EXPECT_EQ(plain->get_KOT_document_options()->encoding_type, 1u);
  EXPECT_EQ(plain->get_KOT_document_options()->does_compress_encoding, 1);
  EXPECT_EQ(plain->get_KOT_replica_options()->security_type, 2u);
  EXPECT_NE(plain->get_KOT_history_coder(), nullptr);
  for (KOT_Encoding_Options_Record *r :
       {plain->get_KOT_document_options(), plain->get_KOT_definition_options(), plain->get_KOT_editing_options(),
        plain->get_KOT_text_options(), plain->get_KOT_copy_options(), plain->get_KOT_replica_options()})
    EXPECT_EQ(r->does_encode_any_value, 1);

  // Set before the next two facilities are built. Type 1 then reports encoding type 0, while type
  // 5 stays at 1.
  KOF_User_Defaults::get_KOF_standard_defaults()->ZQ_set_bool_for_key(true, "KOT_document_dictionary_ascii_encoding");
  Facility_With_Options local(1);
  EXPECT_EQ(local->get_KOT_document_options()->encoding_type, 0u);
  Facility_With_Options other(5);  // the default is not read
  EXPECT_EQ(other->get_KOT_document_options()->encoding_type, 1u);
  EXPECT_EQ(other->get_KOT_history_coder(), nullptr);
  // Later tests in the same process also build facilities of type 1, so the text setting must not
  // be left behind.
  KOF_User_Defaults::get_KOF_standard_defaults()->ZQ_remove_object_for_key("KOT_document_dictionary_ascii_encoding");
}

TEST(EncodingOptions, CopiesCarryEveryValueAndLeaveNoContext) {
  Quiet_Class_Log quiet;
  Facility_With_Options options(3);
  ZQ_Ref<KOT_Number_Validator> source((new KOT_Number_Validator)->KOF_init_with_value_kind(2));
  // The scale and the suffix are the values looked for again in the copy.
  source->set_KOT_scale(4.5);
  source->get_KOT_suffix_text()->KOF_set_from_utf8(" kg");

  // The holding coder's pairs carry keys whose values equal their defaults.
  ZQ_Ref<KOT_Binary_Dictionary_Coder> holder(options->KOT_new_coder_holding_object_document_owner(source.get(), nullptr, nullptr));
  ZQ_Ref<KOF_String> offset_key(owned("offset"));
  // The search answers 0xFFFFFFFF when a key is absent. This test sets no offset on the source, so
  // finding the key shows that untouched values are written too.
  EXPECT_NE(KOF_string_list_find(holder->get_KOT_keys(), offset_key.get()), 0xFFFFFFFFu);

  ZQ_Ref<ZQT_Facility_Double> context(new ZQT_Facility_Double);
  ZQ_Ref<KOT_Number_Validator> copy(static_cast<KOT_Number_Validator *>(
      options->KOT_copy_object_document_context(source.get(), nullptr, context.get())));
  ASSERT_NE(copy.get(), nullptr);
  EXPECT_NE(copy.get(), source.get());
  EXPECT_EQ(copy->get_KOT_scale(), 4.5);
  EXPECT_EQ(copy->get_KOT_suffix_text()->KOF_utf8_value(), " kg");
  // The copy coder lives on in the options after the call. If it kept the context, it would point
  // at an object that belongs to this test alone.
  EXPECT_EQ(options->get_KOT_copy_coder()->get_KOT_context(), nullptr);
  ZQ_Ref<KOT_Number_Validator> replica(static_cast<KOT_Number_Validator *>(
      options->KOT_replicate_object_document_owner(source.get(), nullptr, nullptr)));
  ASSERT_NE(replica.get(), nullptr);
  EXPECT_EQ(replica->get_KOT_scale(), 4.5);
}

TEST(EncodingOptions, SendingWithoutADocumentManagerWritesOnlyTheDefinitionType) {
  Quiet_Class_Log quiet;
  // Claims an application for every file and counts the open requests instead of starting
  // anything.
  struct Recorder : ZQP_Workspace_Handler {
    int opened = 0;
    bool has_application_for_file(const std::string &) override { return true; }
    bool open_file(const std::string &) override { return ++opened, true; }
  } recorder;
  ZQP_set_workspace_handler(&recorder);
  Facility_With_Options options(1);
  ZQ_Ref<KOT_Number_Validator> object((new KOT_Number_Validator)->KOF_init_with_value_kind(1));
  EXPECT_TRUE(options->KOT_send_object_to_application_document(object.get(), nullptr));
  // The recorder is a local variable, so its address is withdrawn before the scope ends. The
  // EXPECT above does not stop the test, so this line runs even if sending fails.
  ZQP_set_workspace_handler(nullptr);
  ZQP_Pasteboard *general = KOT_Copy_Service::get_KOT_general_copy_service()->get_KOT_pasteboard();
  EXPECT_EQ(general->types(), std::vector<std::string>{KOT_definition_pasteboard_type});
  EXPECT_EQ(recorder.opened, 1);
}

TEST(EncodingOptions, SendingWithAGraphicDocumentManagerOpensTheDefinitionThere) {
  Quiet_Class_Log quiet;
  ZQ_Ref<ZQ_Root> document((new ZQ_Root)->KOF_init());
  // Declared before the options because the facility holds its plain address and must not outlive
  // it.
  ZQT_Definition_Maker maker;
  maker.document = document.get();
  Facility_With_Options options(1);
  options.facility->maker = &maker;
  // The pasteboard may still hold the definition written by another test, which would spoil the
  // check at the end that nothing was put there.
  KOT_Copy_Service::get_KOT_general_copy_service()->get_KOT_pasteboard()->clear();
  ZQ_Ref<KOT_Number_Validator> object((new KOT_Number_Validator)->KOF_init_with_value_kind(1));
  EXPECT_TRUE(options->KOT_send_object_to_application_document(object.get(), nullptr));
  EXPECT_NE(maker.received.find("KOT_Number_Validator"), std::string::npos) << maker.received;
  EXPECT_TRUE(KOT_Copy_Service::get_KOT_general_copy_service()->get_KOT_pasteboard()->types().empty());
}
