#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "platform/ui/pasteboard/zqp_pasteboard.h"
#include "platform/ui/workspace/zqp_workspace.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/kit/kot_notification_center.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

KOT_Copy_Service *pasteboard_service(const char *name) {
  ZQ_Ref<KOF_Widestring> board_name((new KOF_Widestring)->KOF_init_from_utf8("general"));
  return (new KOT_Copy_Service)->KOT_init_with_pasteboard_name(ZQP_Pasteboard::named(name), board_name.get());
}

std::string bytes_of(ZQP_Pasteboard *board, const char *type) {
  std::string bytes;
  return board->data_for_type(type, &bytes) ? bytes : "<none>";
}

// A data provider that writes "lazy <index>" when asked, and counts.
class ZQT_Counting_Provider : public KOT_Copy_Service_Provider {
 public:
  std::vector<uint32_t> asked;
  int lost = 0;
  void KOT_provide_data_of_type_for_copy_service(uint32_t index, KOT_Copy_Service *service) override {
    asked.push_back(index);
    ZQ_Ref<KOF_String> data(owned("lazy " + std::to_string(index)));
    service->KOT_write_data_of_type_index(data.get(), index);
  }
  void KOT_copy_service_lost_ownership(KOT_Copy_Service *) override { ++lost; }
};

}  // namespace

TEST(CopyService, ImageTypesLandAsTiffAndPdfReadsAsPostscript) {
  ZQ_Ref<KOT_Copy_Service> service(pasteboard_service("test-images"));
  ZQP_Pasteboard *board = service->get_KOT_pasteboard();
  for (uint32_t index : {KOT_COPY_TYPE_JPEG, KOT_COPY_TYPE_PNG, KOT_COPY_TYPE_GIF}) {
    board->clear();
    ZQ_Ref<KOF_String> data(owned("image " + std::to_string(index)));
    service->KOT_write_data_of_type_index(data.get(), index);
    EXPECT_EQ(board->types(), std::vector<std::string>{zqp_pasteboard_type::k_tiff});
    EXPECT_EQ(bytes_of(board, zqp_pasteboard_type::k_tiff), "image " + std::to_string(index));
  }
  board->clear();
  ZQ_Ref<KOF_String> pdf(owned("%PDF-1.4"));
  service->KOT_write_data_of_type(pdf.get(), service->get_KOT_pdf_type());
  EXPECT_EQ(bytes_of(board, zqp_pasteboard_type::k_pdf), "%PDF-1.4");
  EXPECT_EQ(KOT_type_index_for_pasteboard_type(zqp_pasteboard_type::k_pdf), int32_t(KOT_COPY_TYPE_POSTSCRIPT));
  ZQ_Ref<KOF_String> back(owned(""));
  service->KOT_read_data_of_type(back.get(), service->get_KOT_postscript_type());
  EXPECT_EQ(KOF_text(back.get()), "%PDF-1.4");
  EXPECT_EQ(service->get_KOT_read_status(), 0u);

  // A type another program defines gets a stable index that maps to nothing.
  int32_t index = KOT_type_index_for_pasteboard_type("application/x-other-program");
  EXPECT_GE(index, int32_t(KOT_COPY_TYPE_COUNT));
  EXPECT_EQ(KOT_type_index_for_pasteboard_type("application/x-other-program"), index);
  EXPECT_EQ(KOT_pasteboard_type_for_type_index(uint32_t(index)), nullptr);
  EXPECT_EQ(KOT_type_index_for_pasteboard_type(nullptr), -1);
}

