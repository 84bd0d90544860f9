// The chart-code dictionary constructors: the version entry, the number
// lists the data sets are written as, and the information page.
#include "tasks/tests/ex_test_support.h"

#include "tasks/data/ex_dictionary_constructor.h"
#include "tasks/data/ex_points_data.h"
#include "tasks/data/ex_value_data.h"

#include <cmath>
#include <cstring>

namespace {

struct Component {
  std::string key, value;
};

// The components of a constructor's buffer, read back by their layout.
std::vector<Component> components_of(EX_Dictionary_Constructor *c) {
  std::vector<Component> out;
  // The buffer starts with a 32-bit component count. Each component then holds a kind, a body
  // length, a key length, the key, a value length and the value, with no padding between them.
  const uint8_t *bytes = c->QC_updated_component_data();
  uint32_t length = c->get_QC_component_bytes_length(), count = 0, at = 4;
  std::memcpy(&count, bytes, 4);
  // The walk starts past the count and needs 12 bytes left for the three leading words, so a count
  // larger than the buffer ends the loop before another header is read.
  for (uint32_t i = 0; i < count && at + 12 <= length; ++i) {
    uint32_t kind, body, key_length, value_length;
    std::memcpy(&kind, bytes + at, 4);
    std::memcpy(&body, bytes + at + 4, 4);
    std::memcpy(&key_length, bytes + at + 8, 4);
    EXPECT_EQ(kind, 2u);
    Component component;
    component.key.assign(reinterpret_cast<const char *>(bytes + at + 12), key_length);
    std::memcpy(&value_length, bytes + at + 12 + key_length, 4);
    // The body length covers both length words and both texts, but not the kind or itself: key
    // dru_version with value 1 gives 11 + 1 + 8 = 20, and the step below then adds 28.
    EXPECT_EQ(body, key_length + value_length + 8);
    component.value.assign(reinterpret_cast<const char *>(bytes + at + 16 + key_length), value_length);
    out.push_back(component);
    at += 8 + body;
  }
  EXPECT_EQ(at, length);
  return out;
}

// The one component appended after a reset (the version entry first).
std::string appended(EX_Dictionary_Constructor *c) {
  auto parts = components_of(c);
  // A wrong count comes back as a text that no test expects, so the caller's comparison fails and
  // shows the count, and parts[1] is read only when it exists.
  if (parts.size() != 2) return "<" + std::to_string(parts.size()) + " components>";
  return parts[1].value;
}

}  // namespace

TEST(DictionaryConstructor, EveryResetHoldsExactlyTheVersionEntry) {
  ZQ_Ref<EX_Dictionary_Constructor> c((new EX_Dictionary_Constructor)->KOF_init());
  ASSERT_EQ(c->get_QC_number_of_components(), 1u);
  // 4 for the count, 12 for the three words, 11 for the key, 4 for the value length and 1 for the
  // value make 32.
  ASSERT_EQ(c->get_QC_component_bytes_length(), 32u);
  const uint8_t *bytes = c->QC_updated_component_data();
  const uint8_t expected[] = {1, 0, 0, 0, 2, 0, 0, 0, 20, 0, 0, 0, 11, 0, 0, 0, 'd', 'r', 'u', '_', 'v', 'e',
                              'r', 's', 'i', 'o', 'n', 1,  0, 0,  0, '1'};
  EXPECT_EQ(std::memcmp(bytes, expected, sizeof expected), 0);

  // An extra entry and two resets in a row check both that old entries go and that the version
  // entry is not added twice.
  c->QC_append_key_unsigned_value("other", 7);
  c->QC_reset();
  c->QC_reset();
  auto parts = components_of(c.get());
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].key, "dru_version");
  EXPECT_EQ(parts[0].value, "1");
}

