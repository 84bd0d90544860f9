// The document's writing: the format file, saving in place and under a
// new name (built beside the old book and swapped in), copies, the
// permission sheet and the server transfer of a saved book.
#include "toolkit/documents/kot_document.h"
#include "foundation/base/zq_scope_guard.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_stream.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file_service.h"
#include "foundation/files/kof_resource_directory.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_once.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_account_transfer_interface.h"
#include "toolkit/documents/kot_file_panels.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/internal/kot_loose_send.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_alert.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>
#include "toolkit/documents/kot_document_internal.h"

using namespace kot_document;

namespace {

// Removes a whole tree (a failed save-as staging folder or an old book).
uint8_t remove_tree(const std::string &path) {
  // A path with nothing at it counts as removed. Callers can therefore clean up a staging folder
  // without knowing whether the copy got far enough to create it.
  ZQ_Ref<KOF_Resource_Directory> tree((new KOF_Resource_Directory)->KOF_init());
  tree->KOF_set_path_text(path.c_str());
  tree->KOF_refresh_attributes();
  if (!tree->get_KOF_exists()) return 1;
  return tree->KOF_remove();
}

// A new name beside `target` for a book being built.
std::string staging_path_for(const std::string &target) {
  // The counter keeps two calls in one process apart and the process id keeps two processes apart.
  // For "/books/a.zqibook" in process 7980 (hex 1f2c), the first call gives
  // "/books/.a.zqibook.saving_1f2c_0".
  static std::atomic<uint32_t> counter{0};
  // The staged book must sit in the target's own folder, because rename and exchange work only
  // within one file system.
  std::string parent = parent_of(target);
  // With no slash in `target`, find_last_of gives npos, and npos + 1 wraps to 0, so the whole
  // string becomes the base name.
  std::string base = target.substr(target.find_last_of('/') + 1);
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, ".saving_%x_%u", static_cast<unsigned>(::getpid()), counter.fetch_add(1));
  return parent + "/." + base + suffix;
}

// Swaps the built book into place: exchanged atomically with a book that
// is there (then the old one, now at the staging name, is removed), or
// renamed when nothing is there.
uint8_t commit_staging(const std::string &staging, const std::string &target) {
  // lstat does not follow links, so a symbolic link at the target, even a dangling one, counts as
  // something there and is itself exchanged, not the thing it points to.
  struct stat info {};
  if (::lstat(target.c_str(), &info) == 0) {
    // The exchange needs both names to exist. If it fails, both stay as they were and the caller,
    // seeing 0, removes the staging folder.
    if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) return 0;
    // The new book is already in place here, so the result of removing the old one does not turn
    // the save into a failure.
    remove_tree(staging);
    return 1;
  }
  return ::rename(staging.c_str(), target.c_str()) == 0;
}

// A document read from a book whose archive holds no name is named after
// the book (`book`: the account's name for it); a document with a name, or
// an empty `book`, is left as it is.
void name_after_book(KOT_Document *document, const std::string &book) {
  KOF_String *name = document->get_KOTN_name();
  if ((name && name->length) || book.empty()) return;
  ZQ_Ref<KOF_String> text(new_text(book));
  document->set_KOTN_name(text.get());
}

}  // namespace

// ---- Writing ----
uint8_t KOT_Document::KOTN_write_format_file() {
  // The manager's extension is used when it has one, "zqibook" otherwise. The skeleton is written
  // through document_folder, so its book path has to be set before this is called.
  KOF_String *extension = document_manager ? document_manager->get_KOTN_document_extension() : nullptr;
  ZQ_Ref<KOF_String> fallback(new_text("zqibook"));
  return document_folder->KOTN_write_skeleton_extension(extension ? extension : fallback.get());
}

// Points document_folder at a fresh backstore name and returns 0 when no usable path comes out. It
// replaces the folder's book path, so a caller that may have to stay with its present book must
// keep that path and set it again, as KOTN_move_book_to_backstore does.
uint8_t KOT_Document::make_backstore_path() {
  if (document_manager) {
    document_manager->KOTN_make_unique_backstore_path();
    KOF_File *file = document_manager->get_KOT_file();
    if (!file || !file->get_KOF_path() || file->get_KOF_path()->length == 0) return 0;
    ZQ_Ref<KOF_String> path(new_text(KOF_text(file->get_KOF_path())));
    document_folder->KOTN_set_book_path(path.get());
    return 1;
  }
  std::string directory;
  {
    // The shared default is copied under its lock and only the copy is used afterwards, so none of
    // the file work below runs with the lock held.
    std::lock_guard<std::mutex> hold(default_backstore_lock);
    directory = default_backstore;
  }
  // An unset default falls back to the temporary directory. Trailing slashes are then cut, but a
  // lone "/" is kept: "/tmp//" becomes "/tmp" and "/" stays "/".
  if (directory.empty()) directory = KOF_text(KOF_Resource_Directory::get_KOF_temporary_directory_path());
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  ZQ_Ref<KOF_String> root(new_text(directory));
  ZQ_Ref<KOF_String> stem(new_text("Untitled"));
  ZQ_Ref<KOF_String> extension(new_text("zqibook"));
  // The root is set as the book path only for a moment, so that the unique "Untitled" name is made
  // inside it. The resulting path is then copied out and becomes the real book path.
  document_folder->KOTN_set_book_path(root.get());
  document_folder->KOTN_make_unique_path_in_base_extension(stem.get(), extension.get());
  ZQ_Ref<KOF_String> unique(document_folder->KOF_copy_path());
  document_folder->KOTN_set_book_path(unique.get());
  return unique->length > 0;
}

