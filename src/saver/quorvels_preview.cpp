/*
 * Builds the borderless form, then its picture box on the form's window handle, so the box's
 * starting colours can be set straight away.
 */
#include "saver/quorvels_preview.h"

namespace quorvels {

quorvelsPreview::quorvelsPreview(App& app)
    : Form(app.platform, app.forms, WindowStyle::kBorderless, ScaleMode::kTwips),
      PreviewPic(app.platform, hwnd()) {
  PreviewPic.SetBackColor(kPreviewDesignBackColor);
  PreviewPic.SetForeColor(app.platform.desktop.GetSysColor(SystemColor::kWindowText));
}

void quorvelsPreview::OnLoad() { SetCaption(kPreviewCaption); }

}  // namespace quorvels
