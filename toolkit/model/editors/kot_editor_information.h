// The editor registry and the editor information records. Editors live in
// libraries the toolkit does not link, so they are bound by class name: one
// sorted table of every editor class name, resolved once when the toolkit
// starts with editors (run mode 2), and one record per editor class naming
// its bundle and the component editors it shows, resolved through it.
// The registry's log lines go to the system log.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Pointer_Array;
class KOF_String;
class KOF_String_List;

// Layout codes of an editor information record.
enum KOT_Editor_Layout : uint32_t {
  KOT_EDITOR_LAYOUT_MAIN_ONLY = 0,
  KOT_EDITOR_LAYOUT_BASIC = 1,
  KOT_EDITOR_LAYOUT_CURVE = 2,
  KOT_EDITOR_LAYOUT_GROUP = 3,
  KOT_EDITOR_LAYOUT_DATA_GRAPHIC = 4,
  KOT_EDITOR_LAYOUT_GRAPH = 5,
  KOT_EDITOR_LAYOUT_PAGE_VIEW = 6,
  KOT_EDITOR_LAYOUT_APPLICATION = 7,
  KOT_EDITOR_LAYOUT_LISTS_ONLY = 0xFFFFFFFFu,
};

// The slots of a record, in declaration order.
enum KOT_Editor_Slot : uint32_t {
  KOT_SLOT_MAIN, KOT_SLOT_OVERVIEW, KOT_SLOT_FETCH, KOT_SLOT_NETWORK, KOT_SLOT_EXPERT,
  KOT_SLOT_PARSER, KOT_SLOT_HISTORY, KOT_SLOT_DICTIONARY, KOT_SLOT_EFFECTS, KOT_SLOT_CAPS,
  KOT_SLOT_ALIGNMENT, KOT_SLOT_BAR_CHART_ARRANGER, KOT_SLOT_PIE_CHART_ARRANGER,
  KOT_SLOT_LEGEND_ARRANGER, KOT_SLOT_POINT_TAGS, KOT_SLOT_DATA_ARRANGER, KOT_SLOT_GRAPH_GRAPHIC,
  KOT_SLOT_GRAPH_LABEL, KOT_SLOT_GRAPH_LABEL_MAP, KOT_SLOT_AUTO_SCALER, KOT_SLOT_VIEW_FETCH,
  KOT_SLOT_MAGNIFIER, KOT_SLOT_METADATA, KOT_SLOT_ACCOUNT, KOT_SLOT_PRINT, KOT_SLOT_START,
  KOT_SLOT_CONSOLE, KOT_SLOT_COPY_SERVICE, KOT_SLOT_MAIL, KOT_SLOT_SERVER,
  KOT_EDITOR_SLOT_COUNT
};

extern "C" {
// The sorted name table and its length.
extern const KOF_C_String KOT_editor_name_table[];
extern const uint32_t KOT_editor_name_count;

// With run mode 2 builds the registry's name and class lists (a class
// that is not loaded leaves nil); any other mode leaves both nil. Only
// the first call builds; the registry keeps the mode it was built with.
void KOT_build_editor_registry(int32_t run_mode);
// The editor information's one-time set-up, acting on the first call with
// command 1 only: in run mode 2 it builds the registry and publishes its
// class list; in any other mode it publishes none and leaves the registry
// unbuilt for the rest of the process.
void KOT_init_editor_information(int32_t command, int32_t run_mode);
void KOT_init_editor_registry(int32_t command, int32_t run_mode);
// A table name whose class is loaded, in a registry of mode 2; otherwise
// nil with the log line "Promiscuous editor entry (<name>) denied".
ZQ_Class *KOT_editor_class_named(const char *characters, uint32_t length);
// The registry's class, or a direct look-up by name with the log line
// "Promiscuous editor class: <name>" or "Nonexistent editor class: <name>".
ZQ_Class *KOT_editor_class_for_name(KOF_String *name);
// The registry's name list (nil unless built in mode 2).
KOF_String_List *KOT_editor_registry_names(void);
}

