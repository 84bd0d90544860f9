/*
 * Builds the queries of two graph controllers whose content is a stored book, and turns hits on
 * map regions into text for the user. Each update resets the shared constructor, marks the query
 * as a document and hands over to the inherited finish_query. The book's path comes from a valid
 * skin if there is one, else from the bundle's template folder. On the map, a hit is first copied
 * into the alert qualifier, and the report later reads the description from there, so the copy has
 * to come before the report.
 */
#include "tasks/graphs/ex_document_graph_controllers.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/files/kof_path_confinement.h"
#include "pageview/charts/quorvel_code_event_qualifier.h"
#include "platform/plist/zqp_plist.h"
#include "platform/ui/layout/zqp_bundle.h"
#include "tasks/data/ex_dictionary_constructor.h"
#include "tasks/internal/ex_text.h"
#include "tasks/preferences/ex_skin.h"

#include <fstream>
#include <iterator>

// Both parts must pass the confined-name check before they are joined, so neither can lead out of
// Base.lproj. Callers test for the empty result and then add no path. For example, folder
// "EX_Map_templates" and name "USA" give a path ending in "/Base.lproj/EX_Map_templates/USA".
std::string EX_document_book_path(KOF_String *folder, const std::string &name) {
  const std::string_view templates = KOF_view(folder);
  if (!KOF_is_confined_name(templates) || !KOF_is_confined_name(name)) return "";
  const std::string bundle = ZQP_bundle_path("Quorvel_Chart_Tasks");
  const std::string resources = bundle.empty() ? std::string() : ZQP_bundle_resources_path(bundle);
  return resources + "/Base.lproj/" + std::string(templates) + "/" + name;
}

namespace {

// The document query: "image_maker" = "document", the template keys when
// they changed; no chart keys, titles, limits or data.
void ex_document_graphs_query(EX_Dictionary_Constructor *constructor) {
  if (!constructor) return;
  constructor->QC_reset();
  constructor->QC_append_key_string_value("image_maker", ex_autoreleased_string("document"));
}

}  // namespace

// ---------------------------------------------------------------------------
// Placeholder.

ZQ_DEFINE_CLASS(EX_Placeholder_Graph_View_Controller, EX_2D_Points_Graph_View_Controller, {}, {})

EX_Placeholder_Graph_View_Controller *EX_Placeholder_Graph_View_Controller::KOF_init() {
  EX_2D_Points_Graph_View_Controller::KOF_init();
  // Set after the inherited init, so these names replace any that it assigned.
  setEX_templates_name(ex_autoreleased_string("EX_Placeholder_templates"));
  setEX_default_template_name(ex_autoreleased_string("YourTask.book"));
  return this;
}

void EX_Placeholder_Graph_View_Controller::EX_update_graph() {
  if (!EX_constructor) return;
  ex_document_graphs_query(EX_constructor);
  finish_query();
}

// The skin is created on first need and then kept. The change flag is cleared whichever branch
// ran, even without a constructor.
void EX_Placeholder_Graph_View_Controller::EX_append_skin_to_constructor() {
  if (!EX_skin) EX_make_skin_from_archive_only(1);
  if (EX_constructor) {
    if (EX_skin && EX_skin->EX_is_template_valid()) {
      EX_skin->EX_append_file_path_to_constructor(EX_constructor);
    } else {
      const std::string path = EX_document_book_path(EX_templates_name, "YourTask");
      if (!path.empty()) EX_constructor->QC_append_key_string_value("file_path", ex_autoreleased_string(path));
    }
  }
  EX_template_did_change = 0;
}

KOF_String *EX_Placeholder_Graph_View_Controller::EX_skin_file_name() {
  return ex_autoreleased_string(KOF_text(EX_skin_root_name));
}

// ---------------------------------------------------------------------------
// Map.

ZQ_DEFINE_CLASS(EX_Map_Graph_View_Controller, EX_Graph_View_Controller, {}, {})

EX_Map_Graph_View_Controller *EX_Map_Graph_View_Controller::KOF_init() {
  EX_Graph_View_Controller::KOF_init();
  setEX_templates_name(ex_autoreleased_string("EX_Map_templates"));
  setEX_file_name(ex_autoreleased_string("Unassigned"));
  return this;
}

EX_Map_Graph_View_Controller::~EX_Map_Graph_View_Controller() {
  ZQ_RELEASE(EX_file_name);
  ZQ_RELEASE(EX_tag_name);
}

void EX_Map_Graph_View_Controller::EX_update_graph() {
  if (!EX_constructor) return;
  ex_document_graphs_query(EX_constructor);
  finish_query();
}

void EX_Map_Graph_View_Controller::EX_append_skin_to_constructor() {
  if (!EX_skin) EX_make_skin_from_archive_only(1);
  if (EX_constructor) {
    if (EX_skin && EX_skin->EX_is_template_valid()) {
      EX_skin->EX_append_file_path_to_constructor(EX_constructor);
    } else {
      // The name goes in without an extension, whereas EX_template_file_path adds ".book" to the
      // same name.
      const std::string path = EX_document_book_path(EX_templates_name, KOF_text(EX_file_name));
      if (!path.empty()) EX_constructor->QC_append_key_string_value("file_path", ex_autoreleased_string(path));
    }
  }
  EX_template_did_change = 0;
}