// When the file is document_folder, callers first reset it to the book and refresh its attributes,
// so that the check looks at the book itself and not at a page the folder was last moved to.
uint32_t KOT_Document::check_book(KOF_File *file, uint32_t quiet_level) {
  if (document_manager) return document_manager->KOTN_check_book_quiet_level(file, quiet_level);
  return KOT_Document_Folder::KOTN_check_book_quiet_level(file, quiet_level);
}

// Leaves document_folder standing at the book's root. A caller that needs the folder's former
// place has to take it with place_of beforehand and restore it.
uint8_t KOT_Document::KOTN_book_is_valid() {
  document_folder->KOTN_reset_to_book();
  document_folder->KOF_refresh_attributes();
  return check_book(document_folder, 0) == KOT_BOOK_CHECK_IS_BOOK;
}

// Called only once a save has succeeded, because the removal cannot be undone. `with_title` shows
// the step in the window title; the account save passes 0 and stays silent.
void KOT_Document::remove_backstored_paths(uint8_t with_title) {
  if (!backstored_paths || backstored_paths->length == 0) return;
  if (with_title) set_title_text("Cleaning backstore");
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  for (uint32_t i = 0; i < backstored_paths->length; ++i) {
    file->set_KOF_path(backstored_paths->elements[i]);
    // One file object is pointed at each path in turn, so its attributes have to be read again
    // before the existence test means anything for the new path.
    file->KOF_refresh_attributes();
    if (file->get_KOF_exists()) file->KOF_remove();
  }
  backstored_paths->KOF_remove_all_elements();
}

