// The graphs that show a ready-made document instead of a chart: the
// placeholder task's template book and the map task's map book. Both ask
// the page-view server core's "document" maker for the book "file_path"
// names, sent only after a template change. The map's regions name
// themselves through the chart code's group event qualifier: the region's
// description (with its capital on the "USA" map) in the information panel.
#pragma once

#include "platform/plist/zqp_plist.h"
#include "tasks/graphs/ex_point_graph_controllers.h"

#include <memory>

class EX_Placeholder_Graph_View_Controller : public EX_2D_Points_Graph_View_Controller {
  ZQ_DECLARE_CLASS(EX_Placeholder_Graph_View_Controller)
  // Templates "EX_Placeholder_templates", default template
  // "YourTask.book".
  EX_Placeholder_Graph_View_Controller *KOF_init() override;
  // "image_maker" = "document", the template keys when they changed.
  void EX_update_graph() override;
  // "file_path": the valid skin's book, else
  // <resources>/Base.lproj/<templates name>/YourTask.
  void EX_append_skin_to_constructor() override;
  KOF_String *EX_skin_file_name() override;
  // No qualifiers: the placeholder reports no hits and the view keeps its
  // clicks.
  void EX_assign_qualifiers() override;
};

class EX_Map_Graph_View_Controller : public EX_Graph_View_Controller {
  ZQ_DECLARE_CLASS(EX_Map_Graph_View_Controller)
  // Templates "EX_Map_templates", file name "Unassigned".
  EX_Map_Graph_View_Controller *KOF_init() override;
  void EX_update_graph() override;
  // "file_path": the valid skin's book, else
  // <resources>/Base.lproj/<templates name>/<file name>.
  void EX_append_skin_to_constructor() override;
  // The valid skin's book, else .../<templates name>/<file name>.book.
  KOF_String *EX_template_file_path() override;
  // "<skin root>_<tag name>".
  KOF_String *EX_skin_file_name() override;
  // The region hit copied into the alert qualifier, with its name and
  // description.
  virtual void EX_update_alert_event_qualifier();
  // The group event and alert qualifiers, no attribute qualifier.
  void EX_assign_qualifiers() override;
  // Unhit: unless a report is pending, the region is reported after 0.5 s.
  // Hover: the region is reported at once.
  void QC_perform_data_graphic_unhit() override;
  void QC_perform_data_graphic_hover() override;
  // The region's description ("Long Island" is shown as "New York"), on
  // the "USA" map with its capital on a second line; nothing for a region
  // without a description. Always in the information panel.
  void EX_show_hit_alert(ZQ_Root *timer) override;

  virtual KOF_String *get_EX_file_name() { return EX_file_name; }
  virtual void setEX_file_name(KOF_String *name);
  virtual KOF_String *get_EX_tag_name() { return EX_tag_name; }
  virtual void setEX_tag_name(KOF_String *name);

 protected:
  ~EX_Map_Graph_View_Controller() override;

  KOF_String *EX_file_name = nullptr;          // owned
  KOF_String *EX_tag_name = nullptr;           // owned
  // The region descriptions of the "USA" map, read on first need.
  std::unique_ptr<ZQP_Plist_Value> EX_component_dictionary;
};

// "<resources>/Base.lproj/<folder>/<name>" of the chart tasks' bundle; empty
// when a name is not a single name.
std::string EX_document_book_path(KOF_String *folder, const std::string &name);