class KOT_Editor_Information : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Editor_Information)

  KOF_String *bundle_name = nullptr;              // owned
  KOF_String_List *component_class_names = nullptr;  // owned; nil without registry
  KOF_Pointer_Array *component_classes = nullptr;    // owned; nil without registry
  // The component class slots, in declaration order (KOT_Editor_Slot).
  ZQ_Class *main_editor_class = nullptr;
  ZQ_Class *overview_editor_class = nullptr;
  ZQ_Class *fetch_editor_class = nullptr;
  ZQ_Class *network_editor_class = nullptr;
  ZQ_Class *expert_editor_class = nullptr;
  ZQ_Class *parser_editor_class = nullptr;
  ZQ_Class *history_editor_class = nullptr;
  ZQ_Class *dictionary_editor_class = nullptr;
  ZQ_Class *effects_editor_class = nullptr;
  ZQ_Class *caps_editor_class = nullptr;
  ZQ_Class *alignment_editor_class = nullptr;
  ZQ_Class *bar_chart_arranger_editor_class = nullptr;
  ZQ_Class *pie_chart_arranger_editor_class = nullptr;
  ZQ_Class *legend_arranger_editor_class = nullptr;
  ZQ_Class *point_tags_editor_class = nullptr;
  ZQ_Class *data_arranger_editor_class = nullptr;
  ZQ_Class *graph_graphic_editor_class = nullptr;
  ZQ_Class *graph_label_editor_class = nullptr;
  ZQ_Class *graph_label_map_editor_class = nullptr;
  ZQ_Class *auto_scaler_editor_class = nullptr;
  ZQ_Class *view_fetch_editor_class = nullptr;
  ZQ_Class *magnifier_editor_class = nullptr;
  ZQ_Class *metadata_editor_class = nullptr;
  ZQ_Class *account_editor_class = nullptr;
  ZQ_Class *print_editor_class = nullptr;
  ZQ_Class *start_editor_class = nullptr;
  ZQ_Class *console_editor_class = nullptr;
  ZQ_Class *copy_service_editor_class = nullptr;
  ZQ_Class *mail_editor_class = nullptr;
  ZQ_Class *server_editor_class = nullptr;

  KOT_Editor_Information *KOF_init() override;
  // `count` name records, the bundle name and a layout code. Entries
  // beyond the `count` given are never read, whatever the layout.
  virtual KOT_Editor_Information *KOT_init_with_count_class_names_bundle_name_layout(
      uint32_t count, const KOF_C_String *class_names, KOF_C_String bundle, uint32_t layout);
  // The same without a layout code: the lists are kept and no slot is set
  // (the acquisition inspectors' records).
  KOT_Editor_Information *KOT_init_with_count_class_names_bundle_name(uint32_t count, const KOF_C_String *class_names,
                                                                      KOF_C_String bundle) {
    return KOT_init_with_count_class_names_bundle_name_layout(count, class_names, bundle,
                                                              KOT_EDITOR_LAYOUT_LISTS_ONLY);
  }

  // Class operation: the registry's class list (nil unless built in mode 2).
  static KOF_Pointer_Array *get_KOT_registry_classes();

  KOF_String *get_KOT_bundle_name() { return bundle_name; }
  KOF_String_List *get_KOT_component_class_names() { return component_class_names; }
  KOF_Pointer_Array *get_KOT_component_classes() { return component_classes; }
  ZQ_Class *KOT_slot(KOT_Editor_Slot slot) { return slot < KOT_EDITOR_SLOT_COUNT ? this->*KOT_slot_fields[slot] : nullptr; }
  // The slot fields by KOT_Editor_Slot.
  static ZQ_Class *KOT_Editor_Information::*const KOT_slot_fields[KOT_EDITOR_SLOT_COUNT];
  ZQ_Class *get_KOT_main_editor_class() { return main_editor_class; }
  ZQ_Class *get_KOT_overview_editor_class() { return overview_editor_class; }
  ZQ_Class *get_KOT_fetch_editor_class() { return fetch_editor_class; }
  ZQ_Class *get_KOT_network_editor_class() { return network_editor_class; }
  ZQ_Class *get_KOT_expert_editor_class() { return expert_editor_class; }
  ZQ_Class *get_KOT_parser_editor_class() { return parser_editor_class; }
  ZQ_Class *get_KOT_history_editor_class() { return history_editor_class; }
  ZQ_Class *get_KOT_dictionary_editor_class() { return dictionary_editor_class; }
  ZQ_Class *get_KOT_effects_editor_class() { return effects_editor_class; }
  ZQ_Class *get_KOT_caps_editor_class() { return caps_editor_class; }
  ZQ_Class *get_KOT_alignment_editor_class() { return alignment_editor_class; }
  ZQ_Class *get_KOT_bar_chart_arranger_editor_class() { return bar_chart_arranger_editor_class; }
  ZQ_Class *get_KOT_pie_chart_arranger_editor_class() { return pie_chart_arranger_editor_class; }
  ZQ_Class *get_KOT_legend_arranger_editor_class() { return legend_arranger_editor_class; }
  ZQ_Class *get_KOT_point_tags_editor_class() { return point_tags_editor_class; }
  ZQ_Class *get_KOT_data_arranger_editor_class() { return data_arranger_editor_class; }
  ZQ_Class *get_KOT_graph_graphic_editor_class() { return graph_graphic_editor_class; }
  ZQ_Class *get_KOT_graph_label_editor_class() { return graph_label_editor_class; }
  ZQ_Class *get_KOT_graph_label_map_editor_class() { return graph_label_map_editor_class; }
  ZQ_Class *get_KOT_auto_scaler_editor_class() { return auto_scaler_editor_class; }
  ZQ_Class *get_KOT_view_fetch_editor_class() { return view_fetch_editor_class; }
  ZQ_Class *get_KOT_magnifier_editor_class() { return magnifier_editor_class; }
  ZQ_Class *get_KOT_metadata_editor_class() { return metadata_editor_class; }
  ZQ_Class *get_KOT_account_editor_class() { return account_editor_class; }
  ZQ_Class *get_KOT_print_editor_class() { return print_editor_class; }
  ZQ_Class *get_KOT_start_editor_class() { return start_editor_class; }
  ZQ_Class *get_KOT_console_editor_class() { return console_editor_class; }
  ZQ_Class *get_KOT_copy_service_editor_class() { return copy_service_editor_class; }
  ZQ_Class *get_KOT_mail_editor_class() { return mail_editor_class; }
  ZQ_Class *get_KOT_server_editor_class() { return server_editor_class; }

 protected:
  ~KOT_Editor_Information() override;
};
