// Book listings: a walk of one folder tree that lists the books it holds,
// as menu items (with submenus for folders) or as a tree of names. The
// walk never passes through a symbolic link: a link is listed only when it
// names a book inside the walked tree, and never descended into.
#pragma once

#include "foundation/files/kof_resource_directory.h"

#include <string>

class KOF_Aggregate_Record;
class KOF_String_List;
class KOT_Document_Manager;

class KOT_Path_Access : public KOF_Resource_Directory {
  ZQ_DECLARE_CLASS(KOT_Path_Access)

  KOT_Path_Access *KOF_init() override;

  // One item per book found (title: the entry without its extension;
  // target: the manager; tag: the count of paths before it) and its path
  // appended to `paths`; folders become submenus when recursive.
  void KOT_list_books_for_into_menu_paths_action(KOT_Document_Manager *manager, ZQ_Root *menu, KOF_String_List *paths,
                                                 ZQ_Selector action);
  // The same with another target for the items.
  void KOT_list_books_for_into_menu_paths_action_target(KOT_Document_Manager *manager, ZQ_Root *menu,
                                                        KOF_String_List *paths, ZQ_Selector action, ZQ_Root *target);
  // Book titles into the node's names; folders (when recursive) into child
  // nodes named by their full paths.
  void KOT_list_books_for_into_tree(KOT_Document_Manager *manager, KOF_Aggregate_Record *tree);
  // The object that carries a walk one level down: a path access with the
  // receiver's settings, made on first use and kept as the subdirectory.
  KOT_Path_Access *KOT_child_directory();

 private:
  struct Walk;
  void walk(const Walk &how, const std::string &folder, ZQ_Root *menu, KOF_Aggregate_Record *node);
};

extern "C" void KOT_path_access_class_setup(int32_t mode);
