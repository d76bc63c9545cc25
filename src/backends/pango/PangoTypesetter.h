#pragma once

#include "backends/pango/PangoHandles.h"
#include "engine/devices/Typesetter.h"

#include <pango/pangocairo.h>

namespace backends {

class TextComposition;

/// Sets text with Pango and draws it with Cairo. One font map and one context serve every block, so a script's
/// fonts load on its first use only.
class PangoTypesetter : public engine::Typesetter {
public:
    PangoTypesetter();

    void setLocale(const std::string& locale) override;
    engine::TextMetrics measure(const engine::TextBlock& block) override;
    /// Logs an error and gives an empty bitmap when `scale` is not a positive number or the bitmap would be
    /// larger than Cairo can draw.
    engine::Bitmap render(const engine::TextBlock& block, float scale, int margin) override;

private:
    TextComposition compose(const engine::TextBlock& block);

    GObjectPtr<PangoFontMap> _fontMap;
    GObjectPtr<PangoContext> _context;
    FontDescriptionPtr _families;
    /// How far below the top of a line its baseline lies, in ems.
    double _baseline = 0;
};

} // namespace backends
