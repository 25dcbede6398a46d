#pragma once
// The download of a newer build, shown at the bottom of the login window in
// the window's own colours: a navy strip with a gold hairline, the received
// and total size, and a gold bar. Hidden until the first progress arrives.
#include <string>

#include "platform/ChildWindow.h"

namespace login {

class UpdateProgressBar : public platform::ChildWindow {
 public:
  static constexpr int kHeight = 22;

  bool Create(platform::Window* parent, unsigned id, const platform::Rect& rect);

  // `total` 0: not known yet (only the received size shows).
  void SetProgress(long long received, long long total);
  long long received() const { return received_; }
  long long total() const { return total_; }

  // "12.3 MB" style sizes, one decimal, in units of 1024.
  static std::string FormatSize(long long bytes);
  // "正在下载新版本 1.2 MB / 5.0 MB".
  std::string Label() const;

 protected:
  void OnDraw(cairo_t* cr) override;

 private:
  long long received_ = 0;
  long long total_ = 0;
};

}  // namespace login
