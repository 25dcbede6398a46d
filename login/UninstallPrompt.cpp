#include "login/UninstallPrompt.h"

#include <gtk/gtk.h>

#include "login/UninstallFirstStage.h"

namespace login {

int AskUninstallConfirmation(const std::string& caption, const std::string& text) {
  if (!gdk_display_get_default()) return kPromptCancel;
  // Stand-in until the skinned message box is available.
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION,
                                             GTK_BUTTONS_OK_CANCEL, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
  const int response = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  return response == GTK_RESPONSE_OK ? kPromptOk : kPromptCancel;
}

}  // namespace login
