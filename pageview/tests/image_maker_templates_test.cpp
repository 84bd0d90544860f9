// Template books of the image maker: the "templates" and
// "primary_template_name" keys, where a template is looked for (never
// outside the configuration folder), what a missing or unreadable template
// leaves on the image, and the in-process view host.
#include "dru_test_support.h"

#include "engine/documents/hk_graphic_view_master.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/files/kof_file.h"
#include "foundation/tests/support/zq_test_support.h"
#include "net/server/nev_socket_server.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_image_maker.h"
#include "pageview/core/dru_maker_attributes.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/core/dru_server_view_host.h"
#include "toolkit/coding/kot_coder_files.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/view/kot_widget_host_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// A maker that reads the template keys and loads its template; a book file
// reads as a view when it holds "book".
class tpl_Image_Maker : public DRU_Image_Maker {
  // Stands in for a real maker so that these tests need no real book files: the choice and
  // location of a template run through the base class, while opening a book comes down to reading
  // one word.
  ZQ_DECLARE_CLASS(tpl_Image_Maker)
  std::string opened_path;

  uint32_t DRU_read_request() override {
    DRU_apply_template_keys();
    return 2;
  }
  void DRU_render() override {
    // Loads when either flag is up or there is no view yet; otherwise the base class renders with
    // the view kept from before. The flags stay up until the render is finished, so rendering
    // again before that loads again.
    if (template_changed || templates_folder_changed || !view) DRU_load_template_named(template_name);
    else DRU_Image_Maker::DRU_render();
  }
  HK_Graphic_View_Master *DRU_open_book_view_with_facility(KOF_String *path, ZQ_Root *) override {
    // Noted before the file is read, so the path is known even when the book turns out to be
    // unreadable.
    opened_path = KOF_text(path);
    std::ifstream in(opened_path);
    std::string text;
    in >> text;
    // The first word of the file decides. A file that cannot be opened leaves the text empty and
    // so ends here too, with null as the sign of failure.
    if (text != "book") return nullptr;
    // The caller gets the reference made by new; nothing is released here.
    HK_Graphic_View_Master *master = (new HK_Graphic_View_Master)->KOF_init();
    master->KOT_make_layers();
    return master;
  }
};
// The class has to be known by this name, since the requests below ask for it with
// image_maker=tpl.
ZQ_DEFINE_CLASS(tpl_Image_Maker, DRU_Image_Maker, {}, {})

namespace image_maker_templates_test {

// Lays out a configuration folder with good and bad books, and a second folder beside it whose
// book must not be reached. Requests run through the real parser, so the maker comes from the
// request and not from the test.
struct Template_Test : ::testing::Test {
  ZQ_Temporary_Folder configuration{"dru_configuration"};
  ZQ_Temporary_Folder outside{"dru_outside"};
  ZQ_Ref<NEV_Socket_Server> server{(new NEV_Socket_Server)->KOF_init()};
  ZQ_Ref<DRU_Page_View_Request> request{(new DRU_Page_View_Request)->NEV_init_with_server(server.get())};
  ZQ_Ref<DRU_Server_View_Host> host{(new DRU_Server_View_Host)->KOF_init()};
  std::string console;

  void SetUp() override {
    server->set_NEV_report_level(0);
    request->set_DRU_view_host(host.get());
    const std::string root = configuration.path();
    std::filesystem::create_directories(root + "/templates");
    std::filesystem::create_directories(root + "/sub");
    std::ofstream(root + "/templates/a.zqibook") << "book";
    std::ofstream(root + "/templates/DRU_default_template.zqibook") << "book";
    // The file exists but does not read as a book, which separates "can not be read" from "does
    // not exist".
    std::ofstream(root + "/templates/broken.zqibook") << "junk";
    std::ofstream(root + "/sub/b.zqibook") << "book";
    // A perfectly good book, so when it is not found the reason can only be where it lies.
    std::ofstream(outside.path() + "/x.zqibook") << "book";
    // A link inside the configuration folder that leads out of it: sub/out/x looks like an inner
    // path by its text, and shows as an outer one only when the link is resolved.
    std::filesystem::create_directory_symlink(outside.path(), root + "/sub/out");
  }
  // host is declared after request and goes first, so the request lets go of it beforehand.
  void TearDown() override { request->set_DRU_view_host(nullptr); }

