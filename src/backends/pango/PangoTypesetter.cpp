/*
 * Turns a block of text into metrics or a bitmap. Both measure and render go through compose,
 * which builds a TextComposition from the shared context, the locale's families and the baseline,
 * so the two agree on the layout. The constructor prepares all three, and setLocale later replaces
 * the families and the context's language for the calls that follow. render lays out in design
 * pixels and leaves the scaling to Cairo.
 */
#include "backends/pango/PangoTypesetter.h"

#include "backends/pango/FontChoice.h"
#include "backends/pango/TextComposition.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace backends {
namespace {

/// Cairo draws no image wider or taller than this.
constexpr double largestSide = 32767;

/// Centres the primary family's ascent and descent in the line.
double baselineOf(PangoFontMap* fontMap, PangoContext* context) {
    // Measured at a large size and divided by it again, which gives ems with little rounding. With
    // a line height of 1.2, an ascent of 0.8 and a descent of 0.2, the spare 0.2 is halved and the
    // baseline lies 0.1 + 0.8 = 0.9 ems down.
    constexpr double size = 1000;
    FontDescriptionPtr font(pango_font_description_new());
    pango_font_description_set_family(font.get(), primaryFamily);
    pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
    GObjectPtr<PangoFont> loaded(pango_font_map_load_font(fontMap, context, font.get()));
    // Used as they stand when the font map can load no font.
    double ascent = 0.8, descent = 0.2;
    if (loaded) {
        PangoFontMetrics* metrics = pango_font_get_metrics(loaded.get(), nullptr);
        ascent = pango_units_to_double(pango_font_metrics_get_ascent(metrics)) / size;
        descent = pango_units_to_double(pango_font_metrics_get_descent(metrics)) / size;
        // The metrics are reference-counted and have no handle type here, so they are released by
        // hand.
        pango_font_metrics_unref(metrics);
    }
    return (engine::Typesetter::lineHeight - ascent - descent) / 2 + ascent;
}

void setFontOptions(PangoContext* context) {
    // Unhinted metrics grow in proportion to the size, so render can draw at any scale the very layout that
    // measure made in design pixels, breaking its lines in the same places. Outlines are still hinted, lightly
    // and only upright, for the pixel size at which they are drawn.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    // Rounding would move glyphs by amounts that do not grow with the size, and the layout would
    // no longer be proportional.
    pango_context_set_round_glyph_positions(context, FALSE);
}

// Reads the surface's memory directly, so the caller must flush pending drawing first, as render
// does.
engine::Bitmap copyPixels(cairo_surface_t* surface) {
    engine::Bitmap bitmap(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // ARGB32 is premultiplied 0xAARRGGBB in native order, as a bitmap holds it; only the row padding differs.
    for (int row = 0; row < bitmap.height; ++row)
        std::memcpy(&bitmap.at(0, row), data + static_cast<size_t>(row) * stride,
                    static_cast<size_t>(bitmap.width) * sizeof(uint32_t));
    return bitmap;
}

} // namespace

PangoTypesetter::PangoTypesetter()
    : _fontMap(pango_cairo_font_map_new()), _context(pango_font_map_create_context(_fontMap.get())) {
    // The font options come before baselineOf, which loads its font through this context.
    // setLocale creates _families, which compose copies.
    setFontOptions(_context.get());
    setLocale("");
    _baseline = baselineOf(_fontMap.get(), _context.get());
}

void PangoTypesetter::setLocale(const std::string& locale) {
    const FontChoice choice = fontChoiceFor(locale);
    // The baseline is not computed again, as it depends on the primary family and not on the
    // locale.
    _families.reset(pango_font_description_new());
    pango_font_description_set_family(_families.get(), choice.families.c_str());
    pango_context_set_language(_context.get(), pango_language_from_string(choice.language.c_str()));
}

TextComposition PangoTypesetter::compose(const engine::TextBlock& block) {
    // A copy, so that the weight and size of one block do not carry over to the next.
    FontDescriptionPtr font(pango_font_description_copy(_families.get()));
    pango_font_description_set_weight(font.get(), static_cast<PangoWeight>(std::clamp(block.weight, 100, 1000)));
    if (block.size > 0)
        pango_font_description_set_absolute_size(font.get(), static_cast<double>(block.size) * PANGO_SCALE);
    return TextComposition(_context.get(), *font, block, _baseline);
}

engine::TextMetrics PangoTypesetter::measure(const engine::TextBlock& block) {
    return compose(block).metrics();
}

engine::Bitmap PangoTypesetter::render(const engine::TextBlock& block, float scale, int margin) {
    // Written as a negation so that NaN, which fails every comparison, is rejected too.
    if (!(scale > 0) || !std::isfinite(scale)) {
        engine::log::error(engine::format("Text cannot be drawn at a scale of %g", static_cast<double>(scale)));
        return {};
    }
    const TextComposition composition = compose(block);
    const engine::Size size = composition.metrics().size;
    // The margin on both sides together; a negative one counts as 0. A text 100.5 wide at scale
    // 1.5 with a margin of 4 takes 151 + 8 = 159 columns.
    const double edge = 2.0 * std::max(margin, 0);
    const double columns = std::ceil(size.width * scale) + edge;
    const double rows = std::ceil(size.height * scale) + edge;
    // Compared as doubles, before the casts to int below, which could not hold a huge value.
    if (columns > largestSide || rows > largestSide) {
        engine::log::error(engine::format("A text of %.0f x %.0f pixels is too large to draw", columns, rows));
        return {};
    }
    const SurfacePtr surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(columns), static_cast<int>(rows)));
    // Cairo reports failure through the surface's status and does not return null.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        engine::log::error(
            engine::format("No bitmap for a text: %s", cairo_status_to_string(cairo_surface_status(surface.get()))));
        return {};
    }
    const CairoPtr cairo(cairo_create(surface.get()));
    // Translating before scaling keeps the margin in bitmap pixels, whatever the scale.
    cairo_translate(cairo.get(), edge / 2, edge / 2);
    cairo_scale(cairo.get(), scale, scale);
    composition.draw(cairo.get());
    cairo_surface_flush(surface.get());
    return copyPixels(surface.get());
}

} // namespace backends
