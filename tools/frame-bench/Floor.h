#pragma once

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace bench {

/// The least that a frame of the game can cost on this window: a bare SDL loop of ours that clears, draws one
/// background over the whole window and 66 small textured quads in one call, and presents. Its frames may come
/// between the game's, so that both are measured under the same load of the machine; the game draws every frame
/// whole, so they leave no trace in its own.
class Floor {
public:
    /// Throws `std::runtime_error` when the window has no renderer or a texture cannot be made.
    explicit Floor(SDL_Window* window);
    ~Floor();
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    /// Draws and presents one frame; its seconds.
    double frame();

    static constexpr int quadCount = 66;
    static constexpr float quadSize = 96;

private:
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _background = nullptr;
    SDL_Texture* _tile = nullptr;
    int _width = 0;
    int _height = 0;
    int _frames = 0;
};

} // namespace bench
