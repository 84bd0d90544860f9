// The inspector of data graphics: graphics whose source part holds a list
// of points (functions, scatter plots, trajectories, paths, point maps).
// On top of the basic graphic inspector's stroke and fill controls it shows
// the points in a data table ("Data" page), the segment colours ("Segments"
// page), the x and y point types (a graphic may store its values relative
// to the previous or the next point graphic of the same owner, so that it
// is drawn stacked on it), and hosts the statistics and derived-data pages
// that its kind inspectors create.
#pragma once

#include "editors/framework/hke_basic_graphic_editor.h"

#include <cstdint>

class HKE_Editor_Surrogate;
class KOF_Object_Array;
class KOF_String;
class KOT_Editor_Information;
class KOT_Graphic_Master;

// Change kind of the segment colours table's edits.
inline constexpr int32_t HKE_HISTORY_SEGMENT_COLORS = 14;

// The surrogates the data inspectors host: the page's graphic and host are
// handed over on attach.
class HKE_Data_Page_Surrogate_Interface {
 public:
  virtual ~HKE_Data_Page_Surrogate_Interface() = default;
  virtual void HKE_attach_to_graphic_inspector(ZQ_Root *graphic, ZQ_Root *host) = 0;
};

class HKE_Data_Graphic_Editor : public HKE_Basic_Graphic_Editor {
  ZQ_DECLARE_CLASS(HKE_Data_Graphic_Editor)

  ZQ_Root *data_points_table = nullptr;      // owned table source
  ZQ_Root *segment_colors_table = nullptr;   // owned table source
  ZQ_Root *data_table = nullptr;             // outlet "data_table"
  ZQ_Root *segment_colors_table_control = nullptr;  // outlet "segment_colors_table"
  ZQ_Root *x_point_type_popup = nullptr;     // "x_point_type_pub"
  ZQ_Root *y_point_type_popup = nullptr;     // "y_point_type_pub"
  ZQ_Root *data_title_label = nullptr;       // "data_title_label"
  ZQ_Root *data_operations_popup = nullptr;  // "data_operations_pub"
  HKE_Editor_Surrogate *statistics_surrogate = nullptr;  // owned; set by the kind inspectors
  HKE_Editor_Surrogate *derived_surrogate = nullptr;     // owned; set by the kind inspectors
  KOT_Graphic_Master *previous_graphic = nullptr;  // found afresh at each use; not retained
  KOT_Graphic_Master *next_graphic = nullptr;
  // The bundle of the tab and page layouts; nil: the editors' own bundle.
  const char *layout_bundle = nullptr;

  // ---- Class answers ----
  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;

  // ---- Set-up and lifecycle ----
  HKE_Data_Graphic_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  void HKE_create_surrogates() override;
  void HKE_bind_controls() override;
  void HKE_configure_controls() override;
  void HKE_build_tabs() override;
  void HKE_update_controls() override;
  void HKE_clear_host_view() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  ZQ_Root *KOT_editor_for_registration_name(KOF_String *name) override;
  // The framework's name of the look-up by registration name.
  virtual ZQ_Root *HKE_editor_for_registry_name(KOF_String *name) { return KOT_editor_for_registration_name(name); }
  // The companion that writes and reads the graphic's data as text.
  virtual ZQ_Root *get_HKE_data_companion() { return text_coder; }
  virtual void HKE_bind_table_controls();
  void HK_control_did_begin_panel(ZQ_Root *sender) override;
  void HK_control_did_end_panel(ZQ_Root *sender) override { (void)sender; }

  // ---- Page refreshes ----
  virtual void HKE_show_data_tab();
  virtual void HKE_show_graphics_tab();
  virtual void HKE_show_segments_tab();
  virtual void HKE_update_statistics();
  virtual void HKE_update_derived();

  // ---- Tabs of other inspectors ----
  virtual void HKE_show_point_tags_tab(ZQ_Root *sender);
  virtual void HKE_show_arranger_tab(ZQ_Root *sender);

