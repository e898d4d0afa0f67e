#pragma once
// Titles by which instances of the program find each other's windows (letter case is ignored
// by every lookup, so the two spellings of the dialog's title name one window).
namespace quorvels {

inline constexpr const char* kConfigureTitle = "Quorvels Configure";        // quorvelsCfg's caption
inline constexpr const char* kConfigureLookupTitle = "quorvels Configure";  // what RunPattern seeks
inline constexpr const char* kSaverTitle = "quorvels Screen Saver";         // quorvelsSvr
inline constexpr const char* kPreviewTitle = "quorvels Preview";            // quorvelsPreview
inline constexpr const char* kDisplayPropertiesTitle = "Display Properties";  // the host

}  // namespace quorvels
