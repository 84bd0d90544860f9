// Bookmarks of files the user picked: a record that names the file and that
// only this user's own bookmarks can pass for. A bookmark is the path with
// a keyed hash (HMAC-SHA-256) under a secret key of the user's, kept in the
// user's configuration folder; a bookmark that someone else made (a data
// set received from outside, an edited archive) does not resolve.
#pragma once

#include <string>

// A bookmark of `path` (an absolute path); empty when no key can be had.
std::string ZQP_file_bookmark_make(const std::string &path);
// The path a bookmark names when this user made it; empty otherwise.
std::string ZQP_file_bookmark_resolve(const std::string &bookmark);
// The file that holds the user's key:
// "bookmark.key" in the suite's configuration folder
// (ZQP_configuration_folder: "$XDG_CONFIG_HOME/Quorvel", else
// "$HOME/.config/Quorvel"); a key an earlier build kept in "quorvel" there
// is taken over once, so the bookmarks it made still resolve.
std::string ZQP_file_bookmark_key_path();
