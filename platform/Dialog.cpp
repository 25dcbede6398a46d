#include "platform/Dialog.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// The dialogs whose modal loop runs, outermost first.
std::vector<Dialog*>& RunningModals() {
  static std::vector<Dialog*> running;
  return running;
}

}  // namespace

void Dialog::EndAllModalRuns() {
  ending_ = true;
  for (Dialog* dialog : RunningModals()) dialog->EndDialog(IDCANCEL);
}

Dialog::~Dialog() {
  // A dialog destroyed inside its own modal run still lets the loop end.
  if (modalLoop_) g_main_loop_quit(modalLoop_);
  auto& running = RunningModals();
  running.erase(std::remove(running.begin(), running.end(), this), running.end());
}

bool Dialog::Create() {
  if (HasWindow()) return true;
  if (!CreateNativeWindow(template_)) return false;
  endRequested_ = false;
  OnInitDialog();
  return HasWindow();
}

int Dialog::DoModal() {
  if (!HasWindow() && !CreateNativeWindow(template_)) return -1;
  GtkWindow* parent = GetOwner() && GetOwner()->HasWindow() ? GetOwner()->GetGtkWindow() : ActiveToplevel();
  if (parent) gtk_window_set_transient_for(GetGtkWindow(), parent);
  result_ = IDCANCEL;
  endRequested_ = false;
  OnInitDialog();
  if (!endRequested_ && !ending_ && HasWindow()) {
    if (!WasPositioned()) {
      gtk_window_set_position(GetGtkWindow(), parent ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
    }
    // Modal for its owner only: the owner takes no input while the dialog
    // runs, every other window of the launcher stays usable. The window
    // manager learns from the hint that the dialog belongs above its owner;
    // there is no GTK grab, which would hand all input of the process to it.
    Window* owner = Window::FromGtkWindow(parent);
    const WindowRef ownerRef = owner ? owner->Ref() : WindowRef();
    if (owner) owner->EnableWindow(false);
    if (parent) {
      gtk_widget_realize(GetWidget());
      gdk_window_set_modal_hint(gtk_widget_get_window(GetWidget()), TRUE);
    }
    ShowWindow(true);
    Present();
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    modalLoop_ = loop;
    RunningModals().push_back(this);
    g_main_loop_run(loop);
    auto& running = RunningModals();
    running.erase(std::remove(running.begin(), running.end(), this), running.end());
    g_main_loop_unref(loop);
    modalLoop_ = nullptr;
    // The owner takes input again before the dialog goes, so the focus can
    // return to it.
    if (Window* stillThere = ownerRef.Get()) stillThere->EnableWindow(true);
  }
  // Like the class library, the window does not outlive the modal run; a
  // second DoModal builds it afresh.
  DestroyWindow();
  return result_;
}

void Dialog::EndDialog(int result) {
  result_ = result;
  endRequested_ = true;
  if (modalLoop_) {
    g_main_loop_quit(modalLoop_);
  } else {
    ShowWindow(false);
  }
}

LRESULT Dialog::DefWindowProc(unsigned message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HiWord(wParam) == BN_CLICKED) {
    if (LoWord(wParam) == static_cast<unsigned>(IDOK)) {
      OnOK();
      return 0;
    }
    if (LoWord(wParam) == static_cast<unsigned>(IDCANCEL)) {
      OnCancel();
      return 0;
    }
  }
  return Window::DefWindowProc(message, wParam, lParam);
}

bool Dialog::OnUnhandledKey(const GdkEventKey& event) {
  switch (event.keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
      WindowProc(WM_COMMAND, MakeWParam(IDOK, BN_CLICKED), 0);
      return true;
    case GDK_KEY_Escape:
      WindowProc(WM_COMMAND, MakeWParam(IDCANCEL, BN_CLICKED), 0);
      return true;
  }
  return false;
}

void Dialog::OnClose() {
  WindowProc(WM_COMMAND, MakeWParam(IDCANCEL, BN_CLICKED), 0);
}

GtkWindow* Dialog::ActiveToplevel() const {
  GList* all = gtk_window_list_toplevels();
  GtkWindow* found = nullptr;
  for (GList* it = all; it; it = it->next) {
    auto* candidate = GTK_WINDOW(it->data);
    if (candidate != GetGtkWindow() && gtk_window_is_active(candidate)) {
      found = candidate;
      break;
    }
  }
  g_list_free(all);
  return found;
}

}  // namespace platform