// Returns 1 only when the book is fully written and in its final place. A null target means the
// current book, or a new backstore book when there is none; a target equal to the current path is
// written in place; any other local target is staged and swapped in. The order is fixed: choose
// the book path, bind the file service, renumber page folders, encode, commit, then clean up.
uint8_t KOT_Document::KOTN_write_document_to(KOF_String *target) {
  // The steps below move document_folder about, so its place is kept for restore. It is taken
  // again each time the book path changes, so that the restored place belongs to the book in use.
  Folder_Place place = place_of(document_folder);
  const uint32_t kind = KOTN_facility_kind();
  const KOT_Account_Transfer_Seam *seam = KOT_account_transfer_seam();
  KOF_File_Service *saved_connection = server_connection;
  KOF_File_Service *saved_folder_service = document_folder->get_KOF_file_service();
  std::string source = KOF_text(document_folder->get_KOTN_book_path());
  // Save as builds the new book beside its target first.
  std::string staging, final_target;

  if (!target && source.empty()) {
    // Marks the new book as one without a place chosen for it. The end of this method reads the
    // flag and leaves is_changed set, so the document still counts as unsaved.
    is_in_backstore = 1;
    if (!make_backstore_path() || !KOTN_write_format_file()) {
      console("Unable to prepare the backstore document directory named: " +
              KOF_text(document_folder->get_KOTN_book_path()) + "\n");
      remove_tree(KOF_text(document_folder->get_KOTN_book_path()));
      return 0;
    }
    restore(document_folder, place);
  } else if (!target) {
    // Without a target, an unchanged document with a book is left alone. The 0 then means that
    // nothing was written, and no message is printed.
    if (!is_changed) return 0;
  } else if (kind == KOT_FACILITY_LOCAL) {
    std::string wanted = KOF_text(target);
    // When the paths are equal, `staging` and `final_target` stay empty and the book is written in
    // place. Later steps test `staging` to tell the two cases apart.
    if (wanted != source) {
      // The folder is taken off any server connection for the checks and the copy. Both values are
      // put back after them, whether or not the copy worked.
      document_folder->set_KOF_file_service(nullptr);
      server_connection = nullptr;
      final_target = wanted;
      // The same checks as a copy: a valid book to copy, and no other kind
      // of file at the target.
      uint8_t ok = 0;
      document_folder->KOTN_reset_to_book();
      document_folder->KOF_refresh_attributes();
      if (wanted.empty()) {
        console("Cannot move document to an blank location.\n");
      } else if (check_book(document_folder, 2) != KOT_BOOK_CHECK_IS_BOOK) {
        console("The current document path is not valid. No attempt to copy it or modify the target document will "
                "be made. The folder names are:\n");
        console("From document path: " + source + "\n");
        console("To document path: " + wanted + "\n");
      } else {
        ZQ_Ref<KOF_String> wanted_text(new_text(wanted));
        // Only the not-a-book answer stops the save. Any other answer lets it go on, so an
        // existing book can be replaced.
        if (KOT_Document_Folder::KOTN_check_book_path_quiet_level(wanted_text.get(), 3) == KOT_BOOK_CHECK_NOT_BOOK) {
          console("The target directory is not a valid file and will not be overwritten. No attempt to modify it "
                  "will be made. The name is:\n" + wanted + "\n");
        } else {
          staging = staging_path_for(wanted);
          KOF_Resource_Directory *tree = directory();
          ZQ_Ref<KOF_String> parent(new_text(parent_of(wanted)));
          ZQ_Ref<KOF_String> staging_text(new_text(staging));
          tree->KOF_create_deep_directory(parent.get());
          ZQ_Ref<KOF_String> source_text(new_text(source));
          tree->set_KOF_path(source_text.get());
          tree->KOF_refresh_attributes();
          // The whole current book is copied first and the encoding then writes into that copy, so
          // files this save does not rewrite are still present in the new book.
          ok = tree->KOF_copy_directory_to(staging_text.get());
          if (!ok) {
            remove_tree(staging);
            staging.clear();
            console("Cannot move book to final target.\n");
            console("From document path: " + source + "\n");
            console("To document path: " + wanted + "\n");
          }
        }
      }
      document_folder->set_KOF_file_service(saved_folder_service);
      server_connection = saved_connection;
      if (!ok) {
        console("Unable to move backstore from the document directory named: " + source + "\n");
        restore(document_folder, place);
        return 0;
      }
      // From here the folder names the staged copy, so every path derived from it lands there and
      // the real target is untouched until commit_staging.
      ZQ_Ref<KOF_String> staging_text(new_text(staging));
      document_folder->KOTN_set_book_path(staging_text.get());
      KOTN_update_folder_page();
      place = place_of(document_folder);
    }
  } else {
    // Outside the local facility the target becomes the book path at once, with no local staging
    // folder.
    document_folder->KOTN_set_book_path(target);
    KOTN_update_folder_page();
    place = place_of(document_folder);
  }

  set_title_text("Saving");
  set_title_text("Saving Main Dictionaries");
  document_folder->KOTN_reset_to_book();
  ZQ_Ref<KOF_String> main_name(new_text("document.zqidefinition"));
  document_folder->KOTN_set_path_in_base(main_name.get());
  // Taken only after the destination is settled, and as a copy because the folder moves on during
  // the write. Saving to "/books/b.zqibook" puts this file in the hidden staging folder beside
  // that name, not in the target.
  ZQ_Ref<KOF_String> main_path(document_folder->KOF_copy_path());
  KOT_Encoding_Options_Record options = KOTN_writing_options();
  options.does_expand_encoding = does_expand_pages;

  const uint8_t active = (seam && server_transfer) ? seam->is_active(server_transfer) : 0;
  if (active) {
    if (seam->needs_full_write(server_transfer)) KOTN_mark_all_pages_changed(server_connection ? 0 : 1);
    if (!server_connection) {
      server_connection = seam->new_connection();
      document_folder->set_KOF_file_service(server_connection);
    }
    // The length is measured here because the branches above may have changed the book path. It
    // has to be set before the transfer is bound and used.
    seam->set_root_length(server_connection, document_folder->get_KOTN_book_path_length());
    seam->bind(server_transfer, server_connection, KOT_TRANSFER_MODE_BY_FACILITY, user_facility);
  } else if (kind == KOT_FACILITY_LOCAL) {
    document_folder->set_KOF_file_service(nullptr);
    server_connection = nullptr;
  }
  // With an active transfer only the transfer is ended; a connection created above stays with the
  // document for later saves. In the plain local case the earlier connection and folder service
  // come back.
  auto put_back = [&] {
    if (active) {
      seam->end(server_transfer);
    } else if (kind == KOT_FACILITY_LOCAL) {
      server_connection = saved_connection;
      document_folder->set_KOF_file_service(saved_folder_service);
    }
  };

  // A book outside the backstore is archived with its saved-path flag set.
  const uint8_t saved_flag = has_saved_path;
  // The flag has to be set before encoding to be part of the archive. A save as out of the
  // backstore sets it because `staging` is not empty; a plain save into the backstore leaves it
  // alone. A failed write returns it to saved_flag.
  if (!is_in_backstore || !staging.empty()) has_saved_path = 1;
  // Every way out puts the file services back and the folder where it was;
  // a failed write also takes the staged book away and keeps the old one.
  bool written = false;
  // Page folders renumbered for this write (undone when it fails).
  std::vector<std::pair<std::string, std::string>> renamed;
  std::vector<std::string> set_aside;
  // Declared before the renumbering so that even a half-done renumbering is undone on the early
  // return. On success only the file services and the folder's place are put back.
  ZQ_Scope_Guard roll_back([&] {
    if (!written) {
      // Each pair holds the old name, then the new one. They are undone last to first because a
      // later rename may have taken a name freed by an earlier one: after 2 to X and 3 to 2,
      // moving X back to 2 works only once 2 has gone back to 3.
      for (auto at = renamed.rbegin(); at != renamed.rend(); ++at) ::rename(at->second.c_str(), at->first.c_str());
      has_saved_path = saved_flag;
      if (!staging.empty()) {
        remove_tree(staging);
        ZQ_Ref<KOF_String> source_text(new_text(source));
        document_folder->KOTN_set_book_path(source_text.get());
      }
    }
    put_back();
    restore(document_folder, place);
  });
  // A rearranged page list: the book's page folders take the new numbers
  // first, so that each page is written into its own folder and the
  // record written after them counts them.
  if (kind == KOT_FACILITY_LOCAL && !renumber_page_folders(&renamed, &set_aside)) {
    console("Cannot renumber the page folders of the document with path: " +
            KOF_text(document_folder->get_KOTN_book_path()) + "\n");
    return 0;
  }
  // Through an account the server stages the book and puts it in place
  // whole at the end.
  const bool staged_remotely = active && seam->begin_book_save;
  uint8_t ok = staged_remotely ? seam->begin_book_save(server_connection) : 1;
  // The format file is written here only when pages have their own folders. Writing it moves
  // document_folder, so the place is restored before the encoding starts.
  if (ok && does_expand_pages) {
    ok = KOTN_write_format_file();
    restore(document_folder, place);
  }
  if (ok) {
    // The flag is cleared first and read after the coder returns, so a failure noted during
    // encoding fails the save even when the coder itself reports success.
    encode_failed_ = 0;
    ok = KOT_encode_root_object_to_file(KOT_Binary_Dictionary_Coder::KOF_class_record(), this, main_path.get(), this,
                                        options) &&
         !encode_failed_;
  }
  // Called with the outcome even after a failure, so that the server can close its staged save
  // either way. If closing fails, the whole save counts as failed.
  if (staged_remotely && seam->end_book_save && !seam->end_book_save(server_connection, ok)) ok = 0;
  if (!ok) {
    console("Error writing document with path: " + KOF_text(main_path.get()) + "\n");
    return 0;
  }
  // Cleared only after a successful write. After a failed one the request stands, and the next
  // attempt again marks all pages as changed.
  if (active) seam->set_needs_full_write(server_transfer, 0);

  if (!staging.empty()) {
    // On failure `staging` is still set, so the guard removes the staged book and points the
    // folder back at the source.
    if (!commit_staging(staging, final_target)) {
      console("Cannot move book to final target.\n");
      console("From document path: " + source + "\n");
      console("To document path: " + final_target + "\n");
      return 0;
    }
    staging.clear();  // committed: nothing staged is left to take away
    ZQ_Ref<KOF_String> final_text(new_text(final_target));
    document_folder->KOTN_set_book_path(final_text.get());
    KOTN_update_folder_page();
    // The source is removed only now that the new book is in place, and only if it was a backstore
    // book; a save as from a named book leaves that book where it is. A failed removal is reported
    // but does not fail the save.
    if (is_in_backstore && !remove_tree(source)) console("Error removing backstore book after moving document.\n");
    is_in_backstore = 0;
    // The backstored files were those of the book left behind.
    if (backstored_paths) backstored_paths->KOF_remove_all_elements();
    place = place_of(document_folder);
  }

  // With the pages held in the main archive, page files left from an earlier expanded save no
  // longer belong to the book, so the page view file and the page overlays are removed.
  if (!does_expand_pages) {
    document_folder->KOTN_reset_to_book();
    ZQ_Ref<KOF_String> view_name(new_text("page_view.zqidefinition"));
    document_folder->KOTN_set_path_in_base(view_name.get());
    document_folder->KOF_refresh_attributes();
    if (document_folder->get_KOF_exists()) document_folder->KOF_remove();
    // The range includes its last number: a highest page of 3 removes overlays 0, 1, 2 and 3. The
    // cap keeps the loop within the allowed page numbers.
    uint32_t last = highest_page_number < KOT_MAXIMUM_PAGE_NUMBER ? highest_page_number : KOT_MAXIMUM_PAGE_NUMBER;
    for (uint32_t k = 0; k <= last; ++k) document_folder->KOTN_remove_page_overlay(k, 0);
  }
  remove_backstored_paths(1);
  // A write into the backstore leaves the document marked as changed and without a saved path, so
  // a later save can still ask for a real place.
  if (!is_in_backstore) {
    has_saved_path = 1;
    is_changed = 0;
    mark_window_needs_saving(window, 0);
  }
  update_window_title();
  // Has to come before the return, or the guard would undo the page folder names and
  // has_saved_path of a good save.
  written = true;
  // The folders set aside by the renumbering are dealt with only after the write counts as done;
  // until then a roll back may still need them.
  finish_page_folders(set_aside);
  refresh_controls_status(KOTN_controls);
  return 1;
}

