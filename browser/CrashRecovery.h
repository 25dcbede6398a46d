#pragma once
// Brings a page back when the web process behind its view ends abnormally
// (crash, out of memory, killed): the view loads its page again at once, up
// to three times a minute; after that the owner is asked whether to go on
// (the launcher's message box); pages whose process ended together get one
// question between them. The cookies live in the network process, so
// the player's session survives.
//
//   browser::CrashRecovery recovery(view, session.Crashes(), [this] { return AskThePlayer(); });
#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ReloadBudget.h"

namespace browser {

class CrashRecovery;

// The one question the pages of a browser session share. The views share one
// web process, so when it ends every page's recovery comes due within the
// same tenth of a second, and the pages are told one after another. While the
// question is open, the others wait for its answer instead of stacking their
// own boxes; a page told only after the answer takes it too, for a short
// while, rather than asking again. UI thread only.
class CrashQuestion {
 public:
  static constexpr auto kAnswerHolds = std::chrono::seconds(2);

 private:
  friend class CrashRecovery;
  struct Follower {
    std::weak_ptr<bool> alive;
    CrashRecovery* recovery;
  };

  std::optional<bool> RecentAnswer() const {
    if (answer_ && app::ReloadBudget::Clock::now() - answeredAt_ < kAnswerHolds) return answer_;
    return std::nullopt;
  }

  bool open_ = false;                // a box is up
  std::vector<Follower> followers_;  // the pages waiting for its answer
  app::ReloadBudget::Clock::time_point answeredAt_;
  std::optional<bool> answer_;  // the last one, while it holds
};

class CrashRecovery {
 public:
  // True: load the page again. Runs outside any WebKit signal, and may run a
  // modal loop; the recovery object may be gone when it returns.
  using AskReload = std::function<bool()>;

  // Watches `view`, which must outlive this object (its owner destroys this
  // first); `question` is the session's and outlives it too. Without `ask`, a
  // page over the budget stays as it is.
  CrashRecovery(WebKitWebView* view, CrashQuestion& question, AskReload ask);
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
  CrashQuestion& question_;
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
