// Confinement of names and relative paths to a root folder: the one check
// every reader of outside-given names and paths goes through.
//
// A single name is refused when it is empty, ".", "..", or holds "/", "\"
// or NUL ("..notes" is a name). A relative target may hold "." segments
// (dropped); "..", an absolute path, a leading "~" and NUL are refused, and
// a symbolic link anywhere along the target that leads outside the root
// refuses it too.
#pragma once

#include <string>
#include <string_view>

// Whether `name` is a single name that may be used inside a folder.
bool KOF_is_confined_name(std::string_view name);

// The normalised path of `target` below `root` ("root/a/b"), or empty when
// the target is refused. The root itself need not hold the target yet: a
// target that does not exist is checked by its existing leading folders.
std::string KOF_confined_path(std::string_view root, std::string_view target);

// Opens the folder `name` directly inside `root` (a single name, as
// above) without following a symbolic link at that name: an entry that is
// a link, whatever it leads to, or that is no folder is refused, as is a
// name that is not a single name (-1 with errno ELOOP, ENOTDIR, ENOENT or
// EINVAL). The descriptor is close-on-exec, for reading the folder or
// locking it.
int KOF_open_confined_folder(std::string_view root, std::string_view name);

// The path "root/name" when that entry is a folder itself (not a link to
// one) and the name a single name; empty otherwise.
std::string KOF_confined_folder_entry(std::string_view root, std::string_view name);

// Opens `path` for reading only when it is a regular file (through links),
// without blocking: a FIFO, device or socket is refused (-1 with errno
// EINVAL) before anything waits on it. The descriptor is close-on-exec and
// blocking again for the reads that follow; -1 with errno on any failure.
int KOF_open_regular_file_for_reading(const std::string &path);

// Why the folder tree at `root` is not fit to be read from: the first
// entry (relative to the root) that is neither a regular file nor a
// folder (a FIFO, device or socket), or a link that leads outside the root
// or to such an entry, with the reason ("page1.page: not a regular file").
// Empty when every entry is fit. Links are looked at, never descended
// into; a tree deeper than 32 folders or of more than `entry_limit`
// entries is refused too.
std::string KOF_folder_tree_refusal(const std::string &root, size_t entry_limit = 100000);
