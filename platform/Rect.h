#pragma once
// A rectangle in pixels, edges inclusive on the left/top and exclusive on the
// right/bottom, as the window code exchanges them.

namespace platform {

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr bool IsNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
  constexpr bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  static constexpr Rect FromSize(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace platform
