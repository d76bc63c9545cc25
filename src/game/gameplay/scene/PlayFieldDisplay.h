#pragma once

#include "engine/Textures.h"
#include "ui/Component.h"
#include "ui/Loader.h"
#include "ui/Root.h"

#include <memory>
#include <string>
#include <vector>

/// What the solo and the match scenes show of a run around the play field: the two full-window backgrounds that
/// crossfade when a tile brings another background, the judge words, the effects of hit and missed tiles, and the
/// pulse of the score. The scene forwards the run's notifications; this keeps only what is on the screen, and counts
/// the hits in the player data.
class PlayFieldDisplay {
public:
    struct Style {
        /// The package of the judge words: "good", "perfect", "perfect+", "miss", "allperfect", "awesome".
        std::string wordPackage;
        /// Where the words of a hit or a miss stand, and those of the song's end, as fractions of the height.
        float wordHeight;
        float endWordHeight;
    };

    /// Where the run's layers stand on the root, in front of the backgrounds and the tile effects: the tiles, then
    /// the scene's view.
    static constexpr int tilesOrder = 8;
    static constexpr int viewOrder = 9;

    /// Whether a judge counts as a hit: good, perfect or perfect+.
    static bool isHit(int judge) { return judge >= 0 && judge <= 2; }
    /// How long a crossfade from `shown` to `next` takes: short within a pair of backgrounds (1 and 2, 3 and 4) and
    /// for an id outside them, long between the pairs.
    static float crossfadeSeconds(int shown, int next);
    static std::string backgroundPicture(int skin, int background);
    /// Decodes every picture of a run, and holds it while the display lives: the skin's four backgrounds and its
    /// tiles, and the effects of hits and misses, so that no tile, hit or crossfade waits for a picture.
    void preloadPictures(int skin);

    explicit PlayFieldDisplay(Style style) : _style(std::move(style)) {}

    /// Adds the two backgrounds to the root, the front one hidden, both showing the skin's `background`.
    void addBackgrounds(ui::Root& root, int skin, int background);
    /// The back background shows `background` of `skin` at once.
    void showBackground(int skin, int background);
    /// Both show it.
    void showBothBackgrounds(int skin, int background);
    /// Crossfades from the background that the last crossfade, or the adding, brought to `background` of `skin`,
    /// taking as long as `crossfadeSeconds` says for the two.
    void crossfade(int skin, int background);

    /// Replaces the word shown with the judge's; an unknown judge only removes it. The end-of-song words sound.
    void showJudge(ui::Component& view, int judge);
    /// A tile's judge as the run posts it: a hit counts in the player data, and its word shows on `view`.
    void followJudge(ui::Component& view, engine::Object* payload);
    /// A hit (kind 0) or a miss (kind 1) at a point of the root, under the tiles.
    void showTileEffect(ui::Root& root, engine::Vec2 point, int kind);
    /// The same, from the point and kind that the run posts.
    void followTileEffect(ui::Root& root, engine::Object* payload);
    /// Shows the score; it pulses unless a pulse is running.
    void showScore(ui::Object& score, int value);

private:
    void addEffect(ui::Root& root, const std::string& item, engine::Vec2 point, engine::Vec2 scale,
                   const std::string& transition, float lifetime);

    Style _style;
    engine::Ref<ui::Loader> _back;
    engine::Ref<ui::Loader> _front;
    int _shown = 0;
    engine::WeakRef<ui::Object> _word;
    bool _pulsing = false;
    std::vector<std::shared_ptr<const engine::Picture>> _pictures;
    /// One of each item of the tiles' package, never shown, holds the item's own pictures.
    std::vector<engine::Ref<ui::Component>> _items;
};
