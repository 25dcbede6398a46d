#pragma once
// Brings a page back when the web process behind its view ends abnormally
// (crash, out of memory, killed): the view loads its page again at once, up
// to three times a minute; after that the owner is asked whether to go on
// (the launcher's message box); pages whose process ended together get one
// question between them. The cookies live in the network process, so
// the player's session survives.
//
//   browser::CrashRecovery recovery(view, [this] { return AskThePlayer(); });
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>

#include "core/ReloadBudget.h"

namespace browser {

class CrashRecovery {
 public:
  // True: load the page again. Runs outside any WebKit signal, and may run a
  // modal loop; the recovery object may be gone when it returns.
  using AskReload = std::function<bool()>;

  // Watches `view`, which must outlive this object (its owner destroys this
  // first). Without `ask`, a page over the budget stays as it is.
  CrashRecovery(WebKitWebView* view, AskReload ask);
  ~CrashRecovery();
  CrashRecovery(const CrashRecovery&) = delete;
  CrashRecovery& operator=(const CrashRecovery&) = delete;

 private:
  static void OnTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer self);
  static gboolean OnRecover(gpointer self);
  void Recover();
  void Answered(bool reload);
  void LoadAgain();

  WebKitWebView* view_;
  AskReload ask_;
  app::ReloadBudget budget_;
  std::string address_;  // the page the view showed when its process ended
  guint recoverSource_ = 0;
  bool asking_ = false;
  // Cleared by the destructor; a question that returns finds out whether
  // this object is still there.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace browser