  // Runs one request up to and including the render, and leaves finishing and ending to the test,
  // so that the flags and the view can still be checked. The keys are added straight after the
  // fixed ones, so they must be empty or begin with "&". The maker returned belongs to the
  // request.
  tpl_Image_Maker *serve(const std::string &keys) {
    ZQ_Ref<KOF_Bytes> bytes(test_payload(
        "dru_version=1&image_maker=tpl&image_width=200&image_height=100&image_output_type=1" + keys));
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    request->DRU_parse_request(bytes.get());
    auto *maker = dynamic_cast<tpl_Image_Maker *>(request->get_DRU_image_maker());
    if (maker) {
      ZQ_Ref<KOF_String> folder(KOF_new_string(configuration.path()));
      // Has to be set before the keys are read and the template is loaded, because both look for
      // files below this folder.
      maker->set_DRU_configuration_folder(folder.get());
      // Cleared so that a path left from an earlier request is not taken for one opened by this
      // one.
      maker->opened_path.clear();
      maker->set_DRU_image_width_height(200, 100);
      maker->DRU_read_request();
      maker->DRU_render();
    }
    console = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    return maker;
  }
  static std::string failure_of(DRU_Image_Maker *maker) {
    KOF_Widestring *text = maker->get_DRU_error_page()->DRU_shown_text();
    // A null text means that no failure is shown, and it is given back as an empty string for easy
    // comparison.
    return text ? text->KOF_utf8_value() : std::string();
  }
};

TEST_F(Template_Test, FilesAreLocatedOnlyInsideTheConfigurationFolder) {
  tpl_Image_Maker *maker = serve("");
  ASSERT_NE(maker, nullptr);
  struct Case {
    const char *folder, *name, *found;  // found relative to the configuration folder, "" when missing
  };
  // Kept in named strings because the table below stores their c_str() pointers; temporaries would
  // be gone before the loop reads them.
  const std::string outside_folder = outside.path(), outside_book = outside.path() + "/x";
  const Case cases[] = {
      {"", "a", "/templates/a.zqibook"},
      {"sub", "b", "/sub/b.zqibook"},
      {"sub", "a", "/templates/a.zqibook"},
      {"sub", "absent", ""},
      {outside_folder.c_str(), "x", ""},
      {"", outside_book.c_str(), ""},
      {"", "../sub/b", ""},
      {"../dru_outside", "x", ""},
      {"sub", "out/x", ""},
      {"", "~user1", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.folder) + " | " + c.name);
    // A new file object for each case, so that a path found earlier cannot pass for a result of
    // this one.
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    ZQ_Ref<KOF_String> folder(KOF_new_string(c.folder)), name(KOF_new_string(c.name)),
        extension(KOF_new_string("zqibook"));
    ::testing::internal::CaptureStderr();
    maker->DRU_locate_file_folder_name_extension(file.get(), folder.get(), name.get(), extension.get());
    ::testing::internal::GetCapturedStderr();
    // Looks at the first character of found: the zero of an empty string means that the file must
    // be missing, and the "/" of a path that it must exist.
    EXPECT_EQ(file->get_KOF_exists(), *c.found ? 1 : 0);
    if (*c.found) {
      // Compares the full path, since "a" asked for in "sub" must come from the templates folder
      // as the fallback.
      EXPECT_EQ(KOF_text(file->get_KOF_path()), configuration.path() + c.found);
    }
  }
}

