#pragma once

#include "engine/Geometry.h"
#include "engine/Singletons.h"

/// Fits the 720 x 1280 design space to the screen: one side stays at its design length and the other grows to
/// the screen's aspect ratio, so that the whole design space shows without borders. Made once, at launch, and
/// kept while the game runs, whatever the window does later.
class GameConfig final {
public:
    static engine::Size _designDeviceSize;

    static GameConfig* getInstance();
    static engine::Size getDesignDeviceSize() { return _designDeviceSize; }
    static void setDesignDeviceSize(engine::Size size) { _designDeviceSize = size; }
    /// Hands the adapted design resolution to the engine's view, scaled to fit with its aspect kept.
    static void adpativeScreen();

    virtual engine::Size getDesignResolutionSize() { return designResolutionSize; }
    virtual void setDesignResolutionSize(engine::Size size) { designResolutionSize = size; }
    virtual float getBgScale() { return bgScale; }
    virtual void setBgScale(float scale) { bgScale = scale; }
    virtual bool getIsAdpatHeight() { return isAdpatHeight; }
    virtual void setIsAdpatHeight(bool adapts) { isAdpatHeight = adapts; }
    virtual float getDesignWScale() { return designWScale; }
    virtual void setDesignWScale(float scale) { designWScale = scale; }
    virtual float getDesignHScale() { return designHScale; }
    virtual void setDesignHScale(float scale) { designHScale = scale; }

    /// Computes the fields from a frame of `frame` pixels.
    void initData(engine::Size frame);

private:
    friend GameConfig* engine::single<GameConfig>();

    GameConfig() = default;
    ~GameConfig() = default;

    engine::Size designResolutionSize;
    float bgScale = 1.0f;
    bool isAdpatHeight = false;
    float designWScale = 1.0f;
    float designHScale = 1.0f;
};
