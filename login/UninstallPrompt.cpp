/*
 * Wraps the launcher's message box as the uninstall prompt, mapping its result to kPromptOk or
 * kPromptCancel.
 */
#include "login/UninstallPrompt.h"

#include <gtk/gtk.h>

#include "login/UninstallFirstStage.h"
#include "platform/WindowMessages.h"
#include "ui/CCustomMessageBox.h"

namespace login {

int AskUninstallConfirmation(const std::string& caption, const std::string& text) {
  if (!gdk_display_get_default()) return kPromptCancel;
  ui::CCustomMessageBox box(nullptr);
  box.SetCaptionAndText(caption, text);
  // Only IDCANCEL maps to Cancel; every other result goes ahead.
  return box.DoModal() == platform::IDCANCEL ? kPromptCancel : kPromptOk;
}

}  // namespace login