// The "Permission Denied" sheet on the document's window, with one button
// and no answer object.
static void permission_denied(ZQ_Root *window, const std::string &message_text, const char *button_title) {
  ZQ_Ref<KOF_String> title(new_text("Permission Denied"));
  ZQ_Ref<KOF_String> message(new_text(message_text));
  ZQ_Ref<KOF_String> button(new_text(button_title));
  KOI_Alert::
      KOI_begin_alert_sheet_with_title_message_default_button_title_alternate_button_title_other_button_title_window_result(
          title.get(), message.get(), button.get(), nullptr, nullptr, dynamic_cast<KOI_Window *>(window), nullptr);
}

// Takes one of three ways: the account save for a facility that is not local, a write in place
// when a saved path exists, or the save panel. The panel way returns 0 even when all goes well,
// because the writing is done by KOTN_save_as_panel_did_end.
uint8_t KOT_Document::KOTN_save_document() {
  if (KOTN_facility_kind() != KOT_FACILITY_LOCAL) return KOTN_save_to_account();
  if (has_saved_path) {
    ZQ_Ref<KOF_String> book(new_text(KOF_text(document_folder->get_KOTN_book_path())));
    KOF_Resource_Directory *tree = directory();
    tree->set_KOF_path(book.get());
    tree->KOF_refresh_attributes();
    // The whole tree is tested for access before anything is written, so a book that cannot be
    // written is refused with a sheet and not left partly changed.
    if (tree->KOF_may_execute_write_read(1, 1, 1)) {
      document_folder->KOTN_reset_to_book();
      // Passing the book's own path, not null, takes the in-place route without the is_changed
      // test, so even an unchanged document is written.
      return KOTN_write_document_to(book.get());
    }
    permission_denied(window,
        "At least one component of the document cannot be accessed. Check ownership and write permission settings "
        "of the document named: " + KOF_text(book.get()),
        "Do Not Save The Document");
    return 0;
  }
  if (!document_manager) return 0;
  document_manager->KOTN_prepare_save_as_panel();
  auto *panel = dynamic_cast<KOT_Save_Panel *>(document_manager->get_KOTN_save_as_panel());
  if (!panel) return 0;
  panel->set_KOT_completion_target(this);
  if (auto *save_panel = dynamic_cast<KOT_Save_Panel *>(panel))
    save_panel->set_KOT_completion_action(ZQ_SEL("KOTN_save_as_panel_did_end:"));
  panel->set_KOT_file_name(name);
  panel->KOT_run_save_panel_for_holder(this);
  return 0;
}

