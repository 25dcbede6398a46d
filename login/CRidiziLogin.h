#pragma once
// The login window: a borderless, skinned popup that shows the platform's
// login page and ends once the page hands over to the game.
//
//   login::CRidiziLogin login;
//   login.DoModal();
//   std::string address = login.GetGameCodeAddress();  // empty: no hand-over
//
// Setting it up runs the first-run setup; the first document of the page
// starts the self-update in the background (a bar at the bottom shows a
// download), which may end the process to start a newer build. Closing it
// after the prompt ends the process with exit code 0.
#include <memory>
#include <string>

#include "login/LoginMemory.h"
#include "login/UpdateProgressBar.h"
#include "login/WebFormLogin.h"
#include "platform/Dialog.h"
#include "ui/CTouchButton.h"
#include "ui/Image.h"
#include "update/UpdateJob.h"

namespace login {

class CRidiziLogin : public platform::Dialog {
 public:
  static constexpr int kWidth = 666;
  static constexpr int kHeight = 403;
  static constexpr unsigned kMinimizeButtonId = 1018;
  static constexpr unsigned kCloseButtonId = 1029;
  static constexpr unsigned kBackgroundBitmap = 129;
  // A press this close to the top edge moves the window, also over the page.
  static constexpr int kDragBandHeight = 40;
  static constexpr unsigned kProgressBarId = 1040;

  // The login page's view belongs to `session`, which outlives the window.
  // `versionCheck` is what the first document complete runs; empty: the
  // self-update in the background.
  explicit CRidiziLogin(browser::BrowserSession& session, platform::Window* owner = nullptr,
                        WebFormLogin::VersionCheck versionCheck = {});
  ~CRidiziLogin() override;

  // The hand-over address; empty when the window ended without one.
  std::string GetGameCodeAddress() const { return gameCodeAddress; }

  WebFormLogin* GetBrowserSite() const { return browserSite.get(); }
  ui::CTouchButton& MinimizeButton() { return minimizeButton; }
  ui::CTouchButton& CloseButton() { return closeButton; }
  const std::string& GetVersionText() const { return versionText; }
  UpdateProgressBar& ProgressBar() { return progressBar; }

 protected:
  bool OnInitDialog() override;
  void OnPaint(cairo_t* cr) override;
  int OnNcHitTest(int x, int y) override;
  bool PreTranslateKey(const GdkEventKey& event) override;
  // The player confirmed the close prompt: ends the process with exit code 0.
  virtual void QuitLauncher();

 private:
  // Whether a left press at this screen point starts a window move before
  // the page or a button sees it: inside the top band, outside both buttons.
  bool PressStartsDrag(int rootX, int rootY) const;
  void OnHandOverCheck();
  // Fills the login form on `page` from the keyring (and sends it once with
  // autologin).
  void FillRememberedLogin(const std::string& page);
  void OnCloseRequest();
  void PutButtonsOnTop();
  void StartUpdate();
  static gboolean OnFirstMap(GtkWidget* window, GdkEvent* event, gpointer self);
  static gboolean OnPagePress(GtkWidget* view, GdkEventButton* event, gpointer self);
  static void OnPageMapped(GtkWidget* view, gpointer self);

  std::unique_ptr<ui::Image> background;
  std::unique_ptr<LoginMemory> loginMemory_;
  std::string gameCodeAddress;
  browser::BrowserSession& session_;
  std::unique_ptr<WebFormLogin> browserSite;
  ui::CTouchButton minimizeButton;
  ui::CTouchButton closeButton;
  std::string versionText;
  UpdateProgressBar progressBar;
  WebFormLogin::VersionCheck versionCheck_;
  std::unique_ptr<update::UpdateJob> updateJob_;
};

}  // namespace login
