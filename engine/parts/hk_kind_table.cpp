/*
 * Holds the built-in table of graphic kinds and turns a row of it into a filled
 * HK_Kind_Descriptor. HK_describe_kind finds the row by edit class name, starts a descriptor with
 * the row's bundle and variant count, copies the texts into the descriptor's lists and, if asked,
 * finishes it. The table is constant data that points to string literals and variant arrays, while
 * each descriptor is a fresh object with its own strings. A variant's position in its array is its
 * variant number throughout, and it also chooses the image name suffix.
 */
#include "engine/parts/hk_kind_table.h"

#include "engine/parts/hk_kind_descriptor.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"

#include <cstddef>
#include <cstring>

// One variant of a kind: title, identifier and tool description (nil when
// empty) and the editor class named in run mode 2.
struct HK_Kind_Variant {
  const char *title;
  // Null is stored as an empty text, and the descriptor then answers the title instead.
  const char *identifier;
  const char *tool_description;
  const char *editor_class;
};

// One graphic kind. The pointers refer to static data, so a row can be handed out and kept for the
// life of the program.
struct HK_Kind_Row {
  const char *edit_class;
  const char *bundle;
  const char *selection_image;
  const char *second_selection_image;
  const char *help_page;
  uint32_t variant_count;
  const HK_Kind_Variant *variants;
};

