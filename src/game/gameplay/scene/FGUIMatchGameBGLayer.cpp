/*
 * Makes the match background layer and initialises it before handing it out.
 */
#include "game/gameplay/scene/FGUIMatchGameBGLayer.h"

engine::Ref<FGUIMatchGameBGLayer> FGUIMatchGameBGLayer::create() {
    auto layer = engine::make<FGUIMatchGameBGLayer>();
    layer->handleInit();
    return layer;
}
