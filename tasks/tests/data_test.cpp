// The data set's common state, its chart-code key, its archive (round trip,
// the class check on decoding, defective lengths) and the project data
// folder with its refusals of names that are not single names.
#include "tasks/data/ex_array_data.h"
#include "tasks/data/ex_fit_data.h"
#include "tasks/data/ex_histogram_data.h"
#include "tasks/data/ex_points_data.h"
#include "tasks/data/ex_value_data.h"
#include "tasks/project/ex_project.h"
#include "tasks/tests/ex_test_support.h"
#include "tasks/data/ex_data_coder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(Data, NewDataSetHasTheDefaults) {
  ZQ_Ref<EX_Data> d((new EX_Data)->KOF_init());
  EXPECT_EQ(KOF_text(d->EX_file_name), "Default");
  EXPECT_EQ(KOF_text(d->EX_description_string), "Data");
  EXPECT_EQ(d->EX_allocation_count, 128u);
  EXPECT_EQ(d->EX_child_index, 999999u);
  EXPECT_EQ(d->EX_y_axis_index, 999999u);
  EXPECT_EQ(KOF_text(d->EX_fetch_url_string), "");
  EXPECT_EQ(d->EX_does_make_example_points, 1);
  EXPECT_EQ(d->EX_animation_seconds_interval, 0.1);
  EXPECT_EQ(KOF_text(d->EX_data_string_representation()), "Not Implemented");
  d->EX_points_count = 7;
  EXPECT_EQ(KOF_text(d->EX_data_index_string_at_index(0)), "Index 1 out of 7");
  ZQ_Ref<EX_Data> named((new EX_Data)->EX_init_with_file_name(str("EX_Bar")));
  EXPECT_EQ(KOF_text(named->EX_file_name), "EX_Bar");
}

TEST(Data, ChartCodeKeyFollowsChildIndexAndExplicitKey) {
  ZQ_Ref<EX_Scalars_Data> d((new EX_Scalars_Data)->KOF_init());
  d->EX_make_example_points();
  // The child index decides first: at 999999 the key is data_values even when an explicit key is
  // set. Otherwise an explicit key wins, and an empty one gives data_ with the index plus one, so
  // 4 becomes data_5.
  struct Case {
    uint32_t child;
    const char *explicit_key;
    const char *expected;
  } cases[] = {{4, "", "data_5"}, {999999, "", "data_values"}, {999999, "mine", "data_values"}, {2, "mine", "mine"}};
  for (const Case &c : cases) {
    d->EX_child_index = c.child;
    d->set_EX_dictionary_key(c.explicit_key);
    ZQ_Ref<Test_Constructor> k(new Test_Constructor);
    d->EX_append_to_constructor(k.get());
    ASSERT_EQ(k->entries.size(), 1u);
    EXPECT_EQ(k->entries[0].first, c.expected);
    EXPECT_EQ(k->entries[0].second, "1 2 3 4 5 6 7 8 9 10");
  }
  // A key longer than the buffer is cut to 31 characters.
  d->set_EX_dictionary_key(std::string(40, 'k').c_str());
  EXPECT_EQ(std::strlen(d->get_EX_dictionary_key()), 31u);
}