// Clearing has_saved_path sends a local save to the panel; setting is_changed gets an account save
// past its unchanged test. If no save has been completed on return, both old values come back. A
// panel that finishes later is not harmed, because its write sets the flags itself.
void KOT_Document::KOTN_save_document_as() {
  uint8_t changed = is_changed, saved = has_saved_path;
  is_changed = 1;
  has_saved_path = 0;
  KOTN_save_document();
  if (!has_saved_path) {
    is_changed = changed;
    has_saved_path = saved;
  }
}

// A zero result code or an empty path ends here with nothing written. Otherwise access is tested
// on the existing book, or on the chosen folder when the name is new, and only then does the write
// begin.
uint8_t KOT_Document::KOTN_save_as_panel_did_end(KOT_Save_Panel *panel) {
  if (!panel || panel->get_KOT_result_code() == 0) return 0;
  KOF_String *chosen = panel->get_KOT_chosen_path();
  if (!chosen || chosen->length == 0) return 0;
  ZQ_Ref<KOF_String> chosen_copy(new_text(KOF_text(chosen)));
  // The user must be able to replace what is at the chosen path, or to
  // write into the chosen folder, before anything is written.
  KOF_Resource_Directory *tree = directory();
  tree->set_KOF_path(chosen_copy.get());
  tree->KOF_refresh_attributes();
  if (tree->KOF_exists_now()) {
    if (!tree->KOF_may_execute_write_read(1, 1, 1)) {
      permission_denied(window,
          "At least one component of the document to replace cannot be accessed. Check ownership and write "
          "permission settings of the document named: " + KOF_text(chosen_copy.get()),
          "Do Not Rename Or Save The Document");
      return 0;
    }
  } else {
    ZQ_Ref<KOF_String> folder(new_text(KOF_text(panel->get_KOT_chosen_directory())));
    tree->set_KOF_path(folder.get());
    tree->KOF_refresh_attributes();
    // Only the folder's own rights matter for adding a book to it: the
    // files already in it are not touched.
    if (!tree->KOF_exists_now() || !tree->KOF_directory_may_execute_write_read(1, 1, 1)) {
      permission_denied(window,
          "The directory to save to cannot be accessed. Check ownership and write permission settings for the "
          "directory named: " + KOF_text(folder.get()),
          "Do Not Save The Document");
      return 0;
    }
  }
  if (!KOTN_write_document_to(chosen_copy.get())) return 0;
  // The manager hears of the panel only after the write has succeeded, so a refused or failed save
  // leaves its record alone.
  if (document_manager) document_manager->KOTN_note_saved_panel(panel);
  return 1;
}