TEST(CopyService, InternalServiceKeepsStringAndDefinitionOnly) {
  ZQ_Ref<KOT_Copy_Service> service((new KOT_Copy_Service)->KOF_init());
  ZQ_Ref<KOF_String> target(owned("old"));
  std::string err = stderr_of([&] { service->KOT_read_data_of_type(target.get(), service->get_KOT_pdf_type()); });
  EXPECT_EQ(err, "Internal Copy service does not provide that data type.\n");
  EXPECT_EQ(service->get_KOT_read_status(), 2u);
  EXPECT_EQ(KOF_text(target.get()), "");
  ZQ_Ref<KOF_String> data(owned("definition bytes"));
  err = stderr_of([&] { service->KOT_write_data_of_type(data.get(), service->get_KOT_pdf_type()); });
  EXPECT_EQ(err, "Internal copy service does not support that data type.\n");

  service->KOT_read_data_of_type(target.get(), service->get_KOT_definition_type());
  EXPECT_EQ(service->get_KOT_read_status(), 1u);  // nothing written yet
  service->KOT_write_data_of_type(data.get(), service->get_KOT_definition_type());
  EXPECT_TRUE(service->KOT_can_provide_type(service->get_KOT_definition_type()));
  EXPECT_FALSE(service->KOT_can_provide_type(service->get_KOT_string_type()));
  service->KOT_read_data_of_type(target.get(), service->get_KOT_definition_type());
  service->KOT_read_data_of_type(target.get(), service->get_KOT_definition_type());
  EXPECT_EQ(KOF_text(target.get()), "definition bytes");
  EXPECT_EQ(service->get_KOT_change_count(), 2);
  service->KOT_write_data_of_type(data.get(), service->get_KOT_definition_type());
  EXPECT_EQ(service->get_KOT_change_count(), 0);
  service->KOT_clear_contents();
  service->KOT_read_data_of_type(target.get(), service->get_KOT_definition_type());
  EXPECT_EQ(service->get_KOT_read_status(), 4u);
  EXPECT_EQ(service->KOI_representation_types_cover(), nullptr);
}

TEST(CopyService, OfferedTypesAreProducedOnlyWhenRead) {
  KOT_Copy_Service *general = KOT_Copy_Service::get_KOT_general_copy_service();
  EXPECT_EQ(general, KOT_Copy_Service::get_KOT_general_copy_service());
  EXPECT_EQ(general->pasteboard_name_index, uint32_t(KOT_PASTEBOARD_GENERAL));
  ZQP_Pasteboard *board = general->get_KOT_pasteboard();
  ZQ_Ref<ZQT_Counting_Provider> provider(new ZQT_Counting_Provider);
  provider->KOF_init();
  general->KOT_declare_only_type_index(KOT_COPY_TYPE_STRING);
  general->KOT_add_declared_type_index(KOT_COPY_TYPE_DEFINITION);
  general->KOT_add_declared_type_index(uint32_t(KOT_type_index_for_pasteboard_type("x/unmapped")));
  general->KOT_offer_types_with_provider_context(provider.get(), nullptr);
  EXPECT_TRUE(provider->asked.empty());
  ZQ_Ref<KOF_Object_Array> cover(general->KOI_representation_types_cover());
  ASSERT_EQ(cover->length, 2u);  // the unmapped type is left out
  ZQ_Ref<KOF_String> target(owned(""));
  general->KOT_read_data_of_type(target.get(), general->get_KOT_definition_type());
  EXPECT_EQ(KOF_text(target.get()), "lazy 16");
  EXPECT_EQ(provider->asked, std::vector<uint32_t>{KOT_COPY_TYPE_DEFINITION});
  EXPECT_FALSE(board->was_provided(zqp_pasteboard_type::k_string));

  // A wide string under any type but string writes nothing to a pasteboard.
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8("caf\xC3\xA9"));
  general->KOT_write_widestring_of_type_index(text.get(), KOT_COPY_TYPE_RTF);
  EXPECT_FALSE(board->has_type(zqp_pasteboard_type::k_rtf));

  board->declare_types({"text/other-writer"}, nullptr, nullptr);  // another writer takes over
  EXPECT_EQ(provider->lost, 1);
  general->KOT_offer_types_with_provider_context(nullptr, nullptr);  // clears
  EXPECT_TRUE(board->types().empty());
  general->KOT_clear_contents_and_provider();
}