TEST_F(Template_Test, TemplateKeysChooseTheBookAndFlagTheChange) {
  tpl_Image_Maker *maker = serve("&templates=sub&primary_template_name=b");
  ASSERT_NE(maker, nullptr);
  EXPECT_EQ(KOF_text(maker->get_DRU_templates_folder()), "sub");
  EXPECT_EQ(KOF_text(maker->get_DRU_template_name()), "b");
  EXPECT_EQ(KOF_text(maker->get_DRU_primary_template_name()), "b");
  EXPECT_TRUE(maker->get_DRU_template_changed());
  EXPECT_TRUE(maker->get_DRU_templates_folder_changed());
  EXPECT_EQ(maker->opened_path, configuration.path() + "/sub/b.zqibook");
  ASSERT_NE(maker->get_DRU_view(), nullptr);
  // Loading does not end with opening the book: the view must also have been handed to the host.
  EXPECT_EQ(host->get_DRU_shown_view(), maker->get_DRU_view());
  EXPECT_EQ(failure_of(maker), "");
  // Both flags last through the render and go down only here; that is what lets the next render
  // keep the view.
  maker->DRU_finish_render();
  EXPECT_FALSE(maker->get_DRU_template_changed());
  EXPECT_FALSE(maker->get_DRU_templates_folder_changed());

  // An empty primary name goes back to the default template.
  maker = serve("&primary_template_name=");
  EXPECT_EQ(KOF_text(maker->get_DRU_template_name()), "DRU_default_template");
  // The name that was asked for and the one in use are kept apart: the first is empty, the second
  // is the default. Going from "b" to the default counts as a change, so the flag is up again.
  EXPECT_EQ(KOF_text(maker->get_DRU_primary_template_name()), "");
  EXPECT_TRUE(maker->get_DRU_template_changed());
  EXPECT_EQ(maker->get_DRU_template_index(), -1);
  EXPECT_EQ(maker->opened_path, configuration.path() + "/templates/DRU_default_template.zqibook");
}

TEST_F(Template_Test, MissingOrUnreadableTemplatesLeaveADefaultViewWithTheFailure) {
  // failure is compared as a whole with the text on the error page; console is just a part that
  // has to occur in what was printed.
  struct Case {
    const char *keys, *failure, *console;
  };
  const Case cases[] = {
      {"&primary_template_name=absent", "The template does not exist.",
       "Graphic View template named: absent at path:  does not exist and there is no existing one which is an "
       "error.\n"},
      {"&primary_template_name=broken", "The template can not be read.", "cannot be read!\n"},
      {"&primary_template_name=../sub/b", "The template does not exist.", "Graphic View template named: ../sub/b"},
      {"&templates=/etc&primary_template_name=passwd", "The template does not exist.",
       "Graphic View template named: passwd at path: /etc does not exist"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys);
    tpl_Image_Maker *maker = serve(c.keys);
    ASSERT_NE(maker, nullptr);
    ASSERT_NE(maker->get_DRU_view(), nullptr);
    // Even with a failure the image is not left bare: there is a view with a default graphic, and
    // the failure text comes on top.
    EXPECT_NE(maker->get_DRU_default_graphic(), nullptr);
    EXPECT_EQ(failure_of(maker), c.failure);
    EXPECT_NE(console.find(c.console), std::string::npos) << console;
    // Dropping the view makes each case start without one. The first message says that there is no
    // existing template to fall back on, which would not hold if a view were left over.
    maker->DRU_end_request();
    EXPECT_EQ(maker->get_DRU_view(), nullptr);
  }
}

