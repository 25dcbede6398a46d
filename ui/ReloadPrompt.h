#pragma once
// The question the launcher asks when a page's web process has ended
// abnormally too often to load the page again by itself.
#include <string>

#include "platform/Window.h"

namespace ui {

inline constexpr const char* kReloadCaption = "页面已停止";

// pageName + "意外停止，是否重新加载？"
std::string ReloadQuestion(const std::string& pageName);

// Asks in the launcher's message box, modal for `owner` (may be null); true
// when the player chose OK.
bool AskReloadAfterCrash(platform::Window* owner, const std::string& pageName);

}  // namespace ui