TEST(DictionaryConstructor, NumberListsAreSingleBlankSeparatedWithGridPads) {
  ZQ_Ref<EX_Dictionary_Constructor> c((new EX_Dictionary_Constructor)->KOF_init());

  ZQ_Ref<EX_Scalars_Data> scalars((new EX_Scalars_Data)->KOF_init());
  const double values[] = {1, 2.5, 1000000};
  scalars->EX_set_values(values, 3);
  c->EX_append_key_from_scalar_data("data_values", scalars.get());
  EXPECT_EQ(appended(c.get()), "1 2.5 1000000");

  // An empty set appends nothing at all.
  c->QC_reset();
  scalars->EX_set_values(values, 0);
  c->EX_append_key_from_scalar_data("data_values", scalars.get());
  EXPECT_EQ(c->get_QC_number_of_components(), 1u);

  c->QC_reset();
  ZQ_Ref<EX_Z_Values_Data> z((new EX_Z_Values_Data)->KOF_init());
  const double four[] = {1, 2, 3, 4};
  z->EX_set_values(four, 4);
  // 3 by 2 makes six cells for four values, so two pads written 0.0 fill the list.
  z->set_EX_x_length(3);
  z->set_EX_y_length(2);
  c->EX_append_key_from_z_values_data("data_values", z.get());
  EXPECT_EQ(appended(c.get()), "1 2 3 4 0.0 0.0");

  ZQ_Ref<EX_Density_Data> d((new EX_Density_Data)->KOF_init());
  const double six[] = {1, 2, 3, 4, 5, 6};
  d->EX_set_values(six, 6);
  d->set_EX_x_length(2);
  d->set_EX_y_length(2);
  d->set_EX_z_length(2);
  c->QC_reset();
  // Each layer holds 2 * 2 = 4 cells, so layer 1 starts at the fifth value; it finds 5 and 6 and
  // pads the other two with -1.0, whereas the whole grid below pads with 0.0.
  c->EX_append_key_from_density_data_z_index("layer", d.get(), 1);
  EXPECT_EQ(appended(c.get()), "5 6 -1.0 -1.0");
  c->QC_reset();
  // Layers are counted from zero and there are two, so index 3 names none and no entry is
  // appended.
  c->EX_append_key_from_density_data_z_index("layer", d.get(), 3);
  EXPECT_EQ(c->get_QC_number_of_components(), 1u);
  c->QC_reset();
  c->EX_append_key_from_density_data("all", d.get());
  EXPECT_EQ(appended(c.get()), "1 2 3 4 5 6 0.0 0.0");

  c->QC_reset();
  c->EX_append_key_yaw_angle_pitch_angle("angles", 30, 20);
  EXPECT_EQ(appended(c.get()), "30.000000 20.000000 0.000000");

  c->QC_reset();
  c->EX_append_key_x1_y1_x2_y2("data_2", 0, -1.5, 10, 1e-7);
  EXPECT_EQ(appended(c.get()), "0 -1.5 10 1e-07");

  c->QC_reset();
  ZQ_Ref<EX_3D_Points_Data> p3((new EX_3D_Points_Data)->KOF_init());
  p3->set_EX_does_make_example_points(0);
  p3->EX_reallocate_for_length(2);
  // The loop fills both points through the address of the first x, which relies on x, y and z of
  // neighbouring points lying one after the other.
  for (int i = 0; i < 6; ++i) (&p3->get_EX_3d_points()->x)[i] = i + 1;
  p3->set_EX_points_count(2);
  ASSERT_EQ(p3->get_EX_points_count(), 2u);
  c->EX_append_key_from_3D_points_data("data_1", p3.get());
  EXPECT_EQ(appended(c.get()), "1 2 3 4 5 6");
}

TEST(DictionaryConstructor, AGridPastTheCellCapIsRefused) {
  Quiet_Console quiet;
  EX_set_constructor_cell_cap(100);
  ZQ_Ref<EX_Dictionary_Constructor> c((new EX_Dictionary_Constructor)->KOF_init());
  ZQ_Ref<EX_Z_Values_Data> z((new EX_Z_Values_Data)->KOF_init());
  const double one[] = {1};
  z->EX_set_values(one, 1);
  // 65536 * 65536 is 2 to the power 32, which is 0 in 32-bit arithmetic, so the cap of 100 is
  // noticed only when the cells are counted without wrapping.
  z->set_EX_x_length(0x10000);
  z->set_EX_y_length(0x10000);
  c->EX_append_key_from_z_values_data("data_values", z.get());
  // The cap is set outside the constructor object and would stay in force for later tests, so it
  // is set to 0 here.
  EX_set_constructor_cell_cap(0);
  EXPECT_EQ(c->get_QC_number_of_components(), 1u);
}

TEST(HtmlDictionaryConstructor, PageRowsAreEscapedAndTheVersionRowComesFirst) {
  ZQ_Ref<EX_HTML_Dictionary_Constructor> c((new EX_HTML_Dictionary_Constructor)->KOF_init());
  c->QC_reset();
  c->QC_append_key_double_value("half", 0.5);
  c->QC_append_key_string_value("<b>&\"", str("a<b"));
  c->EX_finish_html();
  EXPECT_EQ(c->get_EX_number_of_rows(), 0u);
  // No components: the page is the only output.
  EXPECT_EQ(c->get_QC_number_of_components(), 0u);

  std::string page = KOF_text(c->get_EX_table_string());
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
  EXPECT_NE(page.find("<td class=\"infoheader\">Key</td><td class=\"infoheader\">Value</td>"), std::string::npos);
  size_t version = page.find("<td class=\"infosection\">dru_version</td><td class=\"infodescription\">1</td>");
  size_t half = page.find("<td class=\"infosection\">half</td><td class=\"infodescription\">0.5</td>");
  EXPECT_NE(version, std::string::npos);
  EXPECT_LT(version, half);
  EXPECT_NE(page.find("<td class=\"infosection\">&lt;b&gt;&amp;&quot;</td>"
                      "<td class=\"infodescription\">a&lt;b</td>"),
            std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_NE(page.find("\n\n</table>"), std::string::npos);
  // The closing tag has seven characters, so this holds only when it is the very end of the page.
  EXPECT_EQ(page.size() - page.rfind("</html>"), 7u);
  // Without a configuration the introduction does not offer templates.
  EXPECT_EQ(page.find("Open Template"), std::string::npos);

  // A second reset starts a fresh page with only the version row.
  c->QC_reset();
  page = KOF_text(c->get_EX_table_string());
  EXPECT_EQ(page.find("half"), std::string::npos);
  EXPECT_EQ(page.find("</html>"), std::string::npos);
}
