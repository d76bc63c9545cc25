#pragma once

#include "game/gameplay/layers/FGUIGameBGLayer.h"

/// The lane lines, the judge line and the skin's decoration under the tiles of a match: the solo play field's
/// background layer, drawn from the match's package.
class FGUIMatchGameBGLayer : public FGUIGameBGLayer {
public:
    static engine::Ref<FGUIMatchGameBGLayer> create();

    FGUIMatchGameBGLayer() : FGUIGameBGLayer("MatchGameScene") {}
};