TEST(CopyService, ContentsFileIsPrivateAndOpensThroughTheWorkspace) {
  struct Recorder : ZQP_Workspace_Handler {
    std::vector<std::string> opened;
    bool has_application_for_file(const std::string &) override { return true; }
    bool open_file(const std::string &path) override {
      opened.push_back(path);
      return true;
    }
  } recorder;
  KOF_String *path = KOT_Copy_Service_Contents_File::KOT_copy_service_contents_path();
  EXPECT_EQ(path, KOT_Copy_Service_Contents_File::KOT_copy_service_contents_path());
  std::string file = KOF_text(path);
  const std::string name = "/KOT_copy_service_contents_path.zqidefinition";
  ASSERT_GT(file.size(), name.size());
  EXPECT_EQ(file.substr(file.size() - name.size()), name);
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  ASSERT_EQ(stat(file.substr(0, file.size() - name.size()).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  ZQP_set_workspace_handler(&recorder);
  KOT_Copy_Service_Contents_File *contents = KOT_Copy_Service_Contents_File::get_KOT_shared_copy_contents_file();
  EXPECT_TRUE(contents->KOT_open_file_with_default_application(path));
  ZQP_set_workspace_handler(nullptr);
  EXPECT_EQ(recorder.opened, std::vector<std::string>{file});
}

// The observer is made once, on the first ask, over the default centre: a
// registration made through it is the centre's.
TEST(CopyService, NotificationObserverIsMadeOnceAndDelivers) {
  ZQ_Ref<KOT_Copy_Service_Contents_File> contents(
      static_cast<KOT_Copy_Service_Contents_File *>((new KOT_Copy_Service_Contents_File)->KOF_init()));
  EXPECT_EQ(contents->get_KOT_notification_observer(), nullptr);
  auto *observer = dynamic_cast<KOT_Notification_Observer *>(contents->KOT_notification_observer());
  ASSERT_NE(observer, nullptr);
  EXPECT_EQ(contents->KOT_notification_observer(), observer);
  EXPECT_EQ(contents->get_KOT_notification_observer(), observer);
  EXPECT_EQ(observer->get_KOT_notification_center(), KOT_Notification_Center::get_KOT_default_center());

  ZQ_Ref<KOF_String> listener(KOF_new_string("listener"));
  ZQ_Ref<KOF_String> name(KOF_new_string("zqt-workspace-will-power-off"));
  KOT_Notification_Center *centre = KOT_Notification_Center::get_KOT_default_center();
  observer->KOT_add_observer_selector_name_object(listener.get(), ZQ_SEL("KOF_length"), name.get(), nullptr);
  EXPECT_EQ(centre->KOT_registration_count_of(listener.get()), 1u);
  observer->KOT_remove_observer(listener.get());
  EXPECT_EQ(centre->KOT_registration_count_of(listener.get()), 0u);
}

TEST(CopyService, APasteboardThatOutlivesItsWriterCallsNothing) {
  ZQP_Pasteboard *board = ZQP_Pasteboard::named("zqt-outlived-writer");
  ZQ_Ref<ZQT_Counting_Provider> provider(new ZQT_Counting_Provider);
  provider->KOF_init();
  {
    ZQ_Ref<KOT_Copy_Service> service((new KOT_Copy_Service)->KOT_init_with_pasteboard_name(board, nullptr));
    ASSERT_EQ(service->get_KOT_pasteboard(), board);
    service->KOT_declare_only_type_index(KOT_COPY_TYPE_STRING);
    service->KOT_offer_types_with_provider_context(provider.get(), nullptr);
    EXPECT_TRUE(board->has_type(zqp_pasteboard_type::k_string));
  }
  // The service is gone: another writer's take-over and a clear reach
  // neither it nor its provider.
  board->declare_types({"text/other-writer"}, nullptr, nullptr);
  board->clear();
  EXPECT_EQ(provider->lost, 0);
}
