// The data listing: the base of the arrangers that build a graphic (their
// master, usually a group) from the columns of a table edit — bar, column
// and pie charts and their kin. The base keeps the bookkeeping every listing
// shares: the binding to its table by reference and by document identifier
// (the identifier survives archiving, copy and paste; the reference is
// restored from it), the dependent listings refreshed with it, and the edit
// cell (row and column of the picked child graphic) with the common layout
// of the pick description. Drawing and the texts are hooks for subclasses.
#pragma once

#include "engine/tables/hk_table_edit.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/view/kot_selector_panels.h"

class KOF_Object_Array;
class KOF_Widestring;
class KOT_Event_Record;

// No edit row or column.
inline constexpr uint32_t HK_LISTING_NO_INDEX = 0xFFFFFFFFu;

// What HK_did_update_data: is told.
enum HK_Listing_Data_Update : uint32_t {
  HK_LISTING_UPDATE_IDENTIFIERS = 1,  // re-read the table's identifier when bound
  HK_LISTING_UPDATE_REBIND = 2,       // re-read it, 0 without a table
  HK_LISTING_UPDATE_REARRANGE = 3,    // as 2, then arrange
};

// What a listing shown beside another (a legend of a chart listing) is told
// when that listing or its table goes away.
class HK_Listing_Dependent_Interface {
 public:
  virtual void HK_forget_object_with_identifier(uint64_t identifier) = 0;

 protected:
  virtual ~HK_Listing_Dependent_Interface() = default;
};

// What the Enter Data panel's buttons reach through a listing's completion
// target.
class HK_Listing_Entry_Target {
 public:
  virtual void HK_enter_data_replace(ZQ_Root *panel) = 0;
  virtual void HK_enter_data_insert(ZQ_Root *panel) = 0;
  virtual void HK_enter_data_cancel(ZQ_Root *panel) = 0;

 protected:
  virtual ~HK_Listing_Entry_Target() = default;
};