namespace {

const HK_Kind_Variant k_graphic[] = {{"Graphic", nullptr, nullptr, "HKE_Graphic_Editor"}};
const HK_Kind_Variant k_shape[] = {{"Affine", nullptr, nullptr, nullptr}};
const HK_Kind_Variant k_circle[] = {{"Circle", "Circle (Ellipse, etc.)",
                                     "Select To Create A\nCircle, Ellipse, Wedge Section, etc.", "HKE_Circle_Editor"}};
const HK_Kind_Variant k_cubic_bezier[] = {{"Cubic Bezier", "Cubic Bezier Splines",
                                           "Select To Create A\nSpline Of Cubic Bezier Segments.",
                                           "HKE_Cubic_Bezier_Editor"}};
const HK_Kind_Variant k_curve[] = {
    {"Curve", "Curve (Elbow With Caps)", "Select To Create An\nElbow Or Ray With Caps", "HKE_Curve_Editor"}};
// Shared by the HK_Group_Edit and HK_Table_Group_Edit rows, so an edit here changes the title and
// editor of both.
const HK_Kind_Variant k_group[] = {{"Group", nullptr, nullptr, "HKE_Group_Editor"}};
const HK_Kind_Variant k_image[] = {
    {"Image", "Image Import", "Select To Create And\nThen Import An Image.", "HKE_Image_Editor"}};
const HK_Kind_Variant k_dynamic[] = {{"Dynamic Load", "Dynamic Load",
                                      "Select To Load A\nGraphic Bundle Or\nSee The Galleries.", "HKE_Dynamic_Editor"}};
const HK_Kind_Variant k_label[] = {{"Label", nullptr, nullptr, "HKE_Label_Editor"}};
const HK_Kind_Variant k_layer[] = {
    {"Layer", "Selection Tool", "Select To Use The\nSelection Tool.", "HKE_Layer_Editor"}};
const HK_Kind_Variant k_line[] = {{"Line", nullptr, nullptr, "HKE_Line_Editor"}};
const HK_Kind_Variant k_path[] = {{"Path", nullptr, nullptr, "HKE_Path_Editor"}};
const HK_Kind_Variant k_polygon[] = {{"Polygon", "Connected Line Segments",
                                      "Select To Create A\nSequence Of Connected Line Segments.", "HKE_Polygon_Editor"}};
const HK_Kind_Variant k_rectangle[] = {{"Rectangle", "Rectangle (Oval, etc.)",
                                        "Select To Create A\nRectangle, Oval, Quadrilateral, etc.",
                                        "HKE_Rectangle_Editor"}};
const HK_Kind_Variant k_adapter[] = {
    {"Adapter", "Adapter (System Hook)", "Select To Create An\nAdapter (Rarely Used).", "HKE_Adapter_Editor"}};
const HK_Kind_Variant k_function[] = {{"Function", nullptr, nullptr, "HKE_Function_Editor"}};
const HK_Kind_Variant k_point_map[] = {{"Point Map", nullptr, nullptr, "HKE_Point_Map_Editor"}};
const HK_Kind_Variant k_scatter[] = {{"Scatter", nullptr, nullptr, "HKE_Scatter_Editor"}};
const HK_Kind_Variant k_data_table[] = {
    {"Table", "Table Palette", "Select To Drag And\nDrop A Table Or Spreadsheet.", "RPE_Table3D_Inspector"}};
const HK_Kind_Variant k_trajectory[] = {{"Trajectory", nullptr, nullptr, "HKE_Trajectory_Editor"}};
// Shared by the plain and date axis rows, which therefore both carry the title "Axis"; the angle
// axis row uses k_linear_axis in the same way. The plain and linear grid arrays are shared along
// the same lines.
const HK_Kind_Variant k_axis[] = {{"Axis", nullptr, nullptr, nullptr}};
const HK_Kind_Variant k_linear_axis[] = {{"Linear Axis", nullptr, nullptr, nullptr}};
const HK_Kind_Variant k_log_axis[] = {{"Log Axis", nullptr, nullptr, nullptr}};
const HK_Kind_Variant k_grid[] = {{"Grid", nullptr, nullptr, nullptr}};
const HK_Kind_Variant k_linear_grid[] = {{"Linear Grid", nullptr, nullptr, nullptr}};
const HK_Kind_Variant k_log_grid[] = {{"Log Grid", nullptr, nullptr, nullptr}};
const HK_Kind_Variant k_graph[] = {{"Graph", nullptr, nullptr, nullptr}};
// The order is tied to the image names: entry 0 uses HKA_Single_Coordinate_Graph, entry 2, the
// semi-log graph, uses HKA_Single_Coordinate_Graph_2, and the last, entry 7, ends in _7. Inserting
// an entry in the middle would shift the images of those after it, so new ones go at the end.
const HK_Kind_Variant k_single_graph[] = {
    {"Linear Single Coordinate Graph", "Simple Rectilinear Graph", "Select To Create A\nSimple Rectilinear Graph.",
     "HKE_Linear_Single_Coordinate_Graph_Editor"},
    {"X-Log Single Coordinate Graph", nullptr, nullptr, "HKE_X_Log_Single_Coordinate_Graph_Editor"},
    {"Y-Log Single Coordinate Graph", "Simple Semi-Log Graph", "Select To Create A\nSimple Semi-Log Graph.",
     "HKE_Y_Log_Single_Coordinate_Graph_Editor"},
    {"Log-Log Single Coordinate Graph", nullptr, nullptr, "HKE_XY_Log_Single_Coordinate_Graph_Editor"},
    {"Date Single Coordinate Graph", nullptr, nullptr, "HKE_Date_Single_Coordinate_Graph_Editor"},
    {"Polar Single Coordinate Graph", nullptr, nullptr, "HKE_Polar_Single_Coordinate_Graph_Editor"},
    {"R-Log Single Coordinate Graph", nullptr, nullptr, "HKE_R_Log_Single_Coordinate_Graph_Editor"},
    {"X-Date Y-Log Single Coordinate Graph", nullptr, nullptr, "HKE_X_Date_Y_Log_Single_Coordinate_Graph_Editor"}};
const HK_Kind_Variant k_multiple_graph[] = {
    {"Mixed Multiple Coordinate Graph", nullptr, nullptr, "HKE_Mixed_Multiple_Coordinate_Graph_Editor"},
    {"Date Multiple Coordinate Graph", nullptr, nullptr, "HKE_Date_Multiple_Coordinate_Graph_Editor"},
    {"Strip Chart", nullptr, nullptr, "ACQR_Strip_Chart_Inspector"},
    {"Spectrum Chart", nullptr, nullptr, "ACQR_Strip_Chart_Spectrum_Inspector"}};
const HK_Kind_Variant k_magnifier[] = {
    {"Magnifier", "Magnification Tool", "Select To Use The\nMagnify Tool.", "HKE_Magnifier_Editor"}};
const HK_Kind_Variant k_palette[] = {{"Palette", nullptr, nullptr, "EX_Palette_Editor"}};

// N is deduced from the variant array, so a row's count always matches its data: k_single_graph
// gives 8 and k_line gives 1. Passing a plain pointer instead of an array would not compile. The
// bundle comes last because only the palette row replaces the default.
template <size_t N>
constexpr HK_Kind_Row row_of(const char *edit, const char *image, const char *second, const char *help,
                             const HK_Kind_Variant (&variants)[N], const char *bundle = "Quorvel_HK") {
  return HK_Kind_Row{edit, bundle, image, second, help, static_cast<uint32_t>(N), variants};
}

// The order matters only to HK_kind_row_edit_class_at while the edit class names stay unique,
// since the search goes by name. A row with null as its second image uses the selection image in
// the selector too; the layer row shows HKF_Selection there but keeps HKB_Layer as its selection
// image. Each row needs a selection image name, because HK_finish_descriptor reports an empty one.
const HK_Kind_Row k_rows[] = {
    row_of("HK_Graphic_Edit", "HKB_Graphic", nullptr, "BasicGraphics/Introduction/index.html", k_graphic),
    row_of("HK_Shape_Edit", "HKB_Affine", nullptr, "BasicGraphics/Introduction/index.html", k_shape),
    row_of("HK_Circle_Edit", "HKB_Circle", nullptr, "BasicGraphics/Circle/index.html", k_circle),
    row_of("HK_Cubic_Bezier_Edit", "HKB_Cubic_Bezier", nullptr, "BasicGraphics/CubicBezier/index.html",
           k_cubic_bezier),
    row_of("HK_Curve_Edit", "HKB_Curve", nullptr, "BasicGraphics/Curve/index.html", k_curve),
    row_of("HK_Group_Edit", "HKB_Group", nullptr, "BasicGraphics/Group/index.html", k_group),
    row_of("HK_Table_Group_Edit", "HKB_Table", nullptr, "BasicGraphics/Group/index.html", k_group),
    row_of("HK_Image_Edit", "HKB_Image", nullptr, "BasicGraphics/Image/index.html", k_image),
    row_of("HK_Dynamic_Edit", "HKB_Dynamic", nullptr, "AdvancedGraphics/Dynamic/index.html", k_dynamic),
    row_of("HK_Label_Edit", "HKB_Label", nullptr, "BasicGraphics/Label/index.html", k_label),
    row_of("HK_Layer_Edit", "HKB_Layer", "HKF_Selection", "Overview/Layer/index.html", k_layer),
    row_of("HK_Line_Edit", "HKB_Line", nullptr, "BasicGraphics/Line/index.html", k_line),
    row_of("HK_Path_Edit", "HKB_Path", nullptr, "BasicGraphics/Path/index.html", k_path),
    row_of("HK_Polygon_Edit", "HKB_Polygon", nullptr, "BasicGraphics/Polygon/index.html", k_polygon),
    row_of("HK_Rectangle_Edit", "HKB_Rectangle", nullptr, "BasicGraphics/Rectangle/index.html", k_rectangle),
    row_of("HK_Adapter_Edit", "HKB_Adapter", nullptr, "AdvancedGraphics/Adapter/index.html", k_adapter),
    row_of("HK_Function_Edit", "HKD_Function", nullptr, "DataGraphics/Function/index.html", k_function),
    row_of("HK_Point_Map_Edit", "HKD_Point_Map", nullptr, "DataGraphics/PointMap/index.html", k_point_map),
    row_of("HK_Scatter_Edit", "HKD_Scatter", nullptr, "DataGraphics/Scatter/index.html", k_scatter),
    row_of("HK_Data_Table_Edit", "HKD_Table", nullptr, "DataGraphics/Spreadsheet/index.html", k_data_table),
    row_of("HK_Trajectory_Edit", "HKD_Trajectory", nullptr, "DataGraphics/Trajectory/index.html", k_trajectory),
    row_of("HK_Axis_Edit", "HKA_Axis", nullptr, "Graphs/Introduction/index.html", k_axis),
    row_of("HK_Linear_Axis_Edit", "HKA_Linear_Axis", nullptr, "Graphs/LinearAxis/index.html", k_linear_axis),
    row_of("HK_Log_Axis_Edit", "HKA_Log_Axis", nullptr, "Graphs/LogAxis/index.html", k_log_axis),
    row_of("HK_Date_Axis_Edit", "HKA_Date_Axis", nullptr, "Graphs/DateAxis/index.html", k_axis),
    row_of("HK_Angle_Axis_Edit", "HKA_Theta_Axis", nullptr, "Graphs/PolarAxes/index.html", k_linear_axis),
    row_of("HK_Grid_Edit", "HKA_Grid", nullptr, "Graphs/Introduction/index.html", k_grid),
    row_of("HK_Linear_Grid_Edit", "HKA_Linear_Grid", nullptr, "Graphs/LinearGrid/index.html", k_linear_grid),
    row_of("HK_Log_Grid_Edit", "HKA_Log_Grid", nullptr, "Graphs/LogGrid/index.html", k_log_grid),
    row_of("HK_Date_Grid_Edit", "HKA_Date_Grid", nullptr, "Graphs/DateGrid/index.html", k_grid),
    row_of("HK_Angle_Grid_Edit", "HKA_Theta_Grid", nullptr, "Graphs/PolarAxes/index.html", k_linear_grid),
    row_of("HK_Graph_Edit", "HKA_Graph", nullptr, "Graphs/Introduction/index.html", k_graph),
    row_of("HK_Single_Coordinate_Graph_Edit", "HKA_Single_Coordinate_Graph", nullptr,
           "Graphs/SingleCoordinateGraph/index.html", k_single_graph),
    row_of("HK_Multiple_Coordinate_Graph_Edit", "HKA_Multiple_Coordinate_Graph", nullptr,
           "Graphs/MultipleCoordinateGraph/index.html", k_multiple_graph),
    row_of("HK_Magnifier_Tool", "HKF_Magnify", "HKF_Magnify", "Overview/Magnifier/index.html", k_magnifier),
    row_of("EX_Palette_Edit", "Palette", nullptr, "AdvancedGraphics/Palette/index.html", k_palette, "MY_Palette"),
};

// The old text is dropped first, so null leaves the target empty rather than unchanged. The target
// must exist; its object stays the same and only its content changes.
void set_string(KOF_String *target, const char *text) {
  target->length = 0;
  if (text) target->KOF_append_characters_length(text, static_cast<uint32_t>(std::strlen(text)));
}

void set_wide(KOF_Widestring *target, const char *text) {
  target->KOF_set_from_utf8(text ? text : "");
}

}  // namespace