// Writes the book through the server connection. The order matters: set the folder's file service,
// set the root length, bind, open the staged save, write, close the staged save, end the transfer.
// Once bound, every way through reaches seam->end and restores the folder's place.
uint8_t KOT_Document::KOTN_save_to_account() {
  const KOT_Account_Transfer_Seam *seam = KOT_account_transfer_seam();
  if (!is_changed || !seam || !server_transfer) return 0;
  Folder_Place place = place_of(document_folder);
  document_folder->KOTN_reset_to_book();
  ZQ_Ref<KOF_String> main_name(new_text("document.zqidefinition"));
  document_folder->KOTN_set_path_in_base(main_name.get());
  ZQ_Ref<KOF_String> main_path(document_folder->KOF_copy_path());
  KOT_Encoding_Options_Record options = KOTN_writing_options();
  options.does_expand_encoding = does_expand_pages;
  if (seam->needs_full_write(server_transfer)) KOTN_mark_all_pages_changed(0);
  // The connection is created once and kept for later saves; its mode is set only at creation.
  if (!server_connection) {
    server_connection = seam->new_connection();
    seam->set_connection_mode(server_connection, KOTN_facility_kind() == KOT_FACILITY_LOCAL
                                                     ? KOT_TRANSFER_MODE_REMOTE_AND_LOCAL
                                                     : KOT_TRANSFER_MODE_REMOTE);
  }
  document_folder->set_KOF_file_service(server_connection);
  seam->set_root_length(server_connection, document_folder->get_KOTN_book_path_length());
  seam->bind(server_transfer, server_connection, KOT_TRANSFER_MODE_REMOTE, user_facility);
  // The server stages the save: the book is put in place whole at the end,
  // or left as it was.
  encode_failed_ = 0;
  // A seam without begin_book_save yields 1 here, and the files are written without a staged save.
  uint8_t ok = !seam->begin_book_save || seam->begin_book_save(server_connection);
  // A book new to the account gets the format file that makes its folder
  // a book (a book saved before keeps its own).
  if (ok && !has_saved_path) {
    ok = KOTN_write_format_file();
    restore(document_folder, place);
  }
  if (ok)
    ok = KOT_encode_root_object_to_file(KOT_Binary_Dictionary_Coder::KOF_class_record(), this, main_path.get(), this,
                                        options) &&
         !encode_failed_;
  if (seam->end_book_save && !seam->end_book_save(server_connection, ok)) ok = 0;
  // On failure the flags, the full-write request and the backstored files stay as they were, so
  // the document still counts as changed and the save can be tried again.
  if (ok) {
    has_saved_path = 1;
    is_changed = 0;
    seam->set_needs_full_write(server_transfer, 0);
    remove_backstored_paths(0);
  }
  seam->end(server_transfer);
  restore(document_folder, place);
  return ok;
}

void KOT_Document::KOTN_save_to_dictionary() {
  if (!dictionary_path || dictionary_path->length == 0) KOTN_export_document();
  else KOTN_write_to_dictionary_path(dictionary_path);
}

// Moves the document, not the files: the book is copied into the backstore and the document goes
// on there, while the book at the old path stays on disk.
uint8_t KOT_Document::KOTN_move_book_to_backstore() {
  std::string book = KOF_text(document_folder->get_KOTN_book_path());
  if (book.empty()) {
    out("Cannot backstore a document that is not on the file system.\n");
    return 0;
  }
  std::string saved_book = book;
  if (!make_backstore_path()) {
    ZQ_Ref<KOF_String> back(new_text(saved_book));
    document_folder->KOTN_set_book_path(back.get());
    console("Cannot move book to backstore.\n");
    return 0;
  }
  std::string backstore = KOF_text(document_folder->get_KOTN_book_path());
  ZQ_Ref<KOF_String> back(new_text(saved_book));
  // The folder goes back to the old book until the copy is complete, so a failed copy leaves the
  // document on the book it had.
  document_folder->KOTN_set_book_path(back.get());
  KOF_Resource_Directory *tree = directory();
  ZQ_Ref<KOF_String> parent(new_text(parent_of(backstore)));
  tree->KOF_create_deep_directory(parent.get());
  std::string staging = staging_path_for(backstore);
  ZQ_Ref<KOF_String> staging_text(new_text(staging));
  tree->set_KOF_path(back.get());
  tree->KOF_refresh_attributes();
  // The rename runs only after a complete copy, so the backstore name never holds a partial book.
  // A plain rename is enough because that name was just made unique.
  if (tree->KOF_copy_directory_to(staging_text.get()) && ::rename(staging.c_str(), backstore.c_str()) == 0) {
    ZQ_Ref<KOF_String> moved(new_text(backstore));
    document_folder->KOTN_set_book_path(moved.get());
    KOTN_update_folder_page();
    return 1;
  }
  remove_tree(staging);
  console("Cannot move book to backstore.\n");
  return 0;
}

