#include "login/CRidiziLogin.h"

#include <chrono>
#include <initializer_list>

#include "core/LauncherProtocol.h"
#include "core/Paths.h"
#include "core/Process.h"
#include "core/StringTable.h"
#include "core/UpdateTrial.h"
#include "core/WebAddress.h"
#include "login/FirstRunSetup.h"
#include "platform/SecretStore.h"
#include "ui/CCustomMessageBox.h"
#include "ui/Drawing.h"
#include "ui/LoadPngImage.h"
#include "ui/ReloadPrompt.h"
#include "update/CheckForUpdate.h"

namespace login {

namespace {

constexpr double kOpacity = 250.0 / 255.0;
// The page leaves the title strip and the bottom strip (version text) free.
constexpr int kPageTop = 22;
constexpr int kPageBottomMargin = 20;

bool Contains(const platform::Rect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

// Hands the update worker's news to the window through its message queue,
// the only way a worker reaches a window; progress at most ten times a second.
class PostingUpdateListener : public update::IUpdateListener {
 public:
  explicit PostingUpdateListener(platform::WindowRef window) : window_(std::move(window)) {}

  void OnDownloadProgress(long long received, long long total) override {
    const auto now = std::chrono::steady_clock::now();
    if (received == lastReceived_ || (now - lastPost_ < std::chrono::milliseconds(100) && received != total))
      return;
    lastReceived_ = received;
    lastPost_ = now;
    window_.PostMessage(protocol::WM_UPDATE_PROGRESS, static_cast<platform::WPARAM>(received),
                        static_cast<platform::LPARAM>(total));
  }
  void OnUpdateFinished() override { window_.PostMessage(protocol::WM_UPDATE_FINISHED); }

 private:
  platform::WindowRef window_;
  long long lastReceived_ = -1;
  std::chrono::steady_clock::time_point lastPost_{};
};

CRidiziLogin::CRidiziLogin(browser::BrowserSession& session, platform::Window* owner,
                           WebFormLogin::VersionCheck versionCheck)
    : Dialog(owner), session_(session), versionCheck_(std::move(versionCheck)) {
  if (!versionCheck_) versionCheck_ = [this] { StartUpdate(); };
  Template().width = kWidth;
  Template().height = kHeight;
  Template().skipTaskbar = false;  // the player's only window while logging in
  Messages().On(platform::WM_SYSCOMMAND, [this](platform::WPARAM wParam, platform::LPARAM lParam) {
    if ((wParam & 0xFFF0u) == platform::SC_CLOSE) {
      OnCloseRequest();
      return platform::LRESULT{0};
    }
    return DefWindowProc(platform::WM_SYSCOMMAND, wParam, lParam);
  });
  Messages().OnCommand(protocol::ID_HAND_OVER_CHECK, [this] { OnHandOverCheck(); });
  Messages().OnCommand(kMinimizeButtonId,
                       [this] { WindowProc(platform::WM_SYSCOMMAND, platform::SC_MINIMIZE, 0); });
  Messages().OnCommand(kCloseButtonId, [this] { OnCloseRequest(); });
  Messages().On(protocol::WM_UPDATE_PROGRESS, [this](platform::WPARAM received, platform::LPARAM total) {
    progressBar.SetProgress(static_cast<long long>(received), static_cast<long long>(total));
    PutButtonsOnTop();
    return platform::LRESULT{0};
  });
  Messages().On(protocol::WM_UPDATE_FINISHED, [this](platform::WPARAM, platform::LPARAM) {
    progressBar.ShowWindow(false);
    updateJob_.reset();
    return platform::LRESULT{0};
  });
}

CRidiziLogin::~CRidiziLogin() {
  // A download must not restart the launcher once this window is gone (the
  // game has taken over); its partial file goes with it.
  updateJob_.reset();
  // The view reports to the site; both go before the window does.
  browserSite.reset();
}

void CRidiziLogin::StartUpdate() {
  // The window stays alive while the service answers and a build arrives:
  // the check runs on a worker and reports through this window's queue.
  updateJob_ = std::make_unique<update::UpdateJob>(std::make_shared<PostingUpdateListener>(Ref()),
                                                   update::MakeUpdateModule());
}

gboolean CRidiziLogin::OnFirstMap(GtkWidget* window, GdkEvent*, gpointer) {
  // An updated build has shown its login window: it is kept, and the build
  // it replaced is no longer needed.
  const std::string installed = app::RunningInstalledCopy();
  if (!installed.empty()) app::ConfirmUpdatedBuild(installed);
  g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(&CRidiziLogin::OnFirstMap),
                                       nullptr);
  return FALSE;
}

bool CRidiziLogin::OnInitDialog() {
  SetWindowText(app::LoadString(app::IDS_PRODUCT_NAME));
  SetWindowSize(kWidth, kHeight);

  // The artwork's pure green is see-through; the rest is drawn nearly opaque.
  background = ui::LoadBitmapImage(kBackgroundBitmap);
  if (background) SetColorKeyShape(background->Surface());
  SetOpacity(kOpacity);

  browserSite = std::make_unique<WebFormLogin>(session_, this, versionCheck_);
  browserSite->confirmReloadAfterCrashes = [this] { return ui::AskReloadAfterCrash(this, "登录页面"); };
  // The remembered login: the keyring is keyed by the platform's address, and
  // only the platform's own pages are filled or remembered.
  loginMemory_ = std::make_unique<LoginMemory>(platform::MakeSecretStore(),
                                               app::OriginOf(app::LoadString(app::IDS_LOGIN_URL)));
  browserSite->onFormSubmitted = [this](const std::string& page, const std::string& account,
                                        const std::string& password) {
    loginMemory_->OnFormSubmitted(page, account, password);
  };
  browserSite->onPageLoaded = [this](const std::string& page) { FillRememberedLogin(page); };
  browserSite->ActivateBrowser();
  if (GtkWidget* view = browserSite->FindDocumentWindow()) {
    // Presses in the top band move the window even where the page is.
    g_signal_connect(view, "button-press-event", G_CALLBACK(&CRidiziLogin::OnPagePress), this);
    // Showing the page raises its window over the buttons; put them back.
    g_signal_connect_after(view, "map", G_CALLBACK(&CRidiziLogin::OnPageMapped), this);
  }

  const platform::Rect client{0, 0, kWidth, kHeight};
  // Created after the view, so their windows stack above it.
  minimizeButton.Create(this, kMinimizeButtonId);
  minimizeButton.SetWindowPos(client.Width() - 65, 1, 20, 20);
  minimizeButton.SetImages(310, 311, 312);
  closeButton.Create(this, kCloseButtonId);
  closeButton.SetWindowPos(client.Width() - 30, 0, 25, 25);
  closeButton.SetImages(307, 308, 309);
  // Over the bottom of the page, so it shows whether or not the page does.
  progressBar.Create(this, kProgressBarId,
                     {0, client.Height() - kPageBottomMargin - UpdateProgressBar::kHeight, client.Width(),
                      client.Height() - kPageBottomMargin});
  if (GtkWidget* window = GetWidget()) {
    g_signal_connect(window, "map-event", G_CALLBACK(&CRidiziLogin::OnFirstMap), nullptr);
  }

  RunFirstRunSetup();
  // After the setup: a first run has its settings file only now. A page that
  // completed before the keyring answered is filled when the answer comes.
  loginMemory_->Start([this] {
    WebKitWebView* view = browserSite ? browserSite->GetWebBrowser() : nullptr;
    if (view && !webkit_web_view_is_loading(view) && webkit_web_view_get_uri(view))
      FillRememberedLogin(webkit_web_view_get_uri(view));
  });

  versionText = app::GetFileVersionText(platform::GetModuleFileName());
  browserSite->placementRect = {0, kPageTop, client.Width(), client.Height() - kPageBottomMargin};
  browserSite->OpenPage(app::LoadString(app::IDS_LOGIN_URL));
  // Nothing of the loading page shows until its first document is complete.
  browserSite->SetBrowserRect({});
  return true;
}

void CRidiziLogin::OnPaint(cairo_t* cr) {
  const platform::Rect client = GetClientRect();
  ui::DrawImage(cr, background.get(), 0, 0);
  const ui::TextFormat format{ui::TextAlign::Near, false, false, true};
  ui::DrawString(cr, versionText, ui::FontChoice{"arial", 10, false},
                 ui::RectF{client.Width() - 60.0, client.Height() - 33.0, 200, 31}, format,
                 ui::Argb{255, 203, 174, 91});
}

int CRidiziLogin::OnNcHitTest(int, int) {
  // The buttons and the page take their own presses; the rest drags.
  return platform::HTCAPTION;
}

bool CRidiziLogin::PreTranslateKey(const GdkEventKey& event) {
  const guint key = gdk_keyval_to_upper(event.keyval);
  const bool tab = key == GDK_KEY_Tab || key == GDK_KEY_ISO_Left_Tab;
  const bool editKey = (event.state & GDK_CONTROL_MASK) &&
                       (key == GDK_KEY_A || key == GDK_KEY_C || key == GDK_KEY_V || key == GDK_KEY_X);
  if (!tab && !editKey) return false;
  GtkWidget* view = browserSite ? browserSite->FindDocumentWindow() : nullptr;
  if (!view || !gtk_widget_get_visible(view)) return false;
  // The window offers keys to its focused child first: with the page focused,
  // Tab moves through the form and the edit keys work on the page, instead of
  // moving the focus among the window's own widgets.
  if (!gtk_widget_has_focus(view)) gtk_widget_grab_focus(view);
  return false;
}

bool CRidiziLogin::PressStartsDrag(int rootX, int rootY) const {
  const platform::Rect window = GetWindowRect();
  const platform::Rect band{window.left, window.top, window.right, window.top + kDragBandHeight};
  if (!Contains(band, rootX, rootY)) return false;
  for (const ui::CTouchButton* button : {&minimizeButton, &closeButton}) {
    platform::Rect r = button->GetRect();
    r = {r.left + window.left, r.top + window.top, r.right + window.left, r.bottom + window.top};
    if (Contains(r, rootX, rootY)) return false;
  }
  return true;
}

gboolean CRidiziLogin::OnPagePress(GtkWidget*, GdkEventButton* event, gpointer self) {
  auto* login = static_cast<CRidiziLogin*>(self);
  if (event->type != GDK_BUTTON_PRESS || event->button != 1) return FALSE;
  if (!login->PressStartsDrag(static_cast<int>(event->x_root), static_cast<int>(event->y_root))) return FALSE;
  // The window manager takes the pointer until the release, so the page
  // would only ever see half a click: it gets none.
  login->WindowProc(platform::WM_SYSCOMMAND, platform::SC_MOVE | platform::HTCAPTION, 0);
  return TRUE;
}

void CRidiziLogin::OnPageMapped(GtkWidget* view, gpointer self) {
  static_cast<CRidiziLogin*>(self)->PutButtonsOnTop();
  // Typing goes to the login form without a click into it first.
  gtk_widget_grab_focus(view);
}

void CRidiziLogin::PutButtonsOnTop() {
  for (const platform::ChildWindow* child :
       std::initializer_list<const platform::ChildWindow*>{&progressBar, &minimizeButton, &closeButton}) {
    GtkWidget* widget = child->GetWidget();
    if (widget && gtk_widget_get_realized(widget)) gdk_window_raise(gtk_widget_get_window(widget));
  }
}

void CRidiziLogin::OnHandOverCheck() {
  if (!browserSite) return;
  const std::string& address = browserSite->LastNavigationAddress();
  if (!IsHandOverAddress(address)) return;
  gameCodeAddress = address;
  OnOK();
}

void CRidiziLogin::FillRememberedLogin(const std::string& page) {
  if (!loginMemory_ || !browserSite) return;
  const auto fill = loginMemory_->FillFor(page);
  if (!fill) return;
  browserSite->FillLoginForm(fill->credential.account, fill->credential.password, fill->submit,
                             [window = Ref(), submit = fill->submit](bool filled) {
                               auto* self = static_cast<CRidiziLogin*>(window.Get());
                               if (self && self->loginMemory_ && filled && submit)
                                 self->loginMemory_->AutoLoginDone();
                             });
}

void CRidiziLogin::OnCloseRequest() {
  ui::CCustomMessageBox box(this);
  box.SetCaptionAndText("关闭提示", "是否退出" + app::LoadString(app::IDS_PRODUCT_NAME) + "？");
  if (box.DoModal() != platform::IDOK) return;
  // A download under way stops, and what arrived of it goes.
  if (updateJob_) updateJob_->Cancel();
  QuitLauncher();
}

void CRidiziLogin::QuitLauncher() {
  // Nobody waits for this window any more: the player chose to quit.
  platform::ExitProcessNow(0);
}

}  // namespace login
