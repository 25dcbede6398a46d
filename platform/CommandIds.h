#pragma once
// Command ids of the standard dialog buttons, as carried in WM_COMMAND and
// returned by Dialog::DoModal.

namespace platform {

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

}  // namespace platform