TEST(Data, ArchiveKeepsTheTenFieldsAndResetsTheRest) {
  use_test_configuration_folder();
  ZQ_Ref<EX_Data> d((new EX_Data)->EX_init_with_file_name(str("Saved")));
  ex_set_string(d->EX_description_string, "Heights");
  ex_set_string(d->EX_fetch_url_string, "http://example.invalid/x");
  // The picked file does not exist; the bookmark is still made from its path, as the checks below
  // find that path in it.
  d->EX_update_to_new_fetch_file_url(str("/nonexistent/picked.txt"));
  d->EX_points_count = 3;
  d->EX_does_make_example_points = 0;
  d->EX_does_fetch_during_animation = 1;
  d->EX_does_fetch_during_appearance = 1;
  d->EX_does_animate = 1;
  d->EX_animation_seconds_interval = 2.5;
  // From here on the fields are set away from their defaults to show that the archive drops them:
  // the decoded set has 999999 for both indexes, 0 for the animation value and an empty key.
  d->EX_child_index = 4;
  d->EX_y_axis_index = 2;
  d->EX_animation_value = 9;
  d->set_EX_dictionary_key("key");
  ZQ_Ref<KOF_String> archive(EX_Data::EX_new_archive_of(d.get()));
  ZQ_Ref<EX_Data> back(EX_Data::EX_new_data_from_archive(archive.get()));
  ASSERT_TRUE(back.get());
  EXPECT_EQ(back->get_KOF_class(), EX_Data::KOF_class_record());
  EXPECT_EQ(KOF_text(back->EX_file_name), "Saved");
  EXPECT_EQ(KOF_text(back->EX_description_string), "Heights");
  EXPECT_EQ(KOF_text(back->EX_fetch_url_string), "http://example.invalid/x");
  // The bookmark names the file and carries the user's signature.
  EXPECT_EQ(KOF_text(back->EX_fetch_bookmark_data), KOF_text(d->EX_fetch_bookmark_data));
  EXPECT_EQ(KOF_text(back->EX_fetch_bookmark_data).rfind("zqbm1:", 0), 0u);
  EXPECT_NE(KOF_text(back->EX_fetch_bookmark_data).find(":/nonexistent/picked.txt"), std::string::npos);
  EXPECT_EQ(back->EX_points_count, 3u);
  EXPECT_EQ(back->EX_does_make_example_points, 0);
  EXPECT_EQ(back->EX_does_fetch_during_animation, 1);
  EXPECT_EQ(back->EX_does_fetch_during_appearance, 1);
  EXPECT_EQ(back->EX_does_animate, 1);
  EXPECT_EQ(back->EX_animation_seconds_interval, 2.5);
  EXPECT_EQ(back->EX_allocation_count, 128u);
  EXPECT_EQ(back->EX_child_index, 999999u);
  EXPECT_EQ(back->EX_y_axis_index, 999999u);
  EXPECT_EQ(back->EX_animation_value, 0);
  EXPECT_STREQ(back->get_EX_dictionary_key(), "");
}

// A root object outside the data-set family: a project reference.
TEST(Data, ArchiveNamingAnotherClassDecodesNothing) {
  Quiet_Console quiet;
  // The archive is built directly with the coder so that it is well formed and only its root class
  // is wrong; the run of x characters further down is no archive at all.
  ZQ_Ref<EX_Project_Reference> reference((new EX_Project_Reference)->KOF_init());
  ZQ_Ref<EX_Data_Coder> coder(EX_Data_Coder::EX_new_root_coder());
  coder->KOT_encode_root_object(reference.get());
  ZQ_Ref<KOF_String> archive(KOF_new_string(KOF_text(coder->get_KOT_encoding())));
  EXPECT_GT(archive->length, 56u);
  EXPECT_EQ(EX_Data::EX_new_data_from_archive(archive.get()), nullptr);
  EXPECT_GE(quiet.reports(), 1u);
  ZQ_Ref<KOF_String> garbage(KOF_new_string(std::string(100, 'x')));
  EXPECT_EQ(EX_Data::EX_new_data_from_archive(garbage.get()), nullptr);
}

