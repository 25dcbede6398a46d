#include "browser/CrashRecovery.h"

#include <chrono>
#include <optional>
#include <vector>

#include "core/DebugOutput.h"

namespace browser {

namespace {

// Long enough to leave WebKit's own clean-up after the crash, short against
// the two seconds a player should wait at most.
constexpr guint kRecoverDelayMs = 100;

// The views share one web process, so when it ends every page's recovery
// comes due within the same tenth of a second, and the pages are told one
// after another. They share one question: while it is open, the others wait
// for its answer instead of stacking their own boxes; a page told only after
// the answer takes it too, for a short while, rather than asking again.
struct Follower {
  std::weak_ptr<bool> alive;
  CrashRecovery* recovery;
};
constexpr auto kAnswerHolds = std::chrono::seconds(2);
struct SharedQuestion {
  std::vector<Follower>* followers = nullptr;  // while the box is open
  app::ReloadBudget::Clock::time_point answeredAt;
  std::optional<bool> answer;  // the last one, while it holds

  std::optional<bool> RecentAnswer() const {
    if (answer && app::ReloadBudget::Clock::now() - answeredAt < kAnswerHolds) return answer;
    return std::nullopt;
  }
};
SharedQuestion question;  // UI thread only

}  // namespace

CrashRecovery::CrashRecovery(WebKitWebView* view, AskReload ask) : view_(view), ask_(std::move(ask)) {
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(&CrashRecovery::OnTerminated), this);
}

CrashRecovery::~CrashRecovery() {
  *alive_ = false;
  g_signal_handlers_disconnect_by_data(view_, this);
  if (recoverSource_) g_source_remove(recoverSource_);
}

void CrashRecovery::OnTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
  // Only an abnormal end; a process the launcher ended itself stays ended.
  if (reason != WEBKIT_WEB_PROCESS_CRASHED && reason != WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT) return;
  auto* me = static_cast<CrashRecovery*>(self);
  // Kept now: the view forgets its address once the crash is handled.
  const char* uri = webkit_web_view_get_uri(me->view_);
  if (uri && *uri) me->address_ = uri;
  platform::OutputDebugString("页面进程意外结束:" + me->address_);
  if (me->asking_ || me->recoverSource_) return;
  me->recoverSource_ = g_timeout_add(kRecoverDelayMs, &CrashRecovery::OnRecover, me);
}

gboolean CrashRecovery::OnRecover(gpointer self) {
  auto* me = static_cast<CrashRecovery*>(self);
  me->recoverSource_ = 0;
  me->Recover();
  return G_SOURCE_REMOVE;
}

void CrashRecovery::Recover() {
  if (budget_.TryTake(app::ReloadBudget::Clock::now())) {
    LoadAgain();
    return;
  }
  if (!ask_) return;
  if (const auto answer = question.RecentAnswer()) {
    Answered(*answer);
    return;
  }
  asking_ = true;
  if (question.followers) {
    question.followers->push_back({alive_, this});
    return;
  }
  // Both live on this frame, which outlasts the question even when the
  // objects do not.
  std::vector<Follower> followers;
  const std::shared_ptr<bool> alive = alive_;
  question.followers = &followers;
  const bool reload = ask_();
  question.followers = nullptr;
  question.answer = reload;
  question.answeredAt = app::ReloadBudget::Clock::now();
  for (const Follower& f : followers) {
    const auto followerAlive = f.alive.lock();
    if (followerAlive && *followerAlive) f.recovery->Answered(reload);
  }
  if (*alive) Answered(reload);
}

void CrashRecovery::Answered(bool reload) {
  asking_ = false;
  if (!reload) return;  // the page stays blank until the player refreshes it
  budget_.Reset();
  budget_.TryTake(app::ReloadBudget::Clock::now());
  LoadAgain();
}

void CrashRecovery::LoadAgain() {
  if (address_.empty()) return;
  // A fresh load of the address rather than a reload: a page that answered a
  // form (the server list after signing in) must not send the form again.
  webkit_web_view_load_uri(view_, address_.c_str());
}

}  // namespace browser
