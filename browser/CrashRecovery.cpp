#include "browser/CrashRecovery.h"

#include "core/DebugOutput.h"

namespace browser {

namespace {

// Long enough to leave WebKit's own clean-up after the crash, short against
// the two seconds a player should wait at most.
constexpr guint kRecoverDelayMs = 100;

}  // namespace

CrashRecovery::CrashRecovery(WebKitWebView* view, CrashQuestion& question, AskReload ask)
    : view_(view), question_(question), ask_(std::move(ask)) {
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
  CrashQuestion& question = question_;  // outlives this object
  if (const auto answer = question.RecentAnswer()) {
    Answered(*answer);
    return;
  }
  asking_ = true;
  if (question.open_) {
    question.followers_.push_back({alive_, this});
    return;
  }
  // The question may outlive this object: the box runs a modal loop.
  const std::shared_ptr<bool> alive = alive_;
  question.open_ = true;
  const bool reload = ask_();
  question.open_ = false;
  question.answer_ = reload;
  question.answeredAt_ = app::ReloadBudget::Clock::now();
  const std::vector<CrashQuestion::Follower> followers = std::move(question.followers_);
  question.followers_.clear();
  for (const CrashQuestion::Follower& f : followers) {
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
