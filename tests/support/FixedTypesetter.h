#pragma once

#include "engine/devices/Typesetter.h"

namespace support {

/// Every character is half an em wide and there is no wrapping, so that sizes are easy to predict.
class FixedTypesetter : public engine::Typesetter {
public:
    void setLocale(const std::string& value) override { locale = value; }
    engine::TextMetrics measure(const engine::TextBlock& block) override;
    engine::Bitmap render(const engine::TextBlock& block, float scale, int margin) override;

    std::string locale;
    int measures = 0;
    int renders = 0;
};

} // namespace support
