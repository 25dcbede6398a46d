/*
 * Probes how this machine renders. An EGL display makes an OpenGL ES 2 context with a 1 × 1
 * pbuffer so that GL_RENDERER can be read, and then the NVIDIA kernel module and the DRM render
 * nodes are checked through /sys and /dev. ChooseRenderingForThisMachine passes those results and
 * the gpu setting to ChooseRendering, logs its line and sets WebKit's DMA-BUF variable when the
 * choice asks for it.
 */
#include "platform/GraphicsProbe.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <glib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/Log.h"
#include "core/Settings.h"

namespace platform {

namespace {

// The EGL display, initialised for as long as this object lives.
class EglDisplay {
 public:
  EglDisplay() : display_(eglGetDisplay(EGL_DEFAULT_DISPLAY)) {
    // A display that fails eglInitialize is treated as absent, so the destructor does not
    // terminate it.
    if (display_ != EGL_NO_DISPLAY && !eglInitialize(display_, nullptr, nullptr)) display_ = EGL_NO_DISPLAY;
  }
  ~EglDisplay() {
    if (display_ == EGL_NO_DISPLAY) return;
    // The context is released from being current before it and the surface are destroyed; the
    // display is terminated last.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    eglTerminate(display_);
  }
  EglDisplay(const EglDisplay&) = delete;
  EglDisplay& operator=(const EglDisplay&) = delete;

  // GL_RENDERER of an OpenGL ES context, or empty with `failure` set.
  std::string Renderer(std::string& failure) {
    if (display_ == EGL_NO_DISPLAY) return Fail(failure, "no EGL display");
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return Fail(failure, "no OpenGL ES through EGL");
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Only one configuration is asked for; a count of 0 means none matched.
    if (!eglChooseConfig(display_, configAttribs, &config, 1, &count) || count < 1)
      return Fail(failure, "no EGL configuration for OpenGL ES 2");
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttribs);
    if (context_ == EGL_NO_CONTEXT) return Fail(failure, "eglCreateContext failed");
    // A 1 × 1 off-screen surface: works where surfaceless contexts do not.
    const EGLint surfaceAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config, surfaceAttribs);
    if (surface_ == EGL_NO_SURFACE || !eglMakeCurrent(display_, surface_, surface_, context_))
      return Fail(failure, "eglMakeCurrent failed");
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer || !*renderer) return Fail(failure, "the context names no renderer");
    return renderer;
  }

 private:
  static std::string Fail(std::string& failure, const char* why) {
    failure = why;
    return {};
  }

  EGLDisplay display_;
  EGLContext context_ = EGL_NO_CONTEXT;
  EGLSurface surface_ = EGL_NO_SURFACE;
};

bool AnyRenderNodeUsable() {
  std::error_code ec;
  // With the error_code overload, a missing /dev/dri leaves the loop empty and the answer false
  // instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string name = entry.path().filename().string();
    // rfind at position 0 is a prefix test, so renderD128 counts and card0 does not; the node must
    // be both readable and writable by this process.
    if (name.rfind("renderD", 0) == 0 && ::access(entry.path().c_str(), R_OK | W_OK) == 0) return true;
  }
  return false;
}

}  // namespace

app::MachineGraphics ProbeMachineGraphics() {
  app::MachineGraphics machine;
  {
    EglDisplay egl;
    machine.renderer = egl.Renderer(machine.failure);
  }
  std::error_code ec;
  // The directory exists while the nvidia kernel module is loaded; an error counts as false.
  machine.nvidiaProprietary = std::filesystem::exists("/sys/module/nvidia", ec);
  machine.renderNodeUsable = AnyRenderNodeUsable();
  return machine;
}

app::RenderingChoice ChooseRenderingForThisMachine() {
  const app::RenderingChoice choice = app::ChooseRendering(
      ProbeMachineGraphics(), app::ParseGpuSetting(app::ReadSetting("Setting", "gpu", "")));
  // Before the first start's setup made the data folder: the line must not
  // be lost for want of its folder.
  std::error_code ec;
  // A failure to create the folder is ignored, and the log write follows regardless.
  std::filesystem::create_directories(std::filesystem::path(app::LogFilePath()).parent_path(), ec);
  app::WriteLog(choice.logLine);
  // Overwrite is FALSE, so a value already in the environment is kept.
  if (choice.disableDmabufRenderer) g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
  return choice;
}

}  // namespace platform
