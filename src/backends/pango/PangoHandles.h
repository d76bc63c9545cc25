/*
 * Ties C handles of GLib, Pango and Cairo to std::unique_ptr, so that they are released on every
 * way out of a scope. A handle takes over the reference it is given without adding one, and a null
 * handle releases nothing. Font descriptions are freed outright; the other deleters drop one
 * reference.
 */
#pragma once

#include <cairo.h>
#include <glib-object.h>
#include <pango/pango.h>

#include <memory>

namespace backends {

struct GObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct AttributesRelease {
    void operator()(PangoAttrList* list) const { pango_attr_list_unref(list); }
};
struct FontDescriptionRelease {
    void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
};
struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoRelease {
    void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
};

/// Owns one reference to a GObject such as a PangoLayout.
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectRelease>;
using AttributesPtr = std::unique_ptr<PangoAttrList, AttributesRelease>;
using FontDescriptionPtr = std::unique_ptr<PangoFontDescription, FontDescriptionRelease>;
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
using CairoPtr = std::unique_ptr<cairo_t, CairoRelease>;

} // namespace backends
