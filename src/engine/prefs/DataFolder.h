// Where the game keeps the player's files: the folder given on the command line
// (--data-dir), else the XDG data folder "$XDG_DATA_HOME/volley", else
// "~/.local/share/volley". The folder is not created here; the store creates it on open.
#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

/// File name of the player profile inside the data folder.
inline constexpr std::string_view kProfileFileName = "profile.db";

/// The data folder from the given settings; empty strings count as unset. A relative
/// `xdgDataHome` is ignored, as the XDG rules say. With nothing usable, "volley-data" in
/// the working folder.
std::filesystem::path ResolveDataFolder(std::string_view explicitDir, std::string_view xdgDataHome,
                                        std::string_view home);

/// The data folder of this user: `explicitDir` when given, else from XDG_DATA_HOME and HOME
/// (or the password database when HOME is unset).
std::filesystem::path DataFolder(std::string_view explicitDir = {});

/// The player profile file inside `folder`.
std::filesystem::path ProfilePath(const std::filesystem::path& folder);

}  // namespace engine
