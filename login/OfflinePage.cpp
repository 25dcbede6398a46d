/*
 * Builds the page shown when the game platform cannot be reached. OfflineReason picks a short
 * reason from the GLib error, OfflinePageHtml embeds it in static HTML with the retry delay and
 * the retry link, and RetryDelaySeconds gives the pause between attempts.
 */
#include "login/OfflinePage.h"

#include <gio/gio.h>

namespace login {

std::string OfflineReason(const GError* error) {
  if (!error) return "游戏平台在 " + std::to_string(kNoAnswerSeconds) + " 秒内没有应答。";
  // Checks run from specific to general: any resolver error, then a refused connection, then an
  // unreachable network or host; anything else reads as a dropped connection.
  if (error->domain == G_RESOLVER_ERROR) return "找不到游戏平台的地址，请检查网络连接。";
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED))
    return "游戏平台拒绝了连接，服务可能正在维护。";
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE) ||
      g_error_matches(error, G_IO_ERROR, G_IO_ERROR_HOST_UNREACHABLE))
    return "网络不通，请检查网络连接。";
  return "与游戏平台的连接中断了。";
}

std::string OfflinePageHtml(const std::string& reason, unsigned retrySeconds) {
  return std::string(R"HTML(<!DOCTYPE html>
<html lang="zh-CN"><head><meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'unsafe-inline'">
<title>无法连接 Vex 游戏平台</title>
<style>
html, body { margin: 0; height: 100%; background: #1d1712; color: #cbae5b;
  font-family: "Noto Sans CJK SC", "WenQuanYi Micro Hei", sans-serif; overflow: hidden; }
.box { position: absolute; left: 0; right: 0; top: 90px; text-align: center; }
h1 { font-size: 20px; margin: 0 0 16px; }
p { font-size: 14px; margin: 0 24px 10px; color: #e8dcc0; }
a.retry { position: absolute; left: 50%; top: 230px; width: 120px; height: 36px; margin-left: -60px;
  line-height: 36px; text-align: center; font-size: 16px; color: #1d1712; background: #cbae5b;
  border-radius: 4px; text-decoration: none; }
a.retry:hover { background: #e0c36d; }
</style></head><body>
<div class="box"><h1>无法连接 Vex 游戏平台</h1>
<p>)HTML") +
         reason + "</p>\n<p>" + std::to_string(retrySeconds) +
         " 秒后自动重试；网络恢复时立即重试。</p></div>\n<a class=\"retry\" href=\"" + kRetryAddress +
         "\">重试</a>\n</body></html>\n";
}

unsigned RetryDelaySeconds(unsigned failures) {
  // Failures 0 and 1 give 2 seconds, 2 to 4 give 1 << failures (4, 8, 16), and 5 or more cap at
  // 30, so the shift never goes past 4.
  if (failures <= 1) return 2;
  if (failures >= 5) return 30;
  return 1u << failures;
}

}  // namespace login
