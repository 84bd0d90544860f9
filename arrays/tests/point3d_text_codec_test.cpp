/*
 * Runs short texts through the 3-D point reader and compares the points that come out, value for
 * value. A helper reads into a temporary array and hands back plain vectors, so most cases are
 * just a text, a mode and the expected points. The remaining tests cover the process locale, a
 * linked array that cannot grow, and the start-up flag with the class lookup by name. Locale and
 * flag are shared by the whole process, so the locale is put back after use.
 */
#include "arrays/kog_library.h"
#include "arrays/families/kog_point3d_array.h"
#include "arrays/text/kog_point3d_text_codec.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The points are copied out before the release, because the array's elements may not be touched
// afterwards. With a count of 0 the vector is simply empty.
std::vector<KOG_Point3D> read(const std::string &text, uint32_t mode) {
  auto *a = (new KOG_Point3D_Array)->KOF_init();
  KOG_Point3D_Array_Text_Codec::KOG_read_point3d_array_from_characters_length_into_separator(
      text.data(), uint32_t(text.size()), a, mode);
  std::vector<KOG_Point3D> points(a->elements, a->elements + a->count);
  a->KOF_release();
  return points;
}

void expect_points(const std::vector<KOG_Point3D> &got, std::vector<KOG_Point3D> expected, const std::string &what) {
  // A fatal failure leaves only this helper, but that is enough to keep the loop from indexing
  // past the shorter list.
  ASSERT_EQ(got.size(), expected.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].x, expected[i].x) << what;
    EXPECT_EQ(got[i].y, expected[i].y) << what;
    EXPECT_EQ(got[i].z, expected[i].z) << what;
  }
}

}  // namespace

TEST(Point3DTextReader, ModesAndStops) {
  struct Case {
    std::string text;
    uint32_t mode;
    std::vector<KOG_Point3D> points;
  };
  // Only whole triples are stored, so the trailing 7 8 is dropped. Commas separate numbers in mode
  // 3 but not in mode 1, a number may be followed by letters as in 1.5abc, and a token without a
  // number yields no point.
  const std::vector<Case> cases = {
      {"1 2 3\n4 5 6\n7 8", 1, {{1, 2, 3}, {4, 5, 6}}},
      {"1 2 3 4 5 6", 0, {{1, 2, 3}, {4, 5, 6}}},
      {"1\n2\n3\n", 1, {{1, 2, 3}}},
      {"1,2,3", 1, {}},
      {"1,2,3", 3, {{1, 2, 3}}},
      {",, 1 ,,2, ,3,, ", 3, {{1, 2, 3}}},
      {"1 2 x 3", 1, {}},
      {"1.5abc 2 3", 1, {{1.5, 2, 3}}},
      {"", 1, {}},
      {"   \n\t", 1, {}},
      {"1e3 -2.5e-1 +7", 1, {{1000, -0.25, 7}}},
  };
  for (const Case &c : cases) expect_points(read(c.text, c.mode), c.points, c.text.substr(0, 40));

  // A long token is cut after 255 bytes, and its rest is the next number.
  std::vector<KOG_Point3D> cut = read(std::string(254, ' ') + "1" + std::string(255, '0') + "7 8", 1);
  ASSERT_EQ(cut.size(), 1u);
  // The leading spaces do not count towards the 255 bytes. The first token is 1 with 254 zeros;
  // the last zero and the 7 are left over and read as 07, which is 7.
  EXPECT_EQ(cut[0].x, std::stod("1" + std::string(254, '0')));
  EXPECT_EQ(cut[0].y, 7);
  EXPECT_EQ(cut[0].z, 8);

  std::vector<KOG_Point3D> special = read("nan inf -inf", 1);
  ASSERT_EQ(special.size(), 1u);
  // NaN never equals itself, so this case cannot go through expect_points.
  EXPECT_TRUE(std::isnan(special[0].x));
  EXPECT_EQ(special[0].y, INFINITY);
  EXPECT_EQ(special[0].z, -INFINITY);
}

TEST(Point3DTextReader, IgnoresTheProcessLocaleAndRefusesLinks) {
  const char *previous = std::setlocale(LC_NUMERIC, nullptr);
  // The name is copied because a later setlocale call may overwrite the string it points to.
  std::string saved = previous ? previous : "C";
  // These locales write a decimal comma. Where neither is installed setlocale answers null and the
  // check is skipped.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
    expect_points(read("1.5 2.5 3.5", 1), {{1.5, 2.5, 3.5}}, "decimal point");
  std::setlocale(LC_NUMERIC, saved.c_str());

  KOG_Point3D borrowed[2] = {{9, 9, 9}, {9, 9, 9}};
  auto *link = (new KOG_Point3D_Array)->KOG_init_linked_to_point3ds_count(borrowed, 2);
  testing::internal::CaptureStderr();
  std::string text = "1 2 3";
  KOG_Point3D_Array_Text_Codec::KOG_read_point3d_array_from_characters_length_into_separator(text.data(), 5, link, 1);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Cannot modify capacity through link, no adjustment made."), std::string::npos);
  EXPECT_NE(said.find("Cannot append element through link, no append made."), std::string::npos);
  // The count drops to 0 although nothing could be appended, while the borrowed points keep their
  // nines.
  EXPECT_EQ(link->count, 0u);
  EXPECT_EQ(borrowed[0].x, 9);
  link->KOF_release();
}

TEST(Point3DTextCodec, LibraryStartUpSetsTheCodecFlag) {
  KOG_initialize_library(0);
  EXPECT_EQ(KOG_Point3D_Array_Text_Codec::get_KOG_initialized_flag(), 0);
  // The flag follows the argument of the latest call, and ending with 1 leaves the library
  // started.
  KOG_initialize_library(1);
  EXPECT_EQ(KOG_Point3D_Array_Text_Codec::get_KOG_initialized_flag(), 1);
  EXPECT_EQ(KOF_class_from_name("KOG_Point3D_Array_Text_Codec"), KOG_Point3D_Array_Text_Codec::KOF_class_record());
  // One side is a std::string so that the text is compared and not the two pointers.
  EXPECT_EQ(KOF_class_from_name("KOG_Hepta_Array")->superclass->name, std::string("KOG_Hepta_Array_Algorithms"));
}