KOF_String *EX_Map_Graph_View_Controller::EX_template_file_path() {
  if (EX_skin && EX_skin->EX_is_template_valid()) return EX_skin->EX_template_file_path();
  const std::string name = KOF_text(EX_file_name);
  // An empty file name is passed on as it is, so it never becomes the bare name ".book".
  const std::string path = EX_document_book_path(EX_templates_name, name.empty() ? name : name + ".book");
  return path.empty() ? nullptr : ex_autoreleased_string(path);
}

KOF_String *EX_Map_Graph_View_Controller::EX_skin_file_name() {
  return ex_autoreleased_string(KOF_text(EX_skin_root_name) + "_" + KOF_text(EX_tag_name));
}

void EX_Map_Graph_View_Controller::setEX_file_name(KOF_String *name) {
  // The copy is made before the old string is released, so passing in the string already held
  // still works. Null clears the field. Setting a name does not itself mark the template as
  // changed.
  KOF_String *copy = name ? KOF_new_string(KOF_view(name)) : nullptr;
  ZQ_RELEASE(EX_file_name);
  EX_file_name = copy;
}

void EX_Map_Graph_View_Controller::setEX_tag_name(KOF_String *name) {
  KOF_String *copy = name ? KOF_new_string(KOF_view(name)) : nullptr;
  ZQ_RELEASE(EX_tag_name);
  EX_tag_name = copy;
}

void EX_Map_Graph_View_Controller::EX_update_alert_event_qualifier() { copy_hit_to_alert(); }

void EX_Placeholder_Graph_View_Controller::EX_assign_qualifiers() {}

void EX_Map_Graph_View_Controller::EX_assign_qualifiers() {
  // EX_show_hit_alert casts the alert qualifier to this same class; with another class there the
  // cast would give null and no region would be reported.
  assign_event_qualifiers(QuorvelCodeGroupEventQualifier::KOF_class_record());
}

void EX_Map_Graph_View_Controller::QC_perform_data_graphic_unhit() {
  // Tested before the copy, so a second unhit during the wait leaves the first region in the alert
  // qualifier and starts no second report.
  if (EX_hit_timer) return;
  EX_update_alert_event_qualifier();
  schedule_hit_report();
}

void EX_Map_Graph_View_Controller::QC_perform_data_graphic_hover() {
  // Unlike unhit, this does not look at the pending timer, so the newest region always replaces
  // the one in the alert qualifier.
  EX_update_alert_event_qualifier();
  report_hit_now();
}

namespace {

// The property list `<name>.plist` of the library's "Map_Dictionaries"
// folder; nil when there is none or it does not parse.
std::unique_ptr<ZQP_Plist_Value> ex_document_graphs_map_dictionary(const std::string &name) {
  const std::string bundle = ZQP_bundle_path("Quorvel_Chart_Tasks");
  if (bundle.empty() || !KOF_is_confined_name(name)) return nullptr;
  const std::string path = ZQP_bundle_path_for_resource(bundle, name, "plist", "Map_Dictionaries");
  if (path.empty()) return nullptr;
  std::ifstream file(path, std::ios::binary);
  // A file that cannot be opened yields no bytes, and the parser's result is checked below. The
  // extra parentheses keep this from being read as a function declaration.
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::unique_ptr<ZQP_Plist_Value> root = ZQP_parse_plist(bytes.data(), bytes.size());
  if (!root || root->kind != ZQP_PLIST_DICTIONARY) return nullptr;
  return root;
}

}  // namespace

void EX_Map_Graph_View_Controller::EX_show_hit_alert(ZQ_Root *) {
  // Done before the early return, so a hit without a description also drops its timer.
  forget_hit_timer();
  auto *alert = dynamic_cast<QuorvelCodeGroupEventQualifier *>(EX_alert_event_qualifier);
  KOF_String *hit = alert ? alert->get_QC_hit_description() : nullptr;
  if (!hit || !hit->length) return;
  std::string description = KOF_text(hit);
  std::string message = description;
  if (KOF_text(EX_file_name) == "USA") {
    // Kept for later hits once loaded; after a failed load the pointer stays null and the next hit
    // tries again.
    if (!EX_component_dictionary) EX_component_dictionary = ex_document_graphs_map_dictionary("USA");
    // Renamed before the lookup, so both the first line and the capital come from the "New York"
    // entry.
    if (description == "Long Island") description = "New York";
    const ZQP_Plist_Value *entry = EX_component_dictionary ? EX_component_dictionary->find(description) : nullptr;
    const ZQP_Plist_Value *capital = entry ? entry->find("Capital") : nullptr;
    // Without an entry or a string capital, the second line is empty: "Ohio" would give "Ohio" and
    // a line break.
    message = description + "\n" + (capital && capital->kind == ZQP_PLIST_STRING ? capital->text : std::string());
  }
  EX_show_hit_message(ex_autoreleased_string(message));
}