TEST(Data, ArchiveOfEverySetRoundTripsItsValues) {
  ZQ_Ref<EX_2D_Points_Data> p2((new EX_2D_Points_Data)->KOF_init());
  p2->EX_make_example_points();
  ZQ_Ref<EX_Density_Data> dens((new EX_Density_Data)->KOF_init());
  dens->EX_update_from_c_string_length("0.5 1 -1 0.25 0 0", 17);
  dens->EX_x_length = 3;
  dens->EX_y_length = 2;
  dens->EX_z_length = 1;
  ZQ_Ref<EX_Labels_Data> labels((new EX_Labels_Data)->KOF_init());
  labels->EX_update_from_c_string_length("a\n\nb\n", 5);
  ZQ_Ref<EX_Polynomial_Data> poly((new EX_Polynomial_Data)->KOF_init());
  // Coefficients start at 1, so finding -2 after decoding shows that the value comes from the
  // archive and not from a fresh set.
  poly->EX_a3 = -2;
  poly->EX_make_example_points();

  ZQ_Ref<KOF_String> a1(EX_Data::EX_new_archive_of(p2.get()));
  ZQ_Ref<EX_Data> b1(EX_Data::EX_new_data_from_archive(a1.get()));
  ASSERT_TRUE(b1.get() && b1->KOF_is_kind_of_class(EX_2D_Points_Data::KOF_class_record()));
  ASSERT_EQ(b1->EX_points_count, 360u);
  // Decoding makes room for twice the rows, 2 * 360; a set of ten scalars stays at the initial
  // 128.
  EXPECT_EQ(b1->EX_allocation_count, 720u);
  EXPECT_EQ(0, std::memcmp(static_cast<EX_2D_Points_Data *>(b1.get())->get_EX_2d_points(), p2->get_EX_2d_points(),
                           360 * sizeof(EX_2D_Point)));

  ZQ_Ref<KOF_String> a2(EX_Data::EX_new_archive_of(dens.get()));
  ZQ_Ref<EX_Data> b2(EX_Data::EX_new_data_from_archive(a2.get()));
  auto *d2 = static_cast<EX_Density_Data *>(b2.get());
  ASSERT_TRUE(d2 && d2->get_KOF_class() == EX_Density_Data::KOF_class_record());
  EXPECT_EQ(d2->EX_z_length, 1u);
  EXPECT_EQ(d2->EX_points_count, 6u);
  EXPECT_EQ(d2->get_EX_density_values()[3], 0.25);

  ZQ_Ref<KOF_String> a3(EX_Data::EX_new_archive_of(labels.get()));
  ZQ_Ref<EX_Data> b3(EX_Data::EX_new_data_from_archive(a3.get()));
  ASSERT_TRUE(b3.get());
  EXPECT_EQ(KOF_text(b3->EX_data_string_representation()), "a\n\nb\n");

  ZQ_Ref<KOF_String> a4(EX_Data::EX_new_archive_of(poly.get()));
  ZQ_Ref<EX_Data> b4(EX_Data::EX_new_data_from_archive(a4.get()));
  ASSERT_TRUE(b4.get());
  EXPECT_EQ(static_cast<EX_Polynomial_Data *>(b4.get())->EX_a3, -2);
  EXPECT_EQ(static_cast<EX_Polynomial_Data *>(b4.get())->EX_a0, 1);
}

TEST(Data, ArchiveCountThatLiesIsLoggedAndNeverTrusted) {
  Log_Capture log;
  ZQ_Ref<EX_Scalars_Data> d((new EX_Scalars_Data)->KOF_init());
  d->EX_make_example_points();
  ZQ_Ref<KOF_String> archive(EX_Data::EX_new_archive_of(d.get()));
  // Patch the archived count (10) into a much larger one.
  std::string bytes = KOF_text(archive.get());
  // The field name is looked up first, since the four bytes of the number could also occur earlier
  // in the archive.
  size_t key = bytes.find("EX_points_count");
  ASSERT_NE(key, std::string::npos);
  // The length 4 is given because the literal contains zero bytes, which would otherwise end the
  // text after the first byte; the bytes are 10 with the lowest first.
  size_t value = bytes.find(std::string("\x0a\x00\x00\x00", 4), key);
  ASSERT_NE(value, std::string::npos);
  // Only the highest byte changes, giving 1073741834, and the archive keeps its size, so nothing
  // but the claim is wrong.
  bytes[value + 3] = 0x40;  // 0x4000000a rows claimed
  ZQ_Ref<KOF_String> patched(KOF_new_string(bytes));
  ZQ_Ref<EX_Data> back(EX_Data::EX_new_data_from_archive(patched.get()));
  ASSERT_TRUE(back.get());
  EXPECT_EQ(back->EX_points_count, 10u);
  EXPECT_EQ(back->EX_allocation_count, 128u);
  ASSERT_EQ(Log_Capture::lines().size(), 1u);
  EXPECT_EQ(Log_Capture::lines()[0], "Data scalars archive defective");
}