class HK_Data_Listing : public KOT_Arranger,
                        public HK_Column_Arranger_Interface,
                        public HK_Listing_Dependent_Interface,
                        public HK_Listing_Entry_Target {
  ZQ_DECLARE_CLASS(HK_Data_Listing)

  HK_Table_Edit *listed_table = nullptr;          // not retained
  KOF_Object_Array *dependent_listings = nullptr;  // owned; does not own its elements
  uint64_t listed_table_identifier = 0;
  uint32_t edit_row = HK_LISTING_NO_INDEX;
  uint32_t edit_column = HK_LISTING_NO_INDEX;

  HK_Data_Listing *KOF_init() override;

  // Binds a table: a different current table forgets this arranger in its
  // column arranger lists; the identifier follows the table (0 for nil).
  virtual void set_HK_listed_table(HK_Table_Edit *table);
  HK_Table_Edit *get_HK_listed_table() const { return listed_table; }
  // The arranger inspectors' names for the listed table.
  HK_Table_Edit *get_HK_arranger_table() const { return listed_table; }
  void set_HK_arranger_table(HK_Table_Edit *table) { set_HK_listed_table(table); }
  // The inspectors' names: the listed table, binding another table, and
  // dropping the table (and what depends on it) given its identifier.
  HK_Table_Edit *get_HK_listing_table() const { return listed_table; }
  void HK_switch_to_table(HK_Table_Edit *table) { set_HK_listed_table(table); }
  void HK_release_table_with_identifier(uint64_t identifier) { HK_forget_object_with_identifier(identifier); }
  // The plain store editors use before a will-update / did-update pair.
  void set_HK_listed_table_reference(HK_Table_Edit *table) { listed_table = table; }
  uint64_t get_HK_listed_table_identifier() const { return listed_table_identifier; }
  void set_HK_listed_table_identifier(uint64_t identifier) { listed_table_identifier = identifier; }
  KOF_Object_Array *get_HK_dependent_listings() const { return dependent_listings; }
  void HK_remove_dependent_listing(HK_Data_Listing *listing);
  uint32_t get_HK_edit_row() const { return edit_row; }
  void set_HK_edit_row(uint32_t row) { edit_row = row; }
  uint32_t get_HK_edit_column() const { return edit_column; }
  void set_HK_edit_column(uint32_t column) { edit_column = column; }
  // The edit cell's table index: column in the high word, row in the low.
  uint64_t get_HK_edit_index() const { return (uint64_t(edit_column) << 32) | edit_row; }

  // Unbinds when the identifier is the listed table's.
  void HK_forget_object_with_identifier(uint64_t identifier) override;
  // Restores the table reference from the first graphic of the list (not
  // the master) that answers the listed table identifier.
  virtual void HK_resolve_references_in(KOF_Object_Array *graphics);
  // The arranger's name for the same step after a document is read.
  void KOT_resolve_arranger_references(KOF_Object_Array *graphics) override { HK_resolve_references_in(graphics); }
  // Before leaving the source part: dependents forget this arranger, the
  // table forgets it, the reference is dropped.
  virtual void HK_detach_arranger();
  void HK_did_update_data(uint32_t change) override;
  // Forwarded to every dependent listing.
  void HK_update_listing() override;
  void HK_arrange() override;

  // Scrolls the table graphic so the edit row sits in the middle of its
  // shown rows and selects it, then shows the table in the inspector when
  // it is its layer's focused graphic.
  virtual void HK_reveal_edit_cell();
  // The master's edit part writes its title; subclasses write a fixed one.
  virtual void HK_copy_arranger_title_into(KOF_Widestring *title);
  // Hooks.
  virtual void HK_copy_pick_description_into(KOF_Widestring *description);
  // Maps the master's focused child to the edit cell (hook:
  // entry_column_for_child) and presents the Enter Data panel over it.
  virtual void HK_begin_value_entry_for_event(KOT_Event_Record *event);
  // The trap qualifier's names of the three: a click on the listing opens
  // the value entry, and the title and the picked item's description are
  // written into the information panel's fields.
  void HK_listing_click(KOT_Event_Record *event) { HK_begin_value_entry_for_event(event); }
  void HK_listing_title_into(KOF_Widestring *title) { HK_copy_arranger_title_into(title); }
  void HK_listing_description_into(KOF_Widestring *description) { HK_copy_pick_description_into(description); }
  // The Enter Data panel's buttons: the panel's value string replaces the
  // edit cell, or goes into a new row before it; a value the cell's
  // validator refuses is reported and the cell keeps its text.
  void HK_enter_data_replace(ZQ_Root *panel) override;
  void HK_enter_data_insert(ZQ_Root *panel) override;
  void HK_enter_data_cancel(ZQ_Root *panel) override;
  virtual double HK_data_value_at(uint32_t index);
  virtual void HK_update_titles_from_table();
  virtual uint8_t HK_copy_legend_description_into(KOF_Widestring *description);
  void HK_columns_exchanged_with(uint32_t first, uint32_t second) override;
  void HK_column_replaced_by(uint32_t old_index, uint32_t new_index) override;

  // The first two lines of a pick description: the table line (when the
  // table has a name) and the column line of the value column, with the
  // key column first when there is one (HK_LISTING_NO_INDEX: none).
  void HK_write_pick_heading_for_value_key(KOF_Widestring *description, uint32_t value_column, uint32_t key_column);

  // listed_table_identifier, after the arranger's own key.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ZQ_Root *entry_client = nullptr;  // owned; the panel's completion target
  ~HK_Data_Listing() override;
  // The column a focused child at the position edits (HK_LISTING_NO_INDEX:
  // none) and its row; none here.
  virtual uint32_t entry_column_for_child(uint32_t position, uint32_t *row);
  // The report of a refused value.
  virtual const char *invalid_entry_message() const;
  // The shared step of replace and insert.
  void enter_panel_value(ZQ_Root *panel, bool insert);
};

// Where the message of a refused entry goes (the application companion at
// the panel's text field); the tests put a recorder in its place.
using HK_Listing_Message_Reporter = void (*)(const char *message, ZQ_Root *panel);
void HK_set_listing_message_reporter(HK_Listing_Message_Reporter reporter);
// Reports a refused entry through the reporter in place.
void HK_listing_report_message(const char *message, ZQ_Root *panel);

// The Enter Data panel's completion target of a listing: it hands the
// panel's answers to the listing (which owns it; the listing is not retained).
class HK_Listing_Entry_Client : public KOT_Enter_Data_Client {
  ZQ_DECLARE_CLASS(HK_Listing_Entry_Client)

  HK_Listing_Entry_Target *listing = nullptr;  // the listing that owns this object

  void KOT_data_entered(ZQ_Root *panel) override;
  void KOT_data_inserted(ZQ_Root *panel) override;
  void KOT_data_cancelled(ZQ_Root *panel) override;
};

extern "C" void HK_data_listing_class_setup(int32_t phase);
