// The graphs that show a ready-made document instead of a chart: the
// placeholder task's template book and the map task's map book. Both ask
// the page-view server core's "document" maker for the book "file_path"
// names, sent only after a template change. The map's region reports wait
// for the group event qualifier of the page-view server core.
#pragma once

#include "tasks/graphs/ex_point_graph_controllers.h"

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

  virtual KOF_String *get_EX_file_name() { return EX_file_name; }
  virtual void setEX_file_name(KOF_String *name);
  virtual KOF_String *get_EX_tag_name() { return EX_tag_name; }
  virtual void setEX_tag_name(KOF_String *name);

 protected:
  ~EX_Map_Graph_View_Controller() override;

  KOF_String *EX_file_name = nullptr;          // owned
  KOF_String *EX_tag_name = nullptr;           // owned
  ZQ_Root *EX_component_dictionary = nullptr;  // owned, loaded on first need
};

// "<resources>/Base.lproj/<folder>/<name>" of the chart tasks' bundle; empty
// when a name is not a single name.
std::string EX_document_book_path(KOF_String *folder, const std::string &name);