// The attributes file of a templates folder named by a request is read
// into the maker's record; a folder without one, one outside the configuration
// folder, or a file holding another kind of record leaves it as it is.
TEST_F(Template_Test, TemplatesFolderReadsItsDefaultAttributes) {
  const std::string root = configuration.path();
  // Returns nothing because ASSERT_TRUE may be used only in a function returning void. A failure
  // there leaves the lambda but not the test.
  auto write_record = [](ZQ_Root *record, const std::string &path) {
    ZQ_Ref<KOF_String> target(KOF_new_string(path));
    ASSERT_TRUE(KOT_encode_root_object_to_file(KOT_Text_Dictionary_Coder::KOF_class_record(), record, target.get(),
                                               nullptr, KOT_encoding_options_record_for(KOT_ENCODING_TEXT)));
  };
  ZQ_Ref<DRU_Maker_Attributes> circular(static_cast<DRU_Maker_Attributes *>((new DRU_Maker_Attributes)->KOF_init()));
  // Differs from the start value, which is checked below to be off, so reading the file is visible
  // in this one field.
  circular->set_DRU_color_table_is_circular(1);
  write_record(circular.get(), root + "/sub/DRU_default_attributes.zqidefinition");
  // The same good record as in "sub", so the outer folder is refused for its place and not for its
  // content.
  write_record(circular.get(), outside.path() + "/DRU_default_attributes.zqidefinition");
  std::filesystem::create_directories(root + "/other");
  // Can be decoded without error but is a string and not an attributes record, so the maker has to
  // check the kind of what it read.
  ZQ_Ref<KOF_String> not_a_record(KOF_new_string("circular"));
  write_record(not_a_record.get(), root + "/other/DRU_default_attributes.zqidefinition");

  tpl_Image_Maker *maker = serve("");
  ASSERT_NE(maker, nullptr);
  ASSERT_NE(maker->get_DRU_default_attributes(), nullptr);
  // The starting point for the cases: without it, a flag that was on from the beginning would look
  // like a file that had been read.
  EXPECT_FALSE(maker->get_DRU_default_attributes()->get_DRU_color_table_is_circular());
  const struct {
    const char *keys;
    bool read;
  } cases[] = {{"&templates=other", false},
               {"&templates=../dru_outside", false},
               {"&templates=templates", false},
               {"&templates=sub", true}};
  // The order matters: "sub" comes last because it turns the flag on, and a folder that is not
  // read leaves the record as it is. Placed earlier, it would make the later cases find the flag
  // on.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.keys);
    // The result is not needed, as the request goes on using the maker it made first, and the
    // checks read that one.
    serve(c.keys);
    DRU_Maker_Attributes *now = maker->get_DRU_default_attributes();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(c.read, now->get_DRU_color_table_is_circular() != 0);
  }
}

// Makers place graphics through their own adapter, which has each graphic
// pull its data after a change; a graphic's innermost layer is searched
// from its last child.
TEST_F(Template_Test, TheMakerOwnsAPullingFrameAdapterAndFindsTheInnermostLayer) {
  ZQ_Ref<tpl_Image_Maker> maker(static_cast<tpl_Image_Maker *>((new tpl_Image_Maker)->init_DRU_with_request(request.get())));
  HK_Frame_Geometry_Adapter *adapter = maker->get_DRU_frame_adapter();
  ASSERT_NE(adapter, nullptr);
  EXPECT_EQ(adapter->get_HK_adapter_pulls_draw_data(), 1);
  ZQ_Ref<HK_Frame_Geometry_Adapter> other((new HK_Frame_Geometry_Adapter)->KOF_init());
  // A maker can be given another adapter, which then takes the place of its own.
  maker->set_DRU_frame_adapter(other.get());
  EXPECT_EQ(maker->get_DRU_frame_adapter(), other.get());

  // The tree is built in mode 0 and the mode is put back before the first check on it, so a
  // failing check cannot leave it changed for other tests.
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(0);
  // Giving the parent does not enter the new layer in the parent's list, so it is added as a
  // second step; without an owner the layer is the root of a tree.
  auto layer_in = [](KOT_Graphic_Master *owner) {
    KOT_Graphic_Master *made = HK_Layer::HK_class_information()->HK_new_graphic_with_parent(owner);
    if (owner) HK_graphic_list_of(owner)->HK_add_graphic(made);
    return made;
  };
  ZQ_Ref<KOT_Graphic_Master> root(layer_in(nullptr));
  KOT_Graphic_Master *outer = layer_in(root.get());
  KOT_Graphic_Master *box = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(root.get());
  HK_graphic_list_of(root.get())->HK_add_graphic(box);  // the last child is no layer
  KOT_Graphic_Master *first_inner = layer_in(outer);
  KOT_Graphic_Master *last_inner = layer_in(outer);
  KOT_set_run_mode(saved_mode);
  // From the root the search meets box first, which is no layer, and goes on to outer; there the
  // last child is last_inner, which has no layer inside, so it is the answer.
  EXPECT_EQ(DRU_Image_Maker::DRU_innermost_layer_of(root.get()), last_inner);
  // Where nothing lies deeper the graphic itself comes back, whether it is a layer without layers
  // or no layer at all; null gives null.
  EXPECT_EQ(DRU_Image_Maker::DRU_innermost_layer_of(first_inner), first_inner);
  EXPECT_EQ(DRU_Image_Maker::DRU_innermost_layer_of(box), box);
  EXPECT_EQ(DRU_Image_Maker::DRU_innermost_layer_of(nullptr), nullptr);
}

