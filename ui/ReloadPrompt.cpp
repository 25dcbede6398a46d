/*
 * Builds the crash question from the page name and shows it in a modal custom message box,
 * returning whether OK closed it.
 */
#include "ui/ReloadPrompt.h"

#include "ui/CCustomMessageBox.h"

namespace ui {

std::string ReloadQuestion(const std::string& pageName) {
  return pageName + "意外停止，是否重新加载？";
}

bool AskReloadAfterCrash(platform::Window* owner, const std::string& pageName) {
  CCustomMessageBox box(owner);
  box.SetCaptionAndText(kReloadCaption, ReloadQuestion(pageName));
  return box.DoModal() == platform::IDOK;
}

}  // namespace ui
