#pragma once
// libX11 parses the locale's whole Compose table, thousands of lines, each
// time an input method opens: a fifth of the window's start. It keeps the
// parsed table only in a folder that is already there (XCOMPOSECACHE, or
// ~/.compose-cache, which nothing makes) and never for root. The window
// gives it one in the reader's cache folder, so that from the second start
// on the table is read ready-made.

#include <filesystem>
#include <optional>

namespace host::window {

// Makes $XDG_CACHE_HOME/tavodoc/compose (~/.cache/tavodoc/compose by
// default), the reader's own and closed to others as libX11 wants it, and
// names it in XCOMPOSECACHE; not for root, nor for a reader who has a
// compose cache already. The folder, or nothing.
std::optional<std::filesystem::path> offerComposeCache();

}  // namespace host::window
