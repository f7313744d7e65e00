#pragma once

#include <string>

namespace cs {
class Engine;
}

namespace cs::desktop {

class UiRenderer;

// One line along the bottom of the window for the first seconds of play, when the progress
// store found its file damaged and set it aside: the player should know why the missions
// start over, and where the old file went.
class StoreNotice {
public:
    explicit StoreNotice(Engine& engine);
    void draw(const Engine& engine, UiRenderer& ui, int width, int height) const;

private:
    std::string text_;  // empty: nothing to say
};

}  // namespace cs::desktop