// With has_saved_path at 0, the next local save goes through the save panel and cannot write over
// the earlier book.
uint8_t KOT_Document::KOTN_forget_saved_path() {
  if (!KOTN_move_book_to_backstore()) return 0;
  has_saved_path = 0;
  return 1;
}

// Copies the book as it stands on disk; unsaved changes are not encoded, and is_changed and
// has_saved_path are left alone. On success the document goes on with the copy. A target equal to
// the current path succeeds with no work.
uint8_t KOT_Document::KOTN_copy_book_to(KOF_String *target) {
  if (!target) {
    console("Cannot move document to an unnamed location.\n");
    return 0;
  }
  if (target->length == 0) {
    console("Cannot move document to an blank location.\n");
    return 0;
  }
  std::string wanted = KOF_text(target);
  std::string source = KOF_text(document_folder->get_KOTN_book_path());
  if (wanted == source) return 1;
  document_folder->KOTN_reset_to_book();
  document_folder->KOF_refresh_attributes();
  if (check_book(document_folder, 2) != KOT_BOOK_CHECK_IS_BOOK) {
    console("The current document path is not valid. No attempt to copy it or modify the target document will be "
            "made. The folder names are:\n");
    console("From document path: " + source + "\n");
    console("To document path: " + wanted + "\n");
    return 0;
  }
  if (KOT_Document_Folder::KOTN_check_book_path_quiet_level(target, 2) == KOT_BOOK_CHECK_NOT_BOOK) {
    console("The target directory is not a valid file and will not be overwritten. No attempt to modify it will be "
            "made. The name is:\n" +
            wanted + "\n");
    return 0;
  }
  KOF_Resource_Directory *tree = directory();
  ZQ_Ref<KOF_String> parent(new_text(parent_of(wanted)));
  tree->KOF_create_deep_directory(parent.get());
  std::string staging = staging_path_for(wanted);
  ZQ_Ref<KOF_String> staging_text(new_text(staging));
  ZQ_Ref<KOF_String> source_text(new_text(source));
  tree->set_KOF_path(source_text.get());
  tree->KOF_refresh_attributes();
  // A failed copy and a failed swap are cleaned up alike: the staging folder goes and the document
  // keeps its source book.
  if (!tree->KOF_copy_directory_to(staging_text.get()) || !commit_staging(staging, wanted)) {
    remove_tree(staging);
    console("Cannot move book to final target.\n");
    console("From document path: " + source + "\n");
    console("To document path: " + wanted + "\n");
    return 0;
  }
  document_folder->KOTN_set_book_path(target);
  KOTN_update_folder_page();
  // Only a backstore source is removed, and only after the swap; a source with a place of its own
  // is kept, which makes this a true copy.
  if (is_in_backstore && !remove_tree(source)) console("Error removing backstore book after moving document.\n");
  is_in_backstore = 0;
  return 1;
}

void KOT_Document::KOTN_retrieve_saved_document() {
  ZQ_Ref<KOF_String> book(new_text(KOF_text(document_folder->get_KOTN_book_path())));
  KOTN_retrieve_inline_document(book.get());
}

