// Bundles as resource folders: one folder per deliverable under one
// resources root (`<root>/<name>/`), holding `Resources/` with optional
// localisation folders `<loc>.lproj/` and `Base.lproj/`. A resource is
// looked up in the preferred localisations in order, then in Base.lproj,
// then in Resources itself. A real desktop back end would place its own
// bundles under the same interface.
#pragma once

#include <string>
#include <vector>

// The folder bundles live in (a setting the kit fills from the user's
// preferences); "" until set.
void ZQP_bundle_set_resources_root(const std::string &root);
std::string ZQP_bundle_resources_root();

// The application's own bundle (its name under the resources root): the
// program's main function names it; "" until named.
void ZQP_bundle_set_main_bundle_name(const std::string &name);
std::string ZQP_main_bundle_name();
// The main bundle's folder, or "" when none is named or it does not exist.
std::string ZQP_main_bundle_path();

// The preferred localisations: the language of LC_ALL, LC_MESSAGES or
// LANG ("de_DE.UTF-8" gives "de"), then "en"; "Base" is always tried last.
std::vector<std::string> ZQP_preferred_localizations();

// A bundle folder, or an empty path when the folder does not exist.
std::string ZQP_bundle_path(const std::string &name);
// The folder of a library's bundle: the name of the shared library that
// holds `address` ("libQuorvel_KOT.so" gives "Quorvel_KOT"), "" when none.
std::string ZQP_bundle_name_of_address(const void *address);
// The bundle name of a library or program file: the folder, a leading
// "lib" and the ".so" suffix with its version ("libQuorvel_KOT.so.1.0.0"
// as installed) left off; a program's file is its own name.
std::string ZQP_bundle_name_of_file(const std::string &path);

// The path of `<name>.<type>` (a file or a folder) in the bundle's resources (inside `subdirectory`
// when not empty), "" when absent. Names and subdirectories that would leave
// the bundle ("..", "/" at the start, NUL) find nothing.
std::string ZQP_bundle_path_for_resource(const std::string &bundle_path, const std::string &name,
                                         const std::string &type, const std::string &subdirectory);
// The resources folder of a bundle.
std::string ZQP_bundle_resources_path(const std::string &bundle_path);