// Gives each test its own root with a Data folder and points the shared preferences at it, so
// EX_Data's static folder calls work there and not in the user's folders.
class Project_Folder : public ::testing::Test {
 protected:
  void SetUp() override {
    root = folder.path();
    fs::create_directories(root / "Data");
    prefs = new Test_Root_Preferences;
    prefs->root = (root / "Data").string();
    EX_Root_Directory_Preferences::EX_set_shared(prefs);
    // The fixture gives up its own reference once the object is shared; prefs owns nothing from
    // then on and may be used only until TearDown clears the shared one.
    prefs->KOF_release();
  }
  // Preferences and current project are held statically and outlive the fixture, so both are
  // cleared to keep them out of the next test.
  void TearDown() override {
    EX_Root_Directory_Preferences::EX_set_shared(nullptr);
    EX_Data::EX_update_to_project_reference(nullptr);
  }
  ZQ_Temporary_Folder folder{"ex_tasks"};
  // The project stays current for later static calls after the local reference has gone. Names are
  // not checked here, so a test can pass a bad one and see it refused when the data directory is
  // asked for.
  void open_project(const std::string &name) {
    ZQ_Ref<EX_Project_Reference> r((new EX_Project_Reference)->KOF_init());
    ex_set_string(r->EX_file_name, name);
    EX_Data::EX_update_to_project_reference(r.get());
  }
  fs::path root;
  Test_Root_Preferences *prefs = nullptr;
};

TEST_F(Project_Folder, SaveAndLoadUnderTheProjectsDataFolder) {
  EX_Data::EX_update_to_project_reference(nullptr);
  EXPECT_EQ(KOF_text(EX_Data::EX_current_project_file_name()), "Unassigned");
  EXPECT_EQ(KOF_text(EX_Data::EX_current_project_data_directory()), (root / "Data" / "Unassigned").string());
  open_project("Alpha");
  ZQ_Ref<EX_Data> made(EX_Data::EX_new_data_with_file_name(EX_Scalars_Data::KOF_class_record(), str("EX_Bar")));
  EXPECT_EQ(made->EX_points_count, 10u);  // new, with example values
  // Two values set the saved file apart from a new set with its ten examples, so the counts below
  // tell loading from making.
  made->EX_update_from_c_string_length("4 5", 3);
  made->EX_save_to_file();
  EXPECT_TRUE(fs::is_regular_file(root / "Data" / "Alpha" / "EX_Bar.data"));
  // Loaded under another name: the name asked for wins.
  fs::copy_file(root / "Data" / "Alpha" / "EX_Bar.data", root / "Data" / "Alpha" / "Other.data");
  // The class passed matters when a new set has to be made; here the archive's own class decides,
  // and a scalars set comes back although EX_Data was asked for.
  ZQ_Ref<EX_Data> loaded(EX_Data::EX_new_data_with_file_name(EX_Data::KOF_class_record(), str("Other")));
  ASSERT_TRUE(loaded->KOF_is_kind_of_class(EX_Scalars_Data::KOF_class_record()));
  EXPECT_EQ(loaded->EX_points_count, 2u);
  EXPECT_EQ(KOF_text(loaded->EX_file_name), "Other");
  // An unreadable archive is replaced by a new data set.
  std::ofstream(root / "Data" / "Alpha" / "Bad.data") << "not an archive";
  ZQ_Ref<EX_Data> fresh(EX_Data::EX_new_data_with_file_name(EX_Scalars_Data::KOF_class_record(), str("Bad")));
  EXPECT_EQ(fresh->EX_points_count, 10u);
  // A data-set name that would leave the folder is neither read nor written.
  ZQ_Ref<EX_Data> outside(EX_Data::EX_new_data_with_file_name(EX_Scalars_Data::KOF_class_record(), str("../Escaped")));
  // A usable set still comes back for the refused name. Joined to the Alpha folder, the path would
  // be Data/Escaped.data, which is where the check looks.
  outside->EX_save_to_file();
  EXPECT_FALSE(fs::exists(root / "Data" / "Escaped.data"));
  // Sent by name to the class the task wants, the class makes its own kind.
  for (ZQ_Class *cls : {EX_Scalars_Data::KOF_class_record(), EX_Map_Data::KOF_class_record(),
                        EX_Bar_Data::KOF_class_record()}) {
    // None of these sets is saved, so the next class finds no file called Sent and makes a new set
    // of its own kind.
    KOF_String *argument = str("Sent");
    // The call takes the addresses of its arguments, hence the pointer to a pointer; the types
    // text names one object returned and one passed.
    void *args[] = {&argument};
    EX_Data *sent = nullptr;
    ASSERT_TRUE(cls->KOF_perform_selector_with_arguments(ZQ_SEL("EX_new_data_with_file_name:"), "@@", args, &sent))
        << cls->name;
    ZQ_Ref<EX_Data> held(sent);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->get_KOF_class(), cls);
  }
}

