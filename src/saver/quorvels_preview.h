#pragma once
// The preview mode's own window: never shown; it only holds the picture box that the mode
// moves into the host's preview window.
#include "platform/ui/form.h"
#include "platform/ui/picture_box.h"
#include "settings/app.h"

namespace quorvels {

inline constexpr const char* kPreviewCaption = "quorvels Preview";
// The layout's purple, replaced by a random colour before the picture box is seen.
inline constexpr ColorRef kPreviewDesignBackColor = PackColorRef(128, 0, 128);

class quorvelsPreview : public Form {
 public:
  explicit quorvelsPreview(App& app);

  PictureBox PreviewPic;

 protected:
  void OnLoad() override;
};

}  // namespace quorvels