// Reloads this same document object from the book at `path`, dropping its present pages first. It
// works only for books whose pages have their own folders.
uint8_t KOT_Document::KOTN_retrieve_inline_document(KOF_String *path) {
  if (!does_expand_pages) {
    console("Can not retrieve from a inline archive of pages.\n");
    return 0;
  }
  if (KOT_Animation_Layer *animation = kot_widget_animation_layer(page_widget)) animation->KOT_stop_animation(0);
  // The flag is 0 only across this release of pages, and is then set to 1 whatever it was before.
  does_backstore_released_links = 0;
  KOTN_release_pages();
  does_backstore_released_links = 1;
  document_folder->KOTN_set_book_path(path);
  document_folder->KOTN_reset_to_book();
  ZQ_Ref<KOF_String> main_name(new_text("document.zqidefinition"));
  document_folder->KOTN_set_path_in_base(main_name.get());
  ZQ_Ref<KOF_String> main_path(document_folder->KOF_copy_path());
  ZQ_Root *result = decode_book_file(this, main_path.get(), nullptr, document_manager, KOTN_reading_options());
  // Decoding has to fill this document and hand it back. Another object means the archive did not
  // decode into it, so that object is released and the retrieval fails.
  if (result != this) {
    console("Error retrieving inline-document from path :\n" + KOF_text(path) + "\n");
    if (result) result->KOF_release();
    return 0;
  }
  // The result carries a reference of its own, and since it is this document, the extra one is
  // given up here.
  KOF_release();
  // Read before page 0 is shown, since showing a page may change it. A stored 3 shows page 0 and
  // then page 3; 0 or less shows page 0 only.
  int32_t saved = document_folder->get_KOTN_page_number();
  KOTN_show_page(0);
  if (saved > 0) KOTN_show_page(static_cast<uint32_t>(saved));
  HK_fit_window_to_page();
  HK_center_page();
  update_window_title();
  mark_window_needs_saving(window, 0);
  // Cleared after the pages have been shown, so the document ends as unchanged whatever showing
  // them did to the flag.
  is_changed = 0;
  has_saved_path = 1;
  KOTN_inspect_selection();
  refresh_controls_status(KOTN_controls);
  if (auto *kit = dynamic_cast<KOI_Window *>(window)) kit->KOI_display();
  return 1;
}

uint8_t KOT_Document::KOTN_retrieve_from_account() {
  const KOT_Account_Transfer_Seam *seam = KOT_account_transfer_seam();
  if (!seam || !server_transfer || !seam->is_active(server_transfer)) {
    console("Can not retrieve from inactive account.\n");
    return 0;
  }
  if (!does_expand_pages) {
    console("Can not retrieve from a inline archive of pages.\n");
    return 0;
  }
  does_backstore_released_links = 0;
  KOTN_release_pages();
  does_backstore_released_links = 1;
  if (!server_connection) {
    server_connection = seam->new_connection();
    document_folder->set_KOF_file_service(server_connection);
  }
  seam->set_root_length(server_connection, document_folder->get_KOTN_book_path_length());
  seam->bind(server_transfer, server_connection, KOT_TRANSFER_MODE_REMOTE, user_facility);
  ZQ_Ref<KOT_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)
                                         ->KOT_init_with_level_document_owner_options(0, this, document_manager,
                                                                                      KOTN_reading_options()));
  document_folder->KOTN_reset_to_book();
  ZQ_Ref<KOF_String> main_name(new_text("document.zqidefinition"));
  document_folder->KOTN_set_path_in_base(main_name.get());
  ZQ_Ref<KOF_String> main_path(document_folder->KOF_copy_path());
  // A book the account does not hold (or an account not reached) is a
  // failed retrieval: decoding nothing would leave the document as it was.
  document_folder->KOF_refresh_attributes();
  const uint8_t found = document_folder->get_KOF_exists();
  ZQ_Root *result = nullptr;
  if (found) {
    // This reference is the one given up by the KOF_release in the success branch below.
    KOF_retain();
    result = coder->KOT_decode_root_object_from_path(this, main_path.get());
  }
  // Both parts are needed: a missing main file leaves `result` null, and an object other than this
  // document means the archive did not decode into it.
  uint8_t ok = found && result == this;
  if (!ok) {
    console("Error retrieving inline-document from account.\n");
    if (result) result->KOF_release();
  } else {
    KOF_release();
    int32_t saved = document_folder->get_KOTN_page_number();
    KOTN_show_page(0);
    if (saved > 0) KOTN_show_page(static_cast<uint32_t>(saved));
  }
  // Ended after the pages are shown, so any reading those calls do still goes through the bound
  // transfer.
  seam->end(server_transfer);
  seam->set_needs_full_write(server_transfer, 0);
  if (ok) {
    is_changed = 0;
    has_saved_path = 1;
    is_in_backstore = 0;
    // Named as the account names the book when its archive holds no name.
    name_after_book(this, KOF_text(dynamic_cast<KOF_String *>(kot_loose_object(server_transfer, "get_KOT_document_name"))));
  }
  return ok;
}

// Does nothing unless the transfer is active and a connection exists; unlike the saves, it creates
// none. The root length comes from the book path as it is now, so a changed path needs a new call.
// The transfer is not ended here, so that is left to the caller.
void KOT_Document::KOTN_bind_server_connection() {
  const KOT_Account_Transfer_Seam *seam = KOT_account_transfer_seam();
  if (!seam || !server_transfer || !server_connection || !seam->is_active(server_transfer)) return;
  seam->set_root_length(server_connection, document_folder->get_KOTN_book_path_length());
  seam->bind(server_transfer, server_connection, KOT_TRANSFER_MODE_BY_FACILITY, user_facility);
}
