// The "Kavro is running — Quit" window: the only way to end a game played in the default browser.
#include "shell/windows/quit_window.h"

#include <windows.h>

namespace kavro::windows {
namespace {

// Builds a fixed-size window with a line of text and one button, then runs its messages on the
// calling thread until the window is gone. The button and the title bar's close box both end in
// WM_DESTROY, which posts the quit message that stops the loop. The number here ties the button to
// the command it sends.
constexpr int quit_button = 1;
constexpr int base_dpi = 96;

HFONT message_font() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  // The caller owns the font and must delete it.
  return CreateFontIndirectW(&metrics.lfMessageFont);
}

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_COMMAND:
      // Commands with another number are ignored, such as the IDCANCEL that the Escape key
      // produces through IsDialogMessageW.
      if (LOWORD(w) == quit_button) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, w, l);
  }
}

}  // namespace

bool run_quit_window() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = window_procedure;
  window_class.hInstance = instance;
  window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
  // A window class takes a system colour in place of a brush as its index plus one.
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = L"KavroRunning";
  if (RegisterClassW(&window_class) == 0) return false;

  // Sizes are given at 96 dots per inch and scaled to the screen's.
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // At 144 dots per inch, 320 becomes 320 * 144 / 96 = 480.
  const auto scaled = [dpi](int size) { return MulDiv(size, dpi, base_dpi); };

  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT frame{0, 0, scaled(320), scaled(110)};
  // Grows the rectangle from the client area to the whole window. Its left and top turn negative,
  // so the size below is taken as differences.
  AdjustWindowRect(&frame, style, FALSE);
  const HWND window =
      CreateWindowExW(0, window_class.lpszClassName, L"Kavro", style, CW_USEDEFAULT, CW_USEDEFAULT,
                      frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return false;
  const HFONT font = message_font();
  const HWND text = CreateWindowExW(0, L"STATIC", L"Kavro is running", WS_CHILD | WS_VISIBLE | SS_LEFT, scaled(20),
                                    scaled(20), scaled(280), scaled(24), window, nullptr, instance, nullptr);
  const HWND button = CreateWindowExW(0, L"BUTTON", L"Quit", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                                      scaled(210), scaled(62), scaled(90), scaled(28), window,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(quit_button)), instance, nullptr);
  SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  ShowWindow(window, SW_SHOWNORMAL);
  SetFocus(button);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Handles keyboard use of the button, such as Tab and Enter; a message it has handled must not
    // be dispatched again.
    if (IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // The controls do not own the font, so it is deleted only after the loop, when they are
  // destroyed.
  DeleteObject(font);
  return true;
}

}  // namespace kavro::windows
