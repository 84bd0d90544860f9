// Makes the program's installation data under the resources root given
// (the build runs it into the program's resources): the default server
// preferences in the program's bundle, the default desktop book and the
// graph and panel template books and the table parts book in the engine's,
// the inspector templates in the editor library's and the chart makers'
// template books in the page-view library's; the palette's tool pictures
// in the bundles of their kinds.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/ex_installation_data.h"
#include "engine/documents/hk_graph_template_loader.h"
#include "engine/documents/hk_sample_table_book.h"
#include "engine/documents/hk_graph_templates.h"
#include "engine/documents/hk_sample_table_book.h"
#include "editors/framework/hke_framework_templates.h"
#include "editors/graphs/hke_graph_templates.h"
#include "editors/datagraphics/hke_data_templates.h"
#include "editors/shapes/hke_shape_templates.h"
#include "editors/online/hke_online_templates.h"
#include "depthgraph_editors/templates/rpe_templates.h"
#include "depthgraphs/rp_start.h"
#include "editors/view/hke_view_templates.h"
#include "editors/view/hke_view_panel_editor.h"
#include "daq_editors/inspectors/acqr_templates.h"
#include "daq_editors/inspectors/acqr_graphic_inspector.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "engine/hk_library.h"
#include "engine/panels/hk_panel_template_books.h"
#include "engine/panels/hk_selection_images.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "pageview/charts/dru_chart_template_books.h"
#include "pageview/charts/dru_line_graph_maker.h"
#include "pageview/core/dru_image_maker.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/kit/kot_bundle_loader.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s resources-root\n", argc > 0 ? argv[0] : "Zentrac_install_data");
    return 2;
  }
  // The engine (and the toolkit under it): the desktop book is a graphic
  // document.
  // The class registry's notes are not the build's business: the build
  // prints its progress only.
  KOT_set_decodable_class_log_handler([](const char *) {});
  HK_initialize_library(1, 1);
  const std::string root(argv[1]);
  const std::string preferences = root + "/Zentrac/Resources/" + EX_SERVER_PREFERENCES_FILE;
  std::error_code error;
  std::filesystem::create_directories(root + "/Zentrac/Resources", error);
  if (!EX_write_default_server_preferences(preferences)) {
    fprintf(stderr, "cannot write %s\n", preferences.c_str());
    return 1;
  }
  const std::string desktop =
      root + "/" + EX_DEFAULT_DESKTOP_BUNDLE + "/Resources/" + EX_DEFAULT_DESKTOP_BOOK;
  if (!EX_write_default_desktop(desktop)) {
    fprintf(stderr, "cannot write %s\n", desktop.c_str());
    return 1;
  }
  const std::string templates = root + "/Quorvel_HK/Resources/" + HK_TEMPLATE_BOOKS_FOLDER;
  ZQ_Ref<KOF_String> folder(KOF_new_string(templates.c_str()));
  if (!HK_write_graph_template_books(folder.get())) {
    fprintf(stderr, "cannot write the graph templates in %s\n", templates.c_str());
    return 1;
  }
  const std::string parts = root + "/Quorvel_HK/Resources/" + HK_TEMPLATE_LOADER_FOLDER;
  ZQ_Ref<KOF_String> parts_folder(KOF_new_string(parts.c_str()));
  if (!HK_write_table_parts_book(parts_folder.get())) {
    fprintf(stderr, "cannot write the table parts book in %s\n", parts.c_str());
    return 1;
  }
  if (!HK_write_table_window_books(parts_folder.get())) {
    fprintf(stderr, "cannot write the table window books in %s\n", parts.c_str());
    return 1;
  }
  const std::string panels = root + "/Quorvel_HK/Resources";
  ZQ_Ref<KOF_String> panel_folder(KOF_new_string(panels.c_str()));
  if (!HK_write_panel_template_books(panel_folder.get())) {
    fprintf(stderr, "cannot write the panel templates in %s\n", panels.c_str());
    return 1;
  }
  // The palette's tool pictures, in the bundles of their kinds (the
  // perspective graphs' kinds described first).
  RP_start_library(1, 1);
  ZQ_Ref<KOF_String> resources_root(KOF_new_string(root.c_str()));
  if (!HK_write_selection_images(resources_root.get())) {
    fprintf(stderr, "cannot write the selection images under %s\n", root.c_str());
    return 1;
  }
  // The inspector framework's panel templates, in the editor library's
  // bundle.
  const std::string editors = root + "/" + HKE_BUNDLE_NAME + "/Resources";
  ZQ_Ref<KOF_String> editors_folder(KOF_new_string(editors.c_str()));
  if (!HKE_write_framework_templates(editors_folder.get())) {
    fprintf(stderr, "cannot write the inspector templates in %s\n", editors.c_str());
    return 1;
  }
  if (!HKE_write_shape_templates(editors_folder.get())) {
    fprintf(stderr, "cannot write the shape inspector templates in %s\n", editors.c_str());
    return 1;
  }
  if (!HKE_write_graph_templates(editors_folder.get())) {
    fprintf(stderr, "cannot write the graph inspector templates in %s\n", editors.c_str());
    return 1;
  }
  if (!HKE_write_data_templates(editors_folder.get())) {
    fprintf(stderr, "cannot write the data inspector templates in %s\n", editors.c_str());
    return 1;
  }
  if (!HKE_write_online_templates(editors_folder.get())) {
    fprintf(stderr, "cannot write the cloud panel templates in %s\n", editors.c_str());
    return 1;
  }
  // The perspective graph inspectors' panel templates, in their bundle.
  const std::string depth_editors = root + "/" + RPE_BUNDLE_NAME + "/Resources";
  ZQ_Ref<KOF_String> depth_editors_folder(KOF_new_string(depth_editors.c_str()));
  if (!RPE_write_templates(depth_editors_folder.get())) {
    fprintf(stderr, "cannot write the perspective inspector templates in %s\n", depth_editors.c_str());
    return 1;
  }
  if (!HKE_write_view_templates(editors_folder.get())) {
    fprintf(stderr, "cannot write the page inspector templates in %s\n", editors.c_str());
    return 1;
  }
  if (!HKE_write_view_panel_templates(editors_folder.get())) {
    fprintf(stderr, "cannot write the view panel templates in %s\n", editors.c_str());
    return 1;
  }
  // The acquisition inspectors' layouts, in their own library's bundle.
  const std::string acquisition = root + "/" + ACQR_BUNDLE_NAME + "/Resources";
  ZQ_Ref<KOF_String> acquisition_folder(KOF_new_string(acquisition.c_str()));
  if (!ACQR_write_templates(acquisition_folder.get())) {
    fprintf(stderr, "cannot write the acquisition inspector templates in %s\n", acquisition.c_str());
    return 1;
  }
  ZQ_Ref<KOF_String> galleries_folder(KOF_new_string((editors + "/templates").c_str()));
  if (!HKE_write_subgraphic_books(galleries_folder.get())) {
    fprintf(stderr, "cannot write the subgraphic galleries in %s\n", editors.c_str());
    return 1;
  }
  // The chart makers' template books, colour tables and attributes, in the
  // page-view library's bundle.
  const std::string charts = root + "/" + KOT_bundle_name_of_class(DRU_Line_Graph_Maker::KOF_class_record()) +
                             "/Resources/" + DRU_TEMPLATES_SUBFOLDER;
  ZQ_Ref<KOF_String> charts_folder(KOF_new_string(charts.c_str()));
  if (!DRU_write_chart_template_books(charts_folder.get())) {
    fprintf(stderr, "cannot write the chart templates in %s\n", charts.c_str());
    return 1;
  }
  return 0;
}
