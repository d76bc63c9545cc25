#pragma once

#include "game/core/Property.h"

#include "ui/Component.h"
#include "ui/Loader.h"

#include "engine/Sprite.h"
#include "engine/Textures.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

/// The fixed background of the play field, under the tiles: the three lane lines in the colours of the skin and the
/// background, the judge line that pulses on every judge, and the skin's decoration. The solo scene's comes from its
/// package; the match scene's twin is the same layer from the match's package.
class FGUIGameBGLayer : public ui::Component {
    /// The skin whose pictures the layer shows.
    PROPERTY(int, SceneID)

public:
    static engine::Ref<FGUIGameBGLayer> create();

    /// Takes the selected skin, adds the package and starts listening to the run.
    FGUIGameBGLayer() : FGUIGameBGLayer("GameScene") {}
    ~FGUIGameBGLayer() override;

    void handleInit() override;

    /// `CCInt`(1), a tile's new background, refreshes 0.15 s later; any other value at once; no payload, nothing.
    void onChangeBackground(engine::Object* payload);
    /// Every judge pulses the judge line.
    void onChangeJumpLine(engine::Object* payload);
    void updateUI();
    void setBGParticle();

protected:
    /// The layer of the package's "game_bgs".
    explicit FGUIGameBGLayer(std::string package);

private:
    std::string _package;
    engine::Ref<ui::Component> _background;
    std::array<ui::Loader*, 3> _lines{};
    ui::Component* _judgeLine = nullptr;
    engine::Ref<engine::Sprite> _decoration;
    /// The skin's lines and decorations on every background, held so that a change of background decodes none.
    std::vector<std::shared_ptr<const engine::Picture>> _pictures;
};