  // ---- Point types ----
  virtual void HKE_find_neighbour_graphics();
  virtual void HKE_enable_point_type_items(ZQ_Root *popup);
  virtual void HKE_update_x_point_type();
  virtual void HKE_update_y_point_type();
  virtual void HKE_settle_point_types();
  virtual void HKE_update_data_title();
  virtual void HKE_choose_x_point_type(ZQ_Root *sender);
  virtual void HKE_choose_y_point_type(ZQ_Root *sender);
  virtual void HKE_x_point_type_answer(ZQ_Root *answer);
  virtual void HKE_y_point_type_answer(ZQ_Root *answer);
  // The alert panel (kind 1) of the control's behaviour; nil without one.
  virtual ZQ_Root *HKE_alert_selector_for_control(ZQ_Root *control);

  // ---- Data ----
  // The data operations popup's item applied to the source's data (see
  // apply_data_operation_to_source) as one undoable change.
  virtual void HKE_apply_data_operation(ZQ_Root *sender);
  // The picked point (or segment) of the edit part; -1 none.
  virtual int32_t get_HKE_current_point_index();
  // The data table refreshed after its data changed, its selection cleared.
  void HKE_refresh_data_table_cleared();

  // ---- Accessors ----
  ZQ_Root *get_HKE_data_points_table() { return data_points_table; }
  void set_HKE_data_points_table(ZQ_Root *value) { data_points_table = value; }
  ZQ_Root *get_HKE_segment_colors_table() { return segment_colors_table; }
  void set_HKE_segment_colors_table(ZQ_Root *value) { segment_colors_table = value; }
  HKE_Editor_Surrogate *statistics() { return statistics_surrogate; }
  HKE_Editor_Surrogate *derived() { return derived_surrogate; }
  void set_HKE_statistics(HKE_Editor_Surrogate *value) { statistics_surrogate = value; }
  void set_HKE_derived(HKE_Editor_Surrogate *value) { derived_surrogate = value; }
  KOT_Graphic_Master *get_HKE_previous_graphic() { return previous_graphic; }
  KOT_Graphic_Master *get_HKE_next_graphic() { return next_graphic; }

 protected:
  ~HKE_Data_Graphic_Editor() override;
  // The point-type answer of one axis.
  void point_type_answer(ZQ_Root *answer, bool on_x);
  void choose_point_type(ZQ_Root *sender, bool on_x);
  // The record on the source part (nil when none).
  ZQ_Root *point_type_record();
  void set_point_type_record(ZQ_Root *record);
  // The kinds with points or segments apply the operation to them; here
  // nothing changes.
  virtual void apply_data_operation_to_source(uint32_t operation);
  // Pages after the main tab's three: the kind inspectors' Stats, Derived,
  // galleries and help.
  struct Page_Plan {
    const char *name;
    uint32_t group;
    const char *title;
    const char *refresh;
    bool page;  // a page template (galleries, help), else a tab template
  };
  struct Tab_Plan {
    KOT_Editor_Information *information;
    const char *const *tab_titles;      // nil-terminated, with their actions below
    const char *const *tab_actions;
    const Page_Plan *pages;
    uint32_t page_count;
    const char *segment_colors_class;   // nil: no segment colours table
    const char *data_table_class;       // nil: no data points table
  };
  // Registers the tabs and pages, installs them, makes the table sources
  // and hands the tab host to the edit menu and the surrogates.
  void build_tabs_with(const Tab_Plan &plan);
};

// The graphic master of a layout graphic (a master or a public graphic).
KOT_Graphic_Master *HKE_data_graphic_master_of(ZQ_Root *graphic);
// Connects the controls of the host's loaded pages that the surrogate's
// registry names (a "Stats", "Derived" or "Map" page carries its controls
// under their plain names, which the host's registry does not hold) to
// the surrogate; nothing without a surrogate.
void HKE_connect_surrogate_pages(HKE_Editor *host, HKE_Editor_Surrogate *surrogate);
// Redisplays the graphic's frame on the page that shows it.
void HKE_data_redisplay_graphic(KOT_Graphic_Master *graphic);

extern "C" void HKE_data_graphic_editor_class_setup(int32_t mode);
