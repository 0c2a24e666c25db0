/*
 * Makes a throwaway GL context on the default display only to read its GL_RENDERER string, and
 * releases it before returning.
 */
#include "window/gl_renderer.hpp"

#include <epoxy/gl.h>
#include <gtk/gtk.h>

namespace morv::window {

std::optional<std::string> gl_renderer() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return std::nullopt;
  GError* error = nullptr;
  GdkGLContext* context = gdk_display_create_gl_context(display, &error);
  // Either failure clears the error and the context; g_clear_object leaves a null context alone.
  if (!context || !gdk_gl_context_realize(context, &error)) {
    g_clear_error(&error);
    g_clear_object(&context);
    return std::nullopt;
  }
  gdk_gl_context_make_current(context);
  std::optional<std::string> name;
  // glGetString may give null, which leaves no name.
  if (const auto* text = glGetString(GL_RENDERER)) name = reinterpret_cast<const char*>(text);
  gdk_gl_context_clear_current();
  g_object_unref(context);
  return name;
}

}  // namespace morv::window