TEST_F(Project_Folder, NamesThatAreNotSingleNamesAreRefusedBeforeAnyFolderIsTouched) {
  Quiet_Console quiet;
  fs::create_directories(root / "victim");
  std::ofstream(root / "victim" / "keep.txt") << "keep";
  // Empty and single-dot names would mean the Data folder itself, the double dot its parent, and
  // the two with a slash a place other than one folder directly below Data.
  for (const char *name : {"..", "../victim", "a/b", "", "."}) {
    EX_Data::EX_delete_data_for_project_file_name(str(name));
    open_project(name);
    EXPECT_EQ(EX_Data::EX_current_project_data_directory(), nullptr) << name;
  }
  // The length 3 keeps the zero byte in the name; read as a C string it would be cut to x, a valid
  // name.
  std::string with_nul("x\0y", 3);
  EX_Data::EX_delete_data_for_project_file_name(str(with_nul));
  EXPECT_TRUE(fs::exists(root / "victim" / "keep.txt"));
  EXPECT_TRUE(fs::exists(root / "Data"));
  // A default iterator is the end, so equality means the folder is empty; this has to come before
  // the valid project below makes its folder.
  EXPECT_EQ(fs::directory_iterator(root / "Data"), fs::directory_iterator());  // nothing made
  // A proper name removes its own folder only.
  open_project("Gone");
  ASSERT_TRUE(EX_Data::EX_current_project_data_directory());
  EXPECT_TRUE(fs::is_directory(root / "Data" / "Gone"));
  EX_Data::EX_delete_data_for_project_file_name(str("Gone"));
  EXPECT_FALSE(fs::exists(root / "Data" / "Gone"));
}

// The save goes through the foundation's whole-file write: a link planted
// where a fixed temporary name would be is never written through.
TEST_F(Project_Folder, SaveNeverWritesThroughAPlantedLink) {
  open_project("Alpha");
  ASSERT_TRUE(EX_Data::EX_current_project_data_directory());
  std::ofstream(root / "victim.txt") << "keep";
  fs::create_symlink(root / "victim.txt", root / "Data" / "Alpha" / "EX_Bar.data.tmp");
  ZQ_Ref<EX_Data> made(EX_Data::EX_new_data_with_file_name(EX_Scalars_Data::KOF_class_record(), str("EX_Bar")));
  made->EX_save_to_file();
  std::ifstream victim(root / "victim.txt");
  std::string kept((std::istreambuf_iterator<char>(victim)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "keep");
  // symlink_status looks at the entry itself, so a link at the final name would fail here even if
  // it led to a regular file.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(root / "Data" / "Alpha" / "EX_Bar.data")));
}

// The project folder is checked at every use: a link put in its place after
// the first look leads nowhere.
TEST_F(Project_Folder, ProjectFolderIsCheckedForLinksAtEachUse) {
  Quiet_Console quiet;
  open_project("Beta");
  ASSERT_TRUE(EX_Data::EX_current_project_data_directory());
  ZQ_Ref<EX_Data> made(EX_Data::EX_new_data_with_file_name(EX_Scalars_Data::KOF_class_record(), str("EX_Bar")));
  fs::create_directories(root / "outside");
  // One target is outside the Data folder, the other a folder beside the project inside it; a link
  // is refused in both cases.
  for (const fs::path &target : {root / "outside", root / "Data" / "Other"}) {
    fs::create_directories(target);
    // On the second round this removes the link of the first and not the folder it leads to,
    // because remove_all does not follow links.
    fs::remove_all(root / "Data" / "Beta");
    fs::create_directory_symlink(target, root / "Data" / "Beta");
    EXPECT_EQ(EX_Data::EX_current_project_data_directory(), nullptr) << target;
    // The set was made while the folder was real, so the refusal has to come from a check at the
    // time of the save.
    made->EX_save_to_file();
    EXPECT_FALSE(fs::exists(target / "EX_Bar.data")) << target;
  }
}
