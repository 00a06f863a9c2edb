#pragma once
// A scene for screens under test, run at once: as the game's scenes do, the key-up of the back
// key goes down its tree (AndroidBackButtonDelegate::propagate).
namespace engine {
class Scene;
}

engine::Scene* runBackKeyScene();
