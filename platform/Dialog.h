#pragma once
// A dialog window: built on demand from its template (a WindowStyle), set up
// by OnInitDialog, run either modally (DoModal: a nested main loop until
// EndDialog) or modeless (Create, then show and hide).
//
// Default behaviour as users expect of a dialog: Enter (also on the keypad)
// sends command IDOK and Escape command IDCANCEL when the focused child (a web
// page, an entry) did not take the key; the window manager's close button is IDCANCEL too;
// IDOK and IDCANCEL end the dialog unless the message map binds them.
#include <glib.h>

#include "platform/Window.h"
#include "platform/WindowMessages.h"

namespace platform {

class Dialog : public Window {
 public:
  explicit Dialog(Window* owner = nullptr) : Window(owner) {}
  ~Dialog() override;

  // Builds the window, runs OnInitDialog, shows it modal (transient for the
  // owner, or for the active window when there is no owner, and centred over
  // it unless OnInitDialog placed it) and returns the EndDialog code once the
  // window is gone. -1 when the window cannot be made. Only that owner is
  // disabled meanwhile; the launcher's other windows keep working.
  int DoModal();
  // Modeless: builds the window and runs OnInitDialog; the window stays
  // hidden until ShowWindow.
  bool Create();
  // Ends a modal run with `result`; hides a modeless dialog.
  void EndDialog(int result);
  bool IsModalRunning() const { return modalLoop_ != nullptr; }
  // The process is ending (a logout, a signal): every modal run under way
  // ends with IDCANCEL, innermost first as the loops unwind, and any DoModal
  // after this returns IDCANCEL without showing its window.
  static void EndAllModalRuns();
  static bool Ending() { return ending_; }

 protected:
  // The template the native window is built from; set it in the constructor.
  WindowStyle& Template() { return template_; }
  virtual bool OnInitDialog() { return true; }
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }

  LRESULT DefWindowProc(unsigned message, WPARAM wParam, LPARAM lParam) override;
  bool OnUnhandledKey(const GdkEventKey& event) override;
  void OnClose() override;

 private:
  GtkWindow* ActiveToplevel() const;

  WindowStyle template_;
  static inline bool ending_ = false;
  GMainLoop* modalLoop_ = nullptr;
  int result_ = IDCANCEL;
  bool endRequested_ = false;
};

}  // namespace platform