TEST(In_Process_View_Host, ShowsViewsInsideItsHostView) {
  ZQ_Ref<KOT_User_Facility> facility((new KOT_Server_User_Facility)->KOT_init_with_kind(3));
  ZQ_Ref<DRU_In_Process_View_Host> host((new DRU_In_Process_View_Host)->init_DRU_with_user_facility(facility.get()));
  ZQ_Ref<KOT_Widget_Host_View> view(
      static_cast<KOT_Widget_Host_View *>((new KOT_Widget_Host_View)->KOI_init_with_frame({{0, 0}, {200, 100}})));
  ZQ_Ref<HK_Graphic_View_Master> first((new HK_Graphic_View_Master)->KOF_init());
  ZQ_Ref<HK_Graphic_View_Master> second((new HK_Graphic_View_Master)->KOF_init());
  first->KOT_make_layers();
  second->KOT_make_layers();
  ASSERT_NE(host->get_DRU_controls_holder(), nullptr);
  EXPECT_EQ(host->get_DRU_user_facility(), facility.get());
  host->set_DRU_host_view(view.get());

  host->DRU_show_view_width_height(first.get(), 0, 0);
  EXPECT_EQ(view->get_KOT_view_master(), first.get());
  // Showing the shown view again leaves the host view alone. (The view
  // adopts the master it hosts: it takes second in place of first.)
  second->KOF_retain();
  // Set on the view directly, past the host, so the host still takes first for the shown one. That
  // makes it possible to see whether showing first again touches the view.
  view->set_KOT_view_master(second.get());
  // Gives back by hand the reference that went with hosting first; without this the count at the
  // end of the test would be 2 and not 1.
  first->KOF_release();
  host->DRU_show_view_width_height(first.get(), 0, 0);
  // The host compares with its own record of the shown view and not with what the view holds, so
  // second stays in place.
  EXPECT_EQ(view->get_KOT_view_master(), second.get());
  host->DRU_show_view_width_height(second.get(), 0, 0);
  EXPECT_EQ(host->get_DRU_shown_view(), second.get());
  // Taken while the view hosts second, so that the drop by one after showing null can be measured
  // without knowing the count itself.
  const uint32_t held = second->get_KOF_retain_count();
  host->DRU_show_view_width_height(nullptr, 0, 0);
  EXPECT_EQ(view->get_KOT_view_master(), nullptr);
  EXPECT_EQ(host->get_DRU_shown_view(), nullptr);
  // The view gave back the reference it held.
  EXPECT_EQ(second->get_KOF_retain_count(), held - 1);
  // A view that goes lets go of the master it hosts, which outlives it.
  {
    // Lives in a block of its own, so that it goes before the last check and the count of first
    // can be read after that.
    ZQ_Ref<KOT_Widget_Host_View> other(
        static_cast<KOT_Widget_Host_View *>((new KOT_Widget_Host_View)->KOI_init_with_frame({{0, 0}, {200, 100}})));
    host->set_DRU_host_view(other.get());
    host->DRU_show_view_width_height(first.get(), 0, 0);
    EXPECT_EQ(other->get_KOT_view_master(), first.get());
    // The host lets go of the view before the view ends with the block.
    host->set_DRU_host_view(nullptr);
  }
  // The one reference left is that of the local first: neither the view that is gone nor the host
  // still holds any.
  EXPECT_EQ(first->get_KOF_retain_count(), 1u);
}

}  // namespace image_maker_templates_test