// A linear search with an exact, case-sensitive match; null or an unknown name answers null. The
// row belongs to the table and must not be freed.
const HK_Kind_Row *HK_kind_row_named(const char *edit_class_name) {
  if (!edit_class_name) return nullptr;
  for (const HK_Kind_Row &row : k_rows)
    if (std::strcmp(row.edit_class, edit_class_name) == 0) return &row;
  return nullptr;
}

// Counting up from 0 until null comes back visits every row in table order, without the caller
// knowing the size.
const char *HK_kind_row_edit_class_at(uint32_t index) {
  return index < sizeof k_rows / sizeof k_rows[0] ? k_rows[index].edit_class : nullptr;
}

// Each call makes a new descriptor that the caller owns; nothing is cached here. Null means an
// unknown name or a failed init. For HK_Line_Edit with finish 1 the title is "Line", the
// description becomes "Select To Create A", a line break and "Line.", and the image paths are
// /sio/HKB_Line.png and /sid/HKB_Line.png.
HK_Kind_Descriptor *HK_describe_kind(const char *edit_class_name, uint8_t finish, uint32_t run_mode) {
  const HK_Kind_Row *row = HK_kind_row_named(edit_class_name);
  if (!row) return nullptr;
  auto *d = (new HK_Kind_Descriptor)
                ->HK_init_with_bundle_name_length_variant_count(row->bundle, static_cast<uint32_t>(std::strlen(row->bundle)),
                                                                row->variant_count);
  if (!d) return nullptr;
  // Both limits are checked because init cuts the count to 36, which could leave the lists shorter
  // than the row.
  for (uint32_t i = 0; i < row->variant_count && i < d->variant_count; ++i) {
    const HK_Kind_Variant &v = row->variants[i];
    set_wide(d->titles->elements[i], v.title);
    set_wide(d->identifiers->elements[i], v.identifier);
    set_wide(d->tool_descriptions->elements[i], v.tool_description);
    // Outside run mode 2 the names stay empty, so a later HK_editor_class_at has no name to look
    // up.
    if (run_mode == 2) set_string(d->editor_class_names->elements[i], v.editor_class);
  }
  set_string(d->selection_image_name, row->selection_image);
  set_string(d->second_selection_image_name, row->second_selection_image);
  set_string(d->help_page_path, row->help_page);
  // Must come last: the descriptions and paths are made from the titles and image names set above.
  // Any value of finish other than 1 leaves them to be made on first request.
  if (finish == 1) d->HK_finish_descriptor(run_mode);
  return d;
}
